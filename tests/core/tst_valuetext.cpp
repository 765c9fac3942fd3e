/*
 * Checks conversions between values and their text forms: booleans, numbers, colours, fonts,
 * sizes, points, rectangles, transforms, dates, URLs and ids. Tests with a table pair a slot
 * ending in _data, which fills the rows, with the slot of the same name, which Qt Test runs once
 * per row. Three kinds of expectation recur: the exact text written, the value read back from
 * written text, and the fallback value that malformed text gives. The fallback differs by type, so
 * the tables also record what a caller gets when reading fails. One test switches the process-wide
 * locale; the others build their own values or take Qt's defaults.
 */
#include "core/uiutil/valuetext.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "tests/support/numberforms.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QStringList>
#include <QStringView>
#include <QTransform>
#include <QUuid>

#include <bit>
#include <clocale>
#include <cstdint>
#include <limits>

using namespace Orbel::UIUtil;

namespace {

// The cast lets a caller pass weights that have no enumerator, such as 450. The family need not be
// installed, because QFont::family() returns the requested name and not the font that was matched.
QFont sampleFont(int weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

// QFETCH looks a column up by the name given to addColumn and with exactly that type, so renaming
// or retyping a column means changing both slots of the pair.
class TestValueText : public QObject
{
    Q_OBJECT

private slots:
    // Only "1" and the word "true", in the letter cases listed, read as true. Everything else here
    // is false, including text that other parsers accept, such as "yes", and non-zero numbers
    // other than "1".
    void readsBooleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("1.0") << "1.0" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readsBooleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(stringToBool(text), expected);
    }

    void writesBooleans()
    {
        QCOMPARE(boolToString(true), QStringLiteral("true"));
        QCOMPARE(boolToString(false), QStringLiteral("false"));
    }

    // Failed parses give 0, so a caller cannot tell them from a real 0.
    void convertsIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("positive") << "42" << 42;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
        // One past the largest int gives 0 and does not wrap round to -2147483648.
        QTest::newRow("overflow") << "2147483648" << 0;
        QTest::newRow("real") << "3.5" << 0;
        // Pins base 10: a parser that detects the base from the prefix would return 16.
        QTest::newRow("hexadecimal") << "0x10" << 0;
        QTest::newRow("word") << "x" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void convertsIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(stringToInt(text), expected);
        // An expected 0 marks text that could not be read, and writing 0 cannot give back "3.5" or
        // "x". Only the readable rows are therefore written again.
        if (expected != 0)
            QCOMPARE(intToString(expected), text);
    }

    // The text must be the shortest that still identifies the double. 0.1 stays "0.1" although its
    // stored value is not exactly a tenth, while a third needs sixteen digits.
    void writesRealsInShortestForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("more than six digits") << 1234.5678 << "1234.5678";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
        QTest::newRow("large") << 1e20 << "1e+20";
        // The exponent has at least two digits, so the text is "1e-07" and not "1e-7". Stored text
        // depends on this form.
        QTest::newRow("small") << 1e-7 << "1e-07";
        // Six significant digits, the default of printf's %g, would turn this into "1.23457e+08"
        // and lose the last digits.
        QTest::newRow("nine digits") << 123456789.0 << "123456789";
    }
    void writesRealsInShortestForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(doubleToString(value), text);
        QCOMPARE(stringToDouble(text), value);
    }

    void realsSurviveWriteAndRead()
    {
        // The fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        for (int i = 0; i < 2000; ++i) {
            // The first factor lies in [-0.5, 0.5) and the exponent runs from -30 to 29, as the
            // upper bound is excluded. A draw of 0.75 with exponent 3 gives 0.25 * 1000 = 250.
            const double value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-30, 30));
            QCOMPARE(stringToDouble(doubleToString(value)), value);
        }
        // The loop stays far from the ends of the double range. These two catch a reader that
        // overflows to infinity or flushes the smallest subnormal to zero.
        QCOMPARE(stringToDouble(doubleToString(std::numeric_limits<double>::max())),
                 std::numeric_limits<double>::max());
        QCOMPARE(stringToDouble(doubleToString(std::numeric_limits<double>::denorm_min())),
                 std::numeric_limits<double>::denorm_min());
    }

    // A number with fewer digits than today's writer would produce must still read. A decimal
    // comma makes the whole text unreadable, so "1,5" gives 0 and not 1.
    void readsOlderAndMalformedReals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("six digits") << "1234.57" << 1234.57;
        QTest::newRow("exponent") << "1e+20" << 1e20;
        QTest::newRow("blanks around") << " 2.5 " << 2.5;
        QTest::newRow("decimal comma") << "1,5" << 0.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void readsOlderAndMalformedReals()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(stringToDouble(text), expected);
    }

    void numbersIgnoreTheUserLocale()
    {
        // A default-constructed QLocale takes the current default, so it must be created before
        // setDefault changes that.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // With a null pointer setlocale only queries. The result is copied into a QByteArray
        // because the returned string may be overwritten by the next setlocale call.
        const QByteArray previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
        // Only takes effect where the locale is installed; the Qt side is
        // tested either way.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

        // A comma also separates the parts of points and sizes. With German decimals (1.5, -0.25)
        // would become "1,5,-0,25", which has four parts and could not be read back.
        QCOMPARE(doubleToString(1234.5), QStringLiteral("1234.5"));
        QCOMPARE(stringToDouble(QStringLiteral("1234.5")), 1234.5);
        QCOMPARE(pointFToString(QPointF(1.5, -0.25)), QStringLiteral("1.5,-0.25"));
        // This reader is checked under the changed C locale as well, since scanning functions of
        // the C library follow LC_NUMERIC and would stop at the point in "1.5".
        QCOMPARE(stringToSizeF(QStringLiteral("1.5,2.5")), QSizeF(1.5, 2.5));
        QCOMPARE(transformToString(QTransform(1.5, 0, 0, 1, 0.5, 0)), QStringLiteral("1.5 0 0 1 0.5 0"));

        std::setlocale(LC_NUMERIC, previousNumeric.constData());
        QLocale::setDefault(previous);
    }

    // Six digits are red, green and blue; eight put alpha first. The # is optional, and text that
    // cannot be read gives opaque black, not an invalid colour.
    void readsColors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor orange(255, 128, 0, 255);
        const QColor black(0, 0, 0, 255);
        QTest::newRow("# upper case") << "#FF8000" << orange;
        QTest::newRow("no #") << "ff8000" << orange;
        QTest::newRow("# lower case") << "#ff8000" << orange;
        // 80 is the alpha, 128, followed by FF for red and zeros for green and blue. Reading alpha
        // last would give a half-red colour with alpha 0.
        QTest::newRow("alpha first") << "80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("transparent after #") << "#TRANSPARENT" << QColor(Qt::transparent);
        QTest::newRow("transparent") << "transparent" << QColor(Qt::transparent);
        QTest::newRow("colour name") << "red" << black;
        QTest::newRow("lone #") << "#" << black;
        QTest::newRow("empty") << "" << black;
        QTest::newRow("five digits") << "12345" << black;
        // The length fits, so scanning starts: 12 becomes red, then "zz" ends the scan. Green and
        // blue stay 0, and the 56 is never reached.
        QTest::newRow("scan stops at a non-digit") << "#12zz56" << QColor(0x12, 0, 0);
        // Six characters pass as a length, but a scanner that accepts signed hexadecimal pairs
        // would read each "-1" as a number.
        QTest::newRow("signs are no digits") << "-1-1-1" << black;
    }
    void readsColors()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = stringToColor(text);
        // An invalid QColor also reports opaque black from rgba(), so the comparison below could
        // not tell it from the expected fallback.
        QVERIFY(color.isValid());
        // QColor's own equality also compares the colour spec; rgba() compares only the resulting
        // channels.
        QCOMPARE(color.rgba(), expected.rgba());
    }

    // Two role names are looked up in the application palette, with or without # and regardless of
    // the capital. They are tested apart from the table because their values depend on the
    // platform.
    void readsPaletteColors()
    {
        const QPalette palette = QGuiApplication::palette();
        QCOMPARE(stringToColor(QStringLiteral("foreground")), palette.color(QPalette::WindowText));
        QCOMPARE(stringToColor(QStringLiteral("#Background")), palette.color(QPalette::Window));
    }

    // Writing loses alpha: the half-transparent orange gives the same text as the opaque one,
    // although the reader understands eight digits. Only Qt::transparent, black with alpha 0,
    // keeps its transparency, through its name.
    void writesColors_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque") << QColor(255, 128, 0, 255) << "#ff8000";
        QTest::newRow("alpha dropped") << QColor(255, 128, 0, 128) << "#ff8000";
        QTest::newRow("transparent") << QColor(Qt::transparent) << "transparent";
        QTest::newRow("transparent white") << QColor(255, 255, 255, 0) << "#ffffff";
        QTest::newRow("black") << QColor(0, 0, 0) << "#000000";
        // Hue 0 at full saturation and value is pure red, so the writer has to convert to RGB
        // before it takes the channels.
        QTest::newRow("hsv spec") << QColor::fromHsv(0, 255, 255) << "#ff0000";
    }
    void writesColors()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(colorToString(color), text);
    }

    void fontsSurviveWriteAndRead_data()
    {
        QTest::addColumn<int>("weight");
        // Steps through the named weights from 100 to 900. The extra row, 450, shows that weights
        // are not rounded to a named one.
        for (int weight = QFont::Thin; weight <= QFont::Black; weight += 100)
            QTest::addRow("%d", weight) << weight;
        QTest::newRow("between named weights") << 450;
    }
    void fontsSurviveWriteAndRead()
    {
        QFETCH(int, weight);
        QFont font = sampleFont(weight);
        font.setItalic(true);
        font.setUnderline(true);
        const QFont read = stringToFont(fontToString(font));
        QCOMPARE(read.weight(), weight);
        QCOMPARE(read.family(), font.family());
        QCOMPARE(read.pointSizeF(), font.pointSizeF());
        QCOMPARE(read.italic(), true);
        QCOMPARE(read.underline(), true);
        // Strike-out is left unset while its fellow flags are set, so a flag read from the wrong
        // field shows up.
        QCOMPARE(read.strikeOut(), false);
    }

    // Pins the exact layout: ten comma-separated fields, and an eleventh for the style name only
    // when one is set.
    void writesFonts()
    {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(12);
        font.setWeight(QFont::Bold);
        QCOMPARE(fontToString(font), QStringLiteral("Arial,12,-1,5,700,0,0,0,0,0"));

        font.setPointSizeF(10.25);
        font.setStyleName(QStringLiteral("Bold Condensed"));
        QCOMPARE(fontToString(font), QStringLiteral("Arial,10.25,-1,5,700,0,0,0,0,0,Bold Condensed"));
        QCOMPARE(stringToFont(fontToString(font)).styleName(), QStringLiteral("Bold Condensed"));

        // The comma inside this family name would shift all later fields, so only the part before
        // it is written and the size stays the second field.
        font.setFamilies({ QStringLiteral("Arial, Helvetica") });
        QVERIFY(fontToString(font).startsWith(QLatin1String("Arial,10.25,")));
    }

    // Weights come in two scales. In the older one 50 and 75 become 400 and 700; 400 is kept as it
    // is, and 5000 is limited to 1000, the top of Qt's range.
    void readsFontDescriptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<int>("weight");
        // Whether Qt reports the description as malformed.
        QTest::addColumn<bool>("warns");
        // The default font differs between platforms, so the fallback values are taken from Qt at
        // run time.
        const QString fallbackFamily = QFont().family();
        const double fallbackSize = QFont().pointSizeF();
        QTest::newRow("older 0-99 scale normal")
            << "DejaVu Sans,12,-1,5,50,0,0,0,0,0" << "DejaVu Sans" << 12.0 << int(QFont::Normal) << false;
        QTest::newRow("older 0-99 scale bold")
            << "DejaVu Sans,12,-1,5,75,0,0,0,0,0" << "DejaVu Sans" << 12.0 << int(QFont::Bold) << false;
        QTest::newRow("1-1000 scale normal")
            << "DejaVu Sans,9,-1,5,400,0,0,0,0,0" << "DejaVu Sans" << 9.0 << int(QFont::Normal) << false;
        QTest::newRow("weight above the scale")
            << "DejaVu Sans,9,-1,5,5000,0,0,0,0,0" << "DejaVu Sans" << 9.0 << 1000 << false;
        QTest::newRow("family and size only") << "DejaVu Sans,14" << "DejaVu Sans" << 14.0 << int(QFont::Normal) << false;
        // The fields after the eleventh, including the closing 1, have no effect, and 700 is still
        // read on the newer weight scale.
        QTest::newRow("sixteen fields cut to eleven")
            << "DejaVu Sans,11,-1,5,700,0,0,0,0,0,0,0,0,0,0,1" << "DejaVu Sans" << 11.0 << int(QFont::Bold) << false;
        QTest::newRow("four fields rejected") << "x,1,2,3" << fallbackFamily << fallbackSize << int(QFont::Normal) << true;
        // A missing font attribute reads as the default font, silently.
        QTest::newRow("empty") << "" << fallbackFamily << fallbackSize << int(QFont::Normal) << false;
    }
    void readsFontDescriptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(double, pointSize);
        QFETCH(int, weight);
        QFETCH(bool, warns);
        // Qt Test fails a test when an announced message does not arrive, so the loop count must
        // match the number of readings below.
        if (warns) {
            // Qt's own warning, once per reading below.
            for (int i = 0; i < 2; ++i)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QFont::fromString")));
        } else {
            QTest::failOnWarning(QRegularExpression(QStringLiteral("^QFont::fromString")));
        }
        const QFont font = stringToFont(text);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSizeF(), pointSize);
        QCOMPARE(font.weight(), weight);
        QCOMPARE(fromString(QFont(), text), font);
    }

    // Exactly two parts are required; any other count gives (0, 0), not the invalid QSize(-1, -1)
    // of a default QSize. A single bad part becomes 0 and leaves the other alone.
    void readsSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("two parts") << "10,20" << QSize(10, 20);
        QTest::newRow("negative") << "-1,5" << QSize(-1, 5);
        QTest::newRow("one part") << "10" << QSize(0, 0);
        QTest::newRow("three parts") << "10,20,30" << QSize(0, 0);
        QTest::newRow("empty") << "" << QSize(0, 0);
        QTest::newRow("unreadable part") << "10,x" << QSize(10, 0);
        // The empty part counts. If it were skipped, one part would remain and the result would be
        // (0, 0).
        QTest::newRow("empty part kept") << "10," << QSize(10, 0);
    }
    void readsSizes()
    {
        QFETCH(QString, text);
        QFETCH(QSize, expected);
        QCOMPARE(stringToSize(text), expected);
    }

    void writesSizes()
    {
        QCOMPARE(sizeToString(QSize(10, -20)), QStringLiteral("10,-20"));
        QCOMPARE(stringToSize(sizeToString(QSize(640, 480))), QSize(640, 480));
    }

    // Unlike integer sizes, these are scanned from left to right and keep what was read before the
    // scan stopped: "3" gives (3, 0) here, where "10" gives (0, 0) as a QSize.
    void scansRealSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("two reals") << "1.5,2.5" << QSizeF(1.5, 2.5);
        QTest::newRow("one real") << "3" << QSizeF(3, 0);
        QTest::newRow("scan stops at once") << "x,2" << QSizeF(0, 0);
        // The parts pass through float, so 0.1 comes back as about 0.1000000015 and not as the
        // nearest double.
        QTest::newRow("single precision") << "0.1,0" << QSizeF(double(0.1f), 0);
        QTest::newRow("blank before second") << "1.5, 2.5" << QSizeF(1.5, 2.5);
        // Blanks are skipped before a number but not before the comma, so the scan ends after 1.5
        // and the height stays 0.
        QTest::newRow("blank before comma") << "1.5 ,2" << QSizeF(1.5, 0);
        QTest::newRow("exponent and sign") << "1e2,+3" << QSizeF(100, 3);
        QTest::newRow("empty") << "" << QSizeF(0, 0);
    }
    void scansRealSizes()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, expected);
        const QSizeF size = stringToSizeF(text);
        QCOMPARE(size.width(), expected.width());
        QCOMPARE(size.height(), expected.height());
    }

    void convertsPoints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPointF>("pointF");
        QTest::newRow("integers") << "3,-4" << QPoint(3, -4) << QPointF(3, -4);
        // The integer reader rejects a real and does not truncate it: "2.5" gives 0, not 2.
        QTest::newRow("reals") << "0.1,2.5" << QPoint(0, 0) << QPointF(0.1, 2.5);
        QTest::newRow("one part") << "3" << QPoint(0, 0) << QPointF(0, 0);
        QTest::newRow("three parts") << "1,2,3" << QPoint(0, 0) << QPointF(0, 0);
        QTest::newRow("empty parts") << "," << QPoint(0, 0) << QPointF(0, 0);
        QTest::newRow("unreadable") << "a,7" << QPoint(0, 7) << QPointF(0, 7);
    }
    void convertsPoints()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, point);
        QFETCH(QPointF, pointF);
        QCOMPARE(stringToPoint(text), point);
        QCOMPARE(stringToPointF(text), pointF);
        // A Vec2D must follow the same rules as QPointF, fallbacks included, so it is checked
        // against the same column.
        const Vec2D vector = stringToVec2D(text);
        QCOMPARE(vector.x, pointF.x());
        QCOMPARE(vector.y, pointF.y());
    }

    void writesRealPoints()
    {
        QCOMPARE(pointFToString(QPointF(0.1, -2)), QStringLiteral("0.1,-2"));
        QCOMPARE(vec2DToString(Vec2D(1234.5678, 1e-7)), QStringLiteral("1234.5678,1e-07"));
        const QPointF point(1.0 / 3, -2.0 / 7);
        QCOMPARE(stringToPointF(pointFToString(point)), point);
    }

    // The parts are x, y, width and height, and any count other than four gives an all-zero
    // rectangle.
    void convertsRectangles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("four parts") << "1,2,3,4" << QRectF(1, 2, 3, 4);
        QTest::newRow("reals") << "0.5,-1.25,10.75,3" << QRectF(0.5, -1.25, 10.75, 3);
        QTest::newRow("three parts") << "1,2,3" << QRectF(0, 0, 0, 0);
        QTest::newRow("five parts") << "1,2,3,4,5" << QRectF(0, 0, 0, 0);
        QTest::newRow("empty") << "" << QRectF(0, 0, 0, 0);
    }
    void convertsRectangles()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, expected);
        QCOMPARE(stringToRectF(text), expected);
        // The null rectangles come from malformed text such as "1,2,3", which writing cannot
        // reproduce.
        if (!expected.isNull())
            QCOMPARE(rectFToString(expected), text);
    }

    void convertsPointLists()
    {
        // The trailing blank must not add a third point at (0, 0).
        const QPolygonF polygon = stringToPolygonF(QStringLiteral("1,2 3.5,-4 "));
        QCOMPARE(polygon, QPolygonF({ QPointF(1, 2), QPointF(3.5, -4) }));
        QVERIFY(stringToPolygonF(QString()).isEmpty());

        const Vec2DList list = stringToVec2DList(QStringLiteral("1,2 3.5,-4 "));
        QCOMPARE(list.count(), 2);
        QCOMPARE(stringToVec2DList(vec2DListToString(list)), list);
        QCOMPARE(vec2DListToString(Vec2DList()), QString());
    }

    // The order is m11 m12 m21 m22 dx dy. Identity is shortened to "id", and the offset is left
    // out when both parts are 0; one non-zero part is enough to write both, as in "0 -3".
    void writesTransforms_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QString>("text");
        QTest::newRow("identity") << QTransform() << "id";
        QTest::newRow("translation") << QTransform::fromTranslate(5, 6) << "1 0 0 1 5 6";
        QTest::newRow("scale") << QTransform::fromScale(2, 2) << "2 0 0 2";
        QTest::newRow("shear and offset") << QTransform(1, 0.5, 0.25, 1, 0, -3) << "1 0.5 0.25 1 0 -3";
        // The third argument, 0.001, is m13, which the six-number form has no place for. Such a
        // transform does not come back from its text unchanged.
        QTest::newRow("projective terms dropped")
            << QTransform(2, 0, 0.001, 0, 2, 0, 0, 0, 1) << "2 0 0 2";
    }
    void writesTransforms()
    {
        QFETCH(QTransform, transform);
        QFETCH(QString, text);
        QCOMPARE(transformToString(transform), text);
    }

    // Four or six numbers are accepted; any other count gives the identity, not a partly filled
    // matrix.
    void readsTransforms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTransform>("expected");
        QTest::newRow("id") << "id" << QTransform();
        QTest::newRow("empty") << "" << QTransform();
        QTest::newRow("four numbers") << "2 0 0 2" << QTransform::fromScale(2, 2);
        QTest::newRow("six numbers") << "1 0 0 1 5 6" << QTransform::fromTranslate(5, 6);
        QTest::newRow("five numbers") << "1 0 0 1 5" << QTransform();
        QTest::newRow("seven numbers") << "1 0 0 1 5 6 7" << QTransform();
        QTest::newRow("three numbers") << "2 0 0" << QTransform();
        QTest::newRow("extra blanks") << "  2  0 0   2 " << QTransform::fromScale(2, 2);
        // The count is right, so the word only costs its own number: m11 becomes 0, and the matrix
        // can no longer be inverted.
        QTest::newRow("words read as 0") << "a 0 0 1" << QTransform(0, 0, 0, 1, 0, 0);
    }
    void readsTransforms()
    {
        QFETCH(QString, text);
        QFETCH(QTransform, expected);
        QCOMPARE(stringToTransform(text), expected);
        QCOMPARE(fromString(QTransform(), text), expected);
    }

    void transformsSurviveWriteAndRead()
    {
        QTransform rotation;
        rotation.rotate(30);
        // Translating after rotating mixes both offsets through the matrix: dx is 0.1 * cos 30° -
        // 1/3 * sin 30°, about -0.08. All six numbers are thus non-trivial.
        rotation.translate(0.1, 1.0 / 3);
        QCOMPARE(stringToTransform(transformToString(rotation)), rotation);

        // NaN is unequal to 0, so the offset is still written. Only the text is checked, as NaN
        // would not compare equal after reading.
        QTransform nanOffset(1, 0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 0);
        QCOMPARE(transformToString(nanOffset), QStringLiteral("1 0 0 1 nan 0"));
    }

    // A matrix's numbers are Qt's parse of each to the last bit, whatever the
    // form: the writer's plain decimals take a quicker way, every other form
    // Qt's parser.
    void transformNumbersReadAsQtParsesThem_data() { Orbel::Test::addNumberFormRows(); }

    void transformNumbersReadAsQtParsesThem()
    {
        QFETCH(QString, number);
        const double expected = QStringView(number).toDouble();
        // QCOMPARE allows doubles a small relative difference. Comparing bit patterns also catches
        // a wrong last bit or a lost sign of zero.
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        // Repeating the number six times puts it in each position, offset included, so one row
        // covers the whole matrix.
        const QTransform read = stringToTransform(QStringList(6, number).join(QLatin1Char(' ')));
        for (const double part : { read.m11(), read.m12(), read.m21(), read.m22(), read.dx(), read.dy() }) {
            // Seventeen significant digits tell any two doubles apart, and the sixteen hexadecimal
            // digits show which bits differ.
            const QString message = QStringLiteral("read %1 (bits %2), Qt parses %3 (bits %4)")
                                        .arg(part, 0, 'g', 17)
                                        .arg(bits(part), 16, 16, QLatin1Char('0'))
                                        .arg(expected, 0, 'g', 17)
                                        .arg(bits(expected), 16, 16, QLatin1Char('0'));
            QVERIFY2(bits(part) == bits(expected), qPrintable(message));
        }
    }

    void convertsDateTimes()
    {
        // A leap day in UTC: the text ends in Z, and the date is only valid if leap years are
        // handled.
        const QDateTime moment(QDate(2024, 2, 29), QTime(13, 45, 30), Qt::UTC);
        QCOMPARE(dateTimeToString(moment), QStringLiteral("2024-02-29T13:45:30Z"));
        QCOMPARE(stringToDateTime(dateTimeToString(moment)), moment);
        QCOMPARE(fromString(QDateTime(), QStringLiteral("2024-02-29T13:45:30Z")), moment);
        // Text in another date order, or none at all, gives an invalid QDateTime and not some
        // default moment.
        QVERIFY(!stringToDateTime(QStringLiteral("29.02.2024")).isValid());
        QVERIFY(!stringToDateTime(QString()).isValid());
    }

    void convertsUrls()
    {
        const QUrl url(QStringLiteral("https://example.org/a%20b?q=1#top"));
        QCOMPARE(stringToUrl(urlToString(url)), url);
        // Tolerant reading mends an unencoded blank.
        QCOMPARE(stringToUrl(QStringLiteral("https://example.org/a b")).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://example.org/a%20b"));
        QVERIFY(stringToUrl(QString()).isEmpty());
    }

    // Braces and letter case do not matter when reading. Text with only the first group gives the
    // null id, the same as empty text.
    void convertsIdentifiers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUuid>("expected");
        const QUuid id(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
        QTest::newRow("braces") << "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}" << id;
        QTest::newRow("no braces") << "6ba7b810-9dad-11d1-80b4-00c04fd430c8" << id;
        QTest::newRow("upper case") << "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}" << id;
        QTest::newRow("unreadable") << "6ba7b810" << QUuid();
        QTest::newRow("empty") << "" << QUuid();
    }
    void convertsIdentifiers()
    {
        QFETCH(QString, text);
        QFETCH(QUuid, expected);
        QCOMPARE(stringToUuid(text), expected);
    }

    void writesIdentifiersWithBraces()
    {
        // The source has capitals and no braces, so the expected text shows that the writer sets
        // its own form and does not echo the input.
        const QUuid id(QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
        QCOMPARE(uuidToString(id), QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
        const QUuid fresh = QUuid::createUuid();
        QCOMPARE(stringToUuid(uuidToString(fresh)), fresh);
        // The null id is written out as zeros and not as empty text, though both read back as
        // null.
        QCOMPARE(uuidToString(QUuid()), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
