/*
 * Takes the icon database through its whole life: no instance yet, creation with a size code,
 * lookups by name, destruction. Other tests read the static icon table without an instance and
 * compare it with the compiled-in SVG resources, or check recolouring on plain bytes. The shared
 * state is the process-wide singleton, which cleanup() destroys after each test, so a test that
 * looks up icons has to create it first. The theme colours are set once, before the first test,
 * and the drawn pixels are later compared with them. The last test writes contact sheets of the
 * icons as PNG files.
 */
#include "core/uiutil/themecolors.h"
#include "core/util/singleton.h"
#include "media/icons/svgicondatabase.h"
#include "media/icons/svgiconengine.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using Orbel::IconDB::IconDatabase;
using Orbel::IconDB::SVGIconDatabase;
using Orbel::IconDB::SVGIconEngine;

namespace {

// The start-up's theme colours that the icons use.
void setStartUpThemeColors()
{
    using Orbel::UIUtil::setThemeColor;
    // The opaque colours set here come back as expected values in
    // monoIconsAreDrawnInThemeColours_data(), so a change to one has to be made there too.
    setThemeColor(1, QStringLiteral("#F7B280"));
    // Eight digits put the alpha first: 80 is 128 of 255, so this is the colour F7B280 at about
    // half opacity.
    setThemeColor(0, QStringLiteral("#80F7B280"));
    setThemeColor(13, QStringLiteral("#000000"));
    setThemeColor(14, QStringLiteral("#47474d"));
    setThemeColor(15, QStringLiteral("#B3A9A2"));
}

// A file that can't be opened and a file without content both give an empty array;
// everyRowHasItsLayerFiles() treats the two alike, as a failure.
QByteArray readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Every fully opaque pixel has the colour, and there is at least one.
bool isDrawnIn(const QPixmap& pixmap, const QColor& expected, QString* problem)
{
    // ARGB32 holds plain, not premultiplied, channels, so the red, green and blue read below are
    // the real colour whatever format the pixmap had.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Antialiased edges are partly transparent, and their colours suffer from rounding, so
            // only full coverage is compared.
            if (qAlpha(pixel) < 255)
                continue;
            ++opaque;
            // One step of rounding per channel is allowed: for an expected red of 0x47, the values
            // 0x46 to 0x48 pass and 0x49 fails.
            if (qAbs(qRed(pixel) - expected.red()) > 1 || qAbs(qGreen(pixel) - expected.green()) > 1
                || qAbs(qBlue(pixel) - expected.blue()) > 1) {
                *problem = QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(QColor(pixel).name());
                return false;
            }
        }
    }
    // Without this count an empty picture would pass, as the loop finds no wrong pixel in it.
    if (opaque == 0)
        *problem = QStringLiteral("nothing opaque drawn");
    return opaque > 0;
}

// The values 0, 1 and 2 serve as array indexes in tableHasEveryRow() and renderSheetsOfAllIcons(),
// so the order must match the arrays there.
enum class Theme { Plain, Mono, MonoDark };

// Sorts an icon by its name alone, looking for the words anywhere in it: "monoadd" is Mono,
// "monodarkhome" is MonoDark and "save" is Plain.
Theme themeOf(const QString& name)
{
    // This test goes first because "monodark" also contains "mono".
    if (name.contains(QLatin1String("monodark")))
        return Theme::MonoDark;
    // A name that has "mono" and "dark" apart from each other matches neither test and counts as
    // Plain.
    if (name.contains(QLatin1String("mono")) && !name.contains(QLatin1String("dark")))
        return Theme::Mono;
    return Theme::Plain;
}

// ORBEL_TEST_ARTEFACTS, else tests/artefacts of the build folder.
QString artefactFolder()
{
    // A variable that is set but empty counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("ORBEL_TEST_ARTEFACTS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QDir folder(QCoreApplication::applicationDirPath());
    // The condition does the work: cdUp() moves the folder one level up and returns false at the
    // root, which ends the search.
    while (!folder.exists(QStringLiteral("CMakeCache.txt")) && folder.cdUp()) {
    }
    // By now the search may have climbed to the root, so the folder is set back to where the
    // program lies.
    if (!folder.exists(QStringLiteral("CMakeCache.txt")))
        folder.setPath(QCoreApplication::applicationDirPath());
    return folder.filePath(QStringLiteral("tests/artefacts"));
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared; a slot ending in _data
// fills the table for the slot of the same name, which then runs once per row.
class TestSVGIconDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setStartUpThemeColors();
    }

    // Qt Test calls this after every test and every data row, even a failed one, so a check that
    // returns early can't leave its database to the next test.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // The static lookup may be called without a database and then gives an empty string, even for
    // "saveas", which has a base layer once a database exists.
    void beforeCreationThereIsNoDatabase()
    {
        QVERIFY(!IconDatabase::hasInstance());
        QCOMPARE(SVGIconDatabase::baseLayerFile(QStringLiteral("saveas")), QString());
    }

    // Asking for the database before the start-up made it is a programming
    // error: it is logged, and the caller gets a database of the default size.
    void instanceBeforeCreationIsLoggedAndMakesOne()
    {
        // The expected message has to be announced before the call that logs it. The test also
        // fails if the message never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^SOFT ASSERT: IconDatabase::Instance\\(\\)")));
        IconDatabase* database = IconDatabase::Instance();
        QVERIFY(database);
        QVERIFY(IconDatabase::hasInstance());
        // The default size equals that of size code 2.
        QCOMPARE(database->iconSize(), 32);
        QVERIFY(!database->icon(QStringLiteral("save")).isNull());
        // The same call gave an empty string while there was no database.
        QCOMPARE(SVGIconDatabase::baseLayerFile(QStringLiteral("saveas")), QStringLiteral(":/save.svg"));
    }

    // Codes 0 to 4 pick a size from 16 to 64; the last two rows step outside that range on either
    // side and must end at 32.
    void iconSizeComesFromTheCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pixels");
        QTest::newRow("tiny") << 0 << 16;
        QTest::newRow("small") << 1 << 24;
        QTest::newRow("normal") << 2 << 32;
        QTest::newRow("large") << 3 << 48;
        QTest::newRow("huge") << 4 << 64;
        QTest::newRow("unknown text") << -1 << 32;
        QTest::newRow("beyond the table") << 5 << 32;
    }

    void iconSizeComesFromTheCode()
    {
        QFETCH(int, code);
        QFETCH(int, pixels);
        IconDatabase* database = SVGIconDatabase::create(code);
        // The second code always asks for another size than the first, 16 after 48 and 48 after
        // the rest, so the size checks below would notice if it took effect.
        QCOMPARE(SVGIconDatabase::create(code == 3 ? 0 : 3), database); // a second call changes nothing
        QVERIFY(IconDatabase::hasInstance());
        QCOMPARE(IconDatabase::Instance(), database);
        QCOMPARE(IconDatabase::Instance()->iconSize(), pixels);
        // Without a size argument the pixmap comes in the database's own size.
        QCOMPARE(IconDatabase::Instance()->pixmap(QStringLiteral("save")).size(), QSize(pixels, pixels));
        // Destroyed by hand so that the next line can see the instance gone; the database pointer
        // must not be used from here on. The later destroyAll() in cleanup() finds no database
        // left.
        Orbel::Util::Singleton::destroyAll();
        QVERIFY(!IconDatabase::hasInstance());
    }

    void tableHasEveryRow()
    {
        const auto rows = SVGIconDatabase::iconTable();
        // A new or removed row changes this count and the one for the unique names below.
        QCOMPARE(rows.size(), 405);
        QCOMPARE(rows.first(), qMakePair(QStringLiteral("3dmode"), QStringLiteral("3dmode.svg")));
        QCOMPARE(rows.last(), qMakePair(QStringLiteral("zotero"), QStringLiteral("zotero.svg")));
        QStringList names;
        int themes[3] = { 0, 0, 0 };
        for (const auto& row : rows) {
            names << row.first;
            ++themes[int(themeOf(row.first))];
        }
        // The count stays the same after duplicates are dropped, so each name occurs once and a
        // lookup by name has one possible row.
        names.removeDuplicates();
        QCOMPARE(names.size(), 405);
        // A theme without rows would also give renderSheetsOfAllIcons() an image of height zero,
        // which can't be saved.
        QVERIFY(themes[0] > 0 && themes[1] > 0 && themes[2] > 0);
        QCOMPARE(SVGIconDatabase::layerFiles(QStringLiteral("book.svg,overlay_mapmarker.svg,overlay_add.svg")),
                 QStringList({ "book.svg", "overlay_mapmarker.svg", "overlay_add.svg" }));
        // Empty parts are dropped, not kept as blank layers, so "c.svg" moves up to second place.
        QCOMPARE(SVGIconDatabase::layerFiles(QStringLiteral("a.svg,,c.svg")), QStringList({ "a.svg", "c.svg" }));
    }

    // One data row per table row, tagged with the icon name, so a failure names the icon and the
    // other icons are still checked.
    void everyRowHasItsLayerFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layers");
        for (const auto& row : SVGIconDatabase::iconTable())
            QTest::newRow(qPrintable(row.first)) << row.first << row.second;
    }

    void everyRowHasItsLayerFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, layers);
        const QStringList files = SVGIconDatabase::layerFiles(layers);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString path = QStringLiteral(":/") + file;
            // An exempt row must really lack its files. Once such a file is added, this check
            // fails until the exemption is taken away.
            if (SVGIconDatabase::isExemptRow(name)) {
                QVERIFY2(!QFile::exists(path), qPrintable(path));
                continue;
            }
            const QByteArray bytes = readResource(path);
            QVERIFY2(!bytes.isEmpty(), qPrintable(path + QStringLiteral(" is missing")));
            QSvgRenderer renderer(bytes);
            QVERIFY2(renderer.isValid(), qPrintable(path + QStringLiteral(" is no SVG")));
            QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path + QStringLiteral(" has no size")));
            // #800080 is the colour that recolorSvg() replaces. A themed file without it would
            // look the same in every theme and mode, so each layer of a themed icon needs it.
            if (themeOf(name) != Theme::Plain)
                QVERIFY2(bytes.contains("#800080"), qPrintable(path + QStringLiteral(" has no themed part")));
        }
    }

    // The rows fix what counts as a match: a hash, the six digits, and then no further hexadecimal
    // digit.
    void recolorsWholeColourValuesOnly_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("attribute") << QByteArray("<path stroke=\"#800080\"/>") << QByteArray("<path stroke=\"#47474d\"/>");
        QTest::newRow("upper case") << QByteArray("fill='#800080'") << QByteArray("fill='#47474d'");
        QTest::newRow("style and repeats") << QByteArray("style=\"fill:#800080;stroke:#800080\"")
                                           << QByteArray("style=\"fill:#47474d;stroke:#47474d\"");
        // The same digits without a hash are coordinates or lengths, and replacing them would bend
        // the shape.
        QTest::newRow("digits inside numbers") << QByteArray("<path d=\"M1.800080 2.000000\" width=\"800080\"/>")
                                               << QByteArray("<path d=\"M1.800080 2.000000\" width=\"800080\"/>");
        QTest::newRow("black stays") << QByteArray("fill=\"#000000\" stroke=\"#800080\"")
                                     << QByteArray("fill=\"#000000\" stroke=\"#47474d\"");
        // After the six digits comes another hexadecimal digit, so this is a longer value and
        // stays. In the next row an x follows, which is no such digit, so the replacement happens.
        QTest::newRow("longer hexadecimal run") << QByteArray("fill=\"#80008080\"") << QByteArray("fill=\"#80008080\"");
        QTest::newRow("id reference") << QByteArray("href=\"#800080x\"") << QByteArray("href=\"#47474dx\"");
        QTest::newRow("at the very end") << QByteArray("#800080") << QByteArray("#47474d");
        // A hash with too few digits behind it has to be left alone, also when the data ends
        // there.
        QTest::newRow("lone hash") << QByteArray("a # b #8000") << QByteArray("a # b #8000");
    }

    void recolorsWholeColourValuesOnly()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, expected);
        QCOMPARE(SVGIconDatabase::recolorSvg(svg, QStringLiteral("#47474d")), expected);
    }

    // Active "monoback" and "monoarrowright" turn orange, while "monosearch" stays black. The
    // monodark icons swap the normal and active colours of "monoadd" and have no orange, not even
    // for "monodarkback". Disabled is one colour for all the icons listed.
    void monoIconsAreDrawnInThemeColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("color");
        QTest::newRow("mono normal") << "monoadd" << int(QIcon::Normal) << "#000000";
        QTest::newRow("mono active") << "monoadd" << int(QIcon::Active) << "#47474d";
        QTest::newRow("mono disabled") << "monoadd" << int(QIcon::Disabled) << "#b3a9a2";
        QTest::newRow("mono back active") << "monoback" << int(QIcon::Active) << "#f7b280";
        QTest::newRow("mono back normal") << "monoback" << int(QIcon::Normal) << "#000000";
        QTest::newRow("mono back disabled") << "monoback" << int(QIcon::Disabled) << "#b3a9a2";
        QTest::newRow("mono arrow active") << "monoarrowright" << int(QIcon::Active) << "#f7b280";
        QTest::newRow("mono search active") << "monosearch" << int(QIcon::Active) << "#000000";
        QTest::newRow("monodark normal") << "monodarkhome" << int(QIcon::Normal) << "#47474d";
        QTest::newRow("monodark active") << "monodarkhome" << int(QIcon::Active) << "#000000";
        QTest::newRow("monodark disabled") << "monodarkhome" << int(QIcon::Disabled) << "#b3a9a2";
        QTest::newRow("monodark back active") << "monodarkback" << int(QIcon::Active) << "#000000";
        QTest::newRow("monodark back normal") << "monodarkback" << int(QIcon::Normal) << "#47474d";
    }

    void monoIconsAreDrawnInThemeColours()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, color);
        SVGIconDatabase::create(2);
        const QIcon icon = IconDatabase::Instance()->icon(name);
        QVERIFY(!icon.isNull());
        // The icons are registered for state On; Off ends there too.
        for (QIcon::State state : { QIcon::On, QIcon::Off }) {
            QString problem;
            QVERIFY2(isDrawnIn(icon.pixmap(QSize(48, 48), QIcon::Mode(mode), state), QColor(color), &problem),
                     qPrintable(problem));
        }
    }

    void iconsAreBuiltOnceAndFoundByExactName()
    {
        SVGIconDatabase::create(2);
        IconDatabase* database = IconDatabase::Instance();
        const QIcon first = database->icon(QStringLiteral("save"));
        QVERIFY(!first.isNull());
        // Equal cache keys mean that both icons share the same data, so the second call did not
        // build a new one.
        QCOMPARE(database->icon(QStringLiteral("save")).cacheKey(), first.cacheKey());
        // Lookup is case-sensitive, and an unknown name gives a null icon, not a substitute
        // picture.
        QVERIFY(database->icon(QStringLiteral("Save")).isNull());
        QVERIFY(database->icon(QStringLiteral("no such icon")).isNull());
        QVERIFY(database->pixmap(QStringLiteral("Save"), 32).isNull());
        // The one-argument form lower-cases the name.
        QCOMPARE(database->pixmap(QStringLiteral("Save")).toImage(),
                 database->pixmap(QStringLiteral("save"), 32).toImage());
    }

    void overlaysAreStackedOnTheBase()
    {
        SVGIconDatabase::create(2);
        auto* engine = new SVGIconEngine;
        // The icon takes ownership of the engine but goes on using the same object, so layers
        // added through the raw pointer afterwards still show up in it.
        const QIcon expected(engine);
        engine->addFile(QStringLiteral(":/book.svg"), QSize(), QIcon::Normal, QIcon::On);
        engine->addOverlayFile(QStringLiteral(":/overlay_mapmarker.svg"), QSize(), QIcon::Normal, QIcon::On);
        engine->addSecondOverlayFile(QStringLiteral(":/overlay_add.svg"), QSize(), QIcon::Normal, QIcon::On);
        // The database must stack the same three layers in the same order as the icon built by
        // hand above.
        const QImage icon = IconDatabase::Instance()->pixmap(QStringLiteral("addreference"), 48).toImage();
        QCOMPARE(icon, expected.pixmap(48, 48).toImage());
        QVERIFY(icon != IconDatabase::Instance()->pixmap(QStringLiteral("bib"), 48).toImage());
    }

    // These names get the same null icon as an unknown name, so a caller can't tell the two cases
    // apart from icon().
    void exemptRowsDrawNothing()
    {
        SVGIconDatabase::create(2);
        QVERIFY(IconDatabase::Instance()->icon(QStringLiteral("backorange")).isNull());
        QVERIFY(IconDatabase::Instance()->icon(QStringLiteral("backwhite")).isNull());
    }

    // The result is a full resource path with its ":/" prefix, or an empty string for an unknown
    // name; overlays are left out.
    void baseLayerFileNamesTheFirstLayer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("own file") << "zoomin" << ":/zoomin.svg";
        QTest::newRow("with overlay") << "saveas" << ":/save.svg";
        // Both themes draw from one file and differ only in the colours put into it.
        QTest::newRow("monodark uses mono file") << "monodarkhome" << ":/monohome.svg";
        QTest::newRow("unknown") << "nothing" << "";
    }

    void baseLayerFileNamesTheFirstLayer()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        SVGIconDatabase::create(2);
        QCOMPARE(SVGIconDatabase::baseLayerFile(name), file);
    }

    // "save" is a name that icon() does find, so the null results come from these calls and not
    // from an unknown name.
    void holdsNoRasterPicturesNorOverlaidIcons()
    {
        SVGIconDatabase::create(2);
        IconDatabase* database = IconDatabase::Instance();
        QVERIFY(database->rasterPixmap(QStringLiteral("save")).isNull());
        QVERIFY(database->rasterPixmap(QStringLiteral("save"), 16).isNull());
        QVERIFY(database->overlaidIcon(QStringLiteral("save"), QStringLiteral("overlay_add"), 16).isNull());
    }

    // Not asserted: a sheet of every icon per theme for a person to judge.
    void renderSheetsOfAllIcons()
    {
        SVGIconDatabase::create(2);
        const QString folder = artefactFolder();
        QVERIFY(QDir().mkpath(folder));
        const QList<QIcon::Mode> modes { QIcon::Normal, QIcon::Active, QIcon::Disabled };
        // In the order of Theme, as the loop number is both the index here and the value compared
        // with themeOf().
        const char* const themeNames[] = { "plain", "mono", "monodark" };
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(9);
        for (int theme = 0; theme < 3; ++theme) {
            QStringList names;
            for (const auto& row : SVGIconDatabase::iconTable()) {
                if (int(themeOf(row.first)) == theme)
                    names << row.first;
            }
            const int side = 32;
            // Three pictures of 32 with gaps of 4 and a margin of 8 make a cell 116 wide; with its
            // caption it is 50 high.
            const int cellWidth = 3 * (side + 4) + 8;
            const int cellHeight = side + 18;
            const int columns = 8;
            // Rounds up so that a part-filled last row gets its space: 17 names give (17 + 7) / 8
            // = 3 rows.
            const int rows = int((names.size() + columns - 1) / columns);
            QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32_Premultiplied);
            sheet.fill(theme == 2 ? QColor(0xef, 0xef, 0xef) : QColor(Qt::white));
            QPainter painter(&sheet);
            painter.setFont(font);
            for (int i = 0; i < names.size(); ++i) {
                // Fills row by row: icon 10 goes to column 2 of row 1, at x 232 and y 50.
                const QPoint cell((i % columns) * cellWidth, (i / columns) * cellHeight);
                const QIcon icon = IconDatabase::Instance()->icon(names.at(i));
                for (int m = 0; m < modes.size(); ++m)
                    painter.drawPixmap(cell + QPoint(4 + m * (side + 4), 2), icon.pixmap(side, side, modes.at(m)));
                painter.setPen(Qt::black);
                painter.drawText(QRect(cell + QPoint(2, side + 4), QSize(cellWidth - 4, 12)), Qt::AlignLeft,
                                 names.at(i));
            }
            // The painter has to let go of the sheet before the image is saved.
            painter.end();
            const QString file = QDir(folder).filePath(QStringLiteral("icons-%1.png").arg(themeNames[theme]));
            QVERIFY2(sheet.save(file), qPrintable(file));
            qInfo("icon sheet: %s", qPrintable(file));
        }
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ORBEL_TEST_GUILESS_MAIN(TestSVGIconDatabase)
#include "tst_svgicondatabase.moc"
