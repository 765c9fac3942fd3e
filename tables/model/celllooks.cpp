/*
 * Counts cells by look. The hash leads from a look to its slot, and two parallel lists hold the
 * look and its count there. Pair every add() with one remove() of the slot it returned; m_live
 * moves only when a count leaves or reaches zero.
 */
#include "tables/model/celllooks.h"

namespace Orbel::TableLib {

size_t qHash(const CellLook& look, size_t seed) noexcept
{
    // Equal colours have equal values; the font's own hash covers the rest.
    return qHashMulti(seed, look.font, look.color.rgba(), look.backgroundColor.rgba(), look.alignment);
}

int CellLooks::add(const CellLook& look)
{
    auto it = m_slots.constFind(look);
    int slot = 0;
    if (it == m_slots.cend()) {
        slot = int(m_looks.size());
        m_looks.append(look);
        m_counts.append(0);
        m_slots.insert(look, slot);
    } else {
        slot = it.value();
    }
    if (m_counts[slot]++ == 0)
        ++m_live;
    return slot;
}

void CellLooks::remove(int slot)
{
    if (slot < 0 || slot >= m_counts.size() || m_counts.at(slot) == 0)
        return;
    // A look whose count drops to zero keeps its entry, so other slots never shift.
    if (--m_counts[slot] > 0)
        return;
    --m_live;
}

void CellLooks::visit(const std::function<bool(const CellLook&)>& visit) const
{
    for (qsizetype slot = 0; slot < m_looks.size(); ++slot) {
        if (m_counts.at(slot) > 0 && !visit(m_looks.at(slot)))
            return;
    }
}

void CellLooks::clear()
{
    m_looks.clear();
    m_counts.clear();
    m_slots.clear();
    m_live = 0;
}

} // namespace Orbel::TableLib
