/*
 * Keeps the tree of table items. An item built with a parent enters that parent's child list and
 * leaves it when destroyed; the child remembers its slot there, so neither step searches the list.
 * States travel down the tree, while commands and the lookup of the table climb the parent
 * pointers to the root. The type number decides which concrete class an item may be cast to.
 */
#include "tables/model/tableitem.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"

#include <QDomElement>
#include <QDomNode>
#include <QRandomGenerator>
#include <QUndoCommand>
#include <QXmlStreamWriter>

#include <memory>

namespace Orbel::TableLib {

QUuid newItemId()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QUuid id(words[0], quint16(words[1]), quint16(words[1] >> 16), uchar(words[2]), uchar(words[2] >> 8),
             uchar(words[2] >> 16), uchar(words[2] >> 24), uchar(words[3]), uchar(words[3] >> 8), uchar(words[3] >> 16),
             uchar(words[3] >> 24));
    // Version 4 (random), variant DCE, as QUuid::createUuid makes them.
    id.data3 = quint16((id.data3 & 0x0fff) | 0x4000);
    // Each mask clears just the bits that are then set: a data3 of 0xabcd becomes 0x4bcd, and a
    // data4[0] of 0xff becomes 0xbf.
    id.data4[0] = uchar((id.data4[0] & 0x3f) | 0x80);
    return id;
}

TableItem::TableItem(int itemType, const QUuid& id, TableItem* parent)
    : m_itemType(itemType)
    , m_id(id)
    , m_parent(parent)
{
    // The derived part of this object does not exist yet, so an itemStateChanged caused by
    // addChild runs the empty version here, not an override.
    if (m_parent)
        m_parent->addChild(this);
}

TableItem& TableItem::operator=(const TableItem& other)
{
    if (this != &other) {
        m_itemType = other.m_itemType;
        // A plain store: unlike with setItemState, neither the children nor itemStateChanged hear
        // of it.
        m_itemState = other.m_itemState;
    }
    return *this;
}

TableItem::~TableItem()
{
    if (m_parent)
        m_parent->removeChild(this);
}

void TableItem::itemStateChanged(int, int)
{
}

void TableItem::addChild(TableItem* child)
{
    if (!child)
        return;
    child->setItemState(m_itemState);
    // Comes after the state was handed over, so adding a child again refreshes its state but does
    // not list it twice.
    if (child->m_slotInParent >= 0 && child->m_slotInParent < m_children.size()
        && m_children.at(child->m_slotInParent) == child) {
        return;
    }
    child->m_slotInParent = m_children.size();
    m_children.append(child);
}

void TableItem::removeChild(TableItem* child)
{
    if (!child)
        return;
    // The slot counts only if the list really holds this child there; an item of another parent is
    // left alone.
    const qsizetype slot = child->m_slotInParent;
    if (slot < 0 || slot >= m_children.size() || m_children.at(slot) != child)
        return;
    m_children[slot] = nullptr;
    child->m_slotInParent = -1;
    ++m_holes;
    // Compaction waits for more than 64 holes that also fill over half the list: 65 holes in 129
    // slots trigger it, 65 in 130 do not. Survivors keep their order, and kept never passes the
    // reading position, so no unread entry is overwritten.
    if (m_holes > 64 && m_holes * 2 > m_children.size()) {
        qsizetype kept = 0;
        for (TableItem* item : std::as_const(m_children)) {
            if (!item)
                continue;
            item->m_slotInParent = kept;
            m_children[kept++] = item;
        }
        m_children.resize(kept);
        m_holes = 0;
    }
}

void TableItem::execute(QUndoCommand* command)
{
    if (!command)
        return;
    if (m_parent) {
        m_parent->execute(command);
        return;
    }
    // At the root the command is destroyed after its one redo, so a caller must not use the
    // pointer after execute.
    std::unique_ptr<QUndoCommand> owned(command);
    owned->redo();
}

const Table* TableItem::table() const
{
    // m_parent points to a non-const item even in a const method; the cast selects the const
    // overload.
    if (m_parent)
        return static_cast<const TableItem*>(m_parent)->table();
    return asTable();
}

Table* TableItem::table()
{
    if (m_parent)
        return m_parent->table();
    return asTable();
}

QList<TableItem*> TableItem::children() const
{
    QList<TableItem*> list;
    list.reserve(m_children.size() - m_holes);
    for (TableItem* item : m_children) {
        if (item)
            list.append(item);
    }
    return list;
}

void TableItem::setItemState(int state)
{
    if (state == m_itemState)
        return;
    const int old = m_itemState;
    m_itemState = state;
    // The state is already stored, so a child added during the loop gets the new one from
    // addChild. Looping over a copy lets children come and go in m_children meanwhile.
    const QList<TableItem*> copy = children();
    // A nested call puts back true, not false, so the outer hand-over still counts as running.
    const bool wasPassing = m_passingOnState;
    m_passingOnState = true;
    for (TableItem* child : copy)
        child->setItemState(state);
    m_passingOnState = wasPassing;
    itemStateChanged(old, state);
}

// The cast is unchecked, here and in the functions below, so the type number must match the
// object's real class.
Table* TableItem::asTable()
{
    return m_itemType == TypeTable ? static_cast<Table*>(this) : nullptr;
}

const Table* TableItem::asTable() const
{
    return m_itemType == TypeTable ? static_cast<const Table*>(this) : nullptr;
}

TableCell* TableItem::asCell()
{
    return m_itemType == TypeCell ? static_cast<TableCell*>(this) : nullptr;
}

const TableCell* TableItem::asCell() const
{
    return m_itemType == TypeCell ? static_cast<const TableCell*>(this) : nullptr;
}

TableRow* TableItem::asRow()
{
    return m_itemType == TypeRow ? static_cast<TableRow*>(this) : nullptr;
}

TableColumn* TableItem::asColumn()
{
    return m_itemType == TypeColumn ? static_cast<TableColumn*>(this) : nullptr;
}

TableRowColumn* TableItem::asRowColumn()
{
    return m_itemType == TypeRow || m_itemType == TypeColumn ? static_cast<TableRowColumn*>(this) : nullptr;
}

const TableRowColumn* TableItem::asRowColumn() const
{
    return m_itemType == TypeRow || m_itemType == TypeColumn ? static_cast<const TableRowColumn*>(this) : nullptr;
}

void TableItem::readIdAttribute(const QDomNode& node)
{
    setId(UIUtil::stringToUuid(node.toElement().attribute(QStringLiteral("id"))));
}

void TableItem::writeIdAttribute(QXmlStreamWriter* writer) const
{
    writer->writeAttribute(QStringLiteral("id"), UIUtil::toString(m_id));
}

} // namespace Orbel::TableLib
