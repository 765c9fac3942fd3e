// The upgrade step from format 1.17 to 1.18: the document variables move to
// the root node, list entries gather into one variable each, and the old
// integer codes become key texts.
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QMap>
#include <QTest>

using Orbel::Persistence::XMLDocImporter;
using Orbel::Util::VersionId;
namespace UIUtil = Orbel::UIUtil;

namespace {

// setContent runs in its own statement because Q_ASSERT compiles to nothing in builds without
// assertions; moved inside the assert, the parsing would vanish with it and an empty document
// would come back.
QDomDocument parse(const QString& xml)
{
    QDomDocument document;
    const bool parsed = document.setContent(xml);
    Q_ASSERT(parsed);
    return document;
}

// A 1.17 document whose document node holds the given variables.
QString document117(const QString& variables)
{
    // The variables go in as raw XML ahead of the Text element, so after the upgrade Text should
    // be the first child left in the document node. The root node stands before and around the
    // document node, which gives the variables a place to move to.
    return QStringLiteral("<Orbel version=\"1.17\"><Node title=\"root\" id=\"r\"><Node title=\"document\">%1"
                          "<Text title=\"idea\"/></Node></Node></Orbel>")
        .arg(variables);
}

// Name and value are pasted in without escaping, so a value holding a double quote, an ampersand
// or a less-than sign would break the XML. The two-argument arg() fills both places in one pass,
// so a "%1" inside a name or value would not be replaced again.
QString variable(const QString& name, const QString& value)
{
    return QStringLiteral("<Variable name=\"%1\" type=\"String\" value=\"%2\"/>").arg(name, value);
}

// "name=value" of each Variable child, in order.
QStringList variablesOf(const QDomElement& node)
{
    // Looks at direct children only, so Variable elements of nested nodes don't count. A null node
    // gives an empty list, and a missing attribute reads as empty text.
    QStringList found;
    for (QDomElement child = node.firstChildElement(QStringLiteral("Variable")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Variable")))
        found << child.attribute(QStringLiteral("name")) + QLatin1Char('=') + child.attribute(QStringLiteral("value"));
    return found;
}

// Finds the node with the title at the zero-based position among the nodes that share it, in the
// order elementsNamed delivers them. Without a match it returns a null element, which variablesOf
// reads as having no variables. The element refers to the document's own data, so changes made
// through it show up in the document.
QDomElement nodeTitled(const QDomDocument& document, const QString& title, int which = 0)
{
    int seen = 0;
    for (const QDomElement& node : XMLDocImporter::elementsNamed(document, QStringLiteral("Node"))) {
        // The counter rises only when the title matches, because && skips the right side
        // otherwise. With roots a, b, c and which = 1, a compares 0 with 1 and moves the counter
        // to 1, then b matches.
        if (node.attribute(QStringLiteral("title")) == title && seen++ == which)
            return node;
    }
    return {};
}

// A colour list of the count, "#000000" where the map gives no entry.
QString colorList(int count, const QMap<int, QString>& entries)
{
    // Entry numbers start at 1 as in the variable names, so entry i lands at list index i - 1. The
    // text comes from the same UIUtil function family the program offers, which keeps the
    // separator and colour format out of the expectations.
    QList<QColor> colors;
    for (int i = 1; i <= count; ++i)
        colors << (entries.contains(i) ? UIUtil::stringToColor(entries.value(i)) : QColor());
    return UIUtil::colorListToString(colors);
}

// The two texts differ in family, size, weight and style, so a mix-up between them shows in a
// comparison.
const QString fontText = QStringLiteral("DejaVu Sans,11,-1,5,700,1,0,0,0,0");
const QString otherFontText = QStringLiteral("DejaVu Serif,14,-1,5,400,0,0,0,0,0");

// Same scheme as colorList, with a fixed nine headings. A heading without an entry gets a
// default-constructed QFont, whose text depends on the application font, so the expected list has
// to be computed at run time instead of written out.
QString headingFonts(const QMap<int, QString>& entries)
{
    QList<QFont> fonts;
    for (int i = 1; i <= 9; ++i)
        fonts << (entries.contains(i) ? UIUtil::stringToFont(entries.value(i)) : QFont());
    return UIUtil::fontListToString(fonts);
}

// Closes the expected list of each row in variablesMoveToRoot_data although no input there
// contains it: the upgrade adds it by itself, after all the others.
const QString onTop = QStringLiteral("defaultideatitlealignment=ontop");

} // namespace

// Qt Test calls the private slots by name, and a slot with a _data partner runs once per row. Each
// run builds its own document, so no test depends on what another one changed.
class TestUpgrade118 : public QObject {
    Q_OBJECT

private slots:
    void variablesMoveToRoot_data();
    void variablesMoveToRoot();
    void laterRootNodeTakesTheVariables();
    void withoutPrecedingRootTheAddedVariablesAreLost_data();
    void withoutPrecedingRootTheAddedVariablesAreLost();
    void addDocumentVariableNeedsAParent();
    void codesBecomeKeys_data();
    void codesBecomeKeys();
};

void TestUpgrade118::variablesMoveToRoot_data()
{
    QTest::addColumn<QString>("variables");
    QTest::addColumn<QStringList>("rootVariables");

    // The order matters because the lists are compared element by element: showgrid is first in
    // the document node but ends up behind gridcolor.
    QTest::newRow("others arrive unchanged, in reverse order") << variable("showgrid", "1")
            + variable("gridcolor", "#ff0000") << QStringList { "gridcolor=#ff0000", "showgrid=1", onTop };
    QTest::newRow("link defaults are renamed")
        << variable("arrowsize", "20") + variable("defaultlinewidth", "3") + variable("defaultlinecolor", "#102030")
        << QStringList { "defaultlinklinecolor=#102030", "defaultlinklinewidth=3", "defaultlinkarrowsize=20", onTop };
    // The link variable keeps the original text, while the idea variable is expected as text that
    // was parsed to a font and written out again. The two may therefore differ in form even though
    // they name the same font.
    QTest::newRow("the font serves links and ideas")
        << variable("defaultfont", fontText)
        << QStringList { "defaultlinkfont=" + fontText,
                         "defaultideafont=" + UIUtil::fontToString(UIUtil::stringToFont(fontText)), onTop };
    // The link variables come out reversed like other moved ones, but the idea variables added
    // after them stand with fill before text.
    QTest::newRow("fill and text colour serve links and ideas")
        << variable("defaultfillcolor", "#aabbcc") + variable("defaulttextcolor", "#112233")
        << QStringList { "defaultlinktextcolor=#112233", "defaultlinkfillcolor=#aabbcc", "defaultideafillcolor=#aabbcc",
                         "defaultideatextcolor=#112233", onTop };
    // The number in the name decides the position, not the order of arrival: 3 comes before 1 in
    // the input, yet the list reads green, black, red, then thirteen blacks. Entry 16 covers the
    // upper end of the range.
    QTest::newRow("palette entries gather")
        << variable("defaultfillcolorpalette3", "#ff0000") + variable("defaultfillcolorpalette1", "#00ff00")
            + variable("defaultlinecolorpalette16", "#0000ff")
        << QStringList { "defaultfillcolorpalette=" + colorList(16, { { 1, "#00ff00" }, { 3, "#ff0000" } }),
                         "defaultlinecolorpalette=" + colorList(16, { { 16, "#0000ff" } }), onTop };
    // An unusable number still makes the list appear, here with sixteen black entries; only the
    // colour itself is dropped.
    QTest::newRow("palette numbers 0, 17 and none set no entry")
        << variable("defaultfillcolorpalette0", "#ff0000") + variable("defaultfillcolorpalette17", "#ff0000")
            + variable("defaultfillcolorpalette", "#ff0000")
        << QStringList { "defaultfillcolorpalette=" + colorList(16, {}), onTop };
    QTest::newRow("heading style is dropped") << variable("textviewheadingstyle", "1.a.i") << QStringList { onTop };
    QTest::newRow("heading colour without number") << variable("textviewheadingcolor", "#ff0000")
                                                   << QStringList { "textviewheadingcolor=" + colorList(9, {}), onTop };
    // The heading number sits in the middle of the name. 2 and 9 fill their positions, while 10 is
    // beyond the nine headings and must not be taken for heading 1, so entry 1 stays black.
    QTest::newRow("heading colours and fonts gather")
        << variable("textviewheading2color", "#ff0000") + variable("textviewheading9font", otherFontText)
            + variable("textviewheading10color", "#00ff00")
        << QStringList { "textviewheadingcolor=" + colorList(9, { { 2, "#ff0000" } }),
                         "textviewheadingfont=" + headingFonts({ { 9, otherFontText } }), onTop };
    // The link font moves over with its empty value untouched, whereas the idea font shows what
    // stringToFont makes of empty text. The row also fixes the order of added variables: palette
    // lists, heading lists, idea defaults, then the title alignment.
    QTest::newRow("malformed values read as the fallbacks")
        << variable("defaultfillcolorpalette2", "") + variable("defaultfont", "")
            + variable("textviewheading1font", "not a font")
        << QStringList { "defaultlinkfont=", "defaultfillcolorpalette=" + colorList(16, { { 2, "#000000" } }),
                         "textviewheadingfont=" + headingFonts({ { 1, "not a font" } }),
                         "defaultideafont=" + UIUtil::fontToString(UIUtil::stringToFont(QString())), onTop };
}

void TestUpgrade118::variablesMoveToRoot()
{
    QFETCH(QString, variables);
    QFETCH(QStringList, rootVariables);

    QDomDocument document = parse(document117(variables));
    // The conversion changes the document in place and returns the version it has reached.
    QVERIFY(XMLDocImporter::Convert117to118(document) == VersionId("1.18"));

    QCOMPARE(variablesOf(nodeTitled(document, QStringLiteral("root"))), rootVariables);
    const QDomElement documentNode = nodeTitled(document, QStringLiteral("document"));
    QVERIFY2(variablesOf(documentNode).isEmpty(), qPrintable(variablesOf(documentNode).join(u' ')));
    // Other children of the document node stay where they are.
    QCOMPARE(documentNode.firstChildElement().tagName(), QStringLiteral("Text"));
    // The root's first child is the document node, so finding a Variable last shows that variables
    // are appended behind it. This last one is the title alignment, which the upgrade creates
    // itself, so its type is set by the upgrade and not copied from the input.
    const QDomElement added = nodeTitled(document, QStringLiteral("root")).lastChildElement();
    QCOMPARE(added.attribute(QStringLiteral("type")), QStringLiteral("String"));
}

// Document order decides the target, not nesting: the document node is a sibling of all three
// roots here. The nearest root before it, b, receives the variables, while a, further back, and c,
// which comes later, stay empty.
void TestUpgrade118::laterRootNodeTakesTheVariables()
{
    QDomDocument document = parse(QStringLiteral("<Orbel version=\"1.17\"><Node title=\"root\" id=\"a\"/>"
                                                 "<Node title=\"root\" id=\"b\"/><Node title=\"document\">%1</Node>"
                                                 "<Node title=\"root\" id=\"c\"/></Orbel>")
                                      .arg(variable("showgrid", "true")));
    XMLDocImporter::Convert117to118(document);

    QCOMPARE(variablesOf(nodeTitled(document, QStringLiteral("root"), 0)), QStringList());
    QCOMPARE(variablesOf(nodeTitled(document, QStringLiteral("root"), 1)), (QStringList { "showgrid=true", onTop }));
    QCOMPARE(variablesOf(nodeTitled(document, QStringLiteral("root"), 2)), QStringList());
}

void TestUpgrade118::withoutPrecedingRootTheAddedVariablesAreLost_data()
{
    QTest::addColumn<QString>("xml");
    // One variable for each kind of treatment: moved as it is, gathered into a list, and renamed
    // with a copy for ideas.
    const QString variables = variable("showgrid", "1") + variable("defaultfillcolorpalette1", "#ff0000")
        + variable("defaultfont", fontText);
    // The Orbel element has no version attribute in these rows, and the step still has to report
    // 1.18.
    QTest::newRow("no root node") << QStringLiteral("<Orbel><Node title=\"document\">%1</Node></Orbel>").arg(variables);
    QTest::newRow("root node after the document node")
        << QStringLiteral("<Orbel><Node title=\"document\">%1</Node><Node title=\"root\"/></Orbel>").arg(variables);
}

void TestUpgrade118::withoutPrecedingRootTheAddedVariablesAreLost()
{
    QFETCH(QString, xml);
    QDomDocument document = parse(xml);

    // The messages must be announced before the conversion runs. Qt Test fails the test if an
    // announced message never arrives, so this loop also checks that each of the three added
    // variables is reported as lost.
    for (const char* name : { "defaultfillcolorpalette", "defaultideafont", "defaultideatitlealignment" })
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("Convert117to118() failed to insert node %1").arg(QLatin1String(name))));
    QVERIFY(XMLDocImporter::Convert117to118(document) == VersionId("1.18"));

    // What has nowhere to go stays; the gathered palette entries are gone.
    QCOMPARE(variablesOf(nodeTitled(document, QStringLiteral("document"))),
             (QStringList { "showgrid=1", "defaultlinkfont=" + fontText }));
    // In the first row there is no root, and the null element yields an empty list. In the second
    // row this shows that a root behind the document node is not used.
    QCOMPARE(variablesOf(nodeTitled(document, QStringLiteral("root"))), QStringList());
}

void TestUpgrade118::addDocumentVariableNeedsAParent()
{
    QDomDocument document = parse(QStringLiteral("<Orbel><Node title=\"root\"/></Orbel>"));
    QDomElement root = nodeTitled(document, QStringLiteral("root"));

    // The value holds characters that are special in XML. It is passed as plain text and must read
    // back unchanged, so callers don't escape it themselves.
    XMLDocImporter::addDocumentVariable(document, root, QStringLiteral("n"), QStringLiteral("Int"),
                                        QStringLiteral("4 < 5 & \"x\""));
    const QDomElement added = root.firstChildElement(QStringLiteral("Variable"));
    QCOMPARE(added.attribute(QStringLiteral("name")), QStringLiteral("n"));
    QCOMPARE(added.attribute(QStringLiteral("type")), QStringLiteral("Int"));
    QCOMPARE(added.attribute(QStringLiteral("value")), QStringLiteral("4 < 5 & \"x\""));

    // A null parent leads to a warning and no insertion. The count below stays at 1, the variable
    // added to the root above.
    QTest::ignoreMessage(QtWarningMsg, "Convert117to118() failed to insert node lost");
    XMLDocImporter::addDocumentVariable(document, QDomNode(), QStringLiteral("lost"), QStringLiteral("String"),
                                        QString());
    QCOMPARE(XMLDocImporter::elementsNamed(document, QStringLiteral("Variable")).size(), 1);
}

// A null QString means that the attribute is absent, while "" means present but empty; the
// "orientation empty" row relies on that difference.
void TestUpgrade118::codesBecomeKeys_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("before"); // null: absent
    QTest::addColumn<QString>("after"); // null: absent

    // The index in the list is the old integer code, so the order of the keys must not change:
    // code 3 stands for "left".
    const QStringList titleKeys = { "ontop", "underneath", "above", "left", "right", "invisible" };
    for (int code = 0; code < titleKeys.size(); ++code)
        QTest::addRow("title location %d", code) << "Text"
                                                 << "titlelocation" << QString::number(code) << titleKeys.at(code);
    QTest::newRow("title location 6") << "Hyperlink"
                                      << "titlelocation"
                                      << "6"
                                      << "ontop";
    QTest::newRow("title location -1") << "Bib"
                                       << "titlelocation"
                                       << "-1"
                                       << "ontop";
    // "left" is a valid new key, but the step expects a number and falls back to "ontop". Running
    // the step on values that are already converted would therefore lose them.
    QTest::newRow("title location text") << "BibRef"
                                         << "titlelocation"
                                         << "left"
                                         << "ontop";
    // A missing attribute is added with the fallback key, not left out.
    QTest::newRow("title location absent") << "TOC"
                                           << "titlelocation" << QString() << "ontop";
    QTest::newRow("title location of TOC") << "TOC"
                                           << "titlelocation"
                                           << "4"
                                           << "right";
    QTest::newRow("subtree style 1") << "Text"
                                     << "subtreestyle"
                                     << "1"
                                     << "simplelistalternating";
    QTest::newRow("subtree style 2") << "Text"
                                     << "subtreestyle"
                                     << "2"
                                     << "star";
    QTest::newRow("subtree style absent") << "Bib"
                                          << "subtreestyle" << QString() << "star";
    // Of the values tried, only -1 gives counterclockwise; 0, 1 and empty text all give clockwise.
    QTest::newRow("orientation -1") << "Text"
                                    << "orientation"
                                    << "-1"
                                    << "counterclockwise";
    QTest::newRow("orientation 0") << "Text"
                                   << "orientation"
                                   << "0"
                                   << "clockwise";
    QTest::newRow("orientation 1") << "Hyperlink"
                                   << "orientation"
                                   << "1"
                                   << "clockwise";
    QTest::newRow("orientation empty") << "Text"
                                       << "orientation"
                                       << ""
                                       << "clockwise";

    const QStringList directions = { "nodirection", "lefttoright", "righttoleft", "bothways" };
    for (int code = 0; code < directions.size(); ++code)
        QTest::addRow("direction %d", code) << "Link"
                                            << "direction" << QString::number(code) << directions.at(code);
    QTest::newRow("direction 4") << "Link"
                                 << "direction"
                                 << "4"
                                 << "nodirection";
    const QStringList arrows = { "noarrowstyle", "outline", "filled", "triangle" };
    for (int code = 0; code < arrows.size(); ++code)
        QTest::addRow("arrow style %d", code) << "Link"
                                              << "arrowstyle" << QString::number(code) << arrows.at(code);
    QTest::newRow("arrow style 7") << "Link"
                                   << "arrowstyle"
                                   << "7"
                                   << "noarrowstyle";
    QTest::newRow("line style 1") << "Link"
                                  << "linestyle"
                                  << "1"
                                  << "spline";
    QTest::newRow("line style 2") << "Link"
                                  << "linestyle"
                                  << "2"
                                  << "flowchart";
    QTest::newRow("line style 3") << "Link"
                                  << "linestyle"
                                  << "3"
                                  << "polygon";
    // The fallback is the key of code 3, not that of the lowest code.
    QTest::newRow("line style absent") << "Link"
                                       << "linestyle" << QString() << "polygon";

    const QStringList alignments = { "notaligned", "centered", "stretched", "tiled" };
    for (int code = 0; code < alignments.size(); ++code)
        QTest::addRow("alignment %d", code) << "Canvas"
                                            << "alignment" << QString::number(code) << alignments.at(code);
    // Alignment has two different fallbacks: a number outside the range gives "stretched", the key
    // of code 2, while text that is no number gives "notaligned", the key of code 0. The digit in
    // "x2" is not picked out.
    QTest::newRow("alignment 9") << "Canvas"
                                 << "alignment"
                                 << "9"
                                 << "stretched";
    QTest::newRow("alignment not a number") << "Canvas"
                                            << "alignment"
                                            << "x2"
                                            << "notaligned";

    // The conversion depends on the tag: an Image keeps its attribute as it was, and a Link
    // doesn't gain a titlelocation it never had.
    QTest::newRow("other tags keep their codes") << "Image"
                                                 << "titlelocation"
                                                 << "2"
                                                 << "2";
    QTest::newRow("links have no title location") << "Link"
                                                  << "titlelocation" << QString() << QString();
}

void TestUpgrade118::codesBecomeKeys()
{
    QFETCH(QString, tag);
    QFETCH(QString, attribute);
    QFETCH(QString, before);
    QFETCH(QString, after);

    // Built through the DOM instead of parsed, so that the attribute can be left out entirely for
    // a null value. The element variable keeps referring to the node after it is inserted, which
    // lets the checks below read the result directly.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Orbel"));
    document.appendChild(root);
    QDomElement element = document.createElement(tag);
    if (!before.isNull())
        element.setAttribute(attribute, before);
    // Nested, as ideas are.
    root.appendChild(document.createElement(QStringLiteral("Node"))).appendChild(element);

    XMLDocImporter::Convert117to118(document);

    // Presence is checked separately because attribute() returns empty text for a missing
    // attribute as well as for an empty one.
    QCOMPARE(element.hasAttribute(attribute), !after.isNull());
    QCOMPARE(element.attribute(attribute), after.isNull() ? QString() : after);
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output included below has to come
// after it; without that include the meta-object code would be missing at link time.
ORBEL_TEST_GUILESS_MAIN(TestUpgrade118)

#include "tst_upgrade118.moc"
