// Numbers the ideas an arrangement meets, found again by their address: the
// layouts look up every idea of a large tree several times, and an open table
// of addresses does that in a few steps where a QHash allocates, rehashes and
// hashes through a call.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace Orbel::Document {

class IdeaNode;

class IdeaSlots
{
public:
    // Room for about expected ideas before the table grows.
    explicit IdeaSlots(qsizetype expected = 0);

    // The idea's slot: 0 for the first idea given, 1 for the next new one
    // and so on. made tells whether the idea was new. Never null.
    int slotOf(const IdeaNode* idea, bool* made = nullptr)
    {
        std::size_t at = home(idea);
        for (;; at = (at + 1) & m_mask) {
            const IdeaNode* held = m_keys[at];
            if (held == idea) {
                if (made)
                    *made = false;
                return m_slots[at];
            }
            if (!held)
                break;
        }
        if (made)
            *made = true;
        if (std::size_t(m_count + 1) * 2 > m_keys.size()) {
            grow();
            return slotOf(idea, made);
        }
        m_keys[at] = idea;
        m_slots[at] = m_count;
        return m_count++;
    }
    // The idea's slot, or -1 when it has none (always for null).
    int find(const IdeaNode* idea) const
    {
        if (!idea)
            return -1;
        for (std::size_t at = home(idea);; at = (at + 1) & m_mask) {
            const IdeaNode* held = m_keys[at];
            if (held == idea)
                return m_slots[at];
            if (!held)
                return -1;
        }
    }
    int count() const { return m_count; }

private:
    std::size_t home(const IdeaNode* idea) const
    {
        const std::uint64_t bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(idea));
        return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }
    void grow();
    void resize(std::size_t capacity);

    std::vector<const IdeaNode*> m_keys;
    std::vector<int> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
    int m_count = 0;
};

} // namespace Orbel::Document
