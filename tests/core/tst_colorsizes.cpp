/*
 * Checks the helpers for colours, font families, icon sizes, units and page sizes, mostly against
 * fixed tables. A _data slot fills the rows that the slot of the same name reads, and the
 * remaining slots hold their cases inline. Interpolated colours are compared in RGB with closeTo,
 * while codes, keys, names and ids must match exactly. The lookups are also tried with unknown
 * input, to pin what they return then.
 */
#include "core/uiutil/colorhelpers.h"
#include "core/uiutil/sizehelpers.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Orbel::UIUtil;

namespace {

// Components pass through Qt's 16-bit storage: allow a step of rounding.
bool closeTo(const QColor& actual, const QColor& expected)
{
    // toRgb brings both sides to one colour model first. QColor equality also compares the model,
    // so an HSV result would not equal the same colour given as RGB.
    const QColor a = actual.toRgb();
    const QColor e = expected.toRgb();
    return std::abs(a.red() - e.red()) <= 1 && std::abs(a.green() - e.green()) <= 1
        && std::abs(a.blue() - e.blue()) <= 1 && std::abs(a.alpha() - e.alpha()) <= 1;
}

} // namespace

class TestColorSizes : public QObject
{
    Q_OBJECT

private slots:
    // --- colours --------------------------------------------------------------

    void contrasting_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("contrast");
        QTest::addColumn<QColor>("inverted");

        // Contrast sends each channel to the far end, with the switch between 127 and 128: 200 and
        // 128 become 0, and 50 becomes 255. Inversion is 255 minus the channel, so 200, 50, 128
        // become 55, 205, 127.
        QTest::newRow("mixed") << QColor(200, 50, 128) << QColor(0, 255, 0)
                               << QColor(55, 205, 127);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::white);
        // The result is always opaque.
        QTest::newRow("transparent edge") << QColor(127, 128, 0, 10) << QColor(255, 0, 255)
                                          << QColor(128, 127, 255);
        // Hue 240 is pure blue, 0,0,255 in RGB. The comparison is exact, so both helpers have to
        // return RGB colours for HSV input too.
        QTest::newRow("from HSV") << QColor::fromHsv(240, 255, 255) << QColor(255, 255, 0)
                                  << QColor(255, 255, 0);
    }

    void contrasting()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, contrast);
        QFETCH(QColor, inverted);
        QCOMPARE(contrastingColor(color), contrast);
        QCOMPARE(invertedColor(color), inverted);
        QCOMPARE(invertedColor(color).alpha(), 255);
    }

    void hueBlend_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("hue");

        QTest::newRow("plain") << 0.2 << 0.4 << 0.5 << 0.3;
        // Hues are fractions of the circle and the blend takes the shorter way. From 0.9 to 0.1
        // that is 0.2 forwards through red, so half of it gives 0.9 + 0.1 = 1.0, which is kept and
        // not folded to 0.
        QTest::newRow("through red") << 0.9 << 0.1 << 0.5 << 1.0;
        QTest::newRow("through red, back") << 0.1 << 0.9 << 0.5 << 1.0;
        // Three quarters of the way is 0.9 + 0.15 = 1.05; a sum above 1 is reduced, here to 0.05.
        QTest::newRow("past red wraps") << 0.9 << 0.1 << 0.75 << 0.05;
        QTest::newRow("before red") << 0.1 << 0.9 << 0.75 << 0.95;
        // QColor reports hue -1 for greys. It counts as 0 here, so halfway to 0.25 is 0.125.
        QTest::newRow("grey reads as red") << -1.0 << 0.25 << 0.5 << 0.125;
        QTest::newRow("ends") << 0.3 << 0.6 << 1.0 << 0.6;
    }

    void hueBlend()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, fraction);
        QFETCH(double, hue);
        QVERIFY2(std::abs(blendHue(from, to, fraction) - hue) < 1e-12,
                 qPrintable(QString::number(blendHue(from, to, fraction), 'g', 17)));
    }

    void interpolate_data()
    {
        QTest::addColumn<QColor>("from");
        QTest::addColumn<QColor>("to");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("model");
        QTest::addColumn<QColor>("expected");

        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        // The model column selects 1 for RGB, 2 for HSV, 3 for CMYK and 4 for HSL.
        QTest::newRow("rgb start") << red << blue << 0.0 << 1 << red;
        QTest::newRow("rgb end") << red << blue << 1.0 << 1 << blue;
        QTest::newRow("rgb middle") << QColor(0, 0, 0) << QColor(255, 255, 255) << 0.5 << 1
                                    << QColor(128, 128, 128);
        QTest::newRow("rgb alpha") << QColor(0, 0, 0, 0) << QColor(0, 0, 0, 255) << 0.25 << 1
                                   << QColor(0, 0, 0, 64);
        // Hue 0.9 to 0.1 runs through red, not through cyan.
        QTest::newRow("hsv through red")
            << QColor::fromHsvF(0.9f, 1, 1) << QColor::fromHsvF(0.1f, 1, 1) << 0.5 << 2 << red;
        // The first colour is black but still stores hue 0.5 and full saturation. A detour through
        // RGB would lose both and change the result.
        QTest::newRow("hsv value") << QColor::fromHsvF(0.5f, 1, 0) << QColor::fromHsvF(0.5f, 1, 1)
                                   << 0.5 << 2 << QColor::fromHsvF(0.5f, 1, 0.5f);
        QTest::newRow("cmyk") << QColor::fromCmykF(1, 0, 0, 0) << QColor::fromCmykF(0, 1, 0, 0)
                              << 0.5 << 3 << QColor::fromCmykF(0.5f, 0.5f, 0, 0);
        // Red has hue 0 and blue 2/3, so the shorter way runs backwards over 1/3 of the circle.
        // Half of that is 1/6, which ends at 5/6, magenta.
        QTest::newRow("hsl shorter way") << red << blue << 0.5 << 4
                                         << QColor::fromHslF(5.0f / 6.0f, 1, 0.5f);
    }

    void interpolate()
    {
        QFETCH(QColor, from);
        QFETCH(QColor, to);
        QFETCH(double, fraction);
        QFETCH(int, model);
        QFETCH(QColor, expected);

        const QColor result = interpolateColor(from, to, fraction, model);
        QVERIFY(result.isValid());
        QVERIFY2(closeTo(result, expected), qPrintable(result.toRgb().name(QColor::HexArgb)));
    }

    void interpolateHsvKeepsHueOne()
    {
        const QColor result = interpolateColor(QColor::fromHsvF(0.9f, 1, 1),
                                               QColor::fromHsvF(0.1f, 1, 1), 0.5, 2);
        // Hue 0 and hue 1 are the same red in RGB, so closeTo would miss the difference. The HSV
        // colour is read directly, with a tolerance for the coarser storage inside QColor.
        QCOMPARE(result.spec(), QColor::Hsv);
        QVERIFY(std::abs(result.hsvHueF() - 1.0) < 1e-4);
    }

    void interpolateUnknownModel()
    {
        // 0 and 5 lie just outside the known models and give an invalid colour, not a default
        // model.
        QVERIFY(!interpolateColor(Qt::red, Qt::blue, 0.5, 0).isValid());
        QVERIFY(!interpolateColor(Qt::red, Qt::blue, 0.5, 5).isValid());
    }

    void primaryFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("primary");

        QTest::newRow("list") << QStringLiteral("Arial, Helvetica") << QStringLiteral("Arial");
        QTest::newRow("single") << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans");
        // With nothing after the comma the text comes back whole, comma included.
        QTest::newRow("trailing comma") << QStringLiteral("Arial,") << QStringLiteral("Arial,");
        QTest::newRow("leading blank kept") << QStringLiteral(" Sans,Serif")
                                            << QStringLiteral(" Sans");
    }

    void primaryFamily()
    {
        QFETCH(QString, family);
        QFETCH(QString, primary);
        QFont font;
        font.setFamily(family);
        QCOMPARE(primaryFontFamily(font), primary);
    }

    // --- icon sizes and units -----------------------------------------------

    void iconSizes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("pixels");

        QTest::newRow("tiny") << 0 << QStringLiteral("tiny") << 16;
        QTest::newRow("small") << 1 << QStringLiteral("small") << 24;
        QTest::newRow("normal") << 2 << QStringLiteral("normal") << 32;
        QTest::newRow("large") << 3 << QStringLiteral("large") << 48;
        QTest::newRow("huge") << 4 << QStringLiteral("huge") << 64;
        // Codes outside 0 to 4 fall back to 32 pixels, the same as normal, but their empty key
        // tells them apart from it.
        QTest::newRow("beyond") << 7 << QString() << 32;
        QTest::newRow("negative") << -1 << QString() << 32;
    }

    void iconSizes()
    {
        QFETCH(int, code);
        QFETCH(QString, key);
        QFETCH(int, pixels);
        QCOMPARE(iconSizePixels(code), pixels);
        QCOMPARE(iconSizeKey(code), key);
        // Unknown codes share the empty key, which reads back as -1, so code 7 could not make the
        // round trip.
        if (!key.isEmpty())
            QCOMPARE(iconSizeFromKey(key), code);
    }

    void unknownIconKeys()
    {
        QCOMPARE(iconSizeFromKey(QStringLiteral("Tiny")), -1);
        QCOMPARE(iconSizeFromKey(QString()), -1);
        QCOMPARE(iconSizeFromKey(QStringLiteral("32")), -1);
    }

    void units()
    {
        // -1 has a name of its own, whereas code 2 gives an empty string. Reading returns -1 both
        // for "invalid" and for text it does not know, and "CM" shows that case matters.
        QCOMPARE(unitName(-1), QStringLiteral("invalid"));
        QCOMPARE(unitName(0), QStringLiteral("inch"));
        QCOMPARE(unitName(1), QStringLiteral("cm"));
        QCOMPARE(unitName(2), QString());
        QCOMPARE(unitFromName(QStringLiteral("inch")), 0);
        QCOMPARE(unitFromName(QStringLiteral("cm")), 1);
        QCOMPARE(unitFromName(QStringLiteral("invalid")), -1);
        QCOMPARE(unitFromName(QStringLiteral("mm")), -1);
        QCOMPARE(unitFromName(QStringLiteral("CM")), -1);
    }

    // --- page sizes -----------------------------------------------------------

    void preferredPageSizesComeFirst_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QList<QPageSize::PageSizeId>>("head");

        QTest::newRow("metric") << true
                                << QList<QPageSize::PageSizeId>{ QPageSize::A4, QPageSize::A3,
                                                                 QPageSize::A2, QPageSize::A5 };
        QTest::newRow("us") << false
                            << QList<QPageSize::PageSizeId>{ QPageSize::Letter, QPageSize::Legal,
                                                             QPageSize::Ledger,
                                                             QPageSize::Executive };
    }

    void preferredPageSizesComeFirst()
    {
        QFETCH(bool, metric);
        QFETCH(QList<QPageSize::PageSizeId>, head);

        QCOMPARE(metric ? metricPageSizes() : usPageSizes(), head);
        const QList<QPageSize::PageSizeId> sizes = pageSizeList(metric);
        QCOMPARE(sizes.mid(0, 4), head);

        // Sorting a copy brings equal ids together, so adjacent_find would show a preferred size
        // listed again further down.
        QList<QPageSize::PageSizeId> unique = sizes;
        std::sort(unique.begin(), unique.end());
        QVERIFY(std::adjacent_find(unique.begin(), unique.end()) == unique.end());

        // After the preferred four: ascending ids, each with a paper code.
        for (qsizetype i = 4; i < sizes.size(); ++i) {
            QVERIFY(QPageSize::windowsId(sizes.at(i)) != 0);
            // The entry at index 4 follows the preferred four, whose own order is not by id, so
            // the ascending check starts with the pair 4 and 5.
            if (i > 4)
                QVERIFY(sizes.at(i - 1) < sizes.at(i));
        }
        QVERIFY(sizes.contains(metric ? QPageSize::Letter : QPageSize::A4));
        QVERIFY(sizes.contains(QPageSize::Tabloid));
    }

    void pageSizeNames()
    {
        QCOMPARE(pageSizeName(QPageSize::A4), QStringLiteral("A4"));
        QCOMPARE(pageSizeMillimeters(QPageSize::A4), QSizeF(210, 297));
        // Custom is the answer for text that matches no name. Matching is exact, so a trailing
        // blank or a small letter is enough to miss. The loop below also needs the listed names to
        // be distinct, since two sizes sharing one would read back as the same id.
        QCOMPARE(pageSizeFromName(QString()), QPageSize::Custom);
        QCOMPARE(pageSizeFromName(QStringLiteral("A4 ")), QPageSize::Custom);
        QCOMPARE(pageSizeFromName(QStringLiteral("a4")), QPageSize::Custom);

        // The print settings store sizes by name: every offered size reads back.
        for (QPageSize::PageSizeId id : pageSizeList(true))
            QCOMPARE(pageSizeFromName(pageSizeName(id)), id);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestColorSizes)
#include "tst_colorsizes.moc"
