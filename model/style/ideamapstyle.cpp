/*
 * Keeps the look of an idea map (palettes, fonts, shape, link settings and display switches),
 * signals changes and stores the settings as attributes of one XML element. A new style starts
 * from program-wide defaults held in one static struct, or from built-in values where those are
 * unset. Value setters emit a signal when assignIfChanged reports a change, and copyFrom and
 * readElement use these setters, so copying and loading notify listeners too. Colours for idea
 * levels come from the palettes through one cycling lookup. The attribute names in
 * writeXmlAttributes and readElement must stay in step.
 */
#include "model/style/ideamapstyle.h"

#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

#include <optional>

namespace Orbel::Document {

namespace Enums = Global::Enums;
using namespace Orbel::UIUtil;

namespace {

// Eleven colours, of which the level lookup uses the first ten, since paletteEntry leaves out the
// last. The list serves as fill palette and as line palette when the program sets none.
constexpr char builtInFillPalette[] =
    "#fd8a5e;#dda0dd;#62c1f8;#aef78e;#ff598f;#00d084;#fe6f76;#f0e68c;#ffc0cb;#cd69bb;#c6c694";
// Matched to the fill palette by position: entry 3 puts black on #aef78e. Both lists need the same
// length, because the cycle follows the length; with ten entries here, level 9 would take text
// entry 0 beside fill entry 9.
constexpr char builtInTextPalette[] =
    "#ffffff;#ffffff;#ffffff;#000000;#ffffff;#ffffff;#ffffff;#000000;#000000;#ffffff;#000000";

// Index, text, file name of the marker picture (":/Markers/<name>.png").
constexpr std::pair<const char*, const char*> statusMarkers[] = {
    { "unknown", "Question" },
    { "working on it", "Wrench" },
    { "done", "Checkmark_Green" },
    { "love it", "Heart" },
    { "favourite", "Favorite" },
    { "happy", "Smiley_Face" },
    { "unhappy", "Unhappy_Face" },
    { "bug", "Bug" },
    { "lights on", "Bulb_On" },
    { "lights off", "Bulb_Off" },
    { "error", "Error" },
    { "don't touch", "No_Entry" },
    { "warning", "Warning" },
    { "flash", "Lightning" },
    { "red flag", "Flag_Red" },
    { "yellow flag", "Flag_Yellow" },
    { "green flag", "Flag_Green" },
};

// Settings shared by the whole program. The optional members tell "never set" from "set": an empty
// palette that was set still replaces the built-in one, after which the level lookups return their
// fallback colours.
struct ProgramDefaults
{
    QColor canvasColor = QColor(255, 255, 255);
    std::optional<QList<QColor>> fillPalette;
    std::optional<QList<QColor>> linePalette;
    std::optional<QList<QColor>> textPalette;
    std::optional<QString> shapeName;
    std::optional<QFont> font;
    bool ideaEditorSubWindows = true;
    bool simpleListLayout = false;
    bool treeLayout = false;
    bool threeDView = false;
};

// The struct is created on the first call and lives until the program ends, so the static setters
// work before a style exists.
ProgramDefaults& programDefaults()
{
    static ProgramDefaults defaults;
    return defaults;
}

QList<QColor> builtInPalette(const char* text)
{
    QList<QColor> palette;
    // split keeps empty parts, so a trailing semicolon in the constants would add an entry and
    // lengthen the cycle from ten to eleven.
    for (const QString& part : QString::fromLatin1(text).split(QLatin1Char(';')))
        palette << stringToColor(part);
    return palette;
}

// Without a program font this is QFont(), the application's font at the time of the call, so the
// result depends on when the style is constructed.
QFont startingFont()
{
    const auto& font = programDefaults().font;
    return font ? *font : QFont();
}

// Qt::transparent is black with alpha 0, and QColor compares its components, so setIdeaLineColor
// takes only this exact value as the no-outline choice; white with alpha 0 counts as an ordinary
// colour.
const QColor transparent(Qt::transparent);

} // namespace

// Palettes and fonts are copied from the program defaults here, so a later change of those
// defaults reaches only styles constructed afterwards. The shape name is not copied;
// defaultIdeaShapeName looks it up on each call.
IdeaMapStyle::IdeaMapStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_ageColors(QColor(0, 0, 255), QColor(255, 0, 0))
    , m_defaultLinkFillColor(255, 0, 255)
    , m_defaultLinkTextColor(0, 0, 0)
    , m_defaultLinkLineColor(0, 0, 0)
{
    const ProgramDefaults& program = programDefaults();
    m_ideaFillColorPalette = program.fillPalette ? *program.fillPalette : builtInPalette(builtInFillPalette);
    m_ideaLineColorPalette = program.linePalette ? *program.linePalette : builtInPalette(builtInFillPalette);
    m_ideaTextColorPalette = program.textPalette ? *program.textPalette : builtInPalette(builtInTextPalette);
    m_defaultIdeaFont = startingFont();
    m_defaultLinkFont = startingFont();
    // The table order becomes the marker index: entry 0 is "unknown" with "Question", entry 2 is
    // "done" with "Checkmark_Green".
    for (const auto& [text, fileName] : statusMarkers)
        m_statusMarkers.append({ QString::fromLatin1(text), QString::fromLatin1(fileName) });
}

IdeaMapStyle::~IdeaMapStyle() = default;

// readElement compares tag names with this text, so after a rename it would pass over elements
// saved under the old name and still return true.
QString IdeaMapStyle::elementName() const
{
    return QStringLiteral("IdeaMapStyle");
}

Util::VersionId IdeaMapStyle::styleVersion() const
{
    return Util::VersionId("1.2.0");
}

// Resolves the name in three steps: the style's own, the program's, then "circle". An empty string
// counts as not set in both places, so the result is never empty.
QString IdeaMapStyle::defaultIdeaShapeName() const
{
    if (!m_defaultIdeaShapeName.isEmpty())
        return m_defaultIdeaShapeName;
    const auto& program = programDefaults().shapeName;
    if (program && !program->isEmpty())
        return *program;
    return QStringLiteral("circle");
}

// Palettes.

void IdeaMapStyle::setIdeaFillColorPalette(const QList<QColor>& palette)
{
    // A replaced palette is announced as a whole. ideaFillColorChanged and
    // defaultIdeaFillColorChanged stay silent even if entry 0 differs, so their listeners need the
    // palette signals as well.
    if (!assignIfChanged(m_ideaFillColorPalette, palette))
        return;
    // Both overloads are sent, with and without the list, so a slot connected to both runs twice
    // for one change.
    emit ideaFillColorPaletteChanged(m_ideaFillColorPalette);
    emit ideaFillColorPaletteChanged();
}

void IdeaMapStyle::setIdeaLineColorPalette(const QList<QColor>& palette)
{
    // The no-line switch is left as it is. While it is on, the new palette is stored but
    // ideaLineColorForLevel still gives transparent.
    if (!assignIfChanged(m_ideaLineColorPalette, palette))
        return;
    emit ideaLineColorPaletteChanged(m_ideaLineColorPalette);
    emit ideaLineColorPaletteChanged();
}

void IdeaMapStyle::setIdeaTextColorPalette(const QList<QColor>& palette)
{
    if (!assignIfChanged(m_ideaTextColorPalette, palette))
        return;
    emit ideaTextColorPaletteChanged(m_ideaTextColorPalette);
    emit ideaTextColorPaletteChanged();
}

// Shared by the fill and text setters. The palette passed must be the member that the fill flag
// stands for, because the flag alone picks the signals and the list sent with them; a mismatch
// would announce the wrong palette.
void IdeaMapStyle::setIdeaColorEntry(QList<QColor>& palette, int index, const QColor& color, bool fill)
{
    // An index outside the palette is ignored, so entries can be changed here but not added, and
    // an empty palette accepts nothing.
    if (index < 0 || index >= palette.size() || palette.at(index) == color)
        return;
    // Stored before the signals, so a slot that reads the palette back sees the new colour.
    palette[index] = color;
    if (fill) {
        emit ideaFillColorChanged(index, color);
        // Entry 0 doubles as the default idea colour: a change at index 0 emits four signals, one
        // at index 3 emits three.
        if (index == 0)
            emit defaultIdeaFillColorChanged(color);
        emit ideaFillColorPaletteChanged();
        emit ideaFillColorPaletteChanged(m_ideaFillColorPalette);
    } else {
        emit ideaTextColorChanged(index, color);
        if (index == 0)
            emit defaultIdeaTextColorChanged(color);
        emit ideaTextColorPaletteChanged();
        emit ideaTextColorPaletteChanged(m_ideaTextColorPalette);
    }
}

// The default fill is palette entry 0, so with eleven colours this also recolours levels 10, 20
// and so on.
void IdeaMapStyle::setDefaultIdeaFillColor(const QColor& color)
{
    setIdeaFillColor(0, color);
}

void IdeaMapStyle::setIdeaFillColor(int index, const QColor& color)
{
    setIdeaColorEntry(m_ideaFillColorPalette, index, color, true);
}

void IdeaMapStyle::setDefaultIdeaTextColor(const QColor& color)
{
    setIdeaTextColor(0, color);
}

void IdeaMapStyle::setIdeaTextColor(int index, const QColor& color)
{
    setIdeaColorEntry(m_ideaTextColorPalette, index, color, false);
}

// Goes through setIdeaLineColor, so transparent turns outlines off for the levels instead of
// changing entry 0.
void IdeaMapStyle::setDefaultIdeaLineColor(const QColor& color)
{
    setIdeaLineColor(0, color);
}

// Transparent means "no outline": it switches the no-line display on and
// leaves the palette alone, so the previous colours come back when an
// ordinary colour is chosen again.
void IdeaMapStyle::setIdeaLineColor(int index, const QColor& color)
{
    if (color == transparent) {
        // The switch signal goes out only when the switch really flips; the colour signals below
        // are sent on each transparent choice.
        if (!m_defaultIdeaUseAutomaticNoLineColor) {
            m_defaultIdeaUseAutomaticNoLineColor = true;
            emit defaultIdeaUseAutomaticNoLineColorChanged(true);
        }
        emit ideaLineColorChanged(index, color);
        emit defaultIdeaLineColorChanged(color);
        emit ideaLineColorPaletteChanged();
        // The list sent is the stored one with its real colours, while the entry signals before it
        // carry transparent.
        emit ideaLineColorPaletteChanged(m_ideaLineColorPalette);
        return;
    }
    // An ordinary colour with an index outside the palette changes neither an entry nor the
    // switch, so outlines that are off stay off.
    if (index < 0 || index >= m_ideaLineColorPalette.size())
        return;
    // Choosing the stored colour again counts as a change while outlines are off. With blue in
    // entry 0, transparent sets the switch and leaves blue in place; blue then passes this test,
    // clears the switch and is announced again.
    if (m_ideaLineColorPalette.at(index) == color && !m_defaultIdeaUseAutomaticNoLineColor)
        return;
    if (m_defaultIdeaUseAutomaticNoLineColor) {
        // Cleared and signalled before the entry is stored, so a slot called directly by this
        // signal still reads the old colour; the new one comes with the signals below.
        m_defaultIdeaUseAutomaticNoLineColor = false;
        emit defaultIdeaUseAutomaticNoLineColorChanged(false);
    }
    m_ideaLineColorPalette[index] = color;
    emit ideaLineColorChanged(index, color);
    if (index == 0)
        emit defaultIdeaLineColorChanged(color);
    emit ideaLineColorPaletteChanged();
    emit ideaLineColorPaletteChanged(m_ideaLineColorPalette);
}

// The entries cycle through all but the last one. A palette of one colour
// has nothing to cycle through and always gives its only entry.
QColor IdeaMapStyle::paletteEntry(const QList<QColor>& palette, int index, const QColor& fallback) const
{
    const qsizetype count = palette.size();
    // The empty case must leave here, as there is no entry that the lookups below could return.
    if (index < 0 || count == 0)
        return fallback;
    // With a count of 1 the modulo below would divide by zero.
    if (count == 1)
        return palette.at(0);
    // With eleven entries the divisor is 10: index 9 gives entry 9, index 10 wraps to entry 0,
    // index 13 gives entry 3, and entry 10 is not reached. With two entries the divisor is 1, so
    // the result is entry 0 at each level.
    return palette.at(index % (count - 1));
}

// The automatic-fill switch is not consulted here, unlike the switches in the line lookup, so a
// caller that depends on it has to check it. White is the answer for a negative index or an empty
// palette.
QColor IdeaMapStyle::ideaFillColorForLevel(int index) const
{
    return paletteEntry(m_ideaFillColorPalette, index, QColor(255, 255, 255));
}

QColor IdeaMapStyle::ideaTextColorForLevel(int index) const
{
    return paletteEntry(m_ideaTextColorPalette, index, QColor(0, 0, 0));
}

QColor IdeaMapStyle::ideaLineColorForLevel(int index) const
{
    // The no-line switch wins over the automatic line colour: with both on, the result is
    // transparent. A palette colour needs automatic on and no-line off.
    if (!m_defaultIdeaUseAutomaticLineColor || m_defaultIdeaUseAutomaticNoLineColor)
        return transparent;
    return paletteEntry(m_ideaLineColorPalette, index, transparent);
}

// Single values.

void IdeaMapStyle::setAgeColors(const std::pair<QColor, QColor>& colors)
{
    // The pair is compared as a whole, so a change to either colour sends both.
    if (assignIfChanged(m_ageColors, colors))
        emit ageColorsChanged(m_ageColors.first, m_ageColors.second);
}

void IdeaMapStyle::setAgeNoOfMins(int minutes)
{
    if (assignIfChanged(m_ageNoOfMins, minutes))
        emit ageNoOfMinsChanged(minutes);
}

void IdeaMapStyle::setSelectedItemLineWidth(int width)
{
    if (assignIfChanged(m_selectedItemLineWidth, width))
        emit selectedItemLineWidthChanged(width);
}

void IdeaMapStyle::setDefaultSubtreeLayout(SubtreeLayout layout)
{
    if (assignIfChanged(m_defaultSubtreeLayout, layout))
        emit defaultSubtreeLayoutChanged(layout);
}

void IdeaMapStyle::setLabelsSize(int size)
{
    if (assignIfChanged(m_labelsSize, size))
        emit labelsSizeChanged(size);
}

void IdeaMapStyle::setShowLocks(bool on)
{
    if (assignIfChanged(m_showLocks, on))
        emit showLocksChanged(on);
}

void IdeaMapStyle::setShowNumberLabels(bool on)
{
    if (assignIfChanged(m_showNumberLabels, on))
        emit showNumberLabelsChanged(on);
}

void IdeaMapStyle::setShowIdeaPoints(bool on)
{
    if (assignIfChanged(m_showIdeaPoints, on))
        emit showIdeaPointsChanged(on);
}

void IdeaMapStyle::setShowWordCount(bool on)
{
    if (assignIfChanged(m_showWordCount, on))
        emit showWordCountChanged(on);
}

void IdeaMapStyle::setShowModifiedAge(bool on)
{
    if (assignIfChanged(m_showModifiedAge, on))
        emit showModifiedAgeChanged(on);
}

void IdeaMapStyle::setDefaultIdeaFont(const QFont& font)
{
    // The setters below for size, underline, bold, italic, family and scale end here, so changing
    // one property sends a signal with the complete font.
    if (assignIfChanged(m_defaultIdeaFont, font))
        emit defaultIdeaFontChanged(m_defaultIdeaFont);
}

void IdeaMapStyle::setDefaultIdeaFontSize(int pointSize)
{
    // Works on a copy. Altering the member in place would leave setDefaultIdeaFont no difference
    // to find, and no signal would follow.
    QFont font = m_defaultIdeaFont;
    // QFont refuses a size of 0 or less with a warning, so the copy stays equal to the member and
    // the call has no effect.
    font.setPointSize(pointSize);
    setDefaultIdeaFont(font);
}

void IdeaMapStyle::setDefaultIdeaFontUnderline(bool on)
{
    QFont font = m_defaultIdeaFont;
    font.setUnderline(on);
    setDefaultIdeaFont(font);
}

void IdeaMapStyle::setDefaultIdeaFontBold(bool on)
{
    QFont font = m_defaultIdeaFont;
    // Off means Normal, not the weight held before, so a light font that was made bold comes back
    // as Normal.
    font.setWeight(on ? QFont::Bold : QFont::Normal);
    setDefaultIdeaFont(font);
}

void IdeaMapStyle::setDefaultIdeaFontItalic(bool on)
{
    QFont font = m_defaultIdeaFont;
    // Off sets the upright style, which clears oblique as well as italic.
    font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    setDefaultIdeaFont(font);
}

void IdeaMapStyle::setDefaultIdeaFontFamily(const QString& family)
{
    QFont font = m_defaultIdeaFont;
    font.setFamily(family);
    setDefaultIdeaFont(font);
}

void IdeaMapStyle::adjustDefaultIdeaFontSize(double scale)
{
    QFont font = m_defaultIdeaFont;
    // The product is cut to a whole number, not rounded: 11 points at 1.25 gives 13.75 and becomes
    // 13. Steps do not reverse exactly, as 13 at 0.8 gives 10.4 and becomes 10.
    font.setPointSize(int(font.pointSize() * scale));
    setDefaultIdeaFont(font);
}

void IdeaMapStyle::setDefaultIdeaTitleAlignment(IdeaTitleLocation location)
{
    if (assignIfChanged(m_defaultIdeaTitleAlignment, location))
        emit defaultIdeaTitleAlignmentChanged(location);
}

void IdeaMapStyle::setDefaultIdeaFitTitleOption(FitTitleOption option)
{
    if (assignIfChanged(m_defaultIdeaFitTitleOption, option))
        emit defaultIdeaFitTitleOptionChanged(option);
}

void IdeaMapStyle::setIdeaColorAlgorithm(IdeaColorAlgorithm algorithm)
{
    if (assignIfChanged(m_ideaColorAlgorithm, algorithm))
        emit ideaColorAlgorithmChanged(algorithm);
}

void IdeaMapStyle::setDefaultIdeaUseAutomaticFillColor(bool on)
{
    if (assignIfChanged(m_defaultIdeaUseAutomaticFillColor, on))
        emit defaultIdeaUseAutomaticFillColorChanged(on);
}

void IdeaMapStyle::setDefaultIdeaUseAutomaticTextColor(bool on)
{
    if (assignIfChanged(m_defaultIdeaUseAutomaticTextColor, on))
        emit defaultIdeaUseAutomaticTextColorChanged(on);
}

void IdeaMapStyle::setDefaultIdeaUseAutomaticLineColor(bool on)
{
    // Off makes ideaLineColorForLevel return transparent whatever the palette holds.
    if (assignIfChanged(m_defaultIdeaUseAutomaticLineColor, on))
        emit defaultIdeaUseAutomaticLineColorChanged(on);
}

void IdeaMapStyle::setDefaultIdeaUseAutomaticNoLineColor(bool on)
{
    // setIdeaLineColor flips the same switch but also emits the colour signals, which this setter
    // does not. A view of the outlines therefore has to follow this signal too.
    if (assignIfChanged(m_defaultIdeaUseAutomaticNoLineColor, on))
        emit defaultIdeaUseAutomaticNoLineColorChanged(on);
}

void IdeaMapStyle::setIdeaStatusMarkerTextList(const QStringList&) {}

void IdeaMapStyle::setIdeaStatusMarkerFileNameList(const QStringList&) {}

void IdeaMapStyle::setIdeaStatusMarker(int, const QString&, const QString&) {}

void IdeaMapStyle::setIdeaStatusMarkerText(int, const QString&) {}

void IdeaMapStyle::setIdeaStatusMarkerFileName(int, const QString&) {}

// Index i here and in ideaStatusMarkerFileNameList comes from the same pair, so the two lists have
// equal length and can be read side by side.
QStringList IdeaMapStyle::ideaStatusMarkerTextList() const
{
    QStringList texts;
    for (const auto& marker : m_statusMarkers)
        texts << marker.first;
    return texts;
}

QStringList IdeaMapStyle::ideaStatusMarkerFileNameList() const
{
    QStringList fileNames;
    for (const auto& marker : m_statusMarkers)
        fileNames << marker.second;
    return fileNames;
}

void IdeaMapStyle::setDefaultIdeaShapeUuid(const QUuid& id)
{
    // Uuid and name are stored independently; setting one neither looks up nor clears the other.
    if (assignIfChanged(m_defaultIdeaShapeUuid, id))
        emit defaultIdeaShapeUuidChanged(id);
}

void IdeaMapStyle::setDefaultIdeaShapeName(const QString& name)
{
    // The signal carries the given name, not the resolved one. Clearing the name sends an empty
    // string, while defaultIdeaShapeName then answers with the program default or "circle".
    if (assignIfChanged(m_defaultIdeaShapeName, name))
        emit defaultIdeaShapeNameChanged(name);
}

void IdeaMapStyle::setDefaultLinkFillColor(const QColor& color)
{
    if (assignIfChanged(m_defaultLinkFillColor, color))
        emit defaultLinkFillColorChanged(color);
}

void IdeaMapStyle::setDefaultLinkTextColor(const QColor& color)
{
    if (assignIfChanged(m_defaultLinkTextColor, color))
        emit defaultLinkTextColorChanged(color);
}

void IdeaMapStyle::setDefaultLinkLineWidth(int width)
{
    if (assignIfChanged(m_defaultLinkLineWidth, width))
        emit defaultLinkLineWidthChanged(width);
}

void IdeaMapStyle::setDefaultLinkLineColor(const QColor& color)
{
    if (assignIfChanged(m_defaultLinkLineColor, color))
        emit defaultLinkLineColorChanged(color);
}

void IdeaMapStyle::setDefaultLinkArrowStyle(ArrowStyle style)
{
    if (assignIfChanged(m_defaultLinkArrowStyle, style))
        emit defaultLinkArrowStyleChanged(style);
}

void IdeaMapStyle::setDefaultLinkTitleLocation(LinkTitleLocation location)
{
    if (assignIfChanged(m_defaultLinkTitleLocation, location))
        emit defaultLinkTitleLocationChanged(location);
}

void IdeaMapStyle::setDefaultLinkDirection(Direction direction)
{
    if (assignIfChanged(m_defaultLinkDirection, direction))
        emit defaultLinkDirectionChanged(direction);
}

void IdeaMapStyle::setDefaultLinkLineStyle(LineStyle style)
{
    if (assignIfChanged(m_defaultLinkLineStyle, style))
        emit defaultLinkLineStyleChanged(style);
}

void IdeaMapStyle::setDefaultLinkLinePenStyle(Qt::PenStyle style)
{
    if (assignIfChanged(m_defaultLinkLinePenStyle, style))
        emit defaultLinkLinePenStyleChanged(style);
}

void IdeaMapStyle::setDefaultLinkArrowSize(int size)
{
    if (assignIfChanged(m_defaultLinkArrowSize, size))
        emit defaultLinkArrowSizeChanged(size);
}

void IdeaMapStyle::setDefaultLinkFont(const QFont& font)
{
    if (assignIfChanged(m_defaultLinkFont, font))
        emit defaultLinkFontChanged(m_defaultLinkFont);
}

void IdeaMapStyle::setDottedReferenceLink(bool on)
{
    if (assignIfChanged(m_dottedReferenceLink, on))
        emit dottedReferenceLinkChanged(on);
}

void IdeaMapStyle::setConstantLinkWidthFactor(double factor)
{
    if (assignIfChanged(m_constantLinkWidthFactor, factor))
        emit constantLinkWidthFactorChanged(factor);
}

void IdeaMapStyle::setGraduatedLinkWidthFactor(double factor)
{
    if (assignIfChanged(m_graduatedLinkWidthFactor, factor))
        emit graduatedLinkWidthFactorChanged(factor);
}

void IdeaMapStyle::setDefaultLinkLineColorAlgorithm(LinkLineColorAlgorithm algorithm)
{
    // The signal's name lacks the "Color" of the setter, so connections have to use
    // defaultLinkLineAlgorithmChanged.
    if (assignIfChanged(m_defaultLinkLineColorAlgorithm, algorithm))
        emit defaultLinkLineAlgorithmChanged(algorithm);
}

void IdeaMapStyle::setDefaultLinkLineWidthStyle(LineWidthStyle style)
{
    if (assignIfChanged(m_defaultLinkLineWidthStyle, style))
        emit defaultLinkLineWidthStyleChanged(style);
}

void IdeaMapStyle::setDefaultLinkTitleFillColorAlgorithm(LinkTitleFillColorAlgorithm algorithm)
{
    if (assignIfChanged(m_defaultLinkTitleFillColorAlgorithm, algorithm))
        emit defaultLinkTitleFillColorAlgorithmChanged(algorithm);
}

void IdeaMapStyle::setDefaultLinkTitleTextColorAlgorithm(LinkTitleTextColorAlgorithm algorithm)
{
    if (assignIfChanged(m_defaultLinkTitleTextColorAlgorithm, algorithm))
        emit defaultLinkTitleTextColorAlgorithmChanged(algorithm);
}

// A null source leaves this style untouched. Signals go out while the copying is under way: a slot
// called directly by the fill palette's signal still sees the old text palette and fonts of this
// style.
void IdeaMapStyle::copyFrom(const IdeaMapStyle* other)
{
    if (!other)
        return;
    // A setting added to the class needs its line in this method, in writeXmlAttributes and in
    // readElement, or it gets lost on copying, saving or loading.
    StyleBase::copyFrom(other);
    setIdeaFillColorPalette(other->m_ideaFillColorPalette);
    setIdeaLineColorPalette(other->m_ideaLineColorPalette);
    setIdeaTextColorPalette(other->m_ideaTextColorPalette);
    setAgeColors(other->m_ageColors);
    setAgeNoOfMins(other->m_ageNoOfMins);
    setSelectedItemLineWidth(other->m_selectedItemLineWidth);
    setDefaultSubtreeLayout(other->m_defaultSubtreeLayout);
    setLabelsSize(other->m_labelsSize);
    setShowLocks(other->m_showLocks);
    setShowNumberLabels(other->m_showNumberLabels);
    setShowIdeaPoints(other->m_showIdeaPoints);
    setShowWordCount(other->m_showWordCount);
    setShowModifiedAge(other->m_showModifiedAge);
    setDefaultIdeaFont(other->m_defaultIdeaFont);
    setDefaultIdeaTitleAlignment(other->m_defaultIdeaTitleAlignment);
    setDefaultIdeaFitTitleOption(other->m_defaultIdeaFitTitleOption);
    setIdeaColorAlgorithm(other->m_ideaColorAlgorithm);
    // Assigned straight to the member, so the markers change without a signal.
    m_statusMarkers = other->m_statusMarkers;
    setDefaultIdeaShapeUuid(other->m_defaultIdeaShapeUuid);
    // The resolved name is copied, not the stored one. If the source has no name and the program
    // default is "square", this style stores "square" and stops following later changes of that
    // default.
    setDefaultIdeaShapeName(other->defaultIdeaShapeName());
    setDefaultIdeaUseAutomaticFillColor(other->m_defaultIdeaUseAutomaticFillColor);
    setDefaultIdeaUseAutomaticTextColor(other->m_defaultIdeaUseAutomaticTextColor);
    setDefaultIdeaUseAutomaticLineColor(other->m_defaultIdeaUseAutomaticLineColor);
    // The switch is copied apart from the palettes, so line colours hidden by it in the source
    // reach this style as well.
    setDefaultIdeaUseAutomaticNoLineColor(other->m_defaultIdeaUseAutomaticNoLineColor);
    setDefaultLinkFillColor(other->m_defaultLinkFillColor);
    setDefaultLinkTextColor(other->m_defaultLinkTextColor);
    setDefaultLinkLineWidth(other->m_defaultLinkLineWidth);
    setDefaultLinkLineColor(other->m_defaultLinkLineColor);
    setDefaultLinkArrowStyle(other->m_defaultLinkArrowStyle);
    setDefaultLinkTitleLocation(other->m_defaultLinkTitleLocation);
    setDefaultLinkDirection(other->m_defaultLinkDirection);
    setDefaultLinkLineStyle(other->m_defaultLinkLineStyle);
    setDefaultLinkLinePenStyle(other->m_defaultLinkLinePenStyle);
    setDefaultLinkArrowSize(other->m_defaultLinkArrowSize);
    setDefaultLinkFont(other->m_defaultLinkFont);
    setDottedReferenceLink(other->m_dottedReferenceLink);
    setConstantLinkWidthFactor(other->m_constantLinkWidthFactor);
    setGraduatedLinkWidthFactor(other->m_graduatedLinkWidthFactor);
    setDefaultLinkLineColorAlgorithm(other->m_defaultLinkLineColorAlgorithm);
    setDefaultLinkLineWidthStyle(other->m_defaultLinkLineWidthStyle);
    setDefaultLinkTitleFillColorAlgorithm(other->m_defaultLinkTitleFillColorAlgorithm);
    setDefaultLinkTitleTextColorAlgorithm(other->m_defaultLinkTitleTextColorAlgorithm);
}

// The element.

void IdeaMapStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    // The start tag must be open and still without content when this runs, because
    // QXmlStreamWriter takes attributes only at that point.
    StyleBase::writeXmlAttributes(writer);
    const auto write = [writer](const char* name, const QString& value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    // readElement takes the three palettes only when all of them are there, so none may be left
    // out.
    write("autofillcolorpalette", colorListToString(m_ideaFillColorPalette));
    write("autotextcolorpalette", colorListToString(m_ideaTextColorPalette));
    write("autolinecolorpalette", colorListToString(m_ideaLineColorPalette));
    write("agecolors", colorPairToString(m_ageColors.first, m_ageColors.second));
    write("agenoofmins", intToString(m_ageNoOfMins));
    write("showmodifiedage", boolToString(m_showModifiedAge));
    write("defaultideauseautomaticfillcolor", boolToString(m_defaultIdeaUseAutomaticFillColor));
    write("defaultideauseautomatictextcolor", boolToString(m_defaultIdeaUseAutomaticTextColor));
    write("defaultideauseautomaticlinecolor", boolToString(m_defaultIdeaUseAutomaticLineColor));
    write("defaultautonooutlinecolor", boolToString(m_defaultIdeaUseAutomaticNoLineColor));
    write("selecteditemlinewidth", intToString(m_selectedItemLineWidth));
    write("shownumberlabels", boolToString(m_showNumberLabels));
    write("labelssize", intToString(m_labelsSize));
    write("showlocks", boolToString(m_showLocks));
    write("showideapoints", boolToString(m_showIdeaPoints));
    write("showwordcount", boolToString(m_showWordCount));
    write("autoideafillcoloralgorithm", Enums::ideaColorAlgorithmToString(m_ideaColorAlgorithm));
    // Older readers expect this twin; ours ignores it.
    write("autofilltextcoloralgorithm", Enums::ideaColorAlgorithmToString(m_ideaColorAlgorithm));
    write("defaultsubtreelayout", Enums::subtreeLayoutToString(m_defaultSubtreeLayout));
    write("defaultideafont", fontToString(m_defaultIdeaFont));
    write("defaultideatitlealignment", Enums::ideaTitleLocationToString(m_defaultIdeaTitleAlignment));
    // The attribute name differs from the member's: "adjust algorithm" in the file is the
    // fit-title option here.
    write("defaultideaadjustalgorithm", Enums::fitTitleOptionToString(m_defaultIdeaFitTitleOption));
    write("linkfillcolor", colorToString(m_defaultLinkFillColor));
    write("linklinecolor", colorToString(m_defaultLinkLineColor));
    write("linktextcolor", colorToString(m_defaultLinkTextColor));
    write("linklinewidth", intToString(m_defaultLinkLineWidth));
    write("linkfont", fontToString(m_defaultLinkFont));
    write("linkarrowstyle", Enums::arrowStyleToString(m_defaultLinkArrowStyle));
    write("linkdirection", Enums::directionToString(m_defaultLinkDirection));
    write("linklinestyle", Enums::lineStyleToString(m_defaultLinkLineStyle));
    write("linklinepenstyle", Enums::penStyleToString(m_defaultLinkLinePenStyle));
    write("linkarrowsize", intToString(m_defaultLinkArrowSize));
    write("dottedreferencelink", boolToString(m_dottedReferenceLink));
    write("constantlinkwidthfactor", doubleToString(m_constantLinkWidthFactor));
    write("graduatedlinkwidthfactor", doubleToString(m_graduatedLinkWidthFactor));
    write("defaultlinklinecoloralgorithm", Enums::linkLineColorAlgorithmToString(m_defaultLinkLineColorAlgorithm));
    // readElement also accepts the yes-or-no attribute defaultlinkusegraduatedlinewidth, but this
    // method writes only the style by name.
    write("defaultlinklinewidthstyle", Enums::lineWidthStyleToString(m_defaultLinkLineWidthStyle));
    write("defaultlinktitlefillcoloralgorithm",
          Enums::linkTitleFillColorAlgorithmToString(m_defaultLinkTitleFillColorAlgorithm));
    write("defaultlinktitletextcoloralgorithm",
          Enums::linkTitleTextColorAlgorithmToString(m_defaultLinkTitleTextColorAlgorithm));
}

bool IdeaMapStyle::readDom(const QDomNode& node)
{
    // The result for a node is false only when the base class reports a failure on the style
    // element itself; readElement answers true for the rest.
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

bool IdeaMapStyle::readElement(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    // Text, comments and other nodes that are not elements convert to a null element and are
    // passed over without an error.
    if (element.isNull())
        return true;

    if (element.tagName() == QLatin1String("IdeaStyle")) {
        // The older settings kept only the text idea's font family.
        if (element.attribute(QStringLiteral("nodetype")) == QLatin1String("text")
            && element.hasAttribute(QStringLiteral("font"))) {
            // Starts from a plain QFont, not from the current default, so only the family comes
            // from the element, and size and weight are those of the application font. An
            // IdeaMapStyle element with defaultideafont that is handled later replaces the result.
            QFont font;
            font.setFamily(element.attribute(QStringLiteral("font")));
            setDefaultIdeaFont(font);
        }
        return true;
    }
    if (element.tagName() != elementName())
        return true;

    // A failure in the base part does not stop the reading: the attributes below are still
    // applied, and the result is returned at the end.
    const bool result = StyleBase::readDom(element);
    // Tells a missing attribute from an empty one, which the text helper cannot, as it gives an
    // empty string for both. Settings guarded by this check keep their present value when the
    // attribute is missing; the unguarded ones are set to whatever the converter makes of an empty
    // string.
    const auto has = [&element](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };

    // All three or none: the palettes are matched by position, so a new fill list beside an old
    // text list could pair the wrong colours. With two of the three present, the current palettes
    // stay.
    if (has("autofillcolorpalette") && has("autolinecolorpalette") && has("autotextcolorpalette")) {
        setIdeaFillColorPalette(stringToColorList(text("autofillcolorpalette")));
        setIdeaLineColorPalette(stringToColorList(text("autolinecolorpalette")));
        setIdeaTextColorPalette(stringToColorList(text("autotextcolorpalette")));
    }
    if (has("defaultideauseautomaticfillcolor"))
        setDefaultIdeaUseAutomaticFillColor(stringToBool(text("defaultideauseautomaticfillcolor")));
    if (has("defaultideauseautomatictextcolor"))
        setDefaultIdeaUseAutomaticTextColor(stringToBool(text("defaultideauseautomatictextcolor")));
    if (has("defaultideauseautomaticlinecolor"))
        setDefaultIdeaUseAutomaticLineColor(stringToBool(text("defaultideauseautomaticlinecolor")));
    if (has("defaultautonooutlinecolor"))
        setDefaultIdeaUseAutomaticNoLineColor(stringToBool(text("defaultautonooutlinecolor")));
    const auto ageColors = stringToColorPair(text("agecolors"));
    setAgeColors({ ageColors.first, ageColors.second });
    setAgeNoOfMins(stringToInt(text("agenoofmins")));
    setShowModifiedAge(stringToBool(text("showmodifiedage")));
    if (has("selecteditemlinewidth"))
        setSelectedItemLineWidth(stringToInt(text("selecteditemlinewidth")));
    setShowNumberLabels(stringToBool(text("shownumberlabels")));
    setLabelsSize(stringToInt(text("labelssize")));
    setShowLocks(stringToBool(text("showlocks")));
    setShowIdeaPoints(stringToBool(text("showideapoints")));
    setShowWordCount(stringToBool(text("showwordcount")));
    if (has("autoideafillcoloralgorithm"))
        setIdeaColorAlgorithm(
            IdeaColorAlgorithm(Enums::stringToIdeaColorAlgorithm(text("autoideafillcoloralgorithm"))));
    if (has("defaultsubtreelayout"))
        setDefaultSubtreeLayout(SubtreeLayout(Enums::stringToSubtreeLayout(text("defaultsubtreelayout"))));
    setDefaultLinkFillColor(stringToColor(text("linkfillcolor")));
    setDefaultLinkLineColor(stringToColor(text("linklinecolor")));
    setDefaultLinkTextColor(stringToColor(text("linktextcolor")));
    setDefaultLinkLineWidth(stringToInt(text("linklinewidth")));
    setDefaultLinkFont(stringToFont(text("linkfont")));
    setDefaultLinkArrowStyle(ArrowStyle(Enums::stringToArrowStyle(text("linkarrowstyle"))));
    setDefaultLinkDirection(Direction(Enums::stringToDirection(text("linkdirection"))));
    setDefaultLinkLineStyle(LineStyle(Enums::stringToLineStyle(text("linklinestyle"))));
    setDefaultLinkArrowSize(stringToInt(text("linkarrowsize")));
    // Read here but applied near the end, when linklinestyle has been stored and the more specific
    // attributes have had their turn.
    const bool organic = has("defaultlinkstyleorganic") && stringToBool(text("defaultlinkstyleorganic"));
    if (has("linklinepenstyle"))
        setDefaultLinkLinePenStyle(Qt::PenStyle(Enums::stringToPenStyle(text("linklinepenstyle"))));
    if (has("dottedreferencelink"))
        setDottedReferenceLink(stringToBool(text("dottedreferencelink")));
    if (has("constantlinkwidthfactor"))
        setConstantLinkWidthFactor(stringToDouble(text("constantlinkwidthfactor")));
    if (has("graduatedlinkwidthfactor"))
        setGraduatedLinkWidthFactor(stringToDouble(text("graduatedlinkwidthfactor")));
    if (has("defaultlinklinecoloralgorithm"))
        setDefaultLinkLineColorAlgorithm(
            LinkLineColorAlgorithm(Enums::stringToLinkLineColorAlgorithm(text("defaultlinklinecoloralgorithm"))));
    // The yes-or-no form comes first: true gives graduated, false constant. If
    // defaultlinklinewidthstyle is there too, it is read next and overrides this.
    if (has("defaultlinkusegraduatedlinewidth"))
        setDefaultLinkLineWidthStyle(stringToBool(text("defaultlinkusegraduatedlinewidth"))
                                         ? Enums::LineWidthGraduated
                                         : Enums::LineWidthConstant);
    if (has("defaultlinklinewidthstyle"))
        setDefaultLinkLineWidthStyle(LineWidthStyle(Enums::stringToLineWidthStyle(text("defaultlinklinewidthstyle"))));
    if (has("defaultlinktitlefillcoloralgorithm"))
        setDefaultLinkTitleFillColorAlgorithm(LinkTitleFillColorAlgorithm(
            Enums::stringToLinkTitleFillColorAlgorithm(text("defaultlinktitlefillcoloralgorithm"))));
    if (has("defaultlinktitletextcoloralgorithm"))
        setDefaultLinkTitleTextColorAlgorithm(LinkTitleTextColorAlgorithm(
            Enums::stringToLinkTitleTextColorAlgorithm(text("defaultlinktitletextcoloralgorithm"))));
    if (has("defaultideafont"))
        setDefaultIdeaFont(stringToFont(text("defaultideafont")));
    if (has("defaultideatitlealignment"))
        setDefaultIdeaTitleAlignment(
            IdeaTitleLocation(Enums::stringToIdeaTitleLocation(text("defaultideatitlealignment"))));
    if (has("defaultideaadjustalgorithm"))
        setDefaultIdeaFitTitleOption(FitTitleOption(Enums::stringToFitTitleOption(text("defaultideaadjustalgorithm"))));

    // Elements of the older form said "organic" in one switch.
    if (organic && !has("defaultlinklinecoloralgorithm") && !has("defaultlinkusegraduatedlinewidth")) {
        // These overwrite values set above, among them the one from linklinestyle, so the block
        // has to stay below those reads. The one switch becomes three settings: gradient colour,
        // graduated width and organic line.
        setDefaultLinkLineColorAlgorithm(Enums::LinkLineColorGradient);
        setDefaultLinkLineWidthStyle(Enums::LineWidthGraduated);
        setDefaultLinkLineStyle(Enums::LineOrganic);
    }
    // Arrows were once sized 3; the version compared is the style's own
    // (always 0.0.0), so every such element reads the current size.
    if (version().major() <= 1 && m_defaultLinkArrowSize == 3)
        setDefaultLinkArrowSize(20);
    return result;
}

// Program-wide defaults.

void IdeaMapStyle::setProgramDefaultCanvasColor(const QColor& color)
{
    // The canvas colour has no unset state: it is white until a colour is given here.
    programDefaults().canvasColor = color;
}

QColor IdeaMapStyle::programDefaultCanvasColor()
{
    return programDefaults().canvasColor;
}

void IdeaMapStyle::setProgramDefaultIdeaFillColorPalette(const QList<QColor>& palette)
{
    // Reaches only styles constructed after this call, since the constructor copies the palette.
    // Once set, it can be replaced here but not returned to the built-in colours by clearing it;
    // an empty list stays an empty palette.
    programDefaults().fillPalette = palette;
}

void IdeaMapStyle::setProgramDefaultIdeaLineColorPalette(const QList<QColor>& palette)
{
    // Separate from the fill palette: a program that sets only new fills keeps the built-in
    // colours for its lines.
    programDefaults().linePalette = palette;
}

void IdeaMapStyle::setProgramDefaultIdeaTextColorPalette(const QList<QColor>& palette)
{
    // Needs as many entries as the fill palette, or text and fill colours drift apart once the
    // shorter cycle wraps.
    programDefaults().textPalette = palette;
}

void IdeaMapStyle::setProgramDefaultIdeaShapeName(const QString& name)
{
    // Unlike palettes and font, this also reaches existing styles whose own name is empty, because
    // they ask for it on each call; no signal tells them. An empty name here leads to "circle".
    programDefaults().shapeName = name;
}

void IdeaMapStyle::setProgramDefaultFont(const QFont& font)
{
    // Serves both the idea font and the link font of styles constructed later; existing styles
    // keep theirs.
    programDefaults().font = font;
}

void IdeaMapStyle::setIdeaEditorSubWindowsEnabled(bool enabled)
{
    // This switch and the three after it are plain program-wide flags. Setting one emits no
    // signal, so code that depends on it has to ask again.
    programDefaults().ideaEditorSubWindows = enabled;
}

bool IdeaMapStyle::ideaEditorSubWindowsEnabled()
{
    // True until switched off, whereas the three switches below start as false.
    return programDefaults().ideaEditorSubWindows;
}

void IdeaMapStyle::setSimpleListLayoutEnabled(bool enabled)
{
    programDefaults().simpleListLayout = enabled;
}

bool IdeaMapStyle::simpleListLayoutEnabled()
{
    return programDefaults().simpleListLayout;
}

void IdeaMapStyle::setTreeLayoutEnabled(bool enabled)
{
    // Independent of the simple list switch: turning one on does not turn the other off, so a
    // caller must expect both to be on.
    programDefaults().treeLayout = enabled;
}

bool IdeaMapStyle::treeLayoutEnabled()
{
    return programDefaults().treeLayout;
}

void IdeaMapStyle::setThreeDViewEnabled(bool enabled)
{
    // Held only while the program runs; writeXmlAttributes does not store it with the style.
    programDefaults().threeDView = enabled;
}

bool IdeaMapStyle::threeDViewEnabled()
{
    return programDefaults().threeDView;
}

} // namespace Orbel::Document
