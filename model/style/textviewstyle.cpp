/*
 * Keeps the settings by which a document's text is shown and paged: fonts, colours, level names,
 * reference macros, page breaks, headers and footers. A new style starts from a program-wide
 * default font and built-in values. After that, changes go through setters that emit a signal only
 * when a value differs, and both copying and reading use those setters, so listeners hear of what
 * really changed. Saving and reading are tied together by the attribute names, so a new setting
 * needs matching lines in copyFrom(), writeXmlAttributes() and readElement().
 */
#include "model/style/textviewstyle.h"

#include "core/global/enums.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QGuiApplication>
#include <QRect>
#include <QXmlStreamWriter>

#include <optional>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

namespace {

// Separates the level names within one attribute; saving and reading have to use the same text.
const QString semicolon = QStringLiteral(";");

// One font shared by the whole program, empty until setProgramDefaultFont() is called. As a static
// inside a function it is created on first use, so it does not depend on the order in which source
// files are initialised. It is returned by reference because the setter assigns through it.
std::optional<QFont>& programDefaultFont()
{
    static std::optional<QFont> font;
    return font;
}

// Without a program default this is QFont(), the application's default font. The caller gets a
// copy, so changing its weight or size leaves the shared font alone.
QFont startingFont()
{
    const auto& font = programDefaultFont();
    return font ? *font : QFont();
}

// Nine sizes, as many as the default level names and the heading colours. The constructor makes
// one font from each, which fixes the length of the font list, as the heading font setters replace
// entries but never add or remove them.
constexpr int headingPointSizes[] = { 20, 16, 14, 12, 12, 12, 12, 12, 12 };

// The starting names for indexes 0 to 8 of levelType(); index 3, for example, is "subsection 1".
constexpr const char* defaultLevelTypes[] = {
    "document",     "chapter",      "section",      "subsection 1", "subsection 2",
    "subsection 3", "subsection 4", "subsection 5", "subsection 6",
};

// The entry of the index, the first for a negative index, else the fallback.
template<typename T>
T entryOrFallback(const QList<T>& list, int index, const T& fallback)
{
    if (index >= 0 && index < list.size())
        return list.at(index);
    // The check for an empty list is needed because first() must not be called on one; a negative
    // index then gets the fallback as well.
    if (index < 0 && !list.isEmpty())
        return list.first();
    return fallback;
}

// Text of spaces alone counts as blank, so a header or footer made only of spaces takes no room on
// the page.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// Sets the members directly and so emits nothing. The fonts are copied from the program default as
// it is now; a default set later does not reach this style. The footer centre starts with a page
// number macro, so a new style already reserves a footer band in pageBodyRect().
TextViewStyle::TextViewStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_textViewHeadingStyle(QStringLiteral("all,1.1.1.1.1.1.1.1.1"))
    , m_textViewTextFont(startingFont())
    , m_textViewTextColor(0, 0, 0)
    , m_textViewPastedTextFont(startingFont())
    , m_textViewPastedTextColor(0, 0, 0)
    , m_textViewHeadingColors(9, QColor(0, 0, 0))
    , m_textViewBackgroundColor(255, 255, 255)
    , m_textViewFindBackgroundColor(255, 255, 0)
    , m_textViewFindTextColor(0, 0, 0)
    , m_textViewSelectionBackgroundColor(0, 0, 255)
    , m_textViewSelectionTextColor(255, 255, 255)
    , m_brokenLinkColor(255, 0, 0)
    , m_paragraphStructureElementColors{ QColor(0xf3, 0xc2, 0xc2), QColor(0xf1, 0xe9, 0x6d),
                                         QColor(0xbd, 0xef, 0xac) }
    , m_inTextDirectRefMacro(QStringLiteral("%leveltype% %fullid% (<i>\"%title%\"</i>)"))
    , m_inTextIndirectRefMacro(QStringLiteral("%leveltype% %fullid% <i>\"%title%\"</i>"))
    , m_footerCentre(QStringLiteral("<i>%pageno%</i>"))
    , m_headerFont(startingFont())
    , m_headerColor(0, 0, 0)
    , m_footerFont(startingFont())
    , m_footerColor(0, 0, 0)
{
    // Each heading font takes the family of the starting font, and only weight and size are
    // replaced. Index 0 becomes bold 20 point, index 1 bold 16 point, and indexes 3 to 8 are all
    // bold 12 point.
    for (int size : headingPointSizes) {
        QFont font = startingFont();
        font.setWeight(QFont::Bold);
        font.setPointSize(size);
        m_textViewHeadingFonts << font;
    }
    for (const char* name : defaultLevelTypes)
        m_levelTypes << QString::fromLatin1(name);
}

TextViewStyle::~TextViewStyle() = default;

// readElement() searches for this name, so elements saved under the present name would no longer
// be found if it were changed.
QString TextViewStyle::elementName() const
{
    return QStringLiteral("TextViewStyle");
}

Util::VersionId TextViewStyle::styleVersion() const
{
    return Util::VersionId("1.0.0");
}

// Reaches only styles constructed afterwards, since the constructor copies the font. Call it
// before creating the styles that should start with it.
void TextViewStyle::setProgramDefaultFont(const QFont& font)
{
    programDefaultFont() = font;
}

// Index -1 gives the font of index 0, while index 9 gives the application font, not the program
// default font of this file. The fallback is an argument and so is fetched on each call, even when
// the entry exists.
QFont TextViewStyle::textViewHeadingFont(int index) const
{
    return entryOrFallback(m_textViewHeadingFonts, index, QGuiApplication::font());
}

QColor TextViewStyle::textViewHeadingColor(int index) const
{
    return entryOrFallback(m_textViewHeadingColors, index, QColor(0, 0, 0));
}

// The list has three colours, so index 3 and above give the grey and a negative index gives the
// first colour.
QColor TextViewStyle::paragraphStructureElementColor(int index) const
{
    return entryOrFallback(m_paragraphStructureElementColors, index, QColor(0x80, 0x80, 0x80));
}

// Limits only the upper end: a stored 5 gives 2, while 0, 1, 2 and negative levels come back
// unchanged. The stored value itself is not altered.
int TextViewStyle::insertPageBreakLevel() const
{
    return m_insertPageBreakLevel < 3 ? m_insertPageBreakLevel : 2;
}

// A negative index gives an empty name here, not the first entry as with the heading fonts and
// colours.
QString TextViewStyle::levelType(int index) const
{
    return index >= 0 && index < m_levelTypes.size() ? m_levelTypes.at(index) : QString();
}

// Takes the header and footer bands off the page height and returns what is left for the text. The
// caller may pass null for headerHeight if it does not need the height of the header band.
QRect TextViewStyle::pageBodyRect(const QRect& page, int* headerHeight) const
{
    // One part with visible text is enough to reserve the whole band; if all three are blank, the
    // band is 0 and its horizontal line adds nothing either.
    const bool header = !isBlank(m_headerLeft) || !isBlank(m_headerCentre) || !isBlank(m_headerRight);
    const bool footer = !isBlank(m_footerLeft) || !isBlank(m_footerCentre) || !isBlank(m_footerRight);
    // The bands are multiples of the font's point size. With 10 point fonts, a header with a line
    // takes 40 and a footer without one takes 20, so a page 800 high leaves a body of 740.
    const int headerBand = header ? m_headerFont.pointSize() * (m_headerAddHorizontalLine ? 4 : 3) : 0;
    const int footerBand = footer ? m_footerFont.pointSize() * (m_footerAddHorizontalLine ? 3 : 2) : 0;
    if (headerHeight)
        *headerHeight = headerBand;
    // setHeight() moves only the bottom edge, so the body keeps the top left corner of the page.
    // The header band is not skipped here; its height is handed back separately for placing the
    // text.
    QRect body = page;
    body.setHeight(page.height() - headerBand - footerBand);
    return body;
}

// The plain setters below all work like this one: assignIfChanged() stores the value and tells
// whether it differed, and only then is the signal sent. Setting an equal value is silent, so two
// objects that pass a value back and forth come to rest.
void TextViewStyle::setLabelNumbersMaxLevel(int level)
{
    if (assignIfChanged(m_labelNumbersMaxLevel, level))
        emit labelNumbersMaxLevelChanged(level);
}

void TextViewStyle::setIncludeLabelNumbersInText(bool on)
{
    if (assignIfChanged(m_includeLabelNumbersInText, on))
        emit includeLabelNumbersInTextChanged(on);
}

void TextViewStyle::setTextViewHeadingStyle(const QString& style)
{
    if (assignIfChanged(m_textViewHeadingStyle, style))
        emit textViewHeadingStyleChanged(style);
}

void TextViewStyle::setIncludeIdeaTitlesInText(bool on)
{
    if (assignIfChanged(m_includeIdeaTitlesInText, on))
        emit includeIdeaTitlesInTextChanged(on);
}

void TextViewStyle::setIdeaTitlesMaxLevel(int level)
{
    if (assignIfChanged(m_ideaTitlesMaxLevel, level))
        emit ideaTitlesMaxLevelChanged(level);
}

void TextViewStyle::setIdeaTitlesUseColor(bool on)
{
    if (assignIfChanged(m_ideaTitlesUseColor, on))
        emit ideaTitlesUseColorChanged(on);
}

void TextViewStyle::setIdeaTitlesUseTextColor(bool on)
{
    if (assignIfChanged(m_ideaTitlesUseTextColor, on))
        emit ideaTitlesUseTextColorChanged(on);
}

void TextViewStyle::setIdeaTitlesUseFillColor(bool on)
{
    if (assignIfChanged(m_ideaTitlesUseFillColor, on))
        emit ideaTitlesUseFillColorChanged(on);
}

void TextViewStyle::setTextViewTextFont(const QFont& font)
{
    if (assignIfChanged(m_textViewTextFont, font))
        emit textViewTextFontChanged(font);
}

void TextViewStyle::setTextViewTextColor(const QColor& color)
{
    if (assignIfChanged(m_textViewTextColor, color))
        emit textViewTextColorChanged(color);
}

void TextViewStyle::setTextViewPastedTextFont(const QFont& font)
{
    if (assignIfChanged(m_textViewPastedTextFont, font))
        emit textViewPastedTextFontChanged(font);
}

void TextViewStyle::setTextViewPastedTextColor(const QColor& color)
{
    if (assignIfChanged(m_textViewPastedTextColor, color))
        emit textViewPastedTextColorChanged(color);
}

void TextViewStyle::setTextViewBackgroundColor(const QColor& color)
{
    if (assignIfChanged(m_textViewBackgroundColor, color))
        emit textViewBackgroundColorChanged(color);
}

void TextViewStyle::setTextViewFindBackgroundColor(const QColor& color)
{
    if (assignIfChanged(m_textViewFindBackgroundColor, color))
        emit textViewFindBackgroundColorChanged(color);
}

void TextViewStyle::setTextViewFindTextColor(const QColor& color)
{
    if (assignIfChanged(m_textViewFindTextColor, color))
        emit textViewFindTextColorChanged(color);
}

void TextViewStyle::setTextViewSelectionBackgroundColor(const QColor& color)
{
    if (assignIfChanged(m_textViewSelectionBackgroundColor, color))
        emit textViewSelectionBackgroundColorChanged(color);
}

void TextViewStyle::setTextViewSelectionTextColor(const QColor& color)
{
    if (assignIfChanged(m_textViewSelectionTextColor, color))
        emit textViewSelectionTextColorChanged(color);
}

void TextViewStyle::setBrokenLinkColor(const QColor& color)
{
    if (assignIfChanged(m_brokenLinkColor, color))
        emit brokenLinkColorChanged(color);
}

void TextViewStyle::setTextViewParagraphIndent(int indent)
{
    if (assignIfChanged(m_textViewParagraphIndent, indent))
        emit textViewParagraphIndentChanged(indent);
}

void TextViewStyle::setTextViewLineHeight(int percent)
{
    if (assignIfChanged(m_textViewLineHeight, percent))
        emit textViewLineHeightChanged(percent);
}

void TextViewStyle::setShowParagraphStructure(bool on)
{
    if (assignIfChanged(m_showParagraphStructure, on))
        emit showParagraphStructureChanged(on);
}

void TextViewStyle::setParagraphStructureStyle(int style)
{
    if (assignIfChanged(m_paragraphStructureStyle, style))
        emit paragraphStructureStyleChanged(style);
}

void TextViewStyle::setInsertPageBreak(bool on)
{
    if (assignIfChanged(m_insertPageBreak, on))
        emit insertPageBreakChanged(on);
}

// The level is stored and signalled as given, without the limit of the getter. After setting 5 the
// signal carries 5 while insertPageBreakLevel() gives 2, so a listener that wants the level in
// effect has to ask the getter.
void TextViewStyle::setInsertPageBreakLevel(int level)
{
    if (assignIfChanged(m_insertPageBreakLevel, level))
        emit insertPageBreakLevelChanged(level);
}

void TextViewStyle::setInTextDirectRefMacro(const QString& macro)
{
    if (assignIfChanged(m_inTextDirectRefMacro, macro))
        emit inTextDirectRefMacroChanged(macro);
}

void TextViewStyle::setInTextIndirectRefMacro(const QString& macro)
{
    if (assignIfChanged(m_inTextIndirectRefMacro, macro))
        emit inTextIndirectRefMacroChanged(macro);
}

// Going from blank to visible text, or back, can add or remove the header band and so change the
// height pageBodyRect() returns. The same holds for the other header parts, and for the footer
// parts with their band.
void TextViewStyle::setHeaderLeft(const QString& text)
{
    if (assignIfChanged(m_headerLeft, text))
        emit headerLeftChanged(text);
}

void TextViewStyle::setHeaderCentre(const QString& text)
{
    if (assignIfChanged(m_headerCentre, text))
        emit headerCentreChanged(text);
}

void TextViewStyle::setHeaderRight(const QString& text)
{
    if (assignIfChanged(m_headerRight, text))
        emit headerRightChanged(text);
}

void TextViewStyle::setHeaderStartPage(int page)
{
    if (assignIfChanged(m_headerStartPage, page))
        emit headerStartPageChanged(page);
}

void TextViewStyle::setFooterLeft(const QString& text)
{
    if (assignIfChanged(m_footerLeft, text))
        emit footerLeftChanged(text);
}

void TextViewStyle::setFooterCentre(const QString& text)
{
    if (assignIfChanged(m_footerCentre, text))
        emit footerCentreChanged(text);
}

void TextViewStyle::setFooterRight(const QString& text)
{
    if (assignIfChanged(m_footerRight, text))
        emit footerRightChanged(text);
}

void TextViewStyle::setFooterStartPage(int page)
{
    if (assignIfChanged(m_footerStartPage, page))
        emit footerStartPageChanged(page);
}

void TextViewStyle::setSwapHeaderFooterLeftRight(bool on)
{
    if (assignIfChanged(m_swapHeaderFooterLeftRight, on))
        emit swapHeaderFooterLeftRightChanged(on);
}

// The point size of this font also sets the height of the header band, so a new font can change
// how much text fits on a page.
void TextViewStyle::setHeaderFont(const QFont& font)
{
    if (assignIfChanged(m_headerFont, font))
        emit headerFontChanged(font);
}

void TextViewStyle::setHeaderColor(const QColor& color)
{
    if (assignIfChanged(m_headerColor, color))
        emit headerColorChanged(color);
}

void TextViewStyle::setFooterFont(const QFont& font)
{
    if (assignIfChanged(m_footerFont, font))
        emit footerFontChanged(font);
}

void TextViewStyle::setFooterColor(const QColor& color)
{
    if (assignIfChanged(m_footerColor, color))
        emit footerColorChanged(color);
}

// The line adds one more point size to a header band that is present: with a 10 point font it
// grows from 30 to 40.
void TextViewStyle::setHeaderAddHorizontalLine(bool on)
{
    if (assignIfChanged(m_headerAddHorizontalLine, on))
        emit headerAddHorizontalLineChanged(on);
}

// With a 10 point font the line makes a present footer band grow from 20 to 30.
void TextViewStyle::setFooterAddHorizontalLine(bool on)
{
    if (assignIfChanged(m_footerAddHorizontalLine, on))
        emit footerAddHorizontalLineChanged(on);
}

// An index outside the list is ignored without a signal. The range has to be tested before the
// comparison, because at() requires a valid index.
void TextViewStyle::setTextViewHeadingFont(int index, const QFont& font)
{
    if (index < 0 || index >= m_textViewHeadingFonts.size() || m_textViewHeadingFonts.at(index) == font)
        return;
    m_textViewHeadingFonts[index] = font;
    emit textViewHeadingFontChanged(index, font);
}

// Works entry by entry through the single setter, so there is one signal for each font that
// differs and none for the list. Two fonts replace indexes 0 and 1 and leave the others; surplus
// fonts are dropped, and an empty list changes nothing.
void TextViewStyle::setTextViewHeadingFonts(const QList<QFont>& fonts)
{
    for (int i = 0; i < fonts.size() && i < m_textViewHeadingFonts.size(); ++i)
        setTextViewHeadingFont(i, fonts.at(i));
}

void TextViewStyle::setTextViewHeadingColor(int index, const QColor& color)
{
    if (index < 0 || index >= m_textViewHeadingColors.size() || m_textViewHeadingColors.at(index) == color)
        return;
    m_textViewHeadingColors[index] = color;
    emit textViewHeadingColorChanged(index, color);
}

// As with the heading fonts, the length of the stored list stays the same and each changed entry
// is signalled with its own index.
void TextViewStyle::setTextViewHeadingColors(const QList<QColor>& colors)
{
    for (int i = 0; i < colors.size() && i < m_textViewHeadingColors.size(); ++i)
        setTextViewHeadingColor(i, colors.at(i));
}

// An index past the end is ignored, although the getter answers such an index with a colour.
void TextViewStyle::setParagraphStructureElementColor(int index, const QColor& color)
{
    if (index < 0 || index >= m_paragraphStructureElementColors.size()
        || m_paragraphStructureElementColors.at(index) == color)
        return;
    m_paragraphStructureElementColors[index] = color;
    emit paragraphStructureElementColorChanged(index, color);
}

void TextViewStyle::setParagraphStructureElementColors(const QList<QColor>& colors)
{
    for (int i = 0; i < colors.size() && i < m_paragraphStructureElementColors.size(); ++i)
        setParagraphStructureElementColor(i, colors.at(i));
}

// The fixed limit of 8 counts beside the list size because setLevelTypes() can make the list
// longer; entries after the ninth cannot be renamed singly. The name is stored as given, since
// numbering repeated names is done only in setLevelTypes().
void TextViewStyle::setLevelType(int index, const QString& name)
{
    if (index < 0 || index > 8 || index >= m_levelTypes.size() || m_levelTypes.at(index) == name)
        return;
    m_levelTypes[index] = name;
    emit levelTypeChanged(index, name);
}

// A name given more than once is numbered ("a", "a" become "a 1", "a 2")
// so that references can tell the levels apart. The signal carries the
// names as given.
void TextViewStyle::setLevelTypes(const QStringList& names)
{
    // The comparison is with the stored names, which are already numbered, so handing a style its
    // own names back is silent.
    if (names == m_levelTypes)
        return;
    QStringList numbered;
    numbered.reserve(names.size());
    for (const QString& name : names) {
        // Counts in the names as given, not in the result, so the first of several equal names is
        // numbered too: "a", "b", "a" become "a 1", "b", "a 2".
        if (names.count(name) < 2) {
            numbered << name;
            continue;
        }
        int number = 1;
        QString candidate = QStringLiteral("%1 %2").arg(name).arg(number);
        // Climbs past numbers already used in the result. From "a 1", "a", "a" the first name is
        // kept, the second finds "a 1" taken and becomes "a 2", and the third becomes "a 3".
        while (numbered.contains(candidate))
            candidate = QStringLiteral("%1 %2").arg(name).arg(++number);
        numbered << candidate;
    }
    // Replaces the whole list, so its length can change, unlike that of the heading fonts and
    // colours.
    m_levelTypes = numbered;
    // Listeners that need the numbered names have to fetch them from the style.
    emit levelTypesChanged(names);
}

// Passes each setting through its setter, so listeners get one signal for each value that differs.
// The signals go out while copying is still under way, so a listener may see a mixture of old and
// new settings. A null source leaves everything as it is.
void TextViewStyle::copyFrom(const TextViewStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
    setLabelNumbersMaxLevel(other->m_labelNumbersMaxLevel);
    setTextViewHeadingStyle(other->m_textViewHeadingStyle);
    setIncludeLabelNumbersInText(other->m_includeLabelNumbersInText);
    setIncludeIdeaTitlesInText(other->m_includeIdeaTitlesInText);
    setIdeaTitlesMaxLevel(other->m_ideaTitlesMaxLevel);
    setIdeaTitlesUseColor(other->m_ideaTitlesUseColor);
    setIdeaTitlesUseTextColor(other->m_ideaTitlesUseTextColor);
    setIdeaTitlesUseFillColor(other->m_ideaTitlesUseFillColor);
    setTextViewTextFont(other->m_textViewTextFont);
    setTextViewTextColor(other->m_textViewTextColor);
    setTextViewPastedTextFont(other->m_textViewPastedTextFont);
    setTextViewPastedTextColor(other->m_textViewPastedTextColor);
    // The entry by entry setters are enough for a full copy here, because each style is built with
    // nine heading fonts and nine heading colours and keeps that number.
    setTextViewHeadingFonts(other->m_textViewHeadingFonts);
    setTextViewHeadingColors(other->m_textViewHeadingColors);
    setTextViewBackgroundColor(other->m_textViewBackgroundColor);
    setTextViewFindBackgroundColor(other->m_textViewFindBackgroundColor);
    setTextViewFindTextColor(other->m_textViewFindTextColor);
    setTextViewSelectionBackgroundColor(other->m_textViewSelectionBackgroundColor);
    setTextViewSelectionTextColor(other->m_textViewSelectionTextColor);
    setBrokenLinkColor(other->m_brokenLinkColor);
    setTextViewParagraphIndent(other->m_textViewParagraphIndent);
    setTextViewLineHeight(other->m_textViewLineHeight);
    setShowParagraphStructure(other->m_showParagraphStructure);
    setParagraphStructureStyle(other->m_paragraphStructureStyle);
    setParagraphStructureElementColors(other->m_paragraphStructureElementColors);
    setInsertPageBreak(other->m_insertPageBreak);
    // Copies the limited level, not the stored one: a source that holds 5 gives the copy 2.
    setInsertPageBreakLevel(other->insertPageBreakLevel());
    // The source's names are stored already numbered, so names that all differ are taken over
    // unchanged.
    setLevelTypes(other->m_levelTypes);
    setInTextDirectRefMacro(other->m_inTextDirectRefMacro);
    setInTextIndirectRefMacro(other->m_inTextIndirectRefMacro);
    setHeaderLeft(other->m_headerLeft);
    setHeaderCentre(other->m_headerCentre);
    setHeaderRight(other->m_headerRight);
    setHeaderStartPage(other->m_headerStartPage);
    setFooterLeft(other->m_footerLeft);
    setFooterCentre(other->m_footerCentre);
    setFooterRight(other->m_footerRight);
    setFooterStartPage(other->m_footerStartPage);
    setSwapHeaderFooterLeftRight(other->m_swapHeaderFooterLeftRight);
    setHeaderFont(other->m_headerFont);
    setHeaderColor(other->m_headerColor);
    setFooterFont(other->m_footerFont);
    setFooterColor(other->m_footerColor);
    setHeaderAddHorizontalLine(other->m_headerAddHorizontalLine);
    setFooterAddHorizontalLine(other->m_footerAddHorizontalLine);
}

// The writer accepts attributes only directly after a start element, so this must run before any
// child or text of the element is written.
void TextViewStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    const auto write = [writer](const char* name, const QString& value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("labelnumbersmaxlevel", intToString(m_labelNumbersMaxLevel));
    write("textviewheadingstyle", m_textViewHeadingStyle);
    write("includelabelnumbersintext", boolToString(m_includeLabelNumbersInText));
    write("includeideatitlesintext", boolToString(m_includeIdeaTitlesInText));
    write("ideatitlesmaxlevel", intToString(m_ideaTitlesMaxLevel));
    write("ideatitlesusecolor", boolToString(m_ideaTitlesUseColor));
    write("ideatitlesusetextcolor", boolToString(m_ideaTitlesUseTextColor));
    write("ideatitlesusefillcolor", boolToString(m_ideaTitlesUseFillColor));
    write("textfont", fontToString(m_textViewTextFont));
    write("textcolor", colorToString(m_textViewTextColor));
    write("pastedtextfont", fontToString(m_textViewPastedTextFont));
    write("pastedtextcolor", colorToString(m_textViewPastedTextColor));
    // A whole list goes into one attribute; its order is kept because the position of an entry is
    // its index on reading.
    write("headingfonts", fontListToString(m_textViewHeadingFonts));
    write("headingcolors", colorListToString(m_textViewHeadingColors));
    write("backgroundcolor", colorToString(m_textViewBackgroundColor));
    write("findbackgroundcolor", colorToString(m_textViewFindBackgroundColor));
    write("findtextcolor", colorToString(m_textViewFindTextColor));
    write("selectionbackgroundcolor", colorToString(m_textViewSelectionBackgroundColor));
    write("selectiontextcolor", colorToString(m_textViewSelectionTextColor));
    // readElement() looks for exactly this spelling. Changing it, even in both places, would lose
    // the colour of documents already saved.
    write("brockenlinkcolor", colorToString(m_brokenLinkColor));
    write("paragraphindent", intToString(m_textViewParagraphIndent));
    write("lineheight", intToString(m_textViewLineHeight));
    write("showparagraphstructure", boolToString(m_showParagraphStructure));
    write("paragraphstructurestyle", Global::Enums::highlightKindToString(m_paragraphStructureStyle));
    write("paragraphstructurecolors", colorListToString(m_paragraphStructureElementColors));
    write("insertpagebreak", boolToString(m_insertPageBreak));
    // The limited level is saved, so a stored 5 is written as 2 and comes back as 2.
    write("pagebreaklevel", intToString(insertPageBreakLevel()));
    write("leveltypes", joinStrings(m_levelTypes, semicolon));
    // The macros may hold quotes and angle brackets; the stream writer escapes them, so they can
    // be passed as they are.
    write("intextdirectrefmacro", m_inTextDirectRefMacro);
    write("intextindirectrefmacro", m_inTextIndirectRefMacro);
    write("headerleft", m_headerLeft);
    write("headercentre", m_headerCentre);
    write("headerright", m_headerRight);
    write("headerstartpage", intToString(m_headerStartPage));
    write("footerleft", m_footerLeft);
    write("footercentre", m_footerCentre);
    write("footerright", m_footerRight);
    write("footerstartpage", intToString(m_footerStartPage));
    write("swapheaderfooterleftright", boolToString(m_swapHeaderFooterLeftRight));
    write("headerfont", fontToString(m_headerFont));
    write("headercolor", colorToString(m_headerColor));
    write("footerfont", fontToString(m_footerFont));
    write("footercolor", colorToString(m_footerColor));
    write("headeraddline", boolToString(m_headerAddHorizontalLine));
    write("footeraddline", boolToString(m_footerAddHorizontalLine));
}

// readSubtree() does the walking and this gives it the work for a node. The lambda has to capture
// the style because readElement() changes its members.
bool TextViewStyle::readDom(const QDomNode& node)
{
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

// Every attribute is read, a missing one as the empty text. The page break
// level is kept as read; its getter clamps it.
bool TextViewStyle::readElement(const QDomNode& node)
{
    const QDomElement element = elementNamed(node, elementName());
    // A node that does not yield this style's element leaves all settings alone and still counts
    // as success.
    if (element.isNull())
        return true;
    // Calls the base version by its qualified name; an unqualified call would reach this class's
    // readDom() again and never end.
    StyleBase::readDom(element);
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    // Reading uses the public setters, so a style already in use signals just the values that
    // differ from the ones it held.
    setLabelNumbersMaxLevel(stringToInt(text("labelnumbersmaxlevel")));
    setTextViewHeadingStyle(text("textviewheadingstyle"));
    setIncludeLabelNumbersInText(stringToBool(text("includelabelnumbersintext")));
    setIncludeIdeaTitlesInText(stringToBool(text("includeideatitlesintext")));
    setIdeaTitlesMaxLevel(stringToInt(text("ideatitlesmaxlevel")));
    setIdeaTitlesUseColor(stringToBool(text("ideatitlesusecolor")));
    setIdeaTitlesUseTextColor(stringToBool(text("ideatitlesusetextcolor")));
    setIdeaTitlesUseFillColor(stringToBool(text("ideatitlesusefillcolor")));
    setTextViewTextFont(stringToFont(text("textfont")));
    setTextViewTextColor(stringToColor(text("textcolor")));
    setTextViewPastedTextFont(stringToFont(text("pastedtextfont")));
    setTextViewPastedTextColor(stringToColor(text("pastedtextcolor")));
    // A saved list shorter than nine replaces only its first entries; the others keep what the
    // style held before reading.
    setTextViewHeadingFonts(stringToFontList(text("headingfonts")));
    setTextViewHeadingColors(stringToColorList(text("headingcolors")));
    setTextViewBackgroundColor(stringToColor(text("backgroundcolor")));
    setTextViewFindBackgroundColor(stringToColor(text("findbackgroundcolor")));
    setTextViewFindTextColor(stringToColor(text("findtextcolor")));
    setTextViewSelectionBackgroundColor(stringToColor(text("selectionbackgroundcolor")));
    setTextViewSelectionTextColor(stringToColor(text("selectiontextcolor")));
    setBrokenLinkColor(stringToColor(text("brockenlinkcolor")));
    setTextViewParagraphIndent(stringToInt(text("paragraphindent")));
    setTextViewLineHeight(stringToInt(text("lineheight")));
    setShowParagraphStructure(stringToBool(text("showparagraphstructure")));
    setParagraphStructureStyle(Global::Enums::highlightKindFromString(text("paragraphstructurestyle")));
    setParagraphStructureElementColors(stringToColorList(text("paragraphstructurecolors")));
    setInsertPageBreak(stringToBool(text("insertpagebreak")));
    setInsertPageBreakLevel(stringToInt(text("pagebreaklevel")));
    // This list is replaced as a whole, and repeated names in the attribute are numbered on the
    // way in.
    setLevelTypes(splitString(text("leveltypes"), semicolon));
    setInTextDirectRefMacro(text("intextdirectrefmacro"));
    setInTextIndirectRefMacro(text("intextindirectrefmacro"));
    setHeaderLeft(text("headerleft"));
    setHeaderCentre(text("headercentre"));
    setHeaderRight(text("headerright"));
    setHeaderStartPage(stringToInt(text("headerstartpage")));
    setFooterLeft(text("footerleft"));
    setFooterCentre(text("footercentre"));
    setFooterRight(text("footerright"));
    setFooterStartPage(stringToInt(text("footerstartpage")));
    setSwapHeaderFooterLeftRight(stringToBool(text("swapheaderfooterleftright")));
    setHeaderFont(stringToFont(text("headerfont")));
    setHeaderColor(stringToColor(text("headercolor")));
    setFooterFont(stringToFont(text("footerfont")));
    setFooterColor(stringToColor(text("footercolor")));
    setHeaderAddHorizontalLine(stringToBool(text("headeraddline")));
    setFooterAddHorizontalLine(stringToBool(text("footeraddline")));
    return true;
}

} // namespace Orbel::Document
