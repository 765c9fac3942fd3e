/*
 * Checks that pictures and markers are found by name, at their own size or stretched to a
 * requested one, and what comes back for unknown names and unreadable files. The databases are
 * singletons shared by the whole process, so a test builds a StartedDatabases as its first local,
 * which creates them and deletes them again when the test returns. The first test leaves that out,
 * because it checks that Instance() makes a missing database. Warnings are checked too:
 * ignoreMessage() demands an expected one and takes precedence over failOnWarning(), which turns
 * the others it matches into failures.
 */
#include "core/util/singleton.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QImage>
#include <QTemporaryDir>

using namespace Orbel::IconDB;

namespace {

// The databases as the start-up makes them, deleted again at the end of a test.
struct StartedDatabases
{
    StartedDatabases()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^SOFT ASSERT")));
        PixmapDatabaseImpl::create();
        SVGIconDatabase::create(2);
        MarkerDatabaseImpl::create();
    }
    // QVERIFY and QCOMPARE leave the test function with a return when they fail. Deleting in the
    // destructor keeps a failed test from handing its databases on to the next one.
    ~StartedDatabases() { Orbel::Util::Singleton::destroyAll(); }
};

} // namespace

class TestPixmapDatabases : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has made the databases yet.
    void instanceMakesAMissingDatabaseWithOneWarning()
    {
        // Only the expected warning, once per database.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("SOFT ASSERT")));
        // One ignoreMessage() swallows one message and fails the test if it does not come. The
        // second Instance() call below must therefore stay silent, as a second warning would hit
        // failOnWarning().
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^SOFT ASSERT: PixmapDatabaseImpl::Instance\\(\\)")));
        PixmapDatabase* pictures = PixmapDatabaseImpl::Instance();
        QVERIFY(pictures);
        QCOMPARE(PixmapDatabaseImpl::Instance(), pictures);
        QVERIFY(!pictures->pixmap(QStringLiteral("folder")).isNull());

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^SOFT ASSERT: MarkerDatabaseImpl::Instance\\(\\)")));
        MarkerDatabase* markers = MarkerDatabaseImpl::Instance();
        QVERIFY(markers);
        QCOMPARE(MarkerDatabaseImpl::Instance(), markers);
        QVERIFY(!markers->pixmap(QStringLiteral("Bug")).isNull());

        // No StartedDatabases cleans up in this test. The checks below ask hasInstance(), since
        // Instance() would make a new database.
        Orbel::Util::Singleton::destroyAll();
        QVERIFY(!PixmapDatabaseImpl::hasInstance());
        QVERIFY(!MarkerDatabaseImpl::hasInstance());
    }

    void everyPictureLoads_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             { "audiodoc", "autofillcolorlevel", "autofillcolorchapter", "blankdoc", "folder", "highlighterpenred",
               "layoutchainalternating", "layoutchainleft", "layoutchainright", "layoutbottomtotop", "layouttopdown",
               "layoutrighttoleft", "layoutlefttoright", "layoutsandwich", "layoutsideways", "layoutstar",
               "layoutcircle", "layoutcirclecc", "layoutlistalternating", "layoutlistleft", "layoutlistright",
               "moviedoc", "musicdoc", "obkdoc", "obqdoc", "textdoc", "webdoc" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyPictureLoads()
    {
        const StartedDatabases databases;
        QFETCH(QString, name);
        // A single dot matches any warning that has text. It is set after the databases exist, so
        // it judges the lookup and not the loading.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        PixmapDatabase* pictures = PixmapDatabaseImpl::Instance();
        QVERIFY(pictures->contains(name));
        QVERIFY(!pictures->pixmap(name).isNull());
    }

    void picturesAreFoundAsTheTableSays()
    {
        const StartedDatabases databases;
        PixmapDatabase* pictures = PixmapDatabaseImpl::Instance();
        // The registered name and the file name differ here. Images are compared because pixmap()
        // with one argument hands out copies, whose cache keys differ.
        QCOMPARE(pictures->pixmap(QStringLiteral("layoutbottomtotop")).toImage(),
                 QPixmap(QStringLiteral(":/Images/layout_bottomup.png")).toImage());
        // Spaces are dropped when the name itself is not there.
        QCOMPARE(pictures->pixmap(QStringLiteral("layout star")).toImage(),
                 pictures->pixmap(QStringLiteral("layoutstar")).toImage());
        // contains() takes the name as it stands: letter case counts and spaces are kept, although
        // pixmap() finds the spaced name.
        QVERIFY(!pictures->contains(QStringLiteral("Folder")));
        QVERIFY(!pictures->contains(QStringLiteral("layout star")));
    }

    void anUnknownNameGivesANullPictureWithAWarning()
    {
        const StartedDatabases databases;
        PixmapDatabase* pictures = PixmapDatabaseImpl::Instance();
        QTest::ignoreMessage(QtWarningMsg, "PixmapDatabase Internal: Failed to find pixmap note.");
        QVERIFY(pictures->pixmap(QStringLiteral("note")).isNull());
        // The message carries the name after its space was dropped. The requested size does not
        // turn the null picture into a blank one of 16 by 16.
        QTest::ignoreMessage(QtWarningMsg, "PixmapDatabase Internal: Failed to find pixmap nothinghere.");
        QVERIFY(pictures->pixmap(QStringLiteral("nothing here"), 16).isNull());
    }

    void sizedPicturesAreSharedAtTheirOwnSizeAndStretchedOtherwise()
    {
        const StartedDatabases databases;
        PixmapDatabase* pictures = PixmapDatabaseImpl::Instance();
        const QPixmap stored = pictures->pixmap(QStringLiteral("folder"));
        QVERIFY(!stored.isNull());
        const QPixmap same = pictures->pixmap(QStringLiteral("folder"), stored.size());
        // Equal cache keys mean that both calls answer the same pixel data instead of scaling or
        // copying anew.
        QCOMPARE(pictures->pixmap(QStringLiteral("folder"), stored.size()).cacheKey(), same.cacheKey());
        // The one-argument form answers a deep copy each time.
        QVERIFY(pictures->pixmap(QStringLiteral("folder")).cacheKey() != stored.cacheKey());
        // The proportions are not kept: the answer has exactly the size asked for, and a single
        // number stands for a square.
        QCOMPARE(pictures->pixmap(QStringLiteral("folder"), QSize(7, 30)).size(), QSize(7, 30));
        QCOMPARE(pictures->pixmap(QStringLiteral("folder"), 12).size(), QSize(12, 12));
        // Found without spaces by the full lookup, then stretched.
        QCOMPARE(pictures->pixmap(QStringLiteral("layout star"), 10).size(), QSize(10, 10));
    }

    void anUnreadableFileStaysRegisteredAsANullPicture()
    {
        const StartedDatabases databases;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage huge(5000, 2, QImage::Format_Mono);
        huge.fill(0);
        const QString hugeFile = folder.filePath(QStringLiteral("huge.png"));
        QVERIFY(huge.save(hugeFile));

        auto* pictures = dynamic_cast<PixmapDatabaseImpl*>(PixmapDatabaseImpl::Instance());
        QVERIFY(pictures);
        const QString missing = folder.filePath(QStringLiteral("missing.png"));
        // A plain string must match the whole message, so the path needs no escaping as it would
        // in a regular expression.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("PixmapDatabaseImpl::addPixmap() failed to find pixmap \"%1\"")
                                            .arg(missing)));
        pictures->addPixmap(QStringLiteral("missing"), missing);
        // The oversized file gives two warnings, one for the size and one for the failed load, and
        // each needs its own ignoreMessage().
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too large \\(5000x2\\)")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("addPixmap\\(\\) failed to find pixmap")));
        pictures->addPixmap(QStringLiteral("huge"), hugeFile);

        // Set only now, after the expected warnings of adding. Looking up a name that is
        // registered with a null picture must be silent, unlike looking up an unknown name.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(pictures->contains(QStringLiteral("missing")));
        QVERIFY(pictures->pixmap(QStringLiteral("missing")).isNull());
        QVERIFY(pictures->pixmap(QStringLiteral("huge"), 16).isNull());
    }

    void markersAreFoundInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             { "Bug", "Bulb_Off", "Bulb_On", "Checkmark_Green", "Error", "Favorite", "Flag_Green", "Flag_Red",
               "Flag_Yellow", "Heart", "Hyperlink", "Information", "Lightning", "No_Entry", "Question",
               "Smiley_Face", "Unhappy_Face", "Warning", "Wrench" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void markersAreFoundInAnyLetterCase()
    {
        const StartedDatabases databases;
        QFETCH(QString, name);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        MarkerDatabase* markers = MarkerDatabaseImpl::Instance();
        QVERIFY(markers->contains(name));
        const QPixmap marker = markers->pixmap(name);
        QVERIFY(!marker.isNull());
        // The spellings answer the same shared pixmap, not equal copies, hence the comparison of
        // cache keys.
        QCOMPARE(markers->pixmap(name.toUpper()).cacheKey(), marker.cacheKey());
        QCOMPARE(markers->pixmap(name.toLower()).cacheKey(), marker.cacheKey());
        QCOMPARE(marker.toImage(), QPixmap(QStringLiteral(":/Markers/%1.png").arg(name)).toImage());
    }

    void aMarkerNameWithASpaceFindsNothing()
    {
        const StartedDatabases databases;
        // Markers get no second try without spaces, and a space does not stand for an underscore:
        // the marker is called Smiley_Face.
        QTest::ignoreMessage(QtWarningMsg, "MarkerDatabase Internal: Failed to find pixmap \"Smiley Face\".");
        QVERIFY(MarkerDatabaseImpl::Instance()->pixmap(QStringLiteral("Smiley Face")).isNull());
    }

    void anUnknownMarkerNameFallsBackToThePictures()
    {
        const StartedDatabases databases;
        // The fallback must be silent: neither the failed marker lookup nor the picture lookup may
        // warn.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const QPixmap folder = MarkerDatabaseImpl::Instance()->pixmap(QStringLiteral("folder"));
        QVERIFY(!folder.isNull());
        QCOMPARE(folder.toImage(), PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("folder")).toImage());
    }

    void sizedMarkersComeFromTheFullLookup()
    {
        const StartedDatabases databases;
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        MarkerDatabase* markers = MarkerDatabaseImpl::Instance();
        const QPixmap bug = markers->pixmap(QStringLiteral("Bug"), 16);
        QCOMPARE(bug.size(), QSize(16, 16));
        const QPixmap expected = markers->pixmap(QStringLiteral("bug"));
        // The expected picture repeats the stretching by hand: without smoothing and without
        // keeping the proportions.
        QCOMPARE(bug.toImage(), expected.toImage().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QCOMPARE(markers->pixmap(QStringLiteral("bug"), expected.size()).cacheKey(), expected.cacheKey());
    }

    void aDottedNameStandsUnderTwoNames()
    {
        const StartedDatabases databases;
        MarkerDatabase* markers = MarkerDatabaseImpl::Instance();
        QImage red(6, 6, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The database takes over the pixmap made here; the test does not delete it. It is found
        // under the whole name and under the part before the dot, flag.
        markers->setPixmap(QStringLiteral("Flag.Red"), new QPixmap(QPixmap::fromImage(red)));
        QVERIFY(markers->contains(QStringLiteral("flag.red")));
        QVERIFY(markers->contains(QStringLiteral("FLAG")));
        QCOMPARE(markers->pixmap(QStringLiteral("flag")).cacheKey(), markers->pixmap(QStringLiteral("flag.red")).cacheKey());
        // Replacing one name keeps the picture under the other.
        markers->setPixmap(QStringLiteral("flag"), new QPixmap(QPixmap::fromImage(red)));
        // Reading a pixel shows that the first picture is still alive after flag got a new one,
        // though both names shared it before.
        QCOMPARE(markers->pixmap(QStringLiteral("flag.red")).toImage().pixelColor(1, 1), QColor(Qt::red));
        // Deleting the database releases each picture once (cleanup()).
    }
};

ORBEL_TEST_GUILESS_MAIN(TestPixmapDatabases)
#include "tst_pixmapdatabases.moc"
