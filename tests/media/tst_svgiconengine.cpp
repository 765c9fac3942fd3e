/*
 * Registers pictures with the icon engine by layer, mode and state, asks for pixmaps and reads
 * single pixels back. Most pictures have one solid colour, so the colour found tells which
 * registration was used or which layer lies on top. Where a test needs the null state or the
 * ownership of a real icon, the engine is made on the heap and handed to a QIcon, which then
 * deletes it; otherwise it lives on the stack. The state shared between tests is Qt's global
 * pixmap cache, emptied before each test so that cache checks see only their own pictures.
 */
#include "media/icons/svgiconengine.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

using Orbel::IconDB::SVGIconEngine;

namespace {

// Only joins the path; whether the file exists is left for the engine to find out.
QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/icons/") + name;
}

// A 16 x 16 SVG filled with one colour.
QByteArray solidSvg(const QString& color)
{
    // The rectangle covers the whole view box, so at a square size every pixel has the colour and
    // a sample at the centre is not blurred by an edge.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                          "<rect width=\"16\" height=\"16\" fill=\"%1\"/></svg>")
        .arg(color)
        .toUtf8();
}

// The position counts in pixels of the image and must lie inside it.
QColor pixelAt(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

// A null pixmap has no pixels and gives true as well, so a test that needs a real picture has to
// check the size too.
bool isFullyTransparent(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Any other text, "Normal" included, gives Normal.
QIcon::Mode modeFromName(const QString& name)
{
    if (name == QLatin1String("Disabled"))
        return QIcon::Disabled;
    if (name == QLatin1String("Active"))
        return QIcon::Active;
    if (name == QLatin1String("Selected"))
        return QIcon::Selected;
    return QIcon::Normal;
}

// What the style makes of a picture of one colour in a mode.
QColor styled(const QColor& color, QIcon::Mode mode)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QStyleOption option(0);
    // Styles take colours for the disabled and selected looks from the palette, so the option
    // needs the application's own palette for the result to be comparable with the engine's.
    option.palette = QGuiApplication::palette();
    const QPixmap result = QApplication::style()->generatedIconPixmap(mode, QPixmap::fromImage(image), &option);
    return result.toImage().pixelColor(8, 8);
}

// The temporary QIcon takes ownership and deletes the engine at the end of the statement. The
// engine must come from new, belong to no other icon, and not be used after this call.
bool isNull(SVGIconEngine* engine)
{
    return QIcon(engine).isNull();
}

} // namespace

class TestSVGIconEngine : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The cache belongs to the whole process. Qt Test calls init() before every test and data
        // row, so no picture of an earlier one can be found again.
        QPixmapCache::clear();
    }

    // An icon is null until a base picture is accepted; overlays do not count, however many there
    // are.
    void nullHookLooksAtTheBaseLayerOnly_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("null");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("overlay file") << "overlay file" << true;
        QTest::newRow("overlay data") << "overlay data" << true;
        QTest::newRow("second overlay file") << "second overlay file" << true;
        // Rejected data must leave no empty base entry behind, or the icon would wrongly count as
        // filled.
        QTest::newRow("rejected base data") << "bad data" << true;
        QTest::newRow("base file") << "file" << false;
        QTest::newRow("base data") << "data" << false;
        QTest::newRow("pixmap") << "pixmap" << false;
    }

    void nullHookLooksAtTheBaseLayerOnly()
    {
        QFETCH(QString, added);
        QFETCH(bool, null);
        auto* engine = new SVGIconEngine;
        const QString file = fixture(QStringLiteral("red.svg"));
        // The text from the data row picks the one call to make; the empty text of the row
        // "nothing" matches no branch and leaves the engine as it was made.
        if (added == QLatin1String("overlay file"))
            engine->addOverlayFile(file, QSize(), QIcon::Normal, QIcon::On);
        else if (added == QLatin1String("overlay data"))
            engine->addOverlayData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        else if (added == QLatin1String("second overlay file"))
            engine->addSecondOverlayFile(file, QSize(), QIcon::Normal, QIcon::On);
        else if (added == QLatin1String("bad data"))
            engine->addData("<svg", QSize(), QIcon::Normal, QIcon::On);
        else if (added == QLatin1String("file"))
            engine->addFile(file, QSize(), QIcon::Normal, QIcon::On);
        else if (added == QLatin1String("data"))
            engine->addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        else if (added == QLatin1String("pixmap"))
            engine->addPixmap(QPixmap(4, 4), QIcon::Normal, QIcon::On);
        // The engine is gone after this line, as isNull() hands it to a temporary icon.
        QCOMPARE(isNull(engine), null);
    }

    // With no layer at all the request is still answered in the size asked for, here 16 x 12, and
    // only a size of zero gives a null pixmap.
    void emptyEngineGivesTransparentPixmapButNothingAtSizeZero()
    {
        SVGIconEngine engine;
        const QPixmap pixmap = engine.pixmap(QSize(16, 12), QIcon::Normal, QIcon::Off);
        QCOMPARE(pixmap.size(), QSize(16, 12));
        QVERIFY(isFullyTransparent(pixmap));
        QVERIFY(engine.pixmap(QSize(0, 0), QIcon::Normal, QIcon::Off).isNull());
        // QSize() is the invalid size of -1 x -1, not 0 x 0.
        QCOMPARE(engine.actualSize(QSize(0, 0), QIcon::Normal, QIcon::Off), QSize());
        QCOMPARE(engine.actualSize(QSize(24, 24), QIcon::Normal, QIcon::Off), QSize(24, 24));
    }

    void layersArePaintedInOrderOverTheWholeIcon()
    {
        SVGIconEngine engine;
        engine.addFile(fixture(QStringLiteral("red.svg")), QSize(), QIcon::Normal, QIcon::On);
        engine.addOverlayFile(fixture(QStringLiteral("overlay.svg")), QSize(), QIcon::Normal, QIcon::On);
        engine.addSecondOverlayFile(fixture(QStringLiteral("secondoverlay.svg")), QSize(), QIcon::Normal,
                                    QIcon::On);
        const QPixmap pixmap = engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On);
        // Each sample lies in another quarter of the 32 x 32 picture: the upper right shows the
        // bare base, the lower right the overlay, and the upper left the second overlay on top.
        QCOMPARE(pixelAt(pixmap, 24, 8), QColor(Qt::red));
        QCOMPARE(pixelAt(pixmap, 24, 24), QColor(Qt::blue));
        QCOMPARE(pixelAt(pixmap, 8, 8), QColor(Qt::green));
    }

    // Such an engine counts as null for a QIcon, yet asking the engine itself for a pixmap still
    // draws the overlay.
    void overlaysAloneAreDrawn()
    {
        SVGIconEngine engine;
        engine.addOverlayData(solidSvg(QStringLiteral("#0000ff")), QSize(), QIcon::Normal, QIcon::On);
        QCOMPARE(pixelAt(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On), 8, 8), QColor(Qt::blue));
    }

    // Both additions use Normal and On, so they compete for one entry; blue shows that the data
    // was drawn and not the red file.
    void bytesWinOverTheFileOfTheSameKey()
    {
        SVGIconEngine engine;
        engine.addFile(fixture(QStringLiteral("red.svg")), QSize(), QIcon::Normal, QIcon::On);
        engine.addData(solidSvg(QStringLiteral("#0000ff")), QSize(), QIcon::Normal, QIcon::On);
        QCOMPARE(pixelAt(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On), 8, 8), QColor(Qt::blue));
    }

    // Each registration is "mode state colour"; the picture drawn tells which
    // registration served the request.
    void fallsBackBetweenModesAndStates_data()
    {
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("served");

        QTest::newRow("exact key")
            << QStringList { "Normal On #ff0000", "Active On #0000ff" } << "Active" << true << "#0000ff";
        QTest::newRow("normal takes active of the same state")
            << QStringList { "Active On #0000ff" } << "Normal" << true << "#0000ff";
        // For Normal Off there is a choice between the right mode and the right state, and the
        // state wins: Active Off is used before Normal On.
        QTest::newRow("other mode before other state")
            << QStringList { "Normal On #ff0000", "Active Off #0000ff" } << "Normal" << false << "#0000ff";
        QTest::newRow("off ends at the on registration")
            << QStringList { "Normal On #ff0000" } << "Normal" << false << "#ff0000";
        // For Active On, Normal is tried in both states before Disabled, so Normal Off wins
        // although Disabled On has the right state.
        QTest::newRow("active before disabled")
            << QStringList { "Disabled On #00ff00", "Normal Off #ff0000" } << "Active" << true << "#ff0000";
        QTest::newRow("normal from disabled only")
            << QStringList { "Disabled On #00ff00" } << "Normal" << true << "#00ff00";
        // A last resort: neither the mode nor the state fits, but a picture is still better than
        // an empty icon.
        QTest::newRow("normal from selected only")
            << QStringList { "Selected Off #ffff00" } << "Normal" << true << "#ffff00";
        // A disabled request prefers a picture of the same state, to be greyed by the style, over
        // one registered for Disabled in the other state.
        QTest::newRow("disabled takes normal of the same state first")
            << QStringList { "Normal On #ff0000", "Disabled Off #00ff00" } << "Disabled" << true << "#ff0000";
        QTest::newRow("disabled takes active before its other state")
            << QStringList { "Active On #0000ff", "Disabled Off #00ff00" } << "Disabled" << true << "#0000ff";
        QTest::newRow("disabled from selected only")
            << QStringList { "Selected On #ffff00" } << "Disabled" << true << "#ffff00";
        QTest::newRow("selected from disabled only")
            << QStringList { "Disabled Off #00ff00" } << "Selected" << true << "#00ff00";
    }

    void fallsBackBetweenModesAndStates()
    {
        QFETCH(QStringList, registered);
        QFETCH(QString, mode);
        QFETCH(bool, on);
        QFETCH(QString, served);
        SVGIconEngine engine;
        for (const QString& registration : registered) {
            // "Active Off #0000ff" splits into mode, state and colour; any state text but "On"
            // means Off.
            const QStringList parts = registration.split(QLatin1Char(' '));
            engine.addData(solidSvg(parts.at(2)), QSize(), modeFromName(parts.at(0)),
                           parts.at(1) == QLatin1String("On") ? QIcon::On : QIcon::Off);
        }
        // The effect follows the mode asked for, not the one registered: a picture registered for
        // Disabled but served for Normal is expected in the look of Normal.
        const QIcon::Mode requested = modeFromName(mode);
        const QPixmap pixmap = engine.pixmap(QSize(16, 16), requested, on ? QIcon::On : QIcon::Off);
        // Every mode goes through the style's effect; disabled is greyed.
        QCOMPARE(pixelAt(pixmap, 8, 8), styled(QColor(served), requested));
    }

    // The picture is registered for Disabled itself, so the effect applies on an exact match too
    // and not only to a fallback. Equal red, green and blue mean a pure grey.
    void disabledPicturesAreGreyed()
    {
        SVGIconEngine engine;
        engine.addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Disabled, QIcon::On);
        const QColor color = pixelAt(engine.pixmap(QSize(16, 16), QIcon::Disabled, QIcon::On), 8, 8);
        QCOMPARE(color.red(), color.green());
        QCOMPARE(color.green(), color.blue());
    }

    void rejectedAdditionsChangeNothing()
    {
        SVGIconEngine engine;
        engine.addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        // Rendering once here puts the picture into the cache, where the last line expects to find
        // it.
        const QPixmap before = engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On);
        // Five ways to be turned down follow: bytes that are no SVG, no bytes, two files the
        // engine can't use, and an empty path. If one were accepted, the picture would be rendered
        // anew and get another cache key.
        engine.addData(QByteArray("not an svg"), QSize(), QIcon::Normal, QIcon::On);
        engine.addData(QByteArray(), QSize(), QIcon::Normal, QIcon::On);
        engine.addFile(fixture(QStringLiteral("notsvg.svg")), QSize(), QIcon::Normal, QIcon::On);
        engine.addFile(fixture(QStringLiteral("missing.svg")), QSize(), QIcon::Normal, QIcon::On);
        engine.addFile(QString(), QSize(), QIcon::Normal, QIcon::On);
        // Same serial: the cached picture is found again.
        QCOMPARE(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).cacheKey(), before.cacheKey());
    }

    void aNewAdditionReplacesAndHidesCachedPictures()
    {
        SVGIconEngine engine;
        engine.addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        // This check also fills the cache with the red picture. The second request has the same
        // size, mode and state, so without a change of serial it would get red again.
        QCOMPARE(pixelAt(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On), 8, 8), QColor(Qt::red));
        engine.addData(solidSvg(QStringLiteral("#0000ff")), QSize(), QIcon::Normal, QIcon::On);
        QCOMPARE(pixelAt(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On), 8, 8), QColor(Qt::blue));
    }

    // Its default size scaled into the icon leaves nothing to draw.
    void aLayerTooFlatForTheSizeGivesNoPicture()
    {
        SVGIconEngine engine;
        engine.addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        engine.addOverlayFile(fixture(QStringLiteral("flat.svg")), QSize(), QIcon::Normal, QIcon::On);
        // One layer that can't be drawn voids the whole picture, even though the red base alone
        // would fill it.
        QVERIFY(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).isNull());
        QCOMPARE(engine.actualSize(QSize(16, 16), QIcon::Normal, QIcon::On), QSize());
    }

    void filesAreRecognisedAsSvgByNameOrContent()
    {
        SVGIconEngine engine;
        // The name has no suffix, so only the content can tell that this is an SVG.
        engine.addFile(fixture(QStringLiteral("svgwithoutsuffix")), QSize(), QIcon::Normal, QIcon::On);
        QCOMPARE(pixelAt(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On), 8, 8), QColor(Qt::red));

        // The folder and its files are deleted when this object goes out of scope, so the picture
        // has to be requested before the test ends.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString upper = folder.filePath(QStringLiteral("BLUE.SVG"));
        QFile file(upper);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(solidSvg(QStringLiteral("#0000ff")));
        // Closing writes out the buffered bytes; before that the engine could read an incomplete
        // file.
        file.close();
        // Same mode and state as the file above, so blue also shows that the later file replaced
        // the earlier one.
        engine.addFile(upper, QSize(), QIcon::Normal, QIcon::On);
        QCOMPARE(pixelAt(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On), 8, 8), QColor(Qt::blue));
    }

    void aPlainPictureFileBecomesAPixmapOfItsSize()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage picture(10, 10, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        const QString small = folder.filePath(QStringLiteral("small.png"));
        QVERIFY(picture.save(small));

        auto* engine = new SVGIconEngine;
        const QIcon icon(engine);
        // The PNG is kept as a pixmap and the data below as an SVG. Both stay under the same mode
        // and state, and neither replaces the other.
        engine->addFile(small, QSize(), QIcon::Normal, QIcon::On);
        engine->addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        QVERIFY(!icon.isNull());
        // Only its exact size gives the picture; other sizes are rendered.
        QCOMPARE(engine->actualSize(QSize(10, 10), QIcon::Normal, QIcon::On), QSize(10, 10));
        QCOMPARE(pixelAt(engine->pixmap(QSize(10, 10), QIcon::Normal, QIcon::On), 5, 5), QColor(Qt::magenta));
        QCOMPARE(pixelAt(engine->pixmap(QSize(12, 12), QIcon::Normal, QIcon::On), 5, 5), QColor(Qt::red));
    }

    void aHugePictureFileIsRefused()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // One side is very long, but at one bit per pixel a line takes only 625 bytes, so the test
        // stays cheap.
        QImage picture(5000, 2, QImage::Format_Mono);
        // A new QImage has undefined content, so it is filled before saving.
        picture.fill(0);
        const QString huge = folder.filePath(QStringLiteral("huge.png"));
        QVERIFY(picture.save(huge));
        auto* engine = new SVGIconEngine;
        const QIcon icon(engine);
        // Has to stand before addFile(), which logs the warning. The pattern is not anchored, so
        // the text around it may change, but the size must be named.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too large \\(5000x2\\)")));
        engine->addFile(huge, QSize(), QIcon::Normal, QIcon::On);
        // The refused file was the only base picture, so the icon stays null.
        QVERIFY(icon.isNull());
    }

    // A PNG is accepted as a base picture but not as an overlay, so both calls leave the engine
    // empty and the result transparent.
    void nonSvgOverlayFilesAreRefused()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        const QString png = folder.filePath(QStringLiteral("overlay.png"));
        QVERIFY(picture.save(png));
        SVGIconEngine engine;
        engine.addOverlayFile(png, QSize(), QIcon::Normal, QIcon::On);
        engine.addSecondOverlayFile(png, QSize(), QIcon::Normal, QIcon::On);
        QVERIFY(isFullyTransparent(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On)));
    }

    void cloneCopiesEveryLayer()
    {
        SVGIconEngine engine;
        engine.addData(solidSvg(QStringLiteral("#ff0000")), QSize(), QIcon::Normal, QIcon::On);
        engine.addOverlayFile(fixture(QStringLiteral("overlay.svg")), QSize(), QIcon::Normal, QIcon::On);
        // clone() returns a plain pointer that the caller has to delete, which the unique_ptr
        // takes care of.
        std::unique_ptr<QIconEngine> copy(engine.clone());
        QCOMPARE(copy->key(), QStringLiteral("svg"));
        // Rendered before the copy is asked, so this picture is already cached for the same size,
        // mode and state. If the copy shared the serial, it would be handed this very pixmap.
        const QImage original = engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage();
        const QPixmap copied = copy->pixmap(QSize(16, 16), QIcon::Normal, QIcon::On);
        QCOMPARE(copied.toImage(), original);
        // Its own serial: the copy's picture was rendered, not taken from the cache.
        QVERIFY(copied.cacheKey() != engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).cacheKey());
    }

    // Returning false is how an icon engine tells QIcon's stream operators that it could not be
    // saved or restored.
    void cannotBeStreamed()
    {
        SVGIconEngine engine;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(!engine.write(out));
        QDataStream in(bytes);
        QVERIFY(!engine.read(in));
    }

    void paintFillsTheRectangle()
    {
        auto* engine = new SVGIconEngine;
        const QIcon icon(engine);
        engine->addData(solidSvg(QStringLiteral("#0000ff")), QSize(), QIcon::Normal, QIcon::On);
        QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::white);
        QPainter painter(&target);
        // The rectangle starts at 10 and is 20 wide, so it covers pixels 10 to 29. The sample at
        // 29 is the last one inside, and the one at 31 must have kept the white background.
        engine->paint(&painter, QRect(10, 10, 20, 20), QIcon::Normal, QIcon::On);
        // Painting has to be finished before the pixels of the image are read.
        painter.end();
        QCOMPARE(target.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(target.pixelColor(20, 20), QColor(Qt::blue));
        QCOMPARE(target.pixelColor(29, 29), QColor(Qt::blue));
        QCOMPARE(target.pixelColor(31, 31), QColor(Qt::white));
    }
};

// styled() asks QApplication for its style, so these tests need a widgets application and not the
// GUI-less main of the database tests.
ORBEL_TEST_MAIN(TestSVGIconEngine)
#include "tst_svgiconengine.moc"
