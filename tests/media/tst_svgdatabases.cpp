/*
 * Checks the picture and cursor databases through their shared Instance() accessors, using
 * concrete implementations that init() creates before each test run and cleanup() destroys
 * afterwards. Pictures enter as a file path, as SVG bytes or as a ready QPicture, and are read
 * back by name to compare their bounds, centre colour or recorded size. Cursors are fetched by
 * name and judged by shape, hot spot and bitmap size. Expected warnings must be registered before
 * the call that emits them, since the tests check the log messages along with the results.
 */
#include "core/util/singleton.h"
#include "media/icons/cursordatabaseimpl.h"
#include "media/icons/svgdatabaseimpl.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPicture>

using namespace Orbel::IconDB;

namespace {

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/icons/") + name;
}

// Returns bytes rather than a string, which selects the addPicture() overload that takes SVG
// content; a QString argument is treated as a file path. The rectangle fills the whole 20 by 10
// view box, so the centre pixel has the given colour.
QByteArray squareSvg(const QString& color)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
                          "<rect width=\"20\" height=\"10\" fill=\"%1\"/></svg>")
        .arg(color)
        .toUtf8();
}

// Replays the picture into an image of its own size and samples the middle: a 20 by 10 picture is
// read at pixel (10, 5).
QColor centreOf(const QPicture& picture)
{
    QImage image(picture.boundingRect().size(), QImage::Format_ARGB32);
    // A QImage built from a size starts with uninitialised pixels, so it is cleared before
    // drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Shifting by the negated top left corner keeps a picture whose bounds do not start at (0, 0)
    // inside the image.
    painter.drawPicture(-picture.boundingRect().topLeft(), picture);
    painter.end();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestSVGDatabases : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this for every data row too, so no row sees entries added by another.
    void init()
    {
        SVGDatabaseImpl::create();
        CursorDatabaseImpl::create();
    }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void builtInPicturesAreFoundInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("splash") << "SplashPicture.svg";
        QTest::newRow("splash lower case") << "splashpicture.svg";
        QTest::newRow("splash upper case") << "SPLASHPICTURE.SVG";
        QTest::newRow("home page title") << "HomePageTitle.svg";
        QTest::newRow("home page logo") << "homepagelogo.svg";
    }

    void builtInPicturesAreFoundInAnyLetterCase()
    {
        QFETCH(QString, name);
        QVERIFY(SVGDatabase::Instance()->contains(name));
        QVERIFY(!SVGDatabase::Instance()->picture(name).boundingRect().isEmpty());
    }

    void theBoundsCoverTheWholeViewBox()
    {
        SVGDatabase* pictures = SVGDatabase::Instance();
        QVERIFY(pictures->addPicture(QStringLiteral("margins"), fixture(QStringLiteral("margins.svg"))));
        // Stored as "margins" and fetched as "Margins": added pictures ignore letter case just as
        // the built-in ones do.
        QCOMPARE(pictures->picture(QStringLiteral("Margins")).boundingRect(), QRect(0, 0, 100, 50));
    }

    void aFailedAdditionKeepsTheEarlierPicture()
    {
        SVGDatabase* pictures = SVGDatabase::Instance();
        QVERIFY(pictures->addPicture(QStringLiteral("kept"), squareSvg(QStringLiteral("#ff0000"))));
        QTest::ignoreMessage(QtWarningMsg, "SVGDatabaseImpl::addPicture() failed to load \"kept\" into renderer");
        QVERIFY(!pictures->addPicture(QStringLiteral("kept"), QByteArray("no svg here")));
        QCOMPARE(centreOf(pictures->picture(QStringLiteral("kept"))), QColor(Qt::red));
        // A valid replacement takes its place.
        QVERIFY(pictures->addPicture(QStringLiteral("KEPT"), squareSvg(QStringLiteral("#0000ff"))));
        // "KEPT" replaced the entry stored as "kept", so names differing only in case share one
        // slot.
        QCOMPARE(centreOf(pictures->picture(QStringLiteral("kept"))), QColor(Qt::blue));
    }

    // In the warning column, %1 stands for the full fixture path, known only at run time. The last
    // row has no %1 because that message names the picture instead.
    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing") << "missing.svg" << "SVGDatabaseImpl::addPicture() failed to open \"%1\"";
        QTest::newRow("empty") << "empty.svg" << "SVGDatabaseImpl::addPicture() \"%1\" is empty";
        QTest::newRow("not svg") << "notsvg.svg" << "SVGDatabaseImpl::addPicture() failed to load \"bad\" into renderer";
    }

    void unreadableFilesAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, warning);
        const QString path = fixture(file);
        // Calling arg() on a string without a placeholder would log a Qt warning of its own, hence
        // the check.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.contains(QLatin1String("%1")) ? warning.arg(path) : warning));
        QVERIFY(!SVGDatabase::Instance()->addPicture(QStringLiteral("bad"), path));
        QVERIFY(!SVGDatabase::Instance()->contains(QStringLiteral("bad")));
        QVERIFY(SVGDatabase::Instance()->picture(QStringLiteral("bad")).isNull());
    }

    void setPictureTakesThePicture()
    {
        auto* picture = new QPicture;
        QPainter painter(picture);
        painter.drawRect(0, 0, 5, 5);
        // Recording must be finished before the picture is handed over and its size compared.
        painter.end();
        QVERIFY(SVGDatabase::Instance()->setPicture(QStringLiteral("Drawn"), picture));
        QVERIFY(SVGDatabase::Instance()->contains(QStringLiteral("drawn")));
        // The pointer is still read after setPicture() and never deleted here, so the database
        // owns the picture and must keep it alive. QPicture::size() counts bytes of recorded data,
        // not pixels.
        QCOMPARE(SVGDatabase::Instance()->picture(QStringLiteral("drawn")).size(), picture->size());
    }

    void cursorsHaveTheirHotSpots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("pencil") << "pencil" << QPoint(3, 29);
        QTest::newRow("eraser") << "eraser" << QPoint(10, 22);
        QTest::newRow("link start") << "linkstart" << QPoint(2, 2);
        QTest::newRow("link end") << "linkend" << QPoint(30, 30);
        QTest::newRow("rotate and tilt") << "rotateandtilt" << QPoint(15, 15);
    }

    void cursorsHaveTheirHotSpots()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, hotSpot);
        // The pattern matches any non-empty warning, so a lookup that logs a failure and falls
        // back to the arrow fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const QCursor cursor = CursorDatabase::Instance()->cursor(name);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), hotSpot);
        QCOMPARE(cursor.bitmap().size(), QSize(32, 32));
        QCOMPARE(cursor.mask().size(), QSize(32, 32));
    }

    void unknownCursorsAreTheArrow()
    {
        // Cursor names are case sensitive, unlike picture names: "pencil" exists but "Pencil" does
        // not.
        QTest::ignoreMessage(QtWarningMsg, "CursorDatabase Internal: Failed to find cursor Pencil.");
        QCOMPARE(CursorDatabase::Instance()->cursor(QStringLiteral("Pencil")).shape(), Qt::ArrowCursor);
        // A null cursor is accepted as an entry, and looking it up gives a different warning from
        // an unknown name, with the same arrow fallback.
        CursorDatabase::Instance()->setCursor(QStringLiteral("empty"), nullptr);
        QTest::ignoreMessage(QtWarningMsg, "CursorDatabase Internal: Failed to find cursor data empty.");
        QCOMPARE(CursorDatabase::Instance()->cursor(QStringLiteral("empty")).shape(), Qt::ArrowCursor);
        CursorDatabase::Instance()->setCursor(QStringLiteral("hand"), new QCursor(Qt::PointingHandCursor));
        QCOMPARE(CursorDatabase::Instance()->cursor(QStringLiteral("hand")).shape(), Qt::PointingHandCursor);
    }

    void theCursorDatabaseIsMadeAgainAfterDeletion()
    {
        // Overrides a built-in cursor, so that getting the pencil's (3, 29) hot spot back later
        // proves the new instance starts from the built-in set.
        CursorDatabase::Instance()->setCursor(QStringLiteral("pencil"), new QCursor(Qt::PointingHandCursor));
        Orbel::Util::Singleton::destroyAll();
        QVERIFY(!CursorDatabase::hasInstance());
        CursorDatabase* cursors = CursorDatabaseImpl::create();
        QCOMPARE(CursorDatabase::Instance(), cursors);
        QCOMPARE(CursorDatabase::Instance()->cursor(QStringLiteral("pencil")).hotSpot(), QPoint(3, 29));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
ORBEL_TEST_GUILESS_MAIN(TestSVGDatabases)
#include "tst_svgdatabases.moc"
