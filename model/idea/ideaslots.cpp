/*
 * Keeps the table's capacity a power of two, as the mask needs, and on growth places every key
 * anew with its number unchanged.
 */
#include "model/idea/ideaslots.h"

#include <bit>

namespace Orbel::Document {

IdeaSlots::IdeaSlots(qsizetype expected)
{
    // At most half full: 0 expected gives 16 places, 9 gives 32.
    resize(std::bit_ceil(std::size_t(expected > 8 ? expected : 8) * 2));
}

void IdeaSlots::grow()
{
    resize(m_keys.size() * 2);
}

void IdeaSlots::resize(std::size_t capacity)
{
    std::vector<const IdeaNode*> keys = std::move(m_keys);
    std::vector<int> numbers = std::move(m_slots);
    m_keys.assign(capacity, nullptr);
    m_slots.assign(capacity, -1);
    m_mask = capacity - 1;
    // Leaves home() the product's top bits: 16 places shift by 60, keeping four.
    m_shift = 64 - std::countr_zero(capacity);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i])
            continue;
        std::size_t at = home(keys[i]);
        while (m_keys[at])
            at = (at + 1) & m_mask;
        m_keys[at] = keys[i];
        m_slots[at] = numbers[i];
    }
}

} // namespace Orbel::Document
