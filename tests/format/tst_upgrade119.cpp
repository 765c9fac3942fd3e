// The upgrade step from format 1.18 to 1.19: the root node's variables
// become style elements, the grid goes to the canvas, the text shape gives
// way to the square shape and links get a line-width style. Each style
// element is checked by reading it back through the style's own reader.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/sizehelpers.h"
#include "core/uiutil/valuetext.h"
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"
#include "model/settings/documentprintsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "model/style/webexportstyle.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QTest>
#include <QTransform>
#include <QUuid>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Util::VersionId;
namespace UIUtil = Orbel::UIUtil;
namespace Types = Orbel::Document::IdeaNodeTypes;

namespace {

// Turns literal XML into a document for the step to work on. Text handed in has to be well formed,
// which is why values with markup go through variable() first rather than being pasted in.
QDomDocument parse(const QString& xml)
{
    QDomDocument document;
    // The call stands outside the assertion because Q_ASSERT does not evaluate its condition in
    // builds with QT_NO_DEBUG. Parsing inside it would leave the document empty in such builds.
    const bool parsed = document.setContent(xml);
    Q_ASSERT(parsed);
    return document;
}

// Builds one variable element through the DOM instead of by pasting text, so that quotes, angle
// brackets and ampersands in the value are escaped. The rows with header markup and with a whole
// style as XML depend on this. Indent -1 adds no line breaks between elements and trimmed() takes
// off what is left at the ends, so several results can simply be joined with + and put into
// document118().
QString variable(const QString& name, const QString& value)
{
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Variable"));
    element.setAttribute(QStringLiteral("name"), name);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("String"));
    element.setAttribute(QStringLiteral("value"), value);
    document.appendChild(element);
    return document.toString(-1).trimmed();
}

// A 1.18 document whose root node holds the variables; extra goes into the
// document node.
QString document118(const QString& variables, const QString& extra = {})
{
    // The two-argument arg() fills both places in one pass, so a percent sign followed by a digit
    // inside a variable's value is not taken for a place marker. Two chained arg() calls would
    // look through the inserted text again.
    return QStringLiteral("<Orbel version=\"1.18\"><Node title=\"root\">%1<Node title=\"document\">"
                          "<Canvas title=\"canvas\"/>%2</Node></Node></Orbel>")
        .arg(variables, extra);
}

// Gives the tags of the direct child elements in document order; deeper elements and text are
// skipped. Tests compare the list as a whole, so both the order of the appended styles and any
// extra element show up.
QStringList childTags(const QDomElement& parent)
{
    QStringList tags;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        tags << child.tagName();
    return tags;
}

// Looks at direct children only. Variables of a nested node, such as the document node inside the
// root node, do not count for the outer one, so each node can be checked by itself.
QStringList variableNames(const QDomElement& node)
{
    QStringList names;
    for (QDomElement child = node.firstChildElement(QStringLiteral("Variable")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Variable")))
        names << child.attribute(QStringLiteral("name"));
    return names;
}

// A title left out is a null string and matches whatever title the element has. The test is
// isNull(), not isEmpty(), so an empty but non-null title is still compared. With no match the
// result is a null element, whose attributes read as empty strings; callers that compare only
// attributes see empty text, not an error.
QDomElement firstNamed(const QDomDocument& document, const QString& tagName, const QString& title = {})
{
    for (const QDomElement& element : XMLDocImporter::elementsNamed(document, tagName)) {
        if (title.isNull() || element.attribute(QStringLiteral("title")) == title)
            return element;
    }
    return {};
}

// The styles as they read the elements the step appended to the root element.
struct ReadBack {
    IdeaMapStyle ideaMap;
    TextViewStyle textView;
    TOCStyle toc;
    PresentationStyle presentation;
    WebExportStyle webExport;
    DocumentPrintSettings print;

    // Reads everything at once, so the step must have run on the document before this object is
    // built; later changes to the document are not seen. Elements are found by each style's own
    // name among the root's direct children, so the order in which the step appends them does not
    // matter here.
    explicit ReadBack(const QDomDocument& document)
    {
        const QDomElement root = document.documentElement();
        ideaMap.readDom(root.firstChildElement(ideaMap.elementName()));
        textView.readDom(root.firstChildElement(textView.elementName()));
        toc.readDom(root.firstChildElement(toc.elementName()));
        presentation.readDom(root.firstChildElement(presentation.elementName()));
        webExport.readDom(root.firstChildElement(webExport.elementName()));
        // The print settings get the root element itself, while the styles above get their own
        // child element. A PrintSettings child is there only for changed settings, as
        // printSettingsOnlyWhenChanged() shows.
        print.readDom(root);
    }
};

using Getter = std::function<QString(const ReadBack&)>;

// The overloads of text() bring each type a getter returns to a string, so one table column can
// hold every expected value. Do not pass a string literal: a pointer converts to bool before any
// class type is tried, so the call would end here. Enum values are cast to int at the call, which
// makes the expected text the enum's number.
QString text(bool value)
{
    return UIUtil::boolToString(value);
}

QString text(int value)
{
    return QString::number(value);
}

QString text(double value)
{
    return UIUtil::doubleToString(value);
}

QString text(const QColor& color)
{
    return UIUtil::colorToString(color);
}

QString text(const QFont& font)
{
    return UIUtil::fontToString(font);
}

// The two fonts differ in family and size, so a style that picked the wrong entry of a list or of
// a kind map would show in the comparison. Neither text contains a semicolon or a colon, which
// separate the entries and the kinds in the variable values built from them.
const QString serifText = QStringLiteral("DejaVu Serif,14,-1,5,700,0,0,0,0,0");
const QString sansText = QStringLiteral("DejaVu Sans,9,-1,5,400,1,0,0,0,0");
// The font text a style writes and reads back for a font text.
QString fontRoundTrip(const QString& fontText)
{
    // Expected fonts are passed through the same two conversions as the fonts read back. Comparing
    // with the plain text would also demand that writing a font gives exactly the form typed
    // above.
    return UIUtil::fontToString(UIUtil::stringToFont(fontText));
}

// The font the title width is measured in: pinned, so the widths are known.
const QString measuredFont = QStringLiteral("DejaVu Sans,12,-1,5,400,0,0,0,0,0");

// Computes the expected stretch apart from the step: the title's bounding width in pixels plus 20,
// per 100. A width of 75 gives 95 / 100.0 = 0.95, and a width of 0 gives 0.2. The divisor has to
// be a double, as integer division would turn 0.95 into 0. QFontMetrics needs the application
// object, so call this from a test function and not from a static initialiser.
double widthFactor(const QString& title)
{
    const int width = QFontMetrics(UIUtil::stringToFont(measuredFont)).boundingRect(title).width();
    return (width + 20) / 100.0;
}

} // namespace

// Test tables store their cells by meta type, so Getter has to be declared before addColumn and
// QFETCH use it. The macro specialises a template in the global namespace, which is why it stands
// after the unnamed namespace has been closed.
Q_DECLARE_METATYPE(Getter)

class TestUpgrade119 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noVariablesGiveDefaultStyles();
    // QTest finds the table by name: a slot ending in _data runs first, then the slot without the
    // ending runs once for each row. Rename the two together, or the test runs without its table.
    // The slots run in the order they are declared.
    void variablesReachTheirStyles_data();
    void variablesReachTheirStyles();
    void printSettingsOnlyWhenChanged_data();
    void printSettingsOnlyWhenChanged();
    void onlyKnownVariablesAreRemoved();
    void earlierVariableAndLaterRootNodeWin();
    void wholeStylesFromText_data();
    void wholeStylesFromText();
    void uploadPasswordIsDropped();
    void canvasTakesTheGrid_data();
    void canvasTakesTheGrid();
    void textShapeBecomesSquare_data();
    void textShapeBecomesSquare();
    void ideasOfTheTextShapeAreWidened();
    void textShapeInOddPlaces();
    void linkLineWidthStyle_data();
    void linkLineWidthStyle();
    void withoutRootElementNothingIsAppended();
    void perKindMaps();
    void document117UpgradesThroughBothSteps();
};

void TestUpgrade119::initTestCase()
{
    // Runs before the other slots, and a failure here keeps them from running. QFontInfo reports
    // the font that was really chosen after matching, whereas the QFont itself would go on naming
    // the requested family even if another had been substituted for it.
    QVERIFY2(QFontInfo(UIUtil::stringToFont(measuredFont)).family() == QLatin1String("DejaVu Sans"),
             "the DejaVu fonts (fonts-dejavu-core) are needed for the title widths");
}

void TestUpgrade119::noVariablesGiveDefaultStyles()
{
    QDomDocument document = parse(document118(QString()));
    QVERIFY(XMLDocImporter::Convert118to119(document) == VersionId("1.19"));

    // Five styles are written even if the root node has no variable at all, while bibliography
    // style, image style and print settings are not. The list is compared in full, so a change in
    // the order of appending fails here, although ReadBack would not notice it.
    QCOMPARE(
        childTags(document.documentElement()),
        (QStringList { "Node", "IdeaMapStyle", "TextViewStyle", "TOCStyle", "WebExportStyle", "PresentationStyle" }));
    // Each element reads back as a style that writes what a fresh one writes.
    const ReadBack read(document);
    // The comparison is between whole XML texts, so it covers whatever a style writes without
    // naming its fields. A field added later to one of these styles is covered as soon as
    // toXmlString() writes it.
    QCOMPARE(read.ideaMap.toXmlString(), IdeaMapStyle().toXmlString());
    QCOMPARE(read.textView.toXmlString(), TextViewStyle().toXmlString());
    QCOMPARE(read.toc.toXmlString(), TOCStyle().toXmlString());
    QCOMPARE(read.presentation.toXmlString(), PresentationStyle().toXmlString());
    QCOMPARE(read.webExport.toXmlString(), WebExportStyle().toXmlString());
}

void TestUpgrade119::variablesReachTheirStyles_data()
{
    // Each row puts one variable into the root node and names the place where its value must
    // arrive. The getter picks that place out of a ReadBack and turns it into text, so a single
    // test body serves values of all types.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("expected");

    // A lambda has a type of its own, while a cell must have exactly the type of its column. The
    // rows therefore wrap it as Getter(...) or use a variable declared as Getter, as the ones
    // below do.
    const auto ageColors = [](const ReadBack& r) {
        return text(r.ideaMap.ageColors().first) + u';' + text(r.ideaMap.ageColors().second);
    };
    QTest::newRow("colour pair") << "agecolors"
                                 << "#ff0000;#00ff00" << Getter(ageColors) << "#ff0000;#00ff00";
    const Getter ageMinutes = [](const ReadBack& r) { return text(r.ideaMap.ageNoOfMins()); };
    QTest::newRow("whole number") << "agenoofmins"
                                  << "120" << ageMinutes << "120";
    // Digits followed by letters are not read up to the first letter: 12ab gives 0, not 12. The
    // next row shows the same result for an empty value, so a variable that is present but
    // malformed is still carried over, as 0.
    QTest::newRow("whole number, not numeric") << "agenoofmins"
                                               << "12ab" << ageMinutes << "0";
    QTest::newRow("whole number, empty") << "agenoofmins"
                                         << "" << ageMinutes << "0";
    const Getter locks = [](const ReadBack& r) { return text(r.ideaMap.showLocks()); };
    QTest::newRow("boolean 0") << "showlocks"
                               << "0" << locks << "false";
    const Getter numberLabels = [](const ReadBack& r) { return text(r.ideaMap.showNumberLabels()); };
    QTest::newRow("boolean TRUE") << "shownumberlabels"
                                  << "TRUE" << numberLabels << "true";
    QTest::newRow("boolean 1") << "shownumberlabels"
                               << "1" << numberLabels << "true";
    // The word true in any case and the digit 1 switch the flag on. Other text such as yes is read
    // as false and is not reported as an error.
    QTest::newRow("boolean, other text") << "shownumberlabels"
                                         << "yes" << numberLabels << "false";

    // The 1.18 value may hold one font for each idea kind, while the style has a single default
    // idea font. The entry of the text kind is the one that counts, wherever it stands: here it
    // comes second, after the hyperlink font.
    const Getter ideaFont = [](const ReadBack& r) { return text(r.ideaMap.defaultIdeaFont()); };
    QTest::newRow("idea font of text kind")
        << "defaultideafont"
        << "hyperlink:" + sansText + ";text:" + serifText << ideaFont << fontRoundTrip(serifText);
    QTest::newRow("idea font, one pair") << "defaultideafont"
                                         << "text:" + serifText << ideaFont << fontRoundTrip(serifText);
    // A font text without any kind in front is taken as a whole, so this form and the pair in the
    // row above give the same font.
    QTest::newRow("idea font, single font text")
        << "defaultideafont" << serifText << ideaFont << fontRoundTrip(serifText);
    // With a list that lacks the text kind, no other kind steps in for it. The result is a
    // default-constructed QFont, which the expected text has to obtain at run time because that
    // font depends on the application.
    QTest::newRow("idea font, other kinds only")
        << "defaultideafont"
        << "hyperlink:" + sansText + ";bib:" + serifText << ideaFont << fontRoundTrip(UIUtil::fontToString(QFont()));
    const Getter titleAlignment = [](const ReadBack& r) { return text(int(r.ideaMap.defaultIdeaTitleAlignment())); };
    QTest::newRow("title location key") << "defaultideatitlealignment"
                                        << "text:underneath;bib:left" << titleAlignment << "1";
    // Without a kind in front the location is not used, even though left is a valid key:
    // perKindMaps() reads it as 3 when a kind is given. The 0 here shows that the word itself was
    // not looked up.
    QTest::newRow("title location, no kind") << "defaultideatitlealignment"
                                             << "left" << titleAlignment << "0";
    // A kind with an unknown location gives -1, unlike the 0 of the row above. The semicolon at
    // the end matters, as perKindMaps() shows that the parser finds no entries in a location text
    // without one.
    QTest::newRow("title location, no key") << "defaultideatitlealignment"
                                            << "text:middle;" << titleAlignment << "-1";
    const Getter algorithm = [](const ReadBack& r) { return text(int(r.ideaMap.ideaColorAlgorithm())); };
    QTest::newRow("colour algorithm key") << "autoideafillcoloralgorithm"
                                          << "priority" << algorithm << "2";
    // Only the key word is understood here. The row above turns priority into 2, yet the text 2 is
    // looked up as a key, is not found and gives -1. The arrow style rows below follow the same
    // rule.
    QTest::newRow("colour algorithm number") << "autoideafillcoloralgorithm"
                                             << "2" << algorithm << "-1";
    QTest::newRow("link fill colour") << "defaultlinkfillcolor"
                                      << "#123456" << Getter([](const ReadBack& r) {
                                             return text(r.ideaMap.defaultLinkFillColor());
                                         })
                                      << "#123456";
    QTest::newRow("link line width") << "defaultlinklinewidth"
                                     << "7"
                                     << Getter([](const ReadBack& r) { return text(r.ideaMap.defaultLinkLineWidth()); })
                                     << "7";
    const Getter arrowStyle = [](const ReadBack& r) { return text(int(r.ideaMap.defaultLinkArrowStyle())); };
    QTest::newRow("arrow style key") << "defaultlinkarrowstyle"
                                     << "filled" << arrowStyle << "2";
    QTest::newRow("arrow style number") << "defaultlinkarrowstyle"
                                        << "2" << arrowStyle << "-1";
    // The arrow style may come from either of two variable names, with or without the ending str,
    // and both lead to the same field. The line style and the direction have such a pair of names
    // as well.
    QTest::newRow("arrow style, str name") << "defaultlinkarrowstylestr"
                                           << "triangle" << arrowStyle << "3";
    const Getter lineStyle = [](const ReadBack& r) { return text(int(r.ideaMap.defaultLinkLineStyle())); };
    QTest::newRow("line style key") << "defaultlinklinestyle"
                                    << "spline" << lineStyle << "1";
    QTest::newRow("line style, str name") << "defaultlinklinestylestr"
                                          << "polygon" << lineStyle << "0";
    const Getter direction = [](const ReadBack& r) { return text(int(r.ideaMap.defaultLinkDirection())); };
    QTest::newRow("direction key") << "defaultlinkdirection"
                                   << "bothways" << direction << "3";
    QTest::newRow("direction, str name") << "defaultlinkdirectionstr"
                                         << "lefttoright" << direction << "1";
    QTest::newRow("arrow size") << "defaultlinkarrowsize"
                                << "33"
                                << Getter([](const ReadBack& r) { return text(r.ideaMap.defaultLinkArrowSize()); })
                                << "33";
    QTest::newRow("link font") << "defaultlinkfont" << sansText
                               << Getter([](const ReadBack& r) { return text(r.ideaMap.defaultLinkFont()); })
                               << fontRoundTrip(sansText);

    // Joining the parts with a bar makes the empty one visible: the value splits into a, an empty
    // part and b, which gives a||b. Had empty parts been skipped, the result would be a|b and
    // later entries would move up one level.
    QTest::newRow("text list keeps empty parts")
        << "leveltypes"
        << "a;;b" << Getter([](const ReadBack& r) { return r.textView.levelTypes().join(u'|'); }) << "a||b";
    // Only the first two colours are compared, because the list read back may be longer than the
    // one given; the last test of this file finds nine entries in the heading fonts.
    QTest::newRow("colour list") << "textviewheadingcolor"
                                 << "#ff0000;#00ff00" << Getter([](const ReadBack& r) {
                                        return UIUtil::colorListToString(r.textView.textViewHeadingColors().mid(0, 2));
                                    })
                                 << "#ff0000;#00ff00";
    // A font list is written with a semicolon after each font, the last one included, whereas the
    // colour list above has semicolons only between its entries. The expected text follows that
    // form.
    QTest::newRow("font list") << "textviewheadingfont" << serifText + ";" + sansText + ";"
                               << Getter([](const ReadBack& r) {
                                      return UIUtil::fontListToString(r.textView.textViewHeadingFonts().mid(0, 2));
                                  })
                               << fontRoundTrip(serifText) + ";" + fontRoundTrip(sansText) + ";";
    const Getter structure = [](const ReadBack& r) { return text(r.textView.paragraphStructureStyle()); };
    QTest::newRow("paragraph structure key") << "paragraphstructurestyle"
                                             << "underlinewavecolor" << structure << "3";
    QTest::newRow("paragraph structure, no key") << "paragraphstructurestyle"
                                                 << "wavy" << structure << "-1";
    // The value holds the five characters of &amp; literally, and variable() escapes them once
    // more for the file. They must come back unchanged: unescaping twice would leave a bare
    // ampersand, and storing the header as markup would lose the b tags.
    QTest::newRow("text with markup") << "headerleft"
                                      << "Chapter <b>&amp;</b> \"verse\""
                                      << Getter([](const ReadBack& r) { return r.textView.headerLeft(); })
                                      << "Chapter <b>&amp;</b> \"verse\"";
    QTest::newRow("text view colour") << "textviewselectiontextcolor"
                                      << "#0a0b0c" << Getter([](const ReadBack& r) {
                                             return text(r.textView.textViewSelectionTextColor());
                                         })
                                      << "#0a0b0c";
    QTest::newRow("line height") << "textviewlineheight"
                                 << "150"
                                 << Getter([](const ReadBack& r) { return text(r.textView.textViewLineHeight()); })
                                 << "150";

    // The unknown kind at the end is passed over and does not disturb the entries before it. The
    // getter asks for two kinds in one go, since text is set by a word and bib is cleared by a
    // digit.
    QTest::newRow("kinds with flags") << "includeideatypeintoc"
                                      << "text:true;bib:0;nokind:true" << Getter([](const ReadBack& r) {
                                             return text(r.toc.includeIdeaTypeInTOC(Types::Text)) + u','
                                                 + text(r.toc.includeIdeaTypeInTOC(Types::Bib));
                                         })
                                      << "true,false";
    QTest::newRow("kinds using labels") << "ideatypeuseslabel"
                                        << "table:true;" << Getter([](const ReadBack& r) {
                                               return text(r.toc.ideaTypeUsesLabel(Types::Table));
                                           })
                                        << "true";
    // Variable names are compared exactly, so titlecolumwidthintoc has to stay spelled as it is
    // here. The same goes for uploadocalfolder further down.
    QTest::newRow("title column width") << "titlecolumwidthintoc"
                                        << "40"
                                        << Getter([](const ReadBack& r) { return text(r.toc.titleColumnWidthInTOC()); })
                                        << "40";

    QTest::newRow("presentation colour") << "presentationhighlightcurrentideacolor"
                                         << "#abcdef" << Getter([](const ReadBack& r) {
                                                return text(r.presentation.presentationHighlightCurrentIdeaColor());
                                            })
                                         << "#abcdef";
    QTest::newRow("presentation wait") << "presentationideawait"
                                       << "12" << Getter([](const ReadBack& r) {
                                              return text(r.presentation.presentationIdeaWait());
                                          })
                                       << "12";

    QTest::newRow("web header") << "headertext"
                                << "Head" << Getter([](const ReadBack& r) { return r.webExport.headerText(); })
                                << "Head";
    QTest::newRow("web local folder") << "uploadocalfolder"
                                      << "/srv/site"
                                      << Getter([](const ReadBack& r) { return r.webExport.uploadLocalFolder(); })
                                      << "/srv/site";
    QTest::newRow("web port") << "uploadport"
                              << "2121" << Getter([](const ReadBack& r) { return text(r.webExport.uploadPort()); })
                              << "2121";

    const Getter marginTop = [](const ReadBack& r) { return text(r.print.marginTop()); };
    QTest::newRow("margin") << "margintopinches"
                            << "1.5" << marginTop << "1.5";
    QTest::newRow("margin, not a number") << "margintopinches"
                                          << "nan" << marginTop << "0";
    QTest::newRow("margin, empty") << "margintopinches"
                                   << "" << marginTop << "0";
    QTest::newRow("orientation in any case")
        << "printpageorientation"
        << "LandScape" << Getter([](const ReadBack& r) { return text(int(r.print.pageOrientation())); }) << "1";
    const Getter paperSize = [](const ReadBack& r) { return text(int(r.print.paperSize())); };
    QTest::newRow("paper size by name") << "printpagesize" << UIUtil::pageSizeName(QPageSize::A3) << paperSize
                                        << text(int(QPageSize::A3));
    // A name that fits no paper size gives Custom and does not fall back to the default size. The
    // row before builds its name with pageSizeName(), so it follows whatever spelling that
    // function uses.
    QTest::newRow("paper size, no such name") << "printpagesize"
                                              << "A99" << paperSize << text(int(QPageSize::Custom));
    QTest::newRow("unit inch") << "printunitmeasure"
                               << "0" << Getter([](const ReadBack& r) { return text(int(r.print.printUnitMeasure())); })
                               << "0";
}

void TestUpgrade119::variablesReachTheirStyles()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(Getter, getter);
    QFETCH(QString, expected);

    QDomDocument document = parse(document118(variable(name, value)));
    XMLDocImporter::Convert118to119(document);

    // The variable must be gone from the root node in every row, including those whose value was
    // malformed. Being consumed depends on the name alone, not on whether the value could be read.
    QCOMPARE(variableNames(firstNamed(document, QStringLiteral("Node"), QStringLiteral("root"))), QStringList());
    const ReadBack read(document);
    QCOMPARE(getter(read), expected);
}

void TestUpgrade119::printSettingsOnlyWhenChanged_data()
{
    QTest::addColumn<QString>("variables");
    QTest::addColumn<bool>("written");

    const DocumentPrintSettings defaults;
    // The number is outside the known units, so the settings stay as they were and no element is
    // written. The variable's presence alone is not enough to produce one.
    QTest::newRow("unit 2 is no unit") << variable("printunitmeasure", "2") << false;
    // The values come from a fresh settings object, so the row keeps its meaning when those
    // defaults change. The orientation alone is spelled out; if its default ever changes, this
    // word has to change with it.
    QTest::newRow("default values") << variable("printunitmeasure", text(int(defaults.printUnitMeasure())))
            + variable("margintopinches", text(defaults.marginTop()))
            + variable("printpagesize", UIUtil::pageSizeName(defaults.paperSize()))
            + variable("printpageorientation", "portrait")
                                    << false;
    QTest::newRow("margin changed") << variable("marginleftinches", "0.5") << true;
    // Page numbers have no place in the settings that are written, so even a value of true does
    // not count as a change.
    QTest::newRow("page numbers are dropped") << variable("printpagenumbers", "true") << false;
}

void TestUpgrade119::printSettingsOnlyWhenChanged()
{
    QFETCH(QString, variables);
    QFETCH(bool, written);

    QDomDocument document = parse(document118(variables));
    XMLDocImporter::Convert118to119(document);

    const QStringList tags = childTags(document.documentElement());
    QCOMPARE(tags.contains(QStringLiteral("PrintSettings")), written);
    // When print settings are written they come after all the styles, so nothing may be appended
    // behind them.
    if (written)
        QCOMPARE(tags.last(), QStringLiteral("PrintSettings"));
}

void TestUpgrade119::onlyKnownVariablesAreRemoved()
{
    // Mixes names the step handles with names it leaves alone. The lower-case showgrid and
    // threedenabled disappear, while ShowGrid stays because of its capitals. The names left over
    // keep their order, and the comparison below relies on that.
    QDomDocument document
        = parse(document118(variable("mystery", "1") + variable("showgrid", "1") + variable("threedenabled", "true")
                            + variable("ShowGrid", "1") + variable("defaultideafillcolor", "#ffeedd")));
    XMLDocImporter::Convert118to119(document);

    // Names compare exactly; what no table knows stays in the root node.
    QCOMPARE(variableNames(firstNamed(document, QStringLiteral("Node"), QStringLiteral("root"))),
             (QStringList { "mystery", "ShowGrid", "defaultideafillcolor" }));
}

void TestUpgrade119::earlierVariableAndLaterRootNodeWin()
{
    QDomDocument oneRoot = parse(document118(variable("agenoofmins", "5") + variable("agenoofmins", "7")));
    XMLDocImporter::Convert118to119(oneRoot);
    QCOMPARE(ReadBack(oneRoot).ideaMap.ageNoOfMins(), 5);

    // Two rules work in opposite directions. Within one root node the first variable of a name
    // counts, which gave 5 and not 7 above; between two root nodes the later one counts, so here 9
    // replaces 5. Anyone who gathers the variables in a different way has to keep both.
    QDomDocument twoRoots = parse(QStringLiteral("<Orbel><Node title=\"root\">%1</Node><Node title=\"root\">%2</Node>"
                                                 "</Orbel>")
                                      .arg(variable("agenoofmins", "5"), variable("agenoofmins", "9")));
    XMLDocImporter::Convert118to119(twoRoots);
    QCOMPARE(ReadBack(twoRoots).ideaMap.ageNoOfMins(), 9);
}

void TestUpgrade119::wholeStylesFromText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("styleName");

    // Both styles get a name of their own, so that finding it later shows the text was really read
    // and not replaced by a default style.
    BibStyle bib;
    bib.setName(QStringLiteral("Harvard"));
    ImageStyle image;
    image.setName(QStringLiteral("Figures"));
    QTest::newRow("bibliography style") << "bibstyle" << bib.toXmlString() << "BibStyle"
                                        << "Harvard";
    QTest::newRow("image style") << "imagestyle" << image.toXmlString() << "ImageStyle"
                                 << "Figures";
    // The tag is cut off before its closing bracket on purpose. The variable still leads to a
    // BibStyle element, which then carries the name of a default style; the row below expects the
    // same of an empty image style.
    QTest::newRow("bibliography style that does not parse") << "bibstyle"
                                                            << "<BibStyle name=\"x\""
                                                            << "BibStyle" << BibStyle().name();
    QTest::newRow("image style, empty") << "imagestyle"
                                        << ""
                                        << "ImageStyle" << ImageStyle().name();
}

void TestUpgrade119::wholeStylesFromText()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, tag);
    QFETCH(QString, styleName);

    QDomDocument document = parse(document118(variable(name, value)));
    XMLDocImporter::Convert118to119(document);

    // Appended when the variable is met, before the other styles.
    const QStringList tags = childTags(document.documentElement());
    // Only the first three children are compared: the old node, the style taken from the variable
    // and the first of the regular styles. That fixes the position of the new element without
    // repeating the whole list.
    QCOMPARE(tags.mid(0, 3), (QStringList { "Node", tag, "IdeaMapStyle" }));
    const QDomElement element = document.documentElement().firstChildElement(tag);
    QCOMPARE(element.attribute(QStringLiteral("name")), styleName);
    std::unique_ptr<StyleBase> read;
    if (tag == QLatin1String("BibStyle"))
        read = std::make_unique<BibStyle>();
    else
        read = std::make_unique<ImageStyle>();
    // The name is checked twice, once as a plain attribute and once through the reader of the
    // matching class, so an element that only looks right from outside does not pass.
    read->readDom(element);
    QCOMPARE(read->name(), styleName);
}

void TestUpgrade119::uploadPasswordIsDropped()
{
    QDomDocument document
        = parse(document118(variable("uploadusername", "ann") + variable("uploadpassword", "hunter2")));
    XMLDocImporter::Convert118to119(document);

    // Searches the whole serialised document and not just the root node, so the value may not turn
    // up in a style, an attribute or anywhere else. The user name checked below shows that the
    // other upload data is still carried over.
    QVERIFY(!document.toString().contains(QLatin1String("hunter2")));
    QCOMPARE(variableNames(firstNamed(document, QStringLiteral("Node"), QStringLiteral("root"))), QStringList());
    QCOMPARE(ReadBack(document).webExport.uploadUsername(), QStringLiteral("ann"));
}

void TestUpgrade119::canvasTakesTheGrid_data()
{
    QTest::addColumn<QString>("variables");
    // The list holds four attributes in the order given, and the test body gathers them from the
    // canvas in the same order. Swapping two entries in one place means swapping them in the
    // other.
    QTest::addColumn<QStringList>("grid"); // visibility, colour, line width, distance

    QTest::newRow("defaults") << QString() << QStringList { "visiblein2d", "#c0c0c0", "3", "100" };
    QTest::newRow("all given") << variable("showgrid", "true") + variable("gridcolor", "#ff0000")
            + variable("gridlinewidth", "2") + variable("gridlinedistance", "25")
                               << QStringList { "visiblealways", "#ff0000", "2", "25" };
    // Malformed values do not all fall back to the defaults of the first row. An empty visibility
    // gives the same visiblein2d, but an unreadable colour becomes black instead of #c0c0c0 and an
    // unreadable distance becomes 0 instead of 100. The line width is not given at all and so
    // keeps its 3.
    QTest::newRow("malformed") << variable("showgrid", "") + variable("gridlinedistance", "abc")
            + variable("gridcolor", "nonsense")
                               << QStringList { "visiblein2d", "#000000", "3", "0" };
}

void TestUpgrade119::canvasTakesTheGrid()
{
    QFETCH(QString, variables);
    QFETCH(QStringList, grid);

    // The canvas element of the document, and an older form as a node.
    QDomDocument document
        = parse(document118(variables, QStringLiteral("<Node title=\"canvas\"/><Node title=\"c\"/>")));
    XMLDocImporter::Convert118to119(document);

    // Both forms of the canvas must receive the same four attributes. They are told apart by tag,
    // since both have the title canvas.
    for (const QString& tag : { QStringLiteral("Canvas"), QStringLiteral("Node") }) {
        const QDomElement canvas = firstNamed(document, tag, QStringLiteral("canvas"));
        QVERIFY(!canvas.isNull());
        QCOMPARE((QStringList { canvas.attribute(QStringLiteral("gridvisibility")),
                                canvas.attribute(QStringLiteral("gridcolor")),
                                canvas.attribute(QStringLiteral("gridlinewidth")),
                                canvas.attribute(QStringLiteral("gridlinedistance")) }),
                 grid);
    }
    // A node whose title is merely the letter c is no canvas and must stay without grid
    // attributes.
    QVERIFY(
        !firstNamed(document, QStringLiteral("Node"), QStringLiteral("c")).hasAttribute(QStringLiteral("gridcolor")));
}

void TestUpgrade119::textShapeBecomesSquare_data()
{
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<QString>("ideaShapeIds"); // of the two ideas, joined by ","
    QTest::addColumn<QStringList>("shapeNodes"); // "id:shape elements" after the step
    QTest::addColumn<QStringList>("ideaShapeIdsAfter");

    const QString textId = QStringLiteral("10000000-0000-4000-8000-000000000001");
    const QString squareId = QStringLiteral("20000000-0000-4000-8000-000000000002");
    const QString otherId = QStringLiteral("30000000-0000-4000-8000-000000000003");
    const QString textShape = QStringLiteral("<Shape id=\"{%1}\"><ShapeText name=\"text\"/></Shape>").arg(textId);
    const QString squareShape
        = QStringLiteral("<Shape id=\"{%1}\"><ShapeSquare name=\"square\"/></Shape>").arg(squareId);
    const QString otherShape = QStringLiteral("<Shape id=\"{%1}\"><ShapeCircle name=\"circle\"/></Shape>").arg(otherId);

    // The first idea refers to the text shape with braces and the second to another shape without
    // them. The text shape disappears, the first idea moves to the existing square's id, written
    // without braces, and the second keeps its id as it was.
    QTest::newRow("square exists: the text shape goes")
        << textShape + squareShape + otherShape << "{" + textId + "}," + otherId
        << QStringList { squareId + ":ShapeSquare", otherId + ":ShapeCircle" } << QStringList { squareId, otherId };
    // With no square to move to, the text shape keeps its id and its place after the circle, and
    // only its content changes. The second idea keeps its braces, which shows that the ids of
    // ideas using other shapes are not rewritten.
    QTest::newRow("no square: the text shape becomes one")
        << otherShape + textShape << textId + ",{" + otherId + "}"
        << QStringList { otherId + ":ShapeCircle", textId + ":ShapeSquare" }
        << QStringList { textId, "{" + otherId + "}" };
    // A missing id, an empty one and one that is not a UUID all read as the null UUID, so here
    // they equal each other. Both ideas therefore count as users of the text shape and get the
    // null UUID written out in full.
    QTest::newRow("text shape without id takes ideas without a valid id")
        << QStringLiteral("<Shape><ShapeText name=\"text\"/></Shape>") + otherShape << "not-an-id,"
        << QStringList { ":ShapeSquare", otherId + ":ShapeCircle" }
        << QStringList { QUuid().toString(QUuid::WithoutBraces), QUuid().toString(QUuid::WithoutBraces) };
}

void TestUpgrade119::textShapeBecomesSquare()
{
    QFETCH(QString, shapes);
    QFETCH(QString, ideaShapeIds);
    QFETCH(QStringList, shapeNodes);
    QFETCH(QStringList, ideaShapeIdsAfter);

    // split() keeps empty parts by default, so the last row, which ends in a comma, still gives
    // two entries and at(1) stays valid.
    const QStringList ids = ideaShapeIds.split(u',');
    const QString ideas = QStringLiteral("<Text title=\"a\" shapenodeid=\"%1\"/><Image title=\"b\" shapenodeid=\"%2\"/>"
                                         "<Text title=\"c\"/>")
                              .arg(ids.at(0), ids.at(1));
    QDomDocument document = parse(QStringLiteral("<Orbel><Node title=\"root\"><Node title=\"document\">%1</Node>"
                                                 "<Node title=\"resources\">%2</Node></Node></Orbel>")
                                      .arg(ideas, shapes));
    XMLDocImporter::Convert118to119(document);

    QStringList shapesAfter;
    // Brings ids to one form without braces, and turns the null UUID into nothing so that a shape
    // without an id shows as :ShapeSquare. Listing the child tags after the colon also reveals a
    // shape node left empty or holding two shapes.
    for (const QDomElement& shape : XMLDocImporter::elementsNamed(document, QStringLiteral("Shape")))
        shapesAfter << UIUtil::stringToUuid(shape.attribute(QStringLiteral("id")))
                           .toString(QUuid::WithoutBraces)
                           .replace(QUuid().toString(QUuid::WithoutBraces), QString())
                + u':' + childTags(shape).join(u',');
    QCOMPARE(shapesAfter, shapeNodes);

    const QDomElement square = firstNamed(document, QStringLiteral("ShapeSquare"));
    // Only rows without a square of their own make the step create one, and only then are its
    // three name attributes checked. A square that was already there carries just a name in these
    // rows.
    if (!shapes.contains(QLatin1String("ShapeSquare"))) {
        for (const char* attribute : { "name", "longname", "dispname" })
            QCOMPARE(square.attribute(QLatin1String(attribute)), QStringLiteral("square"));
    }

    // The idea titled b is an Image, so this list holds a and c only. That is why at(1) below is
    // the idea that had no shape id from the start.
    const QList<QDomElement> texts = XMLDocImporter::elementsNamed(document, QStringLiteral("Text"));
    const QDomElement image = firstNamed(document, QStringLiteral("Image"));
    QCOMPARE((QStringList { texts.at(0).attribute(QStringLiteral("shapenodeid")),
                            image.attribute(QStringLiteral("shapenodeid")) }),
             ideaShapeIdsAfter);
    // An idea without a shape id never used the text shape.
    QVERIFY(!texts.at(1).hasAttribute(QStringLiteral("fittitle")));
    QVERIFY(!texts.at(1).hasAttribute(QStringLiteral("shapenodeid")));
}

void TestUpgrade119::ideasOfTheTextShapeAreWidened()
{
    const QString textId = QStringLiteral("{10000000-0000-4000-8000-000000000001}");
    // Three ideas show the three cases: no matrix, a matrix with other values, and a different
    // shape. The font is given on each idea and is the pinned one, so widthFactor() can work out
    // the same width. The Table also starts with a fittitle of its own, which must be overwritten.
    QDomDocument document = parse(
        QStringLiteral(
            "<Orbel><Node title=\"resources\"><Shape id=\"%1\"><ShapeText/></Shape></Node>"
            "<Text title=\"A longer title\" font=\"%2\" shapenodeid=\"%1\"/>"
            "<Table title=\"Wide\" font=\"%2\" shapenodeid=\"%1\" matrix=\"2 0.5 0 3 5 6\" fittitle=\"dontfit\"/>"
            "<Text title=\"Not this one\" font=\"%2\" shapenodeid=\"{30000000-0000-4000-8000-000000000003}\" "
            "matrix=\"id\"/></Orbel>")
            .arg(textId, measuredFont));
    XMLDocImporter::Convert118to119(document);

    const QList<QDomElement> texts = XMLDocImporter::elementsNamed(document, QStringLiteral("Text"));
    const QDomElement table = firstNamed(document, QStringLiteral("Table"));

    // Without a matrix: stretched horizontally by the title's width plus 20, per 100 pixels.
    const double factor = widthFactor(QStringLiteral("A longer title"));
    // Guards the comparison that follows: a title measured as zero pixels would still give 20 /
    // 100.0 = 0.2 on both sides and compare equal. Passing 0.5 takes a width of more than 30
    // pixels.
    QVERIFY2(factor > 0.5, "the title has a width");
    QCOMPARE(texts.at(0).attribute(QStringLiteral("matrix")),
             UIUtil::transformToString(QTransform(factor, 0, 0, 1, 0, 0)));
    QCOMPARE(texts.at(0).attribute(QStringLiteral("fittitle")), QStringLiteral("adjustsingleline"));

    // A matrix of its own keeps its vertical part and offset.
    const double tableFactor = widthFactor(QStringLiteral("Wide"));
    // The stretch is applied before the idea's own matrix, so it multiplies the first row only.
    // With a factor of 0.7 the values 2 0.5 0 3 5 6 become 1.4 0.35 0 3 5 6. In the other order
    // the 0.5 would stay and the offset 5 would be stretched to 3.5.
    QCOMPARE(table.attribute(QStringLiteral("matrix")),
             UIUtil::transformToString(QTransform(2 * tableFactor, 0.5 * tableFactor, 0, 3, 5, 6)));
    QCOMPARE(table.attribute(QStringLiteral("fittitle")), QStringLiteral("adjustsingleline"));

    // An idea of another shape keeps its matrix as the very text it had, here the short form id,
    // and is not rewritten into six numbers.
    QCOMPARE(texts.at(1).attribute(QStringLiteral("matrix")), QStringLiteral("id"));
    QVERIFY(!texts.at(1).hasAttribute(QStringLiteral("fittitle")));
}

void TestUpgrade119::textShapeInOddPlaces()
{
    // Right under the root element it is no shape node: nothing is removed.
    QDomDocument underRoot = parse(QStringLiteral("<Orbel><ShapeText/><Text title=\"t\" shapenodeid=\"\"/></Orbel>"));
    XMLDocImporter::Convert118to119(underRoot);
    QCOMPARE(childTags(underRoot.documentElement()).mid(0, 2), (QStringList { "ShapeText", "Text" }));
    // The idea's empty shape id would equal that of a text shape without an id, as in the last row
    // of the shape table. No fittitle therefore means that the ShapeText under the root was not
    // counted as a text shape at all.
    QVERIFY(!firstNamed(underRoot, QStringLiteral("Text")).hasAttribute(QStringLiteral("fittitle")));

    // A shape node holding both keeps the square.
    const QString id = QStringLiteral("10000000-0000-4000-8000-000000000001");
    QDomDocument both = parse(QStringLiteral("<Orbel><Node><Shape id=\"{%1}\"><ShapeText/><ShapeSquare/></Shape></Node>"
                                             "<Text title=\"t\" shapenodeid=\"{%1}\"/></Orbel>")
                                  .arg(id));
    XMLDocImporter::Convert118to119(both);
    // Here the text shape and the square share one node, so only the ShapeText inside may go.
    // Removing the whole node, as happens when the square stands elsewhere, would take the square
    // with it.
    QCOMPARE(childTags(firstNamed(both, QStringLiteral("Shape"))), QStringList { "ShapeSquare" });
    // The id stays the same but loses its braces, so the idea was still handled as a user of the
    // text shape and pointed to the square in the same node.
    QCOMPARE(firstNamed(both, QStringLiteral("Text")).attribute(QStringLiteral("shapenodeid")), id);
}

void TestUpgrade119::linkLineWidthStyle_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("keepsGraduated");

    QTest::newRow("graduated 1") << "usegraduatedlinewidth=\"1\""
                                 << "graduated" << false;
    QTest::newRow("graduated true") << "usegraduatedlinewidth=\"True\""
                                    << "graduated" << false;
    QTest::newRow("graduated 0") << "usegraduatedlinewidth=\"0\""
                                 << "constant" << false;
    QTest::newRow("neither attribute") << ""
                                       << "constant" << false;
    // An existing linewidthstyle wins, even though the older attribute says the opposite. The link
    // is left alone in that case, so usegraduatedlinewidth stays too; in the rows above it is gone
    // afterwards.
    QTest::newRow("style already set") << "linewidthstyle=\"graduated\" usegraduatedlinewidth=\"0\""
                                       << "graduated" << true;
}

void TestUpgrade119::linkLineWidthStyle()
{
    QFETCH(QString, attributes);
    QFETCH(QString, style);
    QFETCH(bool, keepsGraduated);

    QDomDocument document = parse(QStringLiteral("<Orbel><Node><Link %1/></Node></Orbel>").arg(attributes));
    XMLDocImporter::Convert118to119(document);

    const QDomElement link = firstNamed(document, QStringLiteral("Link"));
    QCOMPARE(link.attribute(QStringLiteral("linewidthstyle")), style);
    QCOMPARE(link.hasAttribute(QStringLiteral("usegraduatedlinewidth")), keepsGraduated);
}

void TestUpgrade119::withoutRootElementNothingIsAppended()
{
    // The document element is not named Orbel, so there is nowhere to append styles. The variables
    // are chosen to tempt the step: the bibliography style and the changed margin would each add
    // an element in a regular document.
    QDomDocument document = parse(QStringLiteral("<Other><Node title=\"root\">%1</Node></Other>")
                                      .arg(variable("showgrid", "1") + variable("bibstyle", BibStyle().toXmlString())
                                           + variable("mystery", "x") + variable("margintopinches", "9")));
    QVERIFY(XMLDocImporter::Convert118to119(document) == VersionId("1.19"));

    QCOMPARE(childTags(document.documentElement()), QStringList { "Node" });
    // Known variables are taken out of the root node even though no style receives their values;
    // the unknown one stays, as it does in a regular document.
    QCOMPARE(variableNames(document.documentElement().firstChildElement()), QStringList { "mystery" });
}

void TestUpgrade119::perKindMaps()
{
    const auto locations = XMLDocImporter::parseIdeaTypeTitleLocationMap(
        QStringLiteral("text:left;hyperlink:invisible;nokind:above;toc:sideways"));
    // Four entries give three results. The unknown kind is left out, but a known kind with an
    // unknown location stays in the map as -1, so callers must be ready for a negative number.
    QCOMPARE(locations.size(), 3);
    QCOMPARE(locations.value(Types::Text), 3);
    QCOMPARE(locations.value(Types::Hyperlink), 5);
    QCOMPARE(locations.value(Types::TOC), -1);
    // Without a semicolon the text does not count as a list, and the map stays empty even though
    // text:left is a proper pair.
    QVERIFY(XMLDocImporter::parseIdeaTypeTitleLocationMap(QStringLiteral("text:left")).isEmpty());

    // Only the first colon separates the kind from its text, so lot:a:b gives a:b for the kind
    // lot. The word default is no idea kind, and its entry is left out.
    const auto names = XMLDocImporter::parseIdeaTypeStringMap(QStringLiteral("lot:a:b;loi:c;default:d"));
    QCOMPARE(names.keys(), (QList<Types::IdeaNodeType> { Types::LOT, Types::LOI }));
    QCOMPARE(names.value(Types::LOT), QStringLiteral("a:b"));

    const QUuid id = QUuid::createUuid();
    const auto ids = XMLDocImporter::parseIdeaTypeUuidMap("bibref:" + id.toString(QUuid::WithoutBraces) + ";image:x");
    QCOMPARE(ids.value(Types::BibRef), id);
    // Text that is no UUID reads as the null id. QMap and QHash also return a default-constructed
    // value for a key they lack, so a caller using value() gets a null id either way.
    QCOMPARE(ids.value(Types::Image), QUuid());

    const auto fonts = XMLDocImporter::parseIdeaTypeFontMap("text:" + serifText + ";table:" + sansText);
    QCOMPARE(UIUtil::fontToString(fonts.value(Types::Table)), fontRoundTrip(sansText));
    QVERIFY(XMLDocImporter::parseIdeaTypeFontMap(serifText).isEmpty());
}

void TestUpgrade119::document117UpgradesThroughBothSteps()
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/format/upgrade2/document-1.17.vlod"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QDomDocument document;
    QVERIFY(document.setContent(&file));

    // The steps must run in this order, because the second expects the form the first leaves
    // behind. It works on the same document object, so the checks below see the result of both
    // together.
    XMLDocImporter::Convert117to118(document);
    QVERIFY(XMLDocImporter::Convert118to119(document) == VersionId("1.19"));

    const ReadBack read(document);
    // The 1.17 font served ideas and links: both keep it.
    QCOMPARE(text(read.ideaMap.defaultIdeaFont()), fontRoundTrip(QStringLiteral("DejaVu Serif,13,-1,5,700,0,0,0,0,0")));
    QCOMPARE(text(read.ideaMap.defaultLinkFont()), fontRoundTrip(QStringLiteral("DejaVu Serif,13,-1,5,700,0,0,0,0,0")));
    QCOMPARE(read.ideaMap.defaultLinkFillColor(), QColor(0xff, 0xee, 0xdd));
    QCOMPARE(read.ideaMap.defaultLinkLineWidth(), 5);
    QCOMPARE(read.ideaMap.defaultLinkArrowSize(), 24);
    QCOMPARE(read.ideaMap.ageNoOfMins(), 60);
    QCOMPARE(UIUtil::colorListToString(read.textView.textViewHeadingColors().mid(0, 3)),
             QStringLiteral("#800000;#008000;#000000"));
    // The list has nine fonts, while the colour check above looks at just the first three entries,
    // the third of which is black.
    QCOMPARE(read.textView.textViewHeadingFonts().size(), 9);
    QCOMPARE(read.textView.textViewHeadingFonts().at(0).pointSize(), 20);
    QCOMPARE(read.textView.headerLeft(), QStringLiteral("Chapter & verse"));
    QCOMPARE(read.print.marginTop(), 1.25);
    // The upload password must be gone from the whole text after both steps, as in
    // uploadPasswordIsDropped(), but this time starting from a 1.17 file.
    QVERIFY(!document.toString().contains(QLatin1String("hunter2")));

    const QDomElement canvas = firstNamed(document, QStringLiteral("Canvas"));
    QCOMPARE(canvas.attribute(QStringLiteral("alignment")), QStringLiteral("tiled"));
    QCOMPARE(canvas.attribute(QStringLiteral("gridvisibility")), QStringLiteral("visiblealways"));
    QCOMPARE(canvas.attribute(QStringLiteral("gridcolor")), QStringLiteral("#334455"));
    QCOMPARE(canvas.attribute(QStringLiteral("gridlinedistance")), QStringLiteral("40"));

    const QList<QDomElement> texts = XMLDocImporter::elementsNamed(document, QStringLiteral("Text"));
    QCOMPARE(texts.at(0).attribute(QStringLiteral("titlelocation")), QStringLiteral("underneath"));
    QCOMPARE(texts.at(0).attribute(QStringLiteral("subtreestyle")), QStringLiteral("simplelistalternating"));
    QCOMPARE(texts.at(0).attribute(QStringLiteral("orientation")), QStringLiteral("counterclockwise"));
    // The id is compared without braces, the form the step writes for ideas that used the text
    // shape. Together with the fittitle below it shows that this idea was converted, while the
    // second one keeps its matrix text id.
    QCOMPARE(texts.at(0).attribute(QStringLiteral("shapenodeid")),
             QStringLiteral("00000000-0000-4000-8000-000000000005"));
    QCOMPARE(texts.at(0).attribute(QStringLiteral("fittitle")), QStringLiteral("adjustsingleline"));
    QCOMPARE(texts.at(1).attribute(QStringLiteral("matrix")), QStringLiteral("id"));
    QVERIFY(!firstNamed(document, QStringLiteral("ShapeSquare")).isNull());
    QVERIFY(firstNamed(document, QStringLiteral("ShapeText")).isNull());

    const QDomElement link = firstNamed(document, QStringLiteral("Link"));
    QCOMPARE(link.attribute(QStringLiteral("direction")), QStringLiteral("lefttoright"));
    QCOMPARE(link.attribute(QStringLiteral("arrowstyle")), QStringLiteral("filled"));
    QCOMPARE(link.attribute(QStringLiteral("linestyle")), QStringLiteral("polygon"));
    QCOMPARE(link.attribute(QStringLiteral("linewidthstyle")), QStringLiteral("graduated"));

    // The idea defaults 1.19 keeps nowhere stay as variables of the root node.
    QCOMPARE(variableNames(firstNamed(document, QStringLiteral("Node"), QStringLiteral("root"))),
             (QStringList { "defaultideafillcolor", "defaultideatextcolor" }));
    // The root node may keep the two variables above, but the document node must end up with none.
    QCOMPARE(variableNames(firstNamed(document, QStringLiteral("Node"), QStringLiteral("document"))), QStringList());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc file has to be included below, after the class is complete. Without it the slots would have
// no meta-object to be found through.
ORBEL_TEST_GUILESS_MAIN(TestUpgrade119)

#include "tst_upgrade119.moc"
