/*
 * Holds the settings of a table of contents, chiefly two maps from idea kind to on or off: one for
 * being listed, one for carrying a label number. Loading and copying both go through the public
 * setters, so listeners hear of changed values whichever way they arrive. In XML the maps become
 * texts keyed by kind name, and reading turns the names back into kinds and drops those it does
 * not know. The switch for showing word counts stands apart: it belongs to the whole program and
 * is neither saved nor copied with a style.
 */
#include "model/style/tocstyle.h"

#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;
namespace Types = IdeaNodeTypes;

namespace {

// One variable for the whole program, false until set. Returning a reference lets the setter
// assign through the same function that the getter reads, and no TOCStyle object is needed for
// either.
bool& showWordCountSwitch()
{
    static bool enabled = false;
    return enabled;
}

// Listed and numbered by default: the kinds that read as headings.
QMap<int, bool> defaultKindFlags()
{
    QMap<int, bool> flags;
    // The other kinds get an explicit false instead of no entry, so a new map covers everything in
    // ideaTypeList() and the saved text names the switched-off kinds too.
    for (const Types::IdeaNodeType type : Types::ideaTypeList()) {
        flags.insert(type, type == Types::Text || type == Types::TOC || type == Types::Bib || type == Types::LOT
                               || type == Types::LOI);
    }
    return flags;
}

// QMap iterates by ascending key, which gives the list its order; the int keys are cast back to
// the enum here.
TOCStyle::IdeaTypeFlags flagList(const QMap<int, bool>& flags)
{
    TOCStyle::IdeaTypeFlags list;
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        list.append({ TOCStyle::IdeaNodeType(it.key()), it.value() });
    return list;
}

} // namespace

// Both maps start with the same flags but are separate copies, so a kind can later be listed
// without being numbered, or the reverse.
TOCStyle::TOCStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_includeIdeaTypeInTOC(defaultKindFlags())
    , m_ideaTypeUsesLabel(defaultKindFlags())
{
}

TOCStyle::~TOCStyle() = default;

QString TOCStyle::elementName() const
{
    return QStringLiteral("TOCStyle");
}

Util::VersionId TOCStyle::styleVersion() const
{
    return Util::VersionId("2.0.0");
}

void TOCStyle::setShowWordCountEnabled(bool enabled)
{
    showWordCountSwitch() = enabled;
}

bool TOCStyle::showWordCountEnabled()
{
    return showWordCountSwitch();
}

// value() leaves the map alone when the kind is missing, whereas operator[] in the setter would
// add an entry.
bool TOCStyle::includeIdeaTypeInTOC(IdeaNodeType type) const
{
    return m_includeIdeaTypeInTOC.value(type, false);
}

bool TOCStyle::ideaTypeUsesLabel(IdeaNodeType type) const
{
    return m_ideaTypeUsesLabel.value(type, false);
}

TOCStyle::IdeaTypeFlags TOCStyle::includeIdeaTypeInTOCList() const
{
    return flagList(m_includeIdeaTypeInTOC);
}

TOCStyle::IdeaTypeFlags TOCStyle::ideaTypeUsesLabelList() const
{
    return flagList(m_ideaTypeUsesLabel);
}

void TOCStyle::setIncludeIdeaTypeInTOC(IdeaNodeType type, bool on)
{
    // Has to be a reference, so that the assignment lands in the map. For a missing kind
    // operator[] has just stored false: setting it to false then emits nothing, setting it to true
    // emits the signal.
    bool& entry = m_includeIdeaTypeInTOC[type];
    if (assignIfChanged(entry, on))
        emit includeIdeaTypeInTOCChanged(type, on);
}

void TOCStyle::setIncludeIdeaTypeInTOCList(const QList<std::pair<IdeaNodeType, bool>>& flags)
{
    for (const auto& [type, on] : flags)
        setIncludeIdeaTypeInTOC(type, on);
}

void TOCStyle::setIdeaTypeUsesLabel(IdeaNodeType type, bool on)
{
    bool& entry = m_ideaTypeUsesLabel[type];
    if (assignIfChanged(entry, on))
        emit ideaTypeUsesLabelChanged(type, on);
}

void TOCStyle::setIdeaTypeUsesLabelList(const QList<std::pair<IdeaNodeType, bool>>& flags)
{
    for (const auto& [type, on] : flags)
        setIdeaTypeUsesLabel(type, on);
}

void TOCStyle::setMaxTOCLevel(int level)
{
    if (assignIfChanged(m_maxTOCLevel, level))
        emit maxTOCLevelChanged(level);
}

void TOCStyle::setIndentTOCLevel(bool on)
{
    if (assignIfChanged(m_indentTOCLevel, on))
        emit indentTOCLevelChanged(on);
}

void TOCStyle::setDropTrailingDotInTOC(bool on)
{
    if (assignIfChanged(m_dropTrailingDotInTOC, on))
        emit dropTrailingDotInTOCChanged(on);
}

void TOCStyle::setUseFullLabelNumberInTOC(bool on)
{
    if (assignIfChanged(m_useFullLabelNumberInTOC, on))
        emit useFullLableNumberInTOCChanged(on);
}

// The three column widths are set independently. The defaults 10, 80 and 10 add up to 100, but
// nothing here keeps that sum when one of them changes.
void TOCStyle::setLabelNumberColumnWidthInTOC(int percent)
{
    if (assignIfChanged(m_labelNumberColumnWidthInTOC, percent))
        emit labelNumberColumWidthInTOCChanged(percent);
}

void TOCStyle::setTitleColumnWidthInTOC(int percent)
{
    if (assignIfChanged(m_titleColumnWidthInTOC, percent))
        emit titleColumWidthInTOCChanged(percent);
}

void TOCStyle::setPageNumberColumnWidthInTOC(int percent)
{
    if (assignIfChanged(m_pageNumberColumnWidthInTOC, percent))
        emit pageNumberColumWidthInTOCChanged(percent);
}

void TOCStyle::setShowWordCountMaxLevel(int level)
{
    if (assignIfChanged(m_showWordCountMaxLevel, level))
        emit showWordCountMaxLevelChanged(level);
}

// A null source leaves the style untouched. Signals go out while the copy is still running, so a
// slot may see a style that is only partly copied.
void TOCStyle::copyFrom(const TOCStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
    // Sets just the kinds the source has in its map; a kind found only in this style keeps its
    // flag.
    setIncludeIdeaTypeInTOCList(other->includeIdeaTypeInTOCList());
    setIdeaTypeUsesLabelList(other->ideaTypeUsesLabelList());
    setMaxTOCLevel(other->m_maxTOCLevel);
    setIndentTOCLevel(other->m_indentTOCLevel);
    setDropTrailingDotInTOC(other->m_dropTrailingDotInTOC);
    setUseFullLabelNumberInTOC(other->m_useFullLabelNumberInTOC);
    setLabelNumberColumnWidthInTOC(other->m_labelNumberColumnWidthInTOC);
    setTitleColumnWidthInTOC(other->m_titleColumnWidthInTOC);
    setPageNumberColumnWidthInTOC(other->m_pageNumberColumnWidthInTOC);
    setShowWordCountMaxLevel(other->m_showWordCountMaxLevel);
}

QString TOCStyle::ideaTypeFlagsToString(const QMap<int, bool>& flags)
{
    // Keyed by name, so the text does not depend on the enum's numbers. Numbers that name no kind
    // share the empty key, and the highest of them decides its value.
    QMap<QString, QString> texts;
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        texts.insert(Types::ideaTypeName(it.key()), boolToString(it.value()));
    return stringMapToString(texts);
}

TOCStyle::IdeaTypeFlags TOCStyle::stringToIdeaTypeFlags(const QString& text)
{
    IdeaTypeFlags flags;
    const QMap<QString, QString> texts = stringToStringMap(text);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const int type = Types::ideaTypeFromName(it.key());
        if (type != -1)
            flags.append({ IdeaNodeType(type), stringToBool(it.value()) });
    }
    return flags;
}

void TOCStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    // QXmlStreamWriter accepts attributes only right after a start element, so the caller must
    // have opened the element and written no content yet.
    StyleBase::writeXmlAttributes(writer);
    writer->writeAttribute(QStringLiteral("includeideatype"), ideaTypeFlagsToString(m_includeIdeaTypeInTOC));
    writer->writeAttribute(QStringLiteral("ideatypeuseslabel"), ideaTypeFlagsToString(m_ideaTypeUsesLabel));
    writer->writeAttribute(QStringLiteral("maxtoclevel"), intToString(m_maxTOCLevel));
    // Written as 1 or 0 and not through boolToString() like the flags below; readElement() matches
    // this with stringToInt(), so change both together.
    writer->writeAttribute(QStringLiteral("indenttoclevel"), intToString(m_indentTOCLevel ? 1 : 0));
    writer->writeAttribute(QStringLiteral("droptrailingdot"), boolToString(m_dropTrailingDotInTOC));
    writer->writeAttribute(QStringLiteral("usefulllabelnumber"), boolToString(m_useFullLabelNumberInTOC));
    writer->writeAttribute(QStringLiteral("labelnumbercolumnwidth"), intToString(m_labelNumberColumnWidthInTOC));
    writer->writeAttribute(QStringLiteral("titlecolumnwidth"), intToString(m_titleColumnWidthInTOC));
    writer->writeAttribute(QStringLiteral("pagecolumnwidth"), intToString(m_pageNumberColumnWidthInTOC));
    writer->writeAttribute(QStringLiteral("showwordcountmaxlevel"), intToString(m_showWordCountMaxLevel));
}

bool TOCStyle::readDom(const QDomNode& node)
{
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

bool TOCStyle::readElement(const QDomNode& node)
{
    // A node that yields no element of this name is skipped and still counts as success.
    const QDomElement element = elementNamed(node, elementName());
    if (element.isNull())
        return true;
    StyleBase::readDom(element);
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    // A missing map attribute changes nothing: the empty text becomes one entry named "default",
    // which ideaTypeFromName() answers with -1, so no pair reaches the setter.
    setIncludeIdeaTypeInTOCList(stringToIdeaTypeFlags(text("includeideatype")));
    setIdeaTypeUsesLabelList(stringToIdeaTypeFlags(text("ideatypeuseslabel")));
    // Unlike the maps, a missing number or flag is still converted from the empty text and
    // replaces the current value.
    setMaxTOCLevel(stringToInt(text("maxtoclevel")));
    setIndentTOCLevel(stringToInt(text("indenttoclevel")) != 0);
    setDropTrailingDotInTOC(stringToBool(text("droptrailingdot")));
    setUseFullLabelNumberInTOC(stringToBool(text("usefulllabelnumber")));
    setLabelNumberColumnWidthInTOC(stringToInt(text("labelnumbercolumnwidth")));
    setTitleColumnWidthInTOC(stringToInt(text("titlecolumnwidth")));
    setPageNumberColumnWidthInTOC(stringToInt(text("pagecolumnwidth")));
    // The one guarded attribute: an element without it keeps the level already set, which is 1 in
    // a new style.
    if (element.hasAttribute(QStringLiteral("showwordcountmaxlevel")))
        setShowWordCountMaxLevel(stringToInt(text("showwordcountmaxlevel")));
    return true;
}

} // namespace Orbel::Document
