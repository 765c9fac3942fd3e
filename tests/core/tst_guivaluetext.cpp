/*
 * Fixes the text forms of Qt value types, versions, CDATA content and gradients, along with what
 * the readers make of text they cannot use. Many checks write a value and read it back, while
 * others compare with a literal, because a round trip alone would still pass if writer and reader
 * changed together. Bad input is expected to give a fallback value, not an error. The slots share
 * no data, but the first one changes the process-wide default locale and sets it to C again.
 */
#include "core/uiutil/gradienttext.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "core/util/versionid.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QDomDocument>
#include <QFont>
#include <QTransform>

using namespace Orbel::UIUtil;
using Orbel::Util::VersionId;

class TestGuiValueText : public QObject
{
    Q_OBJECT

private slots:
    void valueTexts()
    {
        QCOMPARE(toString(QPoint(-3, 7)), QStringLiteral("-3,7"));
        QCOMPARE(stringToPoint(toString(QPoint(-3, 7))), QPoint(-3, 7));
        QCOMPARE(toString(QSizeF(1.5, 2)), QStringLiteral("1.5,2"));
        QCOMPARE(stringToSizeF(toString(QSizeF(1.5, 2))), QSizeF(1.5, 2));
        QCOMPARE(toString(QColor(255, 0, 0)), QStringLiteral("#ff0000"));
        QCOMPARE(toString(QTransform()), transformToString(QTransform()));

        // Doubles are written in full, in the C locale whatever the user's.
        QLocale::setDefault(QLocale(QLocale::German));
        // With the German locale in force, text that followed the user's settings would have a
        // decimal comma.
        QCOMPARE(toString(1234.5678), QStringLiteral("1234.5678"));
        QLocale::setDefault(QLocale::c());
        const double sum = 0.1 + 0.2;
        QCOMPARE(toString(sum).toDouble(), sum);

        // The font text is not escaped; the XML writer does that.
        QFont font(QStringLiteral("Black & White"));
        // Just the start is compared: the family name comes first, and the fields after it depend
        // on the font's other settings.
        QVERIFY(toString(font).startsWith(QStringLiteral("Black & White,")));
    }

    // Two writers exist for the same type: toString leaves out the braces that uuidToString keeps,
    // so their outputs are not interchangeable as text.
    void uuidsHaveNoBraces()
    {
        QCOMPARE(toString(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
        QCOMPARE(uuidToString(QUuid()), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        const QUuid id = QUuid::createUuid();
        const QString text = toString(id);
        // 32 hex digits and 4 hyphens. The id is random in each run, so its shape is checked here
        // and its value by the round trip.
        QCOMPARE(text.size(), 36);
        QCOMPARE(text, text.toLower());
        QCOMPARE(stringToUuid(text), id);
    }

    void versions()
    {
        const VersionId version = fromString(VersionId(), QStringLiteral("1.19"));
        QCOMPARE(version.major(), 1);
        // The parts are whole numbers and not a decimal fraction: "1.19" has minor 19.
        QCOMPARE(version.minor(), 19);
        QCOMPARE(fromString(VersionId(), toString(VersionId(QStringLiteral("4.2.7")))),
                 VersionId(QStringLiteral("4.2.7")));
    }

    // The rows describe one rule: the element's first child must be a CDATA section, and the
    // sections directly following it are joined on. Anything else in first place gives an empty
    // string.
    void cdataText_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cdata") << "<e><![CDATA[a < b]]></e>" << "a < b";
        QTest::newRow("text") << "<e>a &lt; b</e>" << "";
        QTest::newRow("empty") << "<e/>" << "";
        QTest::newRow("cdata after text") << "<e>x<![CDATA[y]]></e>" << "";
        QTest::newRow("cdata after element") << "<e><f/><![CDATA[y]]></e>" << "";
        QTest::newRow("cdata after comment") << "<e><!-- c --><![CDATA[y]]></e>" << "";
        // A section cannot contain its own end mark, so the text is split between "]]" and ">".
        // Reading the first section alone would lose the part from ">" onwards.
        QTest::newRow("text holding the section end, as written")
            << "<e><![CDATA[<p>tip ]]]]><![CDATA[> end</p>]]></e>" << "<p>tip ]]> end</p>";
        QTest::newRow("three sections") << "<e><![CDATA[a]]><![CDATA[b]]><![CDATA[c]]></e>" << "abc";
        // The element ends the run, so "b" is dropped.
        QTest::newRow("sections parted by an element") << "<e><![CDATA[a]]><f/><![CDATA[b]]></e>" << "a";
    }

    void cdataText()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        // The namespace is spelled out because this slot has the same name and would hide the
        // function.
        QCOMPARE(Orbel::UIUtil::cdataText(document.documentElement()), expected);
    }

    void gradientNames()
    {
        const QList<QGradient::Type> types{QGradient::LinearGradient, QGradient::RadialGradient,
                                           QGradient::ConicalGradient, QGradient::NoGradient};
        for (QGradient::Type type : types)
            QCOMPARE(stringToGradientType(gradientTypeToString(type)), type);
        // Fixes the written word itself, which the round trips above cannot do.
        QCOMPARE(gradientTypeToString(QGradient::ConicalGradient), QStringLiteral("conical"));
        // NoGradient is the fallback. Matching is case-sensitive, so "Linear" is as unknown as the
        // empty string.
        for (const char* text : {"nogradient", "Linear", "", "unknown"})
            QCOMPARE(stringToGradientType(QLatin1String(text)), QGradient::NoGradient);

        const QList<QGradient::Spread> spreads{QGradient::PadSpread, QGradient::ReflectSpread,
                                               QGradient::RepeatSpread};
        for (QGradient::Spread spread : spreads)
            QCOMPARE(stringToGradientSpread(gradientSpreadToString(spread)), spread);
        QCOMPARE(gradientSpreadToString(QGradient::RepeatSpread), QStringLiteral("repeat"));
        // Spread has no "none" value, so unknown text gives PadSpread.
        QCOMPARE(stringToGradientSpread(QStringLiteral("unknown")), QGradient::PadSpread);

        const QList<QGradient::CoordinateMode> modes{QGradient::LogicalMode, QGradient::StretchToDeviceMode,
                                                     QGradient::ObjectBoundingMode, QGradient::ObjectMode};
        for (QGradient::CoordinateMode mode : modes)
            QCOMPARE(stringToGradientCoordinateMode(gradientCoordinateModeToString(mode)), mode);
        QCOMPARE(gradientCoordinateModeToString(QGradient::StretchToDeviceMode), QStringLiteral("stretchtodevice"));
        // The capital letter makes this unknown too, and the fallback is LogicalMode.
        QCOMPARE(stringToGradientCoordinateMode(QStringLiteral("Object")), QGradient::LogicalMode);
    }

    void gradientStops()
    {
        const QGradientStops stops{{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::blue)}};
        // A semicolon parts position and colour, and a comma parts the stops.
        QCOMPARE(gradientStopsToString(stops), QStringLiteral("0;#ff0000,1;#0000ff"));
        QCOMPARE(stringToGradientStops(QStringLiteral("0;#ff0000,1;#0000ff")), stops);

        // Empty and malformed parts are skipped; order and range are kept.
        QCOMPARE(stringToGradientStops(QStringLiteral("0;#ff0000,,1;#0000ff")), stops);
        const QGradientStops kept = stringToGradientStops(QStringLiteral("1.5;#00ff00,x;#ffffff,0.2;#000000;#fff"));
        // Of three parts two remain. "x;#ffffff" has two fields and is kept, with its unreadable
        // position taken as 0, while "0.2;#000000;#fff" has three and is dropped. Neither sorting
        // nor clamping takes place, so 1.5 stays first.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).first, 1.5);
        QCOMPARE(kept.at(1).first, 0.0);
        QCOMPARE(kept.at(1).second, QColor(Qt::white));

        // Colour names are not read: the colour falls back to black.
        const QGradientStops named = stringToGradientStops(QStringLiteral("0.5;red"));
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.at(0).first, 0.5);
        QCOMPARE(named.at(0).second, QColor(Qt::black));
        QVERIFY(stringToGradientStops(QString()).isEmpty());

        // Alpha is not written.
        const QGradientStops faded{{0.25, QColor(10, 20, 30, 40)}};
        // The alpha of 40 is lost on the way, and the colour comes back opaque.
        QCOMPARE(stringToGradientStops(gradientStopsToString(faded)).at(0).second, QColor(10, 20, 30));
    }

    void gradientGeometry()
    {
        // The final stop is written first and the start second, the reverse of the constructor's
        // order. Swapping them would turn every stored gradient around.
        const QLinearGradient linear = stringToLinearGradient(QStringLiteral("1,1;0,0"));
        QCOMPARE(linear.start(), QPointF(0, 0));
        QCOMPARE(linear.finalStop(), QPointF(1, 1));
        QLinearGradient other(QPointF(0.25, -3), QPointF(7, 8.5));
        QCOMPARE(linearGradientToString(other), QStringLiteral("7,8.5;0.25,-3"));
        const QLinearGradient back = stringToLinearGradient(linearGradientToString(other));
        QCOMPARE(back.start(), other.start());
        QCOMPARE(back.finalStop(), other.finalStop());

        QRadialGradient radial(QPointF(1, 2), 30, QPointF(3, 4), 5);
        // The text has five pieces: centre, radius, focal point, focal radius and centre radius.
        // The second and the fifth set the same property, so the later one counts.
        const QRadialGradient radialBack = stringToRadialGradient(radialGradientToString(radial));
        QCOMPARE(radialBack.center(), radial.center());
        QCOMPARE(radialBack.radius(), 30.0);
        QCOMPARE(radialBack.focalPoint(), radial.focalPoint());
        QCOMPARE(radialBack.focalRadius(), 5.0);
        // The fifth piece decides the one centre radius.
        QCOMPARE(stringToRadialGradient(QStringLiteral("0,0;10;0,0;0;20")).centerRadius(), 20.0);

        QConicalGradient conical(QPointF(-1, 2), 45);
        QCOMPARE(conicalGradientToString(conical), QStringLiteral("-1,2;45"));
        const QConicalGradient conicalBack = stringToConicalGradient(QStringLiteral("-1,2;45"));
        QCOMPARE(conicalBack.center(), QPointF(-1, 2));
        QCOMPARE(conicalBack.angle(), 45.0);
    }

    void wrongPieceCountsGiveTheDefault()
    {
        const QLinearGradient linear = stringToLinearGradient(QStringLiteral("1,1;0,0;2,2"));
        QCOMPARE(linear.start(), QLinearGradient().start());
        QCOMPARE(linear.finalStop(), QLinearGradient().finalStop());
        // Four pieces are too few, and the trailing ";" of the second text makes a sixth. A radial
        // gradient needs exactly five; otherwise the whole text is ignored rather than read in
        // part.
        for (const char* text : {"1,1;2;3,3;4", "1,1;2;3,3;4;5;"}) {
            const QRadialGradient radial = stringToRadialGradient(QLatin1String(text));
            QCOMPARE(radial.center(), QRadialGradient().center());
            QCOMPARE(radial.radius(), QRadialGradient().radius());
        }
        // A trailing ";" makes an empty fifth piece, which reads as 0.
        QCOMPARE(stringToRadialGradient(QStringLiteral("1,1;2;3,3;4;")).center(), QPointF(1, 1));
        // A conical gradient needs two pieces, centre and angle; a centre alone is not used.
        QCOMPARE(stringToConicalGradient(QStringLiteral("1,1")).center(), QConicalGradient().center());
        QCOMPARE(stringToConicalGradient(QString()).angle(), QConicalGradient().angle());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestGuiValueText)

#include "tst_guivaluetext.moc"
