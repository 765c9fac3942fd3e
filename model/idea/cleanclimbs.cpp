/*
 * Climbs from an idea by up-links until it meets a remembered verdict, an idea without a parent,
 * or an idea already on the current path. The verdict then goes to the whole path, so later climbs
 * stop there.
 */
#include "model/idea/cleanclimbs.h"

#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"

namespace Orbel::Document {

CleanClimbs::CleanClimbs(int layer, qsizetype expected)
    : m_layer(layer)
    , m_runs(neighbourSequenceRuns())
    , m_slots(expected)
{
    m_states.reserve(std::size_t(expected));
}

bool CleanClimbs::endsCleanly(const IdeaNode* idea)
{
    if (m_runs != neighbourSequenceRuns()) {
        m_runs = neighbourSequenceRuns();
        // Dropped together with the states, because a slot is the index of its idea's entry in
        // m_states.
        m_slots = IdeaSlots();
        m_states.clear();
    }
    m_path.clear();
    bool clean = false;
    for (const IdeaNode* current = idea;;) {
        const int slot = m_slots.slotOf(current);
        if (std::size_t(slot) == m_states.size())
            m_states.push_back(Unknown);
        const char state = m_states[std::size_t(slot)];
        if (state == Clean || state == Looping) {
            clean = state == Clean;
            break;
        }
        // Met twice on this climb: it goes round.
        if (state == Climbing)
            break;
        m_states[std::size_t(slot)] = Climbing;
        m_path.push_back(slot);
        const LinkNode* up = current->constUpLink(m_layer);
        const IdeaNode* parent = up ? up->constFromIdea() : nullptr;
        if (!parent) {
            clean = true;
            break;
        }
        current = parent;
    }
    // If A hangs below B, and B and C are each other's parents, all three become Looping, A
    // included.
    for (const int passed : m_path)
        m_states[std::size_t(passed)] = clean ? Clean : Looping;
    return clean;
}

} // namespace Orbel::Document
