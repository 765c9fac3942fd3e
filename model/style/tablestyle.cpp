/*
 * Holds the list of table sets, the common number style and the text macros of a document's
 * tables. The constructor fills them with translated built-in values; setters replace them and
 * emit signals, those for sets and macros carrying the index or id that changed. Reading depends
 * on order: the style element supplies the attributes and empties the list, the TableSet elements
 * below refill it, and once the subtree is done the default set name is checked against the
 * result.
 */
#include "model/style/tablestyle.h"

#include "core/uiutil/valuetext.h"
#include "model/modellog.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

namespace {

// Must be the same text as the context in the QT_TRANSLATE_NOOP entries below: translate looks the
// words up under it and gives back the source text when it finds nothing.
constexpr char setContext[] = "Orbel::Util::TableSet";

// Name, description and the six words of each built-in set.
constexpr const char* defaultSets[][8] = {
    { QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "table"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "general purpose table"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Table"), QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Tab."),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Tabs."), QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "tab."),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "tabs."), QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Table") },
    { QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "list"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "general purpose list"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "List"), QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "List"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Lists"), QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "list"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "lists"), QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "List") },
    { QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "directory"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "general purpose directory"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Directory"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Directory"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Directories"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "directory"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "directories"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Directory") },
    { QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "spreadsheet"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "general purpose spreadsheet"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Spreadsheet"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Spreadsheet"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Spreadsheets"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "spreadsheet"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "spreadsheets"),
      QT_TRANSLATE_NOOP("Orbel::Util::TableSet", "Spreadsheet") },
};

// Parallel to stringAttributes, both indexed by string id: entry 6, the word "and" between spaces,
// is stored as intextlastconcat. The texts are translated with tr(), so the context here has to be
// the class's own.
constexpr const char* defaultStrings[TableStyle::StringCount] = {
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", "%tableset% %index%"),
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", "<i>%tableset% %index%</i>"),
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", "%tableset% %index%: %caption%"),
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", "%tableset% %index%"),
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", "%tableset% %index%: <i>%caption%</i> (%ref%)"),
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", " , "),
    QT_TRANSLATE_NOOP("Orbel::Document::TableStyle", " and "),
};

// These names are part of the file format; a renamed one would make the reader pass over strings
// saved under the old name.
constexpr const char* stringAttributes[TableStyle::StringCount] = {
    "intextdirectmacro", "intextindirectmacro", "incaptionmacro", "incaptionemptymacro",
    "inlistmacro",       "intextconcat",        "intextlastconcat",
};

// The attribute order of the style strings.
constexpr int stringWriteOrder[TableStyle::StringCount] = { 0, 1, 4, 2, 3, 5, 6 };

} // namespace

TableStyle::TableStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_strings(StringCount)
{
    // setString ignores an id past the end of the list, which is why m_strings is created with
    // seven empty entries first.
    for (int id = 0; id < StringCount; ++id)
        setString(TableStyleStringId(id), tr(defaultStrings[id]));
    for (const auto& row : defaultSets) {
        QStringList words;
        // Columns 0 and 1 are name and description, 2 to 7 the words; untranslated, the first row
        // gives Table, Tab., Tabs., tab., tabs., Table.
        for (int i = 2; i < 8; ++i)
            words << QCoreApplication::translate(setContext, row[i]);
        m_tableSets.append(TableSet(QCoreApplication::translate(setContext, row[0]),
                                    QCoreApplication::translate(setContext, row[1]), words));
    }
    if (m_defaultTableSetName.isEmpty())
        m_defaultTableSetName = m_tableSets.first().name();
}

TableStyle::~TableStyle() = default;

QString TableStyle::elementName() const
{
    return QStringLiteral("TableStyle");
}

Util::VersionId TableStyle::styleVersion() const
{
    return Util::VersionId("1.0");
}

Util::NumberStyle TableStyle::numberStyle() const
{
    return m_sameNumberStyles ? m_numberStyle : Util::NumberStyleNone;
}

TableSet TableStyle::tableSet(int index) const
{
    return index >= 0 && index < m_tableSets.size() ? m_tableSets.at(index) : TableSet();
}

QStringList TableStyle::styleSetNames() const
{
    QStringList names;
    for (const TableSet& set : m_tableSets)
        names << set.name();
    return names;
}

QString TableStyle::styleSetString(int set, int index) const
{
    return tableSet(set).string(index);
}

QString TableStyle::styleString(int id) const
{
    // Both upper bounds count, as setStrings can install a list of another length: after one of
    // three entries, ids 3 to 6 give an empty text.
    return id >= 0 && id < StringCount && id < m_strings.size() ? m_strings.at(id) : QString();
}

void TableStyle::setSameNumberStyles(bool on)
{
    if (assignIfChanged(m_sameNumberStyles, on))
        emit sameNumberStylesChanged(on);
}

void TableStyle::setNumberStyle(Util::NumberStyle style)
{
    // Setting the style already stored does not touch the sets, so those that differ from it keep
    // their own.
    if (!assignIfChanged(m_numberStyle, style))
        return;
    emit numberStyleChanged(style);
    // Unlike images, tables take the style into every set whatever the
    // switch says.
    for (int i = 0; i < m_tableSets.size(); ++i) {
        m_tableSets[i].setNumberStyle(style);
        emit tableSetChanged(i);
    }
}

void TableStyle::setTableSets(const QList<TableSet>& sets)
{
    // With a different count the list is replaced and every new index is announced, changed or
    // not: going from four sets to two emits 0 and 1. With equal counts just the sets that differ
    // are stored and announced.
    if (sets.size() != m_tableSets.size()) {
        m_tableSets = sets;
        for (int i = 0; i < m_tableSets.size(); ++i)
            emit tableSetChanged(i);
        return;
    }
    for (int i = 0; i < sets.size(); ++i)
        setTableSet(i, sets.at(i));
}

void TableStyle::setTableSet(int index, const TableSet& set)
{
    if (index < 0 || index >= m_tableSets.size() || m_tableSets.at(index) == set)
        return;
    m_tableSets[index] = set;
    emit tableSetChanged(index);
}

void TableStyle::setTableSet(const TableSet& set)
{
    for (int i = 0; i < m_tableSets.size(); ++i) {
        if (m_tableSets.at(i).name() == set.name()) {
            // Matched by name alone; the first match is replaced and announced even when the new
            // set is equal to it.
            m_tableSets[i] = set;
            emit tableSetChanged(i);
            return;
        }
    }
    addTableSet(set);
}

void TableStyle::addTableSet(const TableSet& set)
{
    m_tableSets.append(set);
    emit tableSetChanged(int(m_tableSets.size()) - 1);
}

bool TableStyle::hasTableSet(const QString& name) const
{
    return styleSetNames().contains(name);
}

void TableStyle::removeTableSet(int index)
{
    if (index < 0 || index >= m_tableSets.size()) {
        qCWarning(lcModel, "TableStyle::removeTableSet: no set at index %d", index);
        return;
    }
    // The sets behind it move down by one index, and no signal tells of it.
    m_tableSets.removeAt(index);
}

void TableStyle::setString(TableStyleStringId id, const QString& text)
{
    if (id < 0 || id >= StringCount || id >= m_strings.size() || m_strings.at(id) == text)
        return;
    m_strings[id] = text;
    emit stringChanged(id, text);
}

void TableStyle::setStrings(const QStringList& strings)
{
    // A list of another length is taken as it is and announced entry by entry; one of equal length
    // goes through setString, which announces just the texts that differ.
    if (strings.size() != m_strings.size()) {
        m_strings = strings;
        for (int i = 0; i < m_strings.size(); ++i)
            emit stringChanged(i, m_strings.at(i));
        return;
    }
    for (int i = 0; i < strings.size(); ++i)
        setString(TableStyleStringId(i), strings.at(i));
}

void TableStyle::setDefaultTableSetName(const QString& name)
{
    if (assignIfChanged(m_defaultTableSetName, name))
        emit defaultTableSetNameChanged(name);
}

// The stored number style travels even while each set numbers in its own
// style, so switching back to one style for all restores it.
void TableStyle::copyFrom(const TableStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
    setSameNumberStyles(other->m_sameNumberStyles);
    setNumberStyle(other->m_numberStyle);
    // Has to follow setNumberStyle, which writes the common style into the sets present at that
    // time: in the other order a copied set with a style of its own could lose it.
    setTableSets(other->m_tableSets);
    setStrings(other->m_strings);
    setDefaultTableSetName(other->m_defaultTableSetName);
}

void TableStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    writer->writeAttribute(QStringLiteral("samenumberstyle"), boolToString(m_sameNumberStyles));
    // The stored style, not numberStyle(), which would give none while the switch is off and so
    // lose the common style in the file.
    writer->writeAttribute(QStringLiteral("numberstyle"), Util::numberStyleToString(m_numberStyle));
    writer->writeAttribute(QStringLiteral("defaulttableset"), m_defaultTableSetName);
    for (int id : stringWriteOrder)
        writer->writeAttribute(QLatin1String(stringAttributes[id]), styleString(id));
}

void TableStyle::writeXmlChildren(QXmlStreamWriter* writer) const
{
    for (const TableSet& set : m_tableSets)
        set.writeXml(writer);
}

bool TableStyle::readDom(const QDomNode& node)
{
    return readSubtree(
        node, [this](const QDomNode& current) { return readElement(current); },
        [this](const QDomNode& current) {
            // The check waits until the whole style element is read, because its sets come after
            // the attribute that names the default one.
            if (!elementNamed(current, elementName()).isNull())
                keepDefaultSetNameValid();
        });
}

bool TableStyle::readElement(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (element.tagName() == elementName()) {
        StyleBase::readDom(element);
        setSameNumberStyles(stringToBool(element.attribute(QStringLiteral("samenumberstyle"))));
        // Done before the list is emptied and refilled, so the sets read afterwards are not
        // overwritten by the common style.
        setNumberStyle(Util::stringToNumberStyle(element.attribute(QStringLiteral("numberstyle"))));
        for (int id : stringWriteOrder) {
            // A missing or empty attribute leaves the present text, in a new style the built-in
            // one.
            const QString text = element.attribute(QLatin1String(stringAttributes[id]));
            if (!text.isEmpty())
                setString(TableStyleStringId(id), text);
        }
        if (element.hasAttribute(QStringLiteral("defaulttableset")))
            setDefaultTableSetName(element.attribute(QStringLiteral("defaulttableset")));
        // The sets of the element replace the present ones, built-in ones included, instead of
        // adding to them. An element without sets leaves the list empty.
        m_tableSets.clear();
    } else if (element.tagName() == QLatin1String("TableSet")) {
        TableSet set;
        set.readDom(element);
        // A set equal to one already in the list is dropped, so repeated elements do not double
        // it. The list is filled directly, without tableSetChanged.
        if (!m_tableSets.contains(set))
            m_tableSets.append(set);
    }
    return true;
}

void TableStyle::keepDefaultSetNameValid()
{
    if (hasTableSet(m_defaultTableSetName))
        return;
    // With the default name table and just the sets list and directory read, the default becomes
    // list; with no sets it becomes empty.
    setDefaultTableSetName(m_tableSets.isEmpty() ? QString() : m_tableSets.first().name());
}

} // namespace Orbel::Document
