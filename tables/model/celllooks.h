#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>

#include <functional>

namespace Orbel::TableLib {

// What a cell looks like, as the editor's font, colour and alignment boxes
// show it.
struct CellLook
{
    QFont font;
    QColor color;
    QColor backgroundColor;
    int alignment = 0;

    bool operator==(const CellLook& other) const
    {
        return alignment == other.alignment && color == other.color && backgroundColor == other.backgroundColor
               && font == other.font;
    }
};

size_t qHash(const CellLook& look, size_t seed = 0) noexcept;

// How many cells of a table have each look. A table has few looks however
// many cells it has, so a question about every cell (do all share a font?)
// asks the looks instead. A cell holds the slot of the look it is counted
// under.
class CellLooks
{
public:
    // The look counted once more; its slot.
    int add(const CellLook& look);
    // The look in the slot counted once less.
    void remove(int slot);
    // Calls visit with each look at least one cell has, until it returns
    // false.
    void visit(const std::function<bool(const CellLook&)>& visit) const;
    // How many looks at least one cell has.
    qsizetype count() const { return m_live; }
    // Looks no cell has any more are kept for their next use, until they
    // outnumber the living ones: then the owner counts its cells afresh.
    bool isSparse() const { return m_looks.size() - m_live > 64 && m_looks.size() - m_live > m_live; }
    void clear();

private:
    QList<CellLook> m_looks;
    QList<int> m_counts;
    QHash<CellLook, int> m_slots;
    qsizetype m_live = 0;
};

} // namespace Orbel::TableLib
