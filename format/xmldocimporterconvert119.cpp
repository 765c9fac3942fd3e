// Upgrade step 1.18 to 1.19: the document variables of the root node become
// the properties of the document's styles, each saved as an element of its
// own; the grid variables go to the canvas, the text shape gives way to the
// square shape, and links get a line-width style.
#include "format/xmldocimporter.h"

#include "core/global/enums.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/sizehelpers.h"
#include "core/uiutil/valuetext.h"
#include "model/settings/documentprintsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "model/style/webexportstyle.h"

#include <QColor>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QRect>
#include <QTransform>
#include <QUuid>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>
#include <memory>

namespace Orbel::Persistence {

namespace {

using Document::IdeaNodeTypes::IdeaNodeType;

// Nodes and the canvas are recognised by the text of this attribute, and the text shape step
// measures it to widen ideas.
const QString titleAttribute = QStringLiteral("title");

// Reads a style's element from its own text and appends a copy to the parent.
bool appendWrittenElement(QDomDocument& document, QDomNode& parent, const QString& elementName,
                          const std::function<void(QXmlStreamWriter*)>& write)
{
    // Lets a style write itself with its normal stream writer, parses that text into a DOM of its
    // own and copies the one element over. This way the step needs no second description of a
    // style's format. Text that does not parse, a missing element or a null parent leaves the
    // document as it was.
    QString text;
    QXmlStreamWriter writer(&text);
    // The start and end calls make the text a complete XML document, which setContent needs;
    // writeEndDocument also closes elements that are still open.
    writer.writeStartDocument();
    writer.setAutoFormatting(true);
    write(&writer);
    writer.writeEndDocument();

    QDomDocument written;
    if (written.setContent(text)) {
        const QDomNode found = written.elementsByTagName(elementName).item(0);
        // A node belongs to the document that made it, so it has to be imported before it can be
        // appended here. The true asks for a deep copy, with attributes and children; the
        // temporary document can then go.
        if (!found.isNull() && !parent.isNull())
            parent.appendChild(document.importNode(found, true));
    }
    return true;
}

template <typename Value, typename Read>
QMap<IdeaNodeType, Value> ideaTypeMap(const QMap<QString, Value>& entries, Read read)
{
    QMap<IdeaNodeType, Value> map;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // Entries whose kind name is unknown come back as -1 and are skipped, so one unknown kind
        // does not spoil the rest of the map.
        const int type = Document::IdeaNodeTypes::ideaTypeFromName(it.key());
        if (type != -1)
            map.insert(IdeaNodeType(type), read(it.value()));
    }
    return map;
}

// The common rule for real numbers: unreadable gives 0, and so does a text
// that names no finite number ("nan", "inf"), which no margin can be.
double readReal(const QString& text)
{
    // Used for the print margins. The finite test is needed on top of the conversion because "nan"
    // and "inf" count as readable numbers to Qt.
    const double value = UIUtil::stringToDouble(text);
    return std::isfinite(value) ? value : 0.0;
}

// The width of the title in the font as the platform draws it.
int titleWidth(const QString& title, const QFont& font)
{
    // Font metrics need the GUI application; without one (a tool that
    // converts files) the idea is only widened by the margin.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    return QFontMetrics(font).boundingRect(title).width();
}

// The font of text ideas. Besides the per-kind map, a text without ";" may
// be the one pair of a kind, or the single font text that the step from
// 1.17 writes for the font that ideas and links shared; that font must not
// be lost on the way to 1.19.
QFont defaultIdeaFont(const QString& text)
{
    // The order of the tests matters. A semicolon marks a map of kinds, a colon alone a single
    // pair, and neither a plain font text. A map without an entry for text ideas gives a default
    // QFont, as value() does for a missing key.
    if (text.contains(QLatin1Char(';')))
        return XMLDocImporter::parseIdeaTypeFontMap(text).value(Document::IdeaNodeTypes::Text);
    // The semicolon is added so that the single pair has the same form as an entry of a longer map
    // and can go through the same parser.
    if (text.contains(QLatin1Char(':')))
        return XMLDocImporter::parseIdeaTypeFontMap(text + QLatin1Char(';')).value(Document::IdeaNodeTypes::Text);
    return text.isEmpty() ? QFont() : UIUtil::stringToFont(text);
}

// Starts with the values that hold when the root node has no grid variables. applyGrid writes them
// either way, so a canvas in such a document gets a line width of 3 and a distance of 100.
struct Grid {
    bool shown = false;
    int lineWidth = 3;
    int lineDistance = 100;
    QColor color = QColor(0xc0, 0xc0, 0xc0);
};

// Everything the root-node variables are handed to.
struct Styles {
    // Owns the objects that the functions in variableTable write to. Those functions keep
    // references into this struct, so it must outlive the table and must not be moved while the
    // table is in use.
    Document::IdeaMapStyle ideaMap;
    Document::TextViewStyle textView;
    Document::TOCStyle toc;
    Document::PresentationStyle presentation;
    Document::WebExportStyle webExport;
    Document::DocumentPrintSettings printSettings;
    Grid grid;
};

using Apply = std::function<void(const QString& value)>;

// The variable names with what each one sets. A name that maps to no
// action is dropped without further effect.
QHash<QString, Apply> variableTable(Styles& s)
{
    using namespace UIUtil;
    using Document::IdeaMapStyle;
    // The short references keep the table readable. A lambda that captures one of them refers to
    // the member of Styles behind it, so the functions stay valid after this method has returned.
    Document::IdeaMapStyle& m = s.ideaMap;
    Document::TextViewStyle& t = s.textView;
    Document::TOCStyle& c = s.toc;
    Document::PresentationStyle& p = s.presentation;
    Document::WebExportStyle& w = s.webExport;
    Document::DocumentPrintSettings& ps = s.printSettings;
    Grid& g = s.grid;

    // Each of these helpers wraps a typed setter into a function that takes the variable's text,
    // converts it and passes it on. With whole, the text "4" for maxtoclevel calls
    // setMaxTOCLevel(4). The setter is captured by copy because the parameter is gone once the
    // helper returns.
    const auto boolean = [](auto setter) { return [setter](const QString& v) { setter(stringToBool(v)); }; };
    const auto whole = [](auto setter) { return [setter](const QString& v) { setter(stringToInt(v)); }; };
    const auto text = [](auto setter) { return [setter](const QString& v) { setter(v); }; };
    const auto color = [](auto setter) { return [setter](const QString& v) { setter(stringToColor(v)); }; };
    const auto font = [](auto setter) { return [setter](const QString& v) { setter(stringToFont(v)); }; };

    // Looked up by whole name in applyRootVariables. A name listed here has its variable removed
    // from the root node, even where the function is empty; a name that is not listed stays there
    // untouched. The texts must be read in the form the step to 1.18 wrote: it joins the heading
    // fonts with fontListToString, for example, and stringToFontList takes them apart here.
    QHash<QString, Apply> table = {
        // The grid goes to the canvas node afterwards.
        { QStringLiteral("showgrid"), [&g](const QString& v) { g.shown = stringToBool(v); } },
        { QStringLiteral("gridlinewidth"), [&g](const QString& v) { g.lineWidth = stringToInt(v); } },
        { QStringLiteral("gridlinedistance"), [&g](const QString& v) { g.lineDistance = stringToInt(v); } },
        { QStringLiteral("gridcolor"), [&g](const QString& v) { g.color = stringToColor(v); } },

        // IdeaMapStyle
        { QStringLiteral("agecolors"), [&m](const QString& v) { m.setAgeColors(stringToColorPair(v)); } },
        { QStringLiteral("agenoofmins"), whole([&m](int x) { m.setAgeNoOfMins(x); }) },
        { QStringLiteral("labelssize"), whole([&m](int x) { m.setLabelsSize(x); }) },
        { QStringLiteral("showlocks"), boolean([&m](bool x) { m.setShowLocks(x); }) },
        { QStringLiteral("shownumberlabels"), boolean([&m](bool x) { m.setShowNumberLabels(x); }) },
        { QStringLiteral("showideapoints"), boolean([&m](bool x) { m.setShowIdeaPoints(x); }) },
        { QStringLiteral("showwordcount"), boolean([&m](bool x) { m.setShowWordCount(x); }) },
        { QStringLiteral("showmodifiedage"), boolean([&m](bool x) { m.setShowModifiedAge(x); }) },
        { QStringLiteral("defaultideafont"), [&m](const QString& v) { m.setDefaultIdeaFont(defaultIdeaFont(v)); } },
        { QStringLiteral("defaultideashapeuid"),
          [&m](const QString& v) {
              // The old value holds one shape for each kind of idea, while the style has a single
              // default, so the entry for text ideas stands for all. Without such an entry a null
              // id is set.
              m.setDefaultIdeaShapeUuid(XMLDocImporter::parseIdeaTypeUuidMap(v).value(Document::IdeaNodeTypes::Text));
          } },
        { QStringLiteral("defaultideashapename"),
          [&m](const QString& v) {
              // Picks the entry for text ideas as the shape id above does; without one the name
              // becomes an empty string.
              m.setDefaultIdeaShapeName(XMLDocImporter::parseIdeaTypeStringMap(v).value(Document::IdeaNodeTypes::Text));
          } },
        { QStringLiteral("defaultideatitlealignment"),
          [&m](const QString& v) {
              // The second argument of value() makes 0 the location when the text has no entry for
              // text ideas. The cast turns the code into the style's own enum.
              m.setDefaultIdeaTitleAlignment(IdeaMapStyle::IdeaTitleLocation(
                  XMLDocImporter::parseIdeaTypeTitleLocationMap(v).value(Document::IdeaNodeTypes::Text, 0)));
          } },
        { QStringLiteral("autoideafillcoloralgorithm"),
          [&m](const QString& v) {
              // The key text is turned into a code first and then cast to the style's enum, so
              // both have to number the algorithms alike. The same holds for the arrow, line and
              // direction keys further down.
              m.setIdeaColorAlgorithm(IdeaMapStyle::IdeaColorAlgorithm(Global::Enums::stringToIdeaColorAlgorithm(v)));
          } },
        { QStringLiteral("defaultlinkfillcolor"), color([&m](const QColor& x) { m.setDefaultLinkFillColor(x); }) },
        { QStringLiteral("defaultlinktextcolor"), color([&m](const QColor& x) { m.setDefaultLinkTextColor(x); }) },
        { QStringLiteral("defaultlinklinecolor"), color([&m](const QColor& x) { m.setDefaultLinkLineColor(x); }) },
        { QStringLiteral("defaultlinklinewidth"), whole([&m](int x) { m.setDefaultLinkLineWidth(x); }) },
        { QStringLiteral("defaultlinkarrowsize"), whole([&m](int x) { m.setDefaultLinkArrowSize(x); }) },
        { QStringLiteral("defaultlinkfont"), font([&m](const QFont& x) { m.setDefaultLinkFont(x); }) },

        // TextViewStyle
        { QStringLiteral("labelnumbersmaxlevel"), whole([&t](int x) { t.setLabelNumbersMaxLevel(x); }) },
        { QStringLiteral("ideatitlesmaxlevel"), whole([&t](int x) { t.setIdeaTitlesMaxLevel(x); }) },
        { QStringLiteral("ideatitlesusecolor"), boolean([&t](bool x) { t.setIdeaTitlesUseColor(x); }) },
        { QStringLiteral("ideatitlesusefillcolor"), boolean([&t](bool x) { t.setIdeaTitlesUseFillColor(x); }) },
        { QStringLiteral("ideatitlesusetextcolor"), boolean([&t](bool x) { t.setIdeaTitlesUseTextColor(x); }) },
        { QStringLiteral("includeideatitlesintext"), boolean([&t](bool x) { t.setIncludeIdeaTitlesInText(x); }) },
        { QStringLiteral("includelabelnumbersintext"), boolean([&t](bool x) { t.setIncludeLabelNumbersInText(x); }) },
        { QStringLiteral("intextdirectrefmacro"), text([&t](const QString& x) { t.setInTextDirectRefMacro(x); }) },
        { QStringLiteral("intextindirectrefmacro"), text([&t](const QString& x) { t.setInTextIndirectRefMacro(x); }) },
        { QStringLiteral("leveltypes"),
          [&t](const QString& v) { t.setLevelTypes(splitString(v, QStringLiteral(";"))); } },
        { QStringLiteral("textviewtextfont"), font([&t](const QFont& x) { t.setTextViewTextFont(x); }) },
        { QStringLiteral("textviewtextcolor"), color([&t](const QColor& x) { t.setTextViewTextColor(x); }) },
        { QStringLiteral("textviewbackgroundcolor"),
          color([&t](const QColor& x) { t.setTextViewBackgroundColor(x); }) },
        { QStringLiteral("textviewpastedtextfont"), font([&t](const QFont& x) { t.setTextViewPastedTextFont(x); }) },
        { QStringLiteral("textviewpastedtextcolor"),
          color([&t](const QColor& x) { t.setTextViewPastedTextColor(x); }) },
        { QStringLiteral("textviewfindbackgroundcolor"),
          color([&t](const QColor& x) { t.setTextViewFindBackgroundColor(x); }) },
        { QStringLiteral("textviewfindtextcolor"), color([&t](const QColor& x) { t.setTextViewFindTextColor(x); }) },
        { QStringLiteral("textviewselectionbackgroundcolor"),
          color([&t](const QColor& x) { t.setTextViewSelectionBackgroundColor(x); }) },
        { QStringLiteral("textviewselectiontextcolor"),
          color([&t](const QColor& x) { t.setTextViewSelectionTextColor(x); }) },
        { QStringLiteral("textviewheadingfont"),
          [&t](const QString& v) { t.setTextViewHeadingFonts(stringToFontList(v)); } },
        { QStringLiteral("textviewheadingcolor"),
          [&t](const QString& v) { t.setTextViewHeadingColors(stringToColorList(v)); } },
        { QStringLiteral("textviewheadingstyle"), text([&t](const QString& x) { t.setTextViewHeadingStyle(x); }) },
        { QStringLiteral("textviewlineheight"), whole([&t](int x) { t.setTextViewLineHeight(x); }) },
        { QStringLiteral("textviewparagraphindent"), whole([&t](int x) { t.setTextViewParagraphIndent(x); }) },
        { QStringLiteral("insertpagebreak"), boolean([&t](bool x) { t.setInsertPageBreak(x); }) },
        { QStringLiteral("insertpagebreaklevel"), whole([&t](int x) { t.setInsertPageBreakLevel(x); }) },
        { QStringLiteral("showparagraphstructure"), boolean([&t](bool x) { t.setShowParagraphStructure(x); }) },
        { QStringLiteral("paragraphstructurestyle"),
          [&t](const QString& v) { t.setParagraphStructureStyle(Global::Enums::highlightKindFromString(v)); } },
        { QStringLiteral("paragraphstructureelementcolor"),
          [&t](const QString& v) { t.setParagraphStructureElementColors(stringToColorList(v)); } },
        { QStringLiteral("headerleft"), text([&t](const QString& x) { t.setHeaderLeft(x); }) },
        { QStringLiteral("headercentre"), text([&t](const QString& x) { t.setHeaderCentre(x); }) },
        { QStringLiteral("headerright"), text([&t](const QString& x) { t.setHeaderRight(x); }) },
        { QStringLiteral("footerleft"), text([&t](const QString& x) { t.setFooterLeft(x); }) },
        { QStringLiteral("footercentre"), text([&t](const QString& x) { t.setFooterCentre(x); }) },
        { QStringLiteral("footerright"), text([&t](const QString& x) { t.setFooterRight(x); }) },
        { QStringLiteral("swapheaderfooterleftright"), boolean([&t](bool x) { t.setSwapHeaderFooterLeftRight(x); }) },
        { QStringLiteral("headerfont"), font([&t](const QFont& x) { t.setHeaderFont(x); }) },
        { QStringLiteral("headercolor"), color([&t](const QColor& x) { t.setHeaderColor(x); }) },
        { QStringLiteral("headerstartpage"), whole([&t](int x) { t.setHeaderStartPage(x); }) },
        { QStringLiteral("headeraddhorizontalline"), boolean([&t](bool x) { t.setHeaderAddHorizontalLine(x); }) },
        { QStringLiteral("footerfont"), font([&t](const QFont& x) { t.setFooterFont(x); }) },
        { QStringLiteral("footercolor"), color([&t](const QColor& x) { t.setFooterColor(x); }) },
        { QStringLiteral("footerstartpage"), whole([&t](int x) { t.setFooterStartPage(x); }) },
        { QStringLiteral("footeraddhorizontalline"), boolean([&t](bool x) { t.setFooterAddHorizontalLine(x); }) },

        // TOCStyle
        { QStringLiteral("includeideatypeintoc"),
          [&c](const QString& v) { c.setIncludeIdeaTypeInTOCList(Document::TOCStyle::stringToIdeaTypeFlags(v)); } },
        { QStringLiteral("ideatypeuseslabel"),
          [&c](const QString& v) { c.setIdeaTypeUsesLabelList(Document::TOCStyle::stringToIdeaTypeFlags(v)); } },
        { QStringLiteral("maxtoclevel"), whole([&c](int x) { c.setMaxTOCLevel(x); }) },
        { QStringLiteral("indenttoclevel"), boolean([&c](bool x) { c.setIndentTOCLevel(x); }) },
        { QStringLiteral("droptrailingdotintoc"), boolean([&c](bool x) { c.setDropTrailingDotInTOC(x); }) },
        { QStringLiteral("usefulllabelnumberintoc"), boolean([&c](bool x) { c.setUseFullLabelNumberInTOC(x); }) },
        { QStringLiteral("labelnumbercolumnwidthintoc"), whole([&c](int x) { c.setLabelNumberColumnWidthInTOC(x); }) },
        { QStringLiteral("titlecolumwidthintoc"), whole([&c](int x) { c.setTitleColumnWidthInTOC(x); }) },
        { QStringLiteral("pagenumbercolumwidthintoc"), whole([&c](int x) { c.setPageNumberColumnWidthInTOC(x); }) },

        // PresentationStyle
        { QStringLiteral("presentationusefullscreen"), boolean([&p](bool x) { p.setPresentationUseFullScreen(x); }) },
        { QStringLiteral("presentationfitmapintowindow"),
          boolean([&p](bool x) { p.setPresentationFitMapIntoWindow(x); }) },
        { QStringLiteral("presentationuserotation"), boolean([&p](bool x) { p.setPresentationUseRotation(x); }) },
        { QStringLiteral("presentationanimaterotation"),
          boolean([&p](bool x) { p.setPresentationAnimateRotation(x); }) },
        { QStringLiteral("presentationhighlightcurrentidea"),
          boolean([&p](bool x) { p.setPresentationHighlightCurrentIdea(x); }) },
        { QStringLiteral("presentationhighlightcurrentideacolor"),
          color([&p](const QColor& x) { p.setPresentationHighlightCurrentIdeaColor(x); }) },
        { QStringLiteral("presentationhighlightcurrentidealinewidth"),
          whole([&p](int x) { p.setPresentationHighlightCurrentIdeaLineWidth(x); }) },
        { QStringLiteral("presentationgrabmousecontrol"),
          boolean([&p](bool x) { p.setPresentationGrabMouseControl(x); }) },
        { QStringLiteral("presentationclickactionstyle"),
          whole([&p](int x) { p.setPresentationClickActionStyle(x); }) },
        { QStringLiteral("presentationautomatic"), boolean([&p](bool x) { p.setPresentationAutomatic(x); }) },
        { QStringLiteral("presentationloop"), boolean([&p](bool x) { p.setPresentationLoop(x); }) },
        { QStringLiteral("presentationideawait"), whole([&p](int x) { p.setPresentationIdeaWait(x); }) },
        { QStringLiteral("presentationactiveideaangle"), whole([&p](int x) { p.setPresentationActiveIdeaAngle(x); }) },

        // WebExportStyle
        { QStringLiteral("headertext"), text([&w](const QString& x) { w.setHeaderText(x); }) },
        { QStringLiteral("footertext"), text([&w](const QString& x) { w.setFooterText(x); }) },
        { QStringLiteral("enableheader"), boolean([&w](bool x) { w.setEnableHeader(x); }) },
        { QStringLiteral("copyimages"), boolean([&w](bool x) { w.setCopyImages(x); }) },
        { QStringLiteral("copyfiles"), boolean([&w](bool x) { w.setCopyFiles(x); }) },
        { QStringLiteral("generatexml"), boolean([&w](bool x) { w.setGenerateXML(x); }) },
        { QStringLiteral("generatexmlmaxlevel"), whole([&w](int x) { w.setGenerateXMLMaxLevel(x); }) },
        { QStringLiteral("addlinks"), boolean([&w](bool x) { w.setAddLinks(x); }) },
        { QStringLiteral("includeideatitle"), boolean([&w](bool x) { w.setIncludeIdeaTitle(x); }) },
        { QStringLiteral("imagewidth"), whole([&w](int x) { w.setImageWidth(x); }) },
        { QStringLiteral("imageheight"), whole([&w](int x) { w.setImageHeight(x); }) },
        { QStringLiteral("imagequality"), whole([&w](int x) { w.setImageQuality(x); }) },
        { QStringLiteral("openwindow"), boolean([&w](bool x) { w.setOpenWindow(x); }) },
        { QStringLiteral("frames"), boolean([&w](bool x) { w.setFrames(x); }) },
        { QStringLiteral("asciifilenames"), boolean([&w](bool x) { w.setASCIIFileNames(x); }) },
        { QStringLiteral("uploadformat"), whole([&w](int x) { w.setUploadFormat(x); }) },
        { QStringLiteral("uploadmech"), whole([&w](int x) { w.setUploadMech(x); }) },
        { QStringLiteral("uploadocalfolder"), text([&w](const QString& x) { w.setUploadLocalFolder(x); }) },
        { QStringLiteral("uploadhost"), text([&w](const QString& x) { w.setUploadHost(x); }) },
        { QStringLiteral("uploadport"), whole([&w](int x) { w.setUploadPort(x); }) },
        { QStringLiteral("uploadusername"), text([&w](const QString& x) { w.setUploadUsername(x); }) },
        // A password never goes into a document: the old one is dropped, and
        // the user gives it again when uploading.
        { QStringLiteral("uploadpassword"), {} },
        { QStringLiteral("uploadftpfolder"), text([&w](const QString& x) { w.setUploadFtpFolder(x); }) },
        { QStringLiteral("uploadremember"), boolean([&w](bool x) { w.setUploadRemember(x); }) },

        // DocumentPrintSettings
        { QStringLiteral("margintopinches"), [&ps](const QString& v) { ps.setMarginTop(readReal(v)); } },
        { QStringLiteral("marginbottominches"), [&ps](const QString& v) { ps.setMarginBottom(readReal(v)); } },
        { QStringLiteral("marginleftinches"), [&ps](const QString& v) { ps.setMarginLeft(readReal(v)); } },
        { QStringLiteral("marginrightinches"), [&ps](const QString& v) { ps.setMarginRight(readReal(v)); } },
        { QStringLiteral("printpageorientation"),
          [&ps](const QString& v) {
              // The code read from the text is cast directly, so PrinterEnums has to use the
              // numbers that pageOrientationFromString returns.
              ps.setPageOrientation(PrinterEnums::PageOrientation(pageOrientationFromString(v)));
          } },
        { QStringLiteral("printpagesize"), [&ps](const QString& v) { ps.setPaperSize(pageSizeFromName(v)); } },
        { QStringLiteral("printunitmeasure"),
          [&ps](const QString& v) {
              // The number is checked before the cast, so an unknown unit never becomes an enum
              // value. The print settings then keep the unit they started with.
              const int unit = stringToInt(v);
              if (unit == UnitsEnums::Inch || unit == UnitsEnums::Centimetre)
                  ps.setPrintUnitMeasure(UnitsEnums::UnitMeasure(unit));
          } },
    };

    // Link keys: each under its 1.18 name and the "str" name of some files.
    const auto arrowStyle = [&m](const QString& v) {
        m.setDefaultLinkArrowStyle(IdeaMapStyle::ArrowStyle(Global::Enums::stringToArrowStyle(v)));
    };
    const auto lineStyle = [&m](const QString& v) {
        m.setDefaultLinkLineStyle(IdeaMapStyle::LineStyle(Global::Enums::stringToLineStyle(v)));
    };
    const auto direction = [&m](const QString& v) {
        m.setDefaultLinkDirection(IdeaMapStyle::Direction(Global::Enums::stringToDirection(v)));
    };
    // Gives six entries in all, two for each of the three functions. If a file has both spellings
    // of a name, both are applied in turn, and the one that stands earlier in the root node has
    // the last word.
    for (const QString& suffix : { QString(), QStringLiteral("str") }) {
        table.insert(QStringLiteral("defaultlinkarrowstyle") + suffix, arrowStyle);
        table.insert(QStringLiteral("defaultlinklinestyle") + suffix, lineStyle);
        table.insert(QStringLiteral("defaultlinkdirection") + suffix, direction);
    }

    // Values that 1.19 keeps elsewhere or no longer has.
    for (const char* name :
         { "defaultfillcolorpalette", "defaultidealinecolorpalette", "defaultlinecolorpalette", "ideastatusmarkertext",
           "ideastatusmarkerfilename", "defaultideasize", "useidealevelfillcolor", "useideapriorityfillcolor",
           "backgroundcolor", "idealevelfillcolorpalette", "ideapriorityfillcolorpalette", "threedenabled",
           "lastvisitedclipartfolder", "lastvisiteddocumentfolder", "printpagenumbers" })
        table.insert(QLatin1String(name), Apply());
    return table;
}

// "bibstyle" and "imagestyle" hold a whole style as XML text; the style's
// element goes to the root element at once.
template <typename Style> void appendStyleFromText(QDomDocument& document, QDomNode& rootElement, const QString& xml)
{
    // Begins as a default style, so what the text does not set keeps its default value. The style
    // lives only for this call; what remains is the element made from it.
    Style style;
    style.readXmlString(xml);
    XMLDocImporter::appendStyleElement(document, rootElement, &style);
}

void applyRootVariables(QDomDocument& document, QDomNode& rootElement, QDomElement& rootNode,
                        const QHash<QString, Apply>& table)
{
    // Last to first: of two variables with one name the earlier one wins.
    QDomElement child = rootNode.lastChildElement();
    while (!child.isNull()) {
        // Taken before the variable is handled, because removeChild cuts the child off from its
        // siblings and the walk could not go on from it.
        const QDomElement previous = child.previousSiblingElement();
        if (child.tagName() == QLatin1String("Variable")) {
            // Name and value are copied out first, so they stay usable once the variable has been
            // removed.
            const QString name = child.attribute(QStringLiteral("name"));
            const QString value = child.attribute(QStringLiteral("value"));
            // The two whole-style variables are handled here and not in the table: they need the
            // document and its root element, which the table's functions do not get. Their
            // elements are appended during the walk and so stand before those that Convert118to119
            // appends at the end.
            if (name == QLatin1String("bibstyle")) {
                rootNode.removeChild(child);
                appendStyleFromText<Document::BibStyle>(document, rootElement, value);
            } else if (name == QLatin1String("imagestyle")) {
                rootNode.removeChild(child);
                appendStyleFromText<Document::ImageStyle>(document, rootElement, value);
            } else if (const auto found = table.constFind(name); found != table.cend()) {
                // An empty function marks a variable that is dropped without a replacement.
                // Calling it would throw std::bad_function_call, so it is tested first.
                if (*found)
                    (*found)(value);
                // Reached for table names with and without a function. Variables with an unknown
                // name never get here and remain in the root node.
                rootNode.removeChild(child);
            }
        }
        child = previous;
    }
}

// Needs the grid as it is after all root nodes have been read, since the variables fill it one at
// a time and in any order. Each matching canvas gets the same values, and grid attributes it
// already has are overwritten.
void applyGrid(const QDomDocument& document, const Grid& grid)
{
    // The canvas is a "Canvas" element from 1.14 on; a "Node" titled
    // "canvas" is taken as well.
    for (const QString& tagName : { QStringLiteral("Node"), QStringLiteral("Canvas") }) {
        for (QDomElement& canvas : XMLDocImporter::elementsNamed(document, tagName)) {
            // The title must be exactly "canvas". This matters most for the Node tag, which the
            // root and document nodes use too and which must not get grid attributes.
            if (canvas.attribute(titleAttribute) != QLatin1String("canvas"))
                continue;
            canvas.setAttribute(QStringLiteral("gridvisibility"),
                                Global::Enums::gridVisibilityToString(grid.shown ? Global::Enums::GridVisibleAlways
                                                                                 : Global::Enums::GridVisibleIn2D));
            canvas.setAttribute(QStringLiteral("gridcolor"), UIUtil::colorToString(grid.color));
            canvas.setAttribute(QStringLiteral("gridlinewidth"), UIUtil::intToString(grid.lineWidth));
            canvas.setAttribute(QStringLiteral("gridlinedistance"), UIUtil::intToString(grid.lineDistance));
        }
    }
}

QUuid idOf(const QDomNode& node)
{
    return UIUtil::stringToUuid(node.toElement().attribute(QStringLiteral("id")));
}

// The text shape gives way to the square shape; the ideas that used it are
// widened to their title, which the square shape no longer fits itself.
void replaceTextShape(QDomDocument& document)
{
    // Deals with three cases. If the square shape has a node of its own, the text shape's node is
    // removed and its ideas move to the square's id. If there is no square shape, the text shape's
    // node is turned into one and keeps its id. If one node holds both, it only loses the text
    // shape. Without a ShapeText element nothing changes, and only the first one is looked at.
    const QList<QDomElement> textShapes = XMLDocImporter::elementsNamed(document, QStringLiteral("ShapeText"));
    if (textShapes.isEmpty())
        return;
    QDomElement textShape = textShapes.first();
    // The shape node is the parent that carries the id; the ShapeText element below it only
    // describes the form. If the parent is no element, toElement gives a null element and the
    // method ends.
    QDomElement shapeNode = textShape.parentNode().toElement();
    // A shape element right under the root element has no shape node.
    if (shapeNode.isNull() || shapeNode == document.documentElement())
        return;
    const QUuid textId = idOf(shapeNode);

    // Stays equal to textId unless a square shape is found in another node.
    QUuid squareId = textId;
    const QList<QDomElement> squares = XMLDocImporter::elementsNamed(document, QStringLiteral("ShapeSquare"));
    const QDomNode squareNode = squares.isEmpty() ? QDomNode() : squares.first().parentNode();
    // The second test covers a node that holds both shapes. Removing that node would take the
    // square shape away as well, so it is kept and only its ShapeText child goes.
    if (!squares.isEmpty() && squareNode != shapeNode) {
        squareId = idOf(squareNode);
        // Takes out the whole node with everything below it. The ideas that still carry its id are
        // redirected in the loop at the end of the method.
        shapeNode.parentNode().removeChild(shapeNode);
    } else {
        shapeNode.removeChild(textShape);
        // Nothing is created when the node already has a square shape beside the text shape, so
        // there are never two of them from this step.
        if (squares.isEmpty()) {
            QDomElement square = document.createElement(QStringLiteral("ShapeSquare"));
            for (const char* attribute : { "name", "longname", "dispname" })
                square.setAttribute(QLatin1String(attribute), QStringLiteral("square"));
            shapeNode.appendChild(square);
        }
    }

    const QString squareText = squareId.toString(QUuid::WithoutBraces);
    const QString shapeAttribute = QStringLiteral("shapenodeid");
    // The kinds of idea that can carry a shape id. Hyperlink is listed beside Text because the
    // step to 1.14 gave such ideas a tag of their own.
    for (const char* tagName :
         { "Text", "Hyperlink", "Bib", "BibRef", "TOC", "Bibliography", "Reference", "Image", "LOI", "Table", "LOT" }) {
        for (QDomElement& idea : XMLDocImporter::elementsNamed(document, QLatin1String(tagName))) {
            // The presence of the attribute is tested first, so an idea without a shape is left
            // alone even when the shape node's own id is null. The ids are compared as QUuid
            // values, so their spelling, such as braces or upper case, makes no difference.
            if (!idea.hasAttribute(shapeAttribute) || UIUtil::stringToUuid(idea.attribute(shapeAttribute)) != textId)
                continue;
            // Where the shape node was kept this writes the same id again, but the idea still has
            // to be widened below, as its shape has become a square in that case too.
            idea.setAttribute(shapeAttribute, squareText);
            QTransform matrix = UIUtil::stringToTransform(idea.attribute(QStringLiteral("matrix")));
            const QFont font = UIUtil::stringToFont(idea.attribute(QStringLiteral("font")));
            const int width = titleWidth(idea.attribute(titleAttribute), font);
            // Widens along the idea's own x axis: scale is applied before the rotation and
            // translation already in the matrix, so dx and dy do not change. A title 130 wide
            // gives (130 + 20) / 100 = 1.5. Dividing by 100.0 matters, since integer division
            // would make that 1.
            matrix.scale((width + 20) / 100.0, 1.0);
            idea.setAttribute(QStringLiteral("matrix"), UIUtil::transformToString(matrix));
            idea.setAttribute(QStringLiteral("fittitle"),
                              Global::Enums::fitTitleOptionToString(Global::Enums::AdjustSingleLine));
        }
    }
}

void setLineWidthStyles(const QDomDocument& document)
{
    const QString styleAttribute = QStringLiteral("linewidthstyle");
    const QString graduatedAttribute = QStringLiteral("usegraduatedlinewidth");
    for (QDomElement& link : XMLDocImporter::elementsNamed(document, QStringLiteral("Link"))) {
        // A link that already has the new attribute is left wholly as it is, so a style it carries
        // is not overwritten by one derived from the old flag.
        if (link.hasAttribute(styleAttribute))
            continue;
        const bool graduated = UIUtil::stringToBool(link.attribute(graduatedAttribute));
        link.setAttribute(styleAttribute,
                          Global::Enums::lineWidthStyleToString(graduated ? Global::Enums::LineWidthGraduated
                                                                          : Global::Enums::LineWidthConstant));
        // The flag is removed once it has been turned into the style, so that the two cannot
        // contradict each other.
        link.removeAttribute(graduatedAttribute);
    }
}

} // namespace

// The name from elementName must be that of the element writeXml writes, because it is used to
// find the element in the written text; under another name nothing would be appended. The style is
// only read and stays with the caller. A null style gives false and leaves the document alone.
bool XMLDocImporter::appendStyleElement(QDomDocument& document, QDomNode parent, const Document::StyleBase* style)
{
    if (!style)
        return false;
    return appendWrittenElement(document, parent, style->elementName(),
                                [style](QXmlStreamWriter* writer) { style->writeXml(writer); });
}

// Works like appendStyleElement. It is a separate method because the print settings are passed as
// a type of their own and not as a StyleBase.
bool XMLDocImporter::appendPrintSettingsElement(QDomDocument& document, QDomNode parent,
                                                const Document::DocumentPrintSettings* settings)
{
    if (!settings)
        return false;
    return appendWrittenElement(document, parent, settings->elementName(),
                                [settings](QXmlStreamWriter* writer) { settings->writeXml(writer); });
}

// The keys of the text are names of idea kinds; ideaTypeMap turns them into types and drops those
// it does not know, here as in the two parsers for strings and ids.
QMap<IdeaNodeType, QFont> XMLDocImporter::parseIdeaTypeFontMap(const QString& text)
{
    // stringToFontMap already reads each font.
    return ideaTypeMap(UIUtil::stringToFontMap(text), [](const QFont& font) { return font; });
}

QMap<IdeaNodeType, QString> XMLDocImporter::parseIdeaTypeStringMap(const QString& text)
{
    // The values are wanted as they are, so the reader function hands each one through and only
    // the keys are converted.
    return ideaTypeMap(UIUtil::stringToStringMap(text), [](const QString& value) { return value; });
}

QMap<IdeaNodeType, int> XMLDocImporter::parseIdeaTypeTitleLocationMap(const QString& text)
{
    QMap<IdeaNodeType, int> map;
    // Works in two stages: the string parser splits the text and drops unknown kinds, then each
    // remaining key text is turned into its location code. The codes stay plain ints and are cast
    // to the style's enum by the caller.
    const QMap<IdeaNodeType, QString> keys = parseIdeaTypeStringMap(text);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        map.insert(it.key(), Global::Enums::stringToIdeaTitleLocation(it.value()));
    return map;
}

QMap<IdeaNodeType, QUuid> XMLDocImporter::parseIdeaTypeUuidMap(const QString& text)
{
    return ideaTypeMap(UIUtil::stringToUuidMap(text), [](const QUuid& id) { return id; });
}

// Works in a fixed order: the root-node variables fill the styles, the grid goes to the canvas,
// and then the filled styles are written as elements. Writing a style any earlier would save its
// defaults instead of the document's values. The shape and link changes at the end touch other
// elements and use none of the styles.
Util::VersionId XMLDocImporter::Convert118to119(QDomDocument& document)
{
    // The styles become children of the first Orbel element. Without one the parent is null and no
    // style element is appended, but the variables are still taken from the root node and the
    // canvas, shapes and links are still converted.
    const QList<QDomElement> rootElements = elementsNamed(document, QStringLiteral("Orbel"));
    QDomNode rootElement = rootElements.isEmpty() ? QDomNode() : QDomNode(rootElements.first());

    // Made and filled here only to write their elements; they are never
    // part of a document.
    const auto styles = std::make_unique<Styles>();
    // Has to be declared after styles. Locals are destroyed in reverse order, so the table goes
    // before the objects its functions refer to.
    const QHash<QString, Apply> table = variableTable(*styles);
    // Several nodes titled "root" all feed the same styles, so a value in a later node replaces
    // that of an earlier one. Within one node it is the other way round, as applyRootVariables
    // walks backwards.
    for (QDomElement& node : elementsNamed(document, QStringLiteral("Node"))) {
        if (node.attribute(titleAttribute) == QLatin1String("root"))
            applyRootVariables(document, rootElement, node, table);
    }

    applyGrid(document, styles->grid);

    // These five are written whether or not a variable set anything in them, so a document without
    // such variables gets elements with the default values.
    appendStyleElement(document, rootElement, &styles->ideaMap);
    appendStyleElement(document, rootElement, &styles->textView);
    appendStyleElement(document, rootElement, &styles->toc);
    appendStyleElement(document, rootElement, &styles->webExport);
    appendStyleElement(document, rootElement, &styles->presentation);
    // Unlike the styles, the print settings are written only when they report a change, so a
    // document that never set any gets no element for them.
    if (styles->printSettings.isDirty())
        appendPrintSettingsElement(document, rootElement, &styles->printSettings);

    replaceTextShape(document);
    setLineWidthStyles(document);
    return Util::VersionId("1.19");
}

} // namespace Orbel::Persistence
