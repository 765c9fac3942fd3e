/*
 * Checks how a map style answers colour lookups, which signals its setters send and in what order,
 * and how it reads its XML form, including older attribute names and an older element. Most tests
 * build a style on the stack, feed it setters or an attribute string through readElement, and
 * compare what the getters or the recorded signals give. The data-driven reading test carries its
 * getter in the row, so one body serves many properties. Two pieces of state outlive a test body:
 * the program-wide defaults, which are static, and the counter pointer that copyingAnEqualStyle
 * lends to the count slot.
 */
#include "core/uiutil/valuetext.h"
#include "model/style/ideamapstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QFont>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;

namespace {

using Getter = std::function<QVariant(const IdeaMapStyle&)>;

QColor color(const char* name)
{
    return Orbel::UIUtil::stringToColor(QString::fromLatin1(name));
}

// Black with alpha 0. Comparing QColor values includes the alpha, so opaque black does not pass
// for it.
const QColor transparent(Qt::transparent);

// The names of the palette signals in the order the style emits them.
QStringList paletteSignals(IdeaMapStyle* style, QStringList* names)
{
    // One shared list is used because separate signal spies could not show the order between
    // different signals. The slots run directly inside the emission, so the list grows in emission
    // order. The lambdas keep the bare pointer, so the caller's list must live as long as the
    // style can still emit.
    QObject::connect(style, &IdeaMapStyle::ideaFillColorChanged, style,
                     [names](int index, const QColor& c) {
                         *names << QStringLiteral("fill %1 %2").arg(index).arg(c.name());
                     });
    // name() gives the "#rrggbb" form, so a change of alpha alone would not show in the recorded
    // text.
    QObject::connect(style, &IdeaMapStyle::defaultIdeaFillColorChanged, style,
                     [names](const QColor& c) { *names << QStringLiteral("default fill %1").arg(c.name()); });
    // The signal has two overloads, and qOverload picks the one without arguments; the bare member
    // pointer would be ambiguous.
    QObject::connect(style, qOverload<>(&IdeaMapStyle::ideaFillColorPaletteChanged), style,
                     [names] { *names << QStringLiteral("fill palette"); });
    QObject::connect(style, qOverload<const QList<QColor>&>(&IdeaMapStyle::ideaFillColorPaletteChanged), style,
                     [names](const QList<QColor>&) { *names << QStringLiteral("fill palette list"); });
    // Line entries record the index without the colour, so a transparent line and an ordinary one
    // leave the same text.
    QObject::connect(style, &IdeaMapStyle::ideaLineColorChanged, style,
                     [names](int index, const QColor&) { *names << QStringLiteral("line %1").arg(index); });
    QObject::connect(style, &IdeaMapStyle::defaultIdeaLineColorChanged, style,
                     [names](const QColor&) { *names << QStringLiteral("default line"); });
    QObject::connect(style, qOverload<>(&IdeaMapStyle::ideaLineColorPaletteChanged), style,
                     [names] { *names << QStringLiteral("line palette"); });
    QObject::connect(style, qOverload<const QList<QColor>&>(&IdeaMapStyle::ideaLineColorPaletteChanged), style,
                     [names](const QList<QColor>&) { *names << QStringLiteral("line palette list"); });
    QObject::connect(style, &IdeaMapStyle::defaultIdeaUseAutomaticNoLineColorChanged, style,
                     [names](bool on) { *names << QStringLiteral("no line %1").arg(on); });
    return *names;
}

// The attributes go into the element as they stand, so the caller must have escaped quotes,
// ampersands and angle brackets in the values.
void readElement(IdeaMapStyle* style, const QString& attributes)
{
    style->readXmlString(QStringLiteral("<IdeaMapStyle %1/>").arg(attributes));
}

// Attributes a writer of this version always gives, except the one a row
// leaves out.
QString fullAttributes(const QString& without = QString())
{
    // Starting from what a fresh style writes means a row tests the lack of one attribute, not of
    // all the others with it. For example, fullAttributes("agenoofmins") gives the full set minus
    // that one.
    IdeaMapStyle style;
    QDomDocument document;
    document.setContent(style.toXmlString());
    QDomElement element = document.documentElement();
    // Removing a name the element does not have does nothing and gives no error, so a misspelt
    // name would leave the set complete and the row would test something else.
    if (!without.isEmpty())
        element.removeAttribute(without);
    QString text;
    // The map does not promise the order in which the attributes were written, so no row may
    // depend on their order.
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        // nodeValue() has already been unescaped by the parser, so it is escaped again before it
        // goes back into XML text. Passing both strings to one arg() call fills them in a single
        // pass, so a "%2" inside a name is not taken for a placeholder.
        text += QStringLiteral(" %1=\"%2\"").arg(attribute.nodeName(), attribute.nodeValue().toHtmlEscaped());
    }
    return text;
}

} // namespace

// Lets a Getter be stored in a test data column and fetched again. The macro has to stand at
// global scope, after the anonymous namespace has closed.
Q_DECLARE_METATYPE(Getter)

class TestIdeaMapStyle : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the application font before any style is built; readsTheOlderIdeaStyle expects this
    // family in the rows where the XML sets no font for text ideas.
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    void freshStyleDefaults()
    {
        const IdeaMapStyle style;
        QCOMPARE(style.defaultIdeaShapeName(), QStringLiteral("circle"));
        // With 17 texts, first and last pin positions 0 and 16, so an entry added, dropped or
        // moved at either end fails here.
        QCOMPARE(style.ideaStatusMarkerTextList().size(), 17);
        QCOMPARE(style.ideaStatusMarkerTextList().first(), QStringLiteral("unknown"));
        QCOMPARE(style.ideaStatusMarkerTextList().last(), QStringLiteral("green flag"));
        QCOMPARE(style.ideaStatusMarkerFileNameList().at(11), QStringLiteral("No_Entry"));
        // Eleven entries, although the lookup by level cycles through ten of them; colourLookups
        // shows the wrap.
        QCOMPARE(style.ideaFillColorPalette().size(), 11);
        QCOMPARE(style.defaultLinkArrowSize(), 20);
        QCOMPARE(IdeaMapStyle::programDefaultCanvasColor(), QColor(255, 255, 255));
    }

    void colourLookups_data()
    {
        QTest::addColumn<int>("palette"); // 0 fill, 1 text, 2 line
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("noLine");
        QTest::addColumn<QColor>("expected");
        // The entries cycle through all but the last.
        QTest::newRow("fill 0") << 0 << 0 << true << color("#fd8a5e");
        // The cycle length is 11 - 1 = 10. Index 9 is therefore its last position, and index 10
        // gives 10 mod 10 = 0, the colour of "fill 0" again.
        QTest::newRow("fill 9") << 0 << 9 << true << color("#cd69bb");
        QTest::newRow("fill 10 wraps") << 0 << 10 << true << color("#fd8a5e");
        // Index -1 stands outside the cycle: it gives white for fills, black for texts and
        // transparent for lines.
        QTest::newRow("fill -1") << 0 << -1 << true << color("#ffffff");
        QTest::newRow("text 3") << 1 << 3 << true << color("#000000");
        QTest::newRow("text -1") << 1 << -1 << true << color("#000000");
        // The no-line flag wins over the palette. The same index 1 gives the palette's "#dda0dd"
        // once the flag is off, while index -1 stays transparent even then.
        QTest::newRow("line with no-line on") << 2 << 1 << true << transparent;
        QTest::newRow("line 1") << 2 << 1 << false << color("#dda0dd");
        QTest::newRow("line -1") << 2 << -1 << false << transparent;
    }
    void colourLookups()
    {
        QFETCH(int, palette);
        QFETCH(int, index);
        QFETCH(bool, noLine);
        QFETCH(QColor, expected);
        IdeaMapStyle style;
        // Set for the fill and text rows too. Those pass true and still expect opaque colours,
        // which shows that the flag affects line lookups alone.
        style.setDefaultIdeaUseAutomaticNoLineColor(noLine);
        const QColor found = palette == 0   ? style.ideaFillColorForLevel(index)
                             : palette == 1 ? style.ideaTextColorForLevel(index)
                                            : style.ideaLineColorForLevel(index);
        QCOMPARE(found, expected);
    }

    // A palette of one colour has nothing to cycle through.
    void onePalettesAndEmptyOnes()
    {
        IdeaMapStyle style;
        // The palettes are given together because a fill palette on its own is ignored, as
        // readingRules checks. The no-outline switch is turned off so that the line lookup reaches
        // its palette instead of returning transparent.
        readElement(&style, QStringLiteral("autofillcolorpalette=\"#112233\" autotextcolorpalette=\"\" "
                                           "autolinecolorpalette=\"#445566\" defaultautonooutlinecolor=\"false\""));
        QCOMPARE(style.ideaFillColorPalette().size(), 1);
        QCOMPARE(style.ideaFillColorForLevel(0), color("#112233"));
        // Leaving out the last of one entry would make a cycle of length 1 - 1 = 0, which cannot
        // be divided by. Index 7 must give the single colour, just as index 0 does.
        QCOMPARE(style.ideaFillColorForLevel(7), color("#112233"));
        QCOMPARE(style.ideaLineColorForLevel(3), color("#445566"));
        QCOMPARE(style.ideaTextColorForLevel(2), color("#000000"));
    }

    void paletteEntrySignals_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        // Entry 0 doubles as the default fill colour, so changing it also sends the default
        // signal, between the entry's own signal and the two palette signals.
        QTest::newRow("default entry")
            << 0 << QStringList{ "fill 0 #123456", "default fill #123456", "fill palette", "fill palette list" };
        QTest::newRow("third entry") << 3 << QStringList{ "fill 3 #123456", "fill palette", "fill palette list" };
        // Valid indexes run from 0 to 10, so 11 is the first one outside. Setting it sends nothing
        // and does not lengthen the palette signal list.
        QTest::newRow("past the end") << 11 << QStringList();
    }
    void paletteEntrySignals()
    {
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        IdeaMapStyle style;
        QStringList names;
        paletteSignals(&style, &names);
        style.setIdeaFillColor(index, color("#123456"));
        QCOMPARE(names, expected);
        names.clear();
        // The same colour again is no change, so not even the palette signals may be repeated.
        style.setIdeaFillColor(index, color("#123456"));
        QCOMPARE(names, QStringList());
    }

    // Transparent means "no outline": the palette is kept for when an
    // ordinary colour comes back.
    void transparentLineColourSwitchesTheOutlineOff()
    {
        IdeaMapStyle style;
        style.setDefaultIdeaUseAutomaticNoLineColor(false);
        // This is a copy, so it can be compared with the style's palette after the change.
        const QList<QColor> palette = style.ideaLineColorPalette();
        QStringList names;
        paletteSignals(&style, &names);

        style.setDefaultIdeaLineColor(transparent);
        QCOMPARE(style.ideaLineColorPalette(), palette);
        // The line and palette signals are sent although the stored palette is the same, because
        // the colours that lookups return have changed. The flag's signal comes first.
        QCOMPARE(names, (QStringList{ "no line 1", "line 0", "default line", "line palette", "line palette list" }));
        // Index 12 lies beyond the eleven entries and must be transparent as well, not a wrapped
        // palette colour.
        for (int index : { 0, 4, 12 })
            QCOMPARE(style.ideaLineColorForLevel(index), transparent);

        names.clear();
        // Entry 0 already holds this colour. The signals are still expected because the flag goes
        // back from on to off; the second identical call below finds neither to change and is
        // silent.
        style.setDefaultIdeaLineColor(palette.first());
        QCOMPARE(names, (QStringList{ "no line 0", "line 0", "default line", "line palette", "line palette list" }));
        QCOMPARE(style.ideaLineColorForLevel(0), palette.first());
        names.clear();
        style.setDefaultIdeaLineColor(palette.first());
        QCOMPARE(names, QStringList());
    }

    void readingRules_data()
    {
        QTest::addColumn<QString>("attributes");
        // The row brings its own getter, so properties of different types share one test body
        // through QVariant.
        QTest::addColumn<Getter>("value");
        QTest::addColumn<QVariant>("expected");

        // The rows wrap such a lambda in Getter(...) because the type streamed into a column must
        // match the declared column type exactly.
        const auto size = [](const IdeaMapStyle& s) { return QVariant(s.ideaFillColorPalette().size()); };
        QTest::newRow("one palette alone is ignored")
            << QStringLiteral("autofillcolorpalette=\"#112233\"") << Getter(size) << QVariant(11);
        // Missing attributes do not share one rule. With the rest of the set present, this one
        // reads 0, the selected line width keeps 2, and the arrow style reads -1.
        QTest::newRow("missing agenoofmins reads 0")
            << fullAttributes(QStringLiteral("agenoofmins"))
            << Getter([](const IdeaMapStyle& s) { return QVariant(s.ageNoOfMins()); }) << QVariant(0);
        QTest::newRow("missing selecteditemlinewidth keeps 2")
            << fullAttributes(QStringLiteral("selecteditemlinewidth"))
            << Getter([](const IdeaMapStyle& s) { return QVariant(s.selectedItemLineWidth()); }) << QVariant(2);
        QTest::newRow("missing linkarrowstyle reads -1")
            << fullAttributes(QStringLiteral("linkarrowstyle"))
            << Getter([](const IdeaMapStyle& s) { return QVariant(int(s.defaultLinkArrowStyle())); }) << QVariant(-1);
        // Size 4 is accepted as given and 3 is not: it reads as 20, the same size a fresh style
        // has.
        QTest::newRow("arrow size 3 reads 20")
            << QStringLiteral("linkarrowsize=\"3\"")
            << Getter([](const IdeaMapStyle& s) { return QVariant(s.defaultLinkArrowSize()); }) << QVariant(20);
        QTest::newRow("arrow size 4 stays")
            << QStringLiteral("linkarrowsize=\"4\"")
            << Getter([](const IdeaMapStyle& s) { return QVariant(s.defaultLinkArrowSize()); }) << QVariant(4);

        // Packs colour algorithm, width style and line style into one text, in that order, so a
        // row can show which of the three the organic switch changed.
        const auto organic = [](const IdeaMapStyle& s) {
            return QVariant(QStringLiteral("%1 %2 %3")
                                .arg(s.defaultLinkLineColorAlgorithm())
                                .arg(s.defaultLinkLineWidthStyle())
                                .arg(s.defaultLinkLineStyle()));
        };
        QTest::newRow("organic switch of the older form")
            << QStringLiteral("defaultlinkstyleorganic=\"true\" linklinestyle=\"polygon\"") << Getter(organic)
            << QVariant(QStringLiteral("1 1 3"));
        // A colour algorithm in the same element makes the older organic switch count for nothing:
        // the polygon stays 0 instead of becoming 3, and the width style is 0 instead of 1.
        QTest::newRow("organic switch with a colour algorithm")
            << QStringLiteral("defaultlinkstyleorganic=\"true\" linklinestyle=\"polygon\" "
                              "defaultlinklinecoloralgorithm=\"none\"")
            << Getter(organic) << QVariant(QStringLiteral("0 0 0"));
        // The presence of the graduated-width attribute is what matters, even with the value
        // false: the spline stays 1 instead of turning into 3, and the width style reads 0.
        QTest::newRow("organic switch with graduated width")
            << QStringLiteral("defaultlinkstyleorganic=\"true\" linklinestyle=\"spline\" "
                              "defaultlinkusegraduatedlinewidth=\"false\"")
            << Getter(organic) << QVariant(QStringLiteral("1 0 1"));
        QTest::newRow("width style wins over the older switch")
            << QStringLiteral("defaultlinkusegraduatedlinewidth=\"true\" defaultlinklinewidthstyle=\"constant\"")
            << Getter([](const IdeaMapStyle& s) { return QVariant(int(s.defaultLinkLineWidthStyle())); })
            << QVariant(0);

        const auto locks = [](const IdeaMapStyle& s) { return QVariant(s.showLocks()); };
        // Upper case is accepted for this flag, unlike for the layout keys further down, where
        // "Star" is not recognised.
        QTest::newRow("showlocks TRUE") << QStringLiteral("showlocks=\"TRUE\"") << Getter(locks) << QVariant(true);
        QTest::newRow("showlocks 1") << QStringLiteral("showlocks=\"1\"") << Getter(locks) << QVariant(true);
        QTest::newRow("showlocks missing") << QString() << Getter(locks) << QVariant(false);

        const auto layout = [](const IdeaMapStyle& s) { return QVariant(int(s.defaultSubtreeLayout())); };
        QTest::newRow("older layout simplelist")
            << QStringLiteral("defaultsubtreelayout=\"simplelist\"") << Getter(layout) << QVariant(7);
        QTest::newRow("older layout tree")
            << QStringLiteral("defaultsubtreelayout=\"tree\"") << Getter(layout) << QVariant(0);
        // An unknown layout key reads -1, while an unknown fit option in the last row reads 0, so
        // the two must not be merged into one fallback.
        QTest::newRow("keys are case-sensitive")
            << QStringLiteral("defaultsubtreelayout=\"Star\"") << Getter(layout) << QVariant(-1);
        // The 8 is the ChainLeft that readingRules sets before it reads.
        QTest::newRow("layout missing keeps the value") << QString() << Getter(layout) << QVariant(8);
        QTest::newRow("fit option that is no key reads 0")
            << QStringLiteral("defaultideaadjustalgorithm=\"shrink\"")
            << Getter([](const IdeaMapStyle& s) { return QVariant(int(s.defaultIdeaFitTitleOption())); })
            << QVariant(0);
    }
    void readingRules()
    {
        QFETCH(QString, attributes);
        QFETCH(Getter, value);
        QFETCH(QVariant, expected);
        IdeaMapStyle style;
        // Must come before the read, so that a missing layout attribute has a value to keep. The
        // other layout rows overwrite it, and the remaining rows look at other properties.
        style.setDefaultSubtreeLayout(Enums::ChainLeft);
        readElement(&style, attributes);
        QCOMPARE(value(style), expected);
    }

    void missingArrowStyleWritesBackEmpty()
    {
        IdeaMapStyle style;
        // Follows up the reading row that gives -1: that value has no key, so it is written as an
        // empty attribute and not left out.
        readElement(&style, fullAttributes(QStringLiteral("linkarrowstyle")));
        QVERIFY2(style.toXmlString().contains(QLatin1String("linkarrowstyle=\"\"")), qPrintable(style.toXmlString()));
    }

    void readsTheStyleAnywhereBelow()
    {
        IdeaMapStyle style;
        // The element sits two levels below the root, so the reader has to search for it rather
        // than expect it as the document element.
        style.readXmlString(QStringLiteral("<Orbel><documentsettings><IdeaMapStyle name=\"deep\" "
                                           "labelssize=\"44\"/></documentsettings></Orbel>"));
        QCOMPARE(style.name(), QStringLiteral("deep"));
        QCOMPARE(style.labelsSize(), 44);
    }

    void readsTheOlderIdeaStyle_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("family");
        // An IdeaStyle element changes the default idea font when its nodetype is "text" and it
        // names a font; the other two rows each lack one of these conditions.
        QTest::newRow("text ideas") << "<IdeaStyle nodetype=\"text\" font=\"DejaVu Serif\"/>" << "DejaVu Serif";
        QTest::newRow("other kinds") << "<IdeaStyle nodetype=\"table\" font=\"DejaVu Serif\"/>" << "DejaVu Sans";
        QTest::newRow("no font") << "<IdeaStyle nodetype=\"text\"/>" << "DejaVu Sans";
    }
    void readsTheOlderIdeaStyle()
    {
        QFETCH(QString, xml);
        QFETCH(QString, family);
        IdeaMapStyle style;
        style.readXmlString(xml);
        QCOMPARE(style.defaultIdeaFont().family(), family);
    }

    void writingAndReadingChangesNothing()
    {
        const IdeaMapStyle written;
        IdeaMapStyle fresh;
        QSignalSpy fonts(&fresh, &IdeaMapStyle::defaultIdeaFontChanged);
        QSignalSpy locks(&fresh, &IdeaMapStyle::showLocksChanged);
        // The spies are attached before the read, because the point is that reading values equal
        // to the present ones sends no signal.
        QSignalSpy palettes(&fresh, qOverload<>(&IdeaMapStyle::ideaFillColorPaletteChanged));
        fresh.readXmlString(written.toXmlString());
        QCOMPARE(locks.size(), 0);
        QCOMPARE(palettes.size(), 0);
        // Comparing the whole text covers every attribute the writer gives, including ones that
        // have no check of their own.
        QCOMPARE(fresh.toXmlString(), written.toXmlString());
    }

    void fontSlots()
    {
        IdeaMapStyle style;
        QFont font(QStringLiteral("DejaVu Sans"), 11);
        font.setBold(true);
        readElement(&style, QStringLiteral("defaultideafont=\"%1\"").arg(Orbel::UIUtil::fontToString(font)));
        // The font must already be bold here, or the call below would be a real change and not
        // show that an equal value is silent.
        QVERIFY(style.defaultIdeaFont().bold());
        QSignalSpy fonts(&style, &IdeaMapStyle::defaultIdeaFontChanged);
        style.setDefaultIdeaFontBold(true);
        QCOMPARE(fonts.size(), 0);

        style.adjustDefaultIdeaFontSize(1.5);
        // The scaled size is cut off, not rounded: 11 * 1.5 = 16.5 gives 16, and further down 11 *
        // 0.5 = 5.5 gives 5.
        QCOMPARE(style.defaultIdeaFont().pointSize(), 16);
        style.setDefaultIdeaFontSize(11);
        style.adjustDefaultIdeaFontSize(0.5);
        QCOMPARE(style.defaultIdeaFont().pointSize(), 5);
        // Three real changes since the spy was attached: 11 to 16, 16 back to 11, and 11 to 5.
        QCOMPARE(fonts.size(), 3);
    }

    // The shape name travels as the getter gives it.
    void copyingAnEqualStyle()
    {
        IdeaMapStyle style;
        const IdeaMapStyle other;
        int changes = 0;
        const QMetaObject* meta = style.metaObject();
        // Starting at methodOffset() leaves out the signals inherited from the base classes. The
        // count slot takes no arguments, so it can be connected to a signal of any signature.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(&style, meta->method(i), this, metaObject()->method(metaObject()->indexOfSlot("count()")));
        }
        m_count = &changes;
        QSignalSpy names(&style, &IdeaMapStyle::defaultIdeaShapeNameChanged);
        style.copyFrom(&other);
        QCOMPARE(names.size(), 1);
        QCOMPARE(names.at(0).at(0).toString(), QStringLiteral("circle"));
        // Together with the spy this shows that the shape name signal was the sole one sent, even
        // though the two styles are equal.
        QCOMPARE(changes, 1);
        // The counter is a local variable, so the pointer must not be kept beyond this test.
        m_count = nullptr;
    }

    void programDefaults()
    {
        // The program defaults are static and reach styles built afterwards, so they are set
        // before the style below is constructed.
        IdeaMapStyle::setProgramDefaultIdeaFillColorPalette({ color("#010203"), color("#040506") });
        IdeaMapStyle::setProgramDefaultIdeaShapeName(QStringLiteral("rectangle"));
        const IdeaMapStyle style;
        // Read while the program default still is "rectangle", so the check does not depend on the
        // change two lines further down.
        const QString shapeName = style.defaultIdeaShapeName();
        IdeaMapStyle::setProgramDefaultIdeaFillColorPalette(IdeaMapStyle().ideaLineColorPalette());
        IdeaMapStyle::setProgramDefaultIdeaShapeName(QString());
        // The style keeps the two colours although the program default has been replaced since it
        // was built.
        QCOMPARE(style.ideaFillColorPalette(), (QList<QColor>{ color("#010203"), color("#040506") }));
        QCOMPARE(style.ideaLineColorPalette().size(), 11);
        QCOMPARE(shapeName, QStringLiteral("rectangle"));
    }

public slots:
    // A public slot, because Qt Test runs private slots as test functions.
    void count()
    {
        if (m_count)
            ++*m_count;
    }

private:
    // Null outside copyingAnEqualStyle, which makes count() do nothing.
    int* m_count = nullptr;
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaMapStyle)
#include "tst_ideamapstyle.moc"
