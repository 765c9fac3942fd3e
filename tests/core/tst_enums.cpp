/*
 * Qt Test cases for the mapping between integer enumeration values, their storage keys, display
 * texts and icon names, and for the alignment flags with their Qt and CSS forms. One table runs
 * the same round trip over many enumerations by passing the two conversion functions as row data.
 * Other cases fix what happens to unknown values, lists, older keys and combined flags. The
 * numbers are written out literally, so renumbering a value or renaming a key makes a test fail.
 * One case installs a translator for a short time and removes it again, so the other cases see the
 * untranslated source texts.
 */
#include "core/global/alignmentenum.h"
#include "core/global/enums.h"
#include "core/util/imagealignment.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QTranslator>

#include <functional>

namespace Enums = Orbel::Global::Enums;
using namespace Orbel::UIUtil;

namespace {

using ToKey = std::function<QString(int)>;
using FromKey = std::function<int(const QString&)>;

// A translator that marks every text of the enumeration context, so a test
// sees whether a display text went through it at lookup time.
class MarkingTranslator : public QTranslator
{
public:
    // QTranslator reports itself empty until it has loaded data, and installTranslator() returns
    // false for an empty one without announcing a language change. This class loads nothing, so it
    // has to answer false.
    bool isEmpty() const override { return false; }
    // Wraps the source text in brackets, for example Spline becomes [Spline]. The disambiguation
    // and the plural count are ignored.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override
    {
        // A null string means that this translator has no entry, so Qt goes on to the next one and
        // finally to the source text. An empty but non-null string would be taken as the
        // translation.
        if (qstrcmp(context, "Orbel::Global::Enums") != 0)
            return QString();
        return QStringLiteral("[%1]").arg(QString::fromUtf8(sourceText));
    }
};

} // namespace

// Makes the two std::function types known to the meta-type system, through which addColumn() and
// QFETCH pass row data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ToKey)
Q_DECLARE_METATYPE(FromKey)

class TestEnums : public QObject
{
    Q_OBJECT

private slots:
    void keysRoundTrip_data()
    {
        QTest::addColumn<ToKey>("toKey");
        QTest::addColumn<FromKey>("fromKey");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("fallback");

        // The parameter types do the conversion: a function pointer becomes a std::function and a
        // braced list becomes a QList or QStringList. Streaming a bare function pointer would not
        // match the column type. Entries of values and keys belong together by position, and
        // fallback is what reading returns for unknown text.
        const auto row = [](const char* name, ToKey to, FromKey from, QList<int> values,
                            QStringList keys, int fallback) {
            QTest::newRow(name) << to << from << values << keys << fallback;
        };

        row("IdeaTitleLocation", Enums::ideaTitleLocationToString,
            Enums::stringToIdeaTitleLocation, { 0, 1, 2, 3, 4, 5 },
            { "ontop", "underneath", "above", "left", "right", "invisible" }, -1);
        row("LinkTitleLocation", Enums::linkTitleLocationToString,
            Enums::stringToLinkTitleLocation, { 0, 1, 2, 3, 4, 5 },
            { "center", "end", "offlink", "along", "moveable", "hidden" }, -1);
        row("ControlPanelPosition", Enums::controlPanelPositionToString,
            Enums::stringToControlPanelPosition, { 0, 1, 2, 3 },
            { "topleft", "topright", "bottomleft", "bottomright" }, -1);
        row("Direction", Enums::directionToString, Enums::stringToDirection, { 0, 1, 2, 3 },
            { "nodirection", "lefttoright", "righttoleft", "bothways" }, -1);
        row("ArrowStyle", Enums::arrowStyleToString, Enums::stringToArrowStyle, { 0, 1, 2, 3 },
            { "noarrowstyle", "outline", "filled", "triangle" }, -1);
        row("LineStyle", Enums::lineStyleToString, Enums::stringToLineStyle, { 0, 1, 2, 3 },
            { "polygon", "spline", "flowchart", "organic" }, -1);
        row("LineWidthStyle", Enums::lineWidthStyleToString, Enums::stringToLineWidthStyle,
            { 0, 1 }, { "constant", "graduated" }, -1);
        // Values start at 1 here, and 0 is the fallback. It has no key of its own, as
        // valuesWithoutRowHaveNoKey() checks.
        row("pen style", Enums::penStyleToString, Enums::stringToPenStyle, { 1, 2, 3, 4, 5 },
            { "solid", "dash", "dot", "dashdot", "dashdotdot" }, 0);
        row("Orientation", Enums::orientationToString, Enums::stringToOrientation, { 1, 2 },
            { "clockwise", "counterclockwise" }, 0);
        row("GridVisibility", Enums::gridVisibilityToString, Enums::stringToGridVisibility,
            { 1, 2, 3 }, { "notvisible", "visiblein2d", "visiblealways" }, 0);
        // The fallback 0 is also a real value here, so unknown text reads the same as dontfit. The
        // Corner row works the same way with topleft.
        row("FitTitleOption", Enums::fitTitleOptionToString, Enums::stringToFitTitleOption,
            { 0, 1, 2, 3 }, { "dontfit", "adjustshape", "adjustfont", "adjustsingleline" }, 0);
        row("IdeaColorAlgorithm", Enums::ideaColorAlgorithmToString,
            Enums::stringToIdeaColorAlgorithm, { 0, 1, 2 }, { "none", "level", "priority" }, -1);
        row("LinkLineColorAlgorithm", Enums::linkLineColorAlgorithmToString,
            Enums::stringToLinkLineColorAlgorithm, { 0, 1, 2, 3 },
            { "none", "gradientcolor", "upideacolor", "downideacolor" }, -1);
        row("LinkTitleFillColorAlgorithm", Enums::linkTitleFillColorAlgorithmToString,
            Enums::stringToLinkTitleFillColorAlgorithm, { 0, 1, 2 },
            { "none", "linkcolor", "canvascolor" }, -1);
        row("LinkTitleTextColorAlgorithm", Enums::linkTitleTextColorAlgorithmToString,
            Enums::stringToLinkTitleTextColorAlgorithm, { 0, 1, 2 },
            { "none", "linkcolor", "oppositefillcolor" }, -1);
        row("SplitterLayout", Enums::splitterLayoutToString, Enums::stringToSplitterLayout,
            { 0, 1, 2, 3, 4, 5 },
            { "maptext", "textmap", "mapovertext", "textovermap", "text", "map" }, -1);
        row("LayerType", Enums::layerTypeToString, Enums::stringToLayerType, { 0, 1, 2, 3, 4 },
            { "normal", "presentation", "allreferences", "allimages", "alltables" }, -1);
        row("Corner", Enums::cornerToString, Enums::stringToCorner, { 0, 1, 2, 3 },
            { "topleft", "topright", "bottomleft", "bottomright" }, 0);
        row("relative size", Enums::relativeSizeToString, Enums::stringToRelativeSize,
            { 0, 1, 2 }, { "small", "medium", "large" }, -1);
        // The values 0 to 14 follow the order of the keys; the titles and the layout groups tested
        // further down rely on the same numbers.
        row("SubtreeLayout", Enums::subtreeLayoutToString, Enums::stringToSubtreeLayout,
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 },
            { "star", "topdown", "bottomup", "lefttoright", "righttoleft", "simplelistleft",
              "simplelistright", "simplelistalternating", "chainleft", "chainright",
              "chainalternating", "circularchainclockwise", "circularchainanticlockwise",
              "sideways", "sandwich" },
            -1);
        row("highlight kind", Enums::highlightKindToString, Enums::highlightKindFromString,
            { 0, 1, 2, 3, 4 },
            { "backgroundcolor", "textcolor", "underlinecolor", "underlinewavecolor",
              "underlinedashdot" },
            -1);
        // 16 comes first because it pairs with nofill, which is also the fallback. The remaining
        // keys then run from solid as 0 and dense1 as 1 up to radialgradient as 15.
        row("fill style", Enums::fillStyleToString, Enums::fillStyleFromString,
            { 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
            { "nofill", "solid", "dense1", "dense2", "dense3", "dense4", "dense5", "dense6",
              "dense7", "hor", "ver", "cross", "bdiag", "fdiag", "diagcross", "lineargradient",
              "radialgradient" },
            16);
        row("image alignment", Orbel::Util::imageAlignmentToString,
            Orbel::Util::stringToImageAlignment, { 0, 1, 2, 3 },
            { "notaligned", "centered", "stretched", "tiled" }, -1);
    }

    // Runs both directions for every pair of a row, then feeds altered and unknown texts to the
    // reading function.
    void keysRoundTrip()
    {
        QFETCH(ToKey, toKey);
        QFETCH(FromKey, fromKey);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, keys);
        QFETCH(int, fallback);

        // The loop is bound by values, so keys must be at least as long; at() asserts on an index
        // past the end.
        for (qsizetype i = 0; i < values.size(); ++i) {
            QCOMPARE(toKey(values.at(i)), keys.at(i));
            QCOMPARE(fromKey(keys.at(i)), values.at(i));

            // Whole text, letter case included.
            QString capital = keys.at(i);
            // Works because each key in the table starts with a lowercase letter. A key starting
            // with a digit would stay unchanged here and be recognised, and the next check would
            // fail.
            capital[0] = capital.at(0).toUpper();
            QCOMPARE(fromKey(capital), fallback);
            // A blank at either end must not be trimmed away: a key followed by a space is unknown
            // text.
            QCOMPARE(fromKey(keys.at(i) + QLatin1Char(' ')), fallback);
            QCOMPARE(fromKey(QLatin1Char(' ') + keys.at(i)), fallback);
        }
        // An empty text is handled like an unknown one and does not get a result of its own.
        QCOMPARE(fromKey(QString()), fallback);
        QCOMPARE(fromKey(QStringLiteral("nosuchkey")), fallback);
    }

    // Writing a value that has no key gives an empty string. Several numbers lie directly outside
    // the valid range, such as 15 for layouts 0 to 14, 17 for fill styles 0 to 16, and -1.
    void valuesWithoutRowHaveNoKey()
    {
        QCOMPARE(Enums::arrowStyleToString(7), QString());
        QCOMPARE(Enums::penStyleToString(0), QString());
        QCOMPARE(Enums::orientationToString(0), QString());
        QCOMPARE(Enums::gridVisibilityToString(-1), QString());
        QCOMPARE(Enums::subtreeLayoutToString(15), QString());
        QCOMPARE(Enums::ideaTitleLocationToString(6), QString());
        QCOMPARE(Enums::fillStyleToString(17), QString());
        QCOMPARE(Enums::fillStyleToString(-1), QString());
        QCOMPARE(Orbel::Util::imageAlignmentToString(4), QString());
        QCOMPARE(Orbel::Util::imageAlignmentToString(-1), QString());
        // The corner falls back to top left in both directions.
        QCOMPARE(Enums::cornerToString(9), QStringLiteral("topleft"));
    }

    // Two older names are still accepted when reading, but writing uses the current key. Reading
    // tree;simplelist;sandwich gives 0, 7, 14, and writing that list gives
    // star;simplelistalternating;sandwich, so stored text changes to the current names on its next
    // save.
    void olderSubtreeLayoutKeys()
    {
        QCOMPARE(Enums::stringToSubtreeLayout(QStringLiteral("tree")), 0);
        QCOMPARE(Enums::stringToSubtreeLayout(QStringLiteral("simplelist")), 7);
        QCOMPARE(Enums::subtreeLayoutToString(7), QStringLiteral("simplelistalternating"));
        QCOMPARE(Enums::stringToSubtreeLayoutList(QStringLiteral("tree;simplelist;sandwich")),
                 (QList<int>{ 0, 7, 14 }));
        QCOMPARE(Enums::subtreeLayoutListToString({ 0, 7, 14 }),
                 QStringLiteral("star;simplelistalternating;sandwich"));
    }

    void keyLists()
    {
        // Empty parts are kept and read as the fallback, so positions in the list do not shift:
        // the middle part becomes 0.
        QCOMPARE(Enums::stringToGridVisibilityList(QStringLiteral("notvisible;;visiblealways")),
                 (QList<int>{ 1, 0, 3 }));
        // An empty text still counts as one empty part. An empty list is written as an empty text
        // too, so it comes back as a list holding one fallback value.
        QCOMPARE(Enums::stringToGridVisibilityList(QString()), (QList<int>{ 0 }));
        // 9 has no key and leaves an empty part between the two semicolons, so the neighbours keep
        // their places.
        QCOMPARE(Enums::gridVisibilityListToString({ 2, 9, 3 }),
                 QStringLiteral("visiblein2d;;visiblealways"));
        QCOMPARE(Enums::gridVisibilityListToString({}), QString());

        QCOMPARE(Enums::stringToLayerTypeList(QStringLiteral("normal;bogus")),
                 (QList<int>{ 0, -1 }));
        // Unsorted values with a duplicate show that order and repetition survive writing and
        // reading.
        const QList<int> layers{ 4, 0, 2, 2 };
        QCOMPARE(Enums::stringToLayerTypeList(Enums::layerTypeListToString(layers)), layers);

        QCOMPARE(Enums::orientationListToString({ 1, 2, 1 }),
                 QStringLiteral("clockwise;counterclockwise;clockwise"));
        // Each part follows the rules for single keys: the capital letter makes Clockwise unknown,
        // so it reads as 0.
        QCOMPARE(Enums::stringToOrientationList(QStringLiteral("counterclockwise;Clockwise")),
                 (QList<int>{ 2, 0 }));
    }

    // These lists fix both the content and the order of the values.
    void valueLists()
    {
        QCOMPARE(Enums::layerTypeValues(), (QList<int>{ 0, 1, 2, 3, 4 }));
        QCOMPARE(Enums::cornerValues(), (QList<int>{ 0, 1, 2, 3 }));
        QCOMPARE(Enums::relativeSizeValues(), (QList<int>{ 0, 1, 2 }));
        QCOMPARE(Enums::pasteTextBehaviourValues(), (QList<int>{ 0, 1, 2 }));
        QList<int> markers;
        for (int i = 0; i <= 16; ++i)
            markers << i;
        QCOMPARE(Enums::ideaStatusMarkerValues(), markers);
        QCOMPARE(Enums::highlightKinds(), (QList<int>{ 0, 1, 2, 3, 4 }));
        // Nine single-bit flags, from 1 up to 256, so that they can be combined with a bitwise or.
        QCOMPARE(alignmentValues(), (QList<int>{ 1, 2, 4, 8, 16, 32, 64, 128, 256 }));
    }

    // Values outside the range are treated in two ways. Line width styles, layer types, relative
    // sizes and highlight kinds give an empty text, while corners, paste behaviours and status
    // markers give a fallback text.
    void displayTexts()
    {
        QCOMPARE(Enums::lineWidthStyleDisplayName(1), QStringLiteral("Spline"));
        QCOMPARE(Enums::lineWidthStyleDisplayName(2), QString());
        QCOMPARE(Enums::orientationDisplayName(2), QStringLiteral("Counterclockwise"));
        // Display names are separate texts and not derived from the keys: this value is stored as
        // allreferences.
        QCOMPARE(Enums::layerTypeDisplayName(2), QStringLiteral("References"));
        QCOMPARE(Enums::layerTypeDisplayName(5), QString());
        QCOMPARE(Enums::cornerDisplayName(3), QStringLiteral("Bottom Right"));
        QCOMPARE(Enums::cornerDisplayName(9), QStringLiteral("Top Left"));
        QCOMPARE(Enums::relativeSizeDisplayName(1), QStringLiteral("Medium"));
        QCOMPARE(Enums::relativeSizeDisplayName(3), QString());
        QCOMPARE(Enums::pasteTextBehaviourDisplayName(2),
                 QStringLiteral("Always Paste Text as Quotation"));
        QCOMPARE(Enums::pasteTextBehaviourDisplayName(7), QStringLiteral("Always Ask"));
        QCOMPARE(Enums::ideaStatusMarkerDisplayName(11), QStringLiteral("Don't touch"));
        QCOMPARE(Enums::ideaStatusMarkerDisplayName(99), QStringLiteral("Unknown"));
        QCOMPARE(Enums::ideaStatusMarkerIconName(2), QStringLiteral("Checkmark_Green"));
        QCOMPARE(Enums::ideaStatusMarkerIconName(99), QStringLiteral("Question"));
        QCOMPARE(Enums::highlightKindText(3), QStringLiteral("Underline (Wave) Color"));
        QCOMPARE(Enums::highlightKindText(4), QStringLiteral("Underline Style (Dash, Dot, DashDot)"));
        QCOMPARE(Enums::highlightKindText(5), QString());
        QCOMPARE(Enums::highlightKindToString(-1), QString());
    }

    void displayTextsFollowTheLoadedTranslation()
    {
        // Must outlive its installation, since Qt keeps only the pointer.
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // The results are collected first and compared after the translator is removed, because a
        // failing QCOMPARE returns from the function at once and would skip the removal call.
        const QString spline = Enums::lineWidthStyleDisplayName(1);
        const QString corner = Enums::cornerDisplayName(9);
        const QString marker = Enums::ideaStatusMarkerDisplayName(99);
        const QString menu = Enums::subtreeLayoutMenuText(0);
        // 8 | 128 combines two flags, to show how a joined text is translated.
        const QString align = alignmentDisplayText(8 | 128);
        const QString key = Enums::layerTypeToString(1);
        const QString icon = Enums::subtreeLayoutIconName(0);
        const QString highlight = Enums::highlightKindText(0);
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(spline, QStringLiteral("[Spline]"));
        QCOMPARE(corner, QStringLiteral("[Top Left]"));
        QCOMPARE(marker, QStringLiteral("[Unknown]"));
        // The ampersand marks the keyboard shortcut of the menu entry and is part of the text that
        // gets translated.
        QCOMPARE(menu, QStringLiteral("[&Star]"));
        // Each part has its own brackets, so the parts are translated one by one and joined with
        // an ampersand afterwards. It also shows that the alignment texts use the same translation
        // context as the enumerations.
        QCOMPARE(align, QStringLiteral("[centered horizontally]&[centered vertically]"));
        QCOMPARE(highlight, QStringLiteral("[Background Color]"));
        // Keys and icon names are never translated.
        QCOMPARE(key, QStringLiteral("presentation"));
        QCOMPARE(icon, QStringLiteral("layoutstar"));
        // Without the translator the same call returns the source text again, so the translated
        // text was not kept from the earlier call.
        QCOMPARE(Enums::lineWidthStyleDisplayName(1), QStringLiteral("Spline"));
    }

    void subtreeLayoutExtras()
    {
        QCOMPARE(Enums::subtreeLayoutMenuText(3), QStringLiteral("&Left->right"));
        QCOMPARE(Enums::subtreeLayoutMenuText(15), QString());
        QCOMPARE(Enums::subtreeLayoutIconName(2), QStringLiteral("layoutbottomtotop"));
        QCOMPARE(Enums::subtreeLayoutIconName(12), QStringLiteral("layoutcirclecc"));
        QCOMPARE(Enums::subtreeLayoutIconName(-1), QString());
        QCOMPARE(Enums::subtreeLayoutHelpHtml(-1), QString());

        // The position in this list is the layout value, and its size sets how many help pages are
        // checked: 15 titles for the values 0 to 14.
        const QStringList titles{ "Star Layout",
                                  "Top-Down Layout",
                                  "Bottom-Up Layout",
                                  "Left-to-Right Layout",
                                  "Right-to-Left Layout",
                                  "List Left Layout",
                                  "List Right Layout",
                                  "List Alternating Layout",
                                  "Chain Left Layout",
                                  "Chain Right Layout",
                                  "Chain Alternating Layout",
                                  "Circle Clockwise Layout",
                                  "Circle Anti-Clockwise Layout",
                                  "Sideways Layout",
                                  "Sandwich Layout" };
        for (int value = 0; value < titles.size(); ++value) {
            const QString help = Enums::subtreeLayoutHelpHtml(value);
            // The help text is passed as the failure message, so a mismatch prints the whole HTML.
            QVERIFY2(help.startsWith(QStringLiteral("<html><body><img src=\":Images/layout_")),
                     qPrintable(help));
            QVERIFY(help.endsWith(QStringLiteral("</body></html>")));
            // The title must appear as a bold paragraph of its own, not merely somewhere in the
            // page.
            QVERIFY2(help.contains(QStringLiteral("<p><b>%1</b></p>").arg(titles.at(value))),
                     qPrintable(help));
        }
        // The image names for the two circular layouts do not follow from the icon names: value 12
        // has the icon layoutcirclecc but the image layout_circle_cc.png.
        QVERIFY(Enums::subtreeLayoutHelpHtml(11).contains(
            QStringLiteral(":Images/layout_circlecenter.png")));
        QVERIFY(Enums::subtreeLayoutHelpHtml(12).contains(
            QStringLiteral(":Images/layout_circle_cc.png")));
    }

    void layoutGroups()
    {
        QList<int> chain, circular, listOrChain, straight;
        // Starts one below and ends one above the valid values 0 to 14, so a range check that is
        // open at either end would put -1 or 15 into a group and fail the comparison.
        for (int value = -1; value <= 15; ++value) {
            if (Enums::isChainLayout(value))
                chain << value;
            if (Enums::isCircularLayout(value))
                circular << value;
            if (Enums::isListOrChainLayout(value))
                listOrChain << value;
            if (Enums::isStraightLineLayout(value))
                straight << value;
        }
        // The chain layouts 8 to 10 are also part of the wider list-or-chain group, while the
        // circular and straight groups share no value with the others. Layout 0 is the only valid
        // value in none of them.
        QCOMPARE(chain, (QList<int>{ 8, 9, 10 }));
        QCOMPARE(circular, (QList<int>{ 11, 12 }));
        QCOMPARE(listOrChain, (QList<int>{ 5, 6, 7, 8, 9, 10 }));
        QCOMPARE(straight, (QList<int>{ 1, 2, 3, 4, 13, 14 }));
    }

    void dockAndToolBarKeys()
    {
        QCOMPARE(Enums::dockWidgetKeyToString(0), QStringLiteral("CLIPARTVIEWER"));
        QCOMPARE(Enums::dockWidgetKeyToString(12), QStringLiteral("SPELLCHECKER"));
        QCOMPARE(Enums::dockWidgetKeyToString(13), QString());

        QStringList keys;
        int keyed = 0;
        // Scans 43 values and collects the keys that are not empty. The checks below expect 39 of
        // them, which leaves four values without a key, among them 13, 39 and 40.
        for (int value = 0; value <= 42; ++value) {
            const QString key = Enums::toolBarKeyToString(value);
            if (!key.isEmpty()) {
                ++keyed;
                keys << key;
            }
        }
        QCOMPARE(keyed, 39);
        // removeDuplicates() returns how many entries it removed, so 0 proves that no two tool
        // bars share a key. It changes the list, which is why the count is kept separately.
        QCOMPARE(keys.removeDuplicates(), 0);
        QCOMPARE(Enums::toolBarKeyToString(13), QString());
        QCOMPARE(Enums::toolBarKeyToString(39), QString());
        QCOMPARE(Enums::toolBarKeyToString(40), QString());
        QCOMPARE(Enums::toolBarKeyToString(41), QStringLiteral("DUMMY"));
        QCOMPARE(Enums::toolBarKeyToString(14), QStringLiteral("EDITSTYLE"));
        QCOMPARE(Enums::toolBarKeyToString(38), QStringLiteral("BIBREF"));
    }

    // --- alignment flags ------------------------------------------------------

    void alignmentKeys_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("keys");

        // No flag at all and the flag named none are different: 0 is written as an empty text, 1
        // as a key.
        QTest::newRow("nothing") << 0 << QString();
        QTest::newRow("none") << 1 << QStringLiteral("none");
        // 2 | 32 is 34. Keys are written from the lowest bit to the highest, so left comes before
        // top.
        QTest::newRow("left top") << (2 | 32) << QStringLiteral("left;top");
        QTest::newRow("centre") << (8 | 128) << QStringLiteral("hcenter;vcenter");
        // 511 is the sum of the nine flags 1 to 256, so this row shows each key with its position
        // in the order.
        QTest::newRow("all") << 511
                             << QStringLiteral(
                                    "none;left;right;hcenter;justify;top;bottom;vcenter;absolute");
    }

    void alignmentKeys()
    {
        QFETCH(int, flags);
        QFETCH(QString, keys);
        // Runs the row in both directions, so each text must be exactly what writing produces;
        // looser input is covered by alignmentReading().
        QCOMPARE(alignmentToString(flags), keys);
        QCOMPARE(stringToAlignment(keys), flags);
    }

    void alignmentReading()
    {
        // Unlike the enumeration keys, these ignore letter case. The empty part adds nothing, and
        // the repeated key sets the same bit again, so the result stays 2 | 32 = 34.
        QCOMPARE(stringToAlignment(QStringLiteral("left;;TOP;top")), 2 | 32);
        QCOMPARE(stringToAlignment(QStringLiteral("bogus")), 0);
        // Blanks are not trimmed: left with a trailing space is unknown and dropped, and only
        // right remains, which is 4. An unknown part does not spoil the rest.
        QCOMPARE(stringToAlignment(QStringLiteral("left ;right")), 4);
        QCOMPARE(stringToAlignment(QString()), 0);
    }

    void alignmentAndQt_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("qt");
        // Kept as a separate column because the way through Qt does not always return the starting
        // flags.
        QTest::addColumn<int>("back");

        // Qt has no bit for none, so 1 becomes 0, and 0 is read back as 1. For that reason the
        // next row, which starts with 0, also ends at 1.
        QTest::newRow("none") << 1 << 0 << 1;
        QTest::newRow("nothing") << 0 << 0 << 1;
        QTest::newRow("absolute") << 256 << int(Qt::AlignAbsolute) << 256;
        // The numbers differ from those of Qt, where AlignLeft is 1 and not 2, so a plain cast
        // cannot replace the conversion.
        QTest::newRow("left top") << (2 | 32) << int(Qt::AlignLeft | Qt::AlignTop) << (2 | 32);
        QTest::newRow("centre") << (8 | 128) << int(Qt::AlignCenter) << (8 | 128);
        QTest::newRow("justify bottom") << (16 | 64) << int(Qt::AlignJustify | Qt::AlignBottom)
                                        << (16 | 64);
        // In a combination the none flag is lost: 1 | 4 becomes AlignRight, which reads back as 4
        // alone.
        QTest::newRow("none with right") << (1 | 4) << int(Qt::AlignRight) << 4;
    }

    void alignmentAndQt()
    {
        QFETCH(int, flags);
        QFETCH(int, qt);
        QFETCH(int, back);
        QCOMPARE(int(alignmentToQt(flags)), qt);
        QCOMPARE(alignmentFromQt(Qt::Alignment(qt)), back);
    }

    void alignmentCssAndDisplay()
    {
        // CSS takes a single value, so one flag has to win when several are set: left goes before
        // hcenter, and hcenter before justify.
        QCOMPARE(horizontalAlignmentToCss(2 | 8), QStringLiteral("left"));
        QCOMPARE(horizontalAlignmentToCss(8 | 16), QStringLiteral("center"));
        QCOMPARE(horizontalAlignmentToCss(16), QStringLiteral("justify"));
        QCOMPARE(horizontalAlignmentToCss(256), QString());
        // Neither none nor a vertical flag has a horizontal CSS value, so the result is empty.
        QCOMPARE(horizontalAlignmentToCss(1 | 32), QString());
        QCOMPARE(verticalAlignmentToCss(128), QStringLiteral("middle"));
        // With 64 and 128 both set, bottom wins over middle.
        QCOMPARE(verticalAlignmentToCss(64 | 128), QStringLiteral("bottom"));
        QCOMPARE(verticalAlignmentToCss(2), QString());

        QCOMPARE(alignmentDisplayText(0), QString());
        QCOMPARE(alignmentDisplayText(8 | 128),
                 QStringLiteral("centered horizontally&centered vertically"));
        // Parts are joined from the lowest bit up. Here none is shown like any other flag,
        // although the conversion to Qt drops it.
        QCOMPARE(alignmentDisplayText(1 | 256), QStringLiteral("none&aligned absolute"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestEnums)
#include "tst_enums.moc"
