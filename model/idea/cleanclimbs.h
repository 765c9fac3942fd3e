// Whether the climb of heading numbers from an idea (up-link by up-link)
// ends at an idea without a parent rather than at one met before, remembered
// for every idea a climb passes: the tree layout asks it of every parent,
// top down, so each climb stops one step up. A renumbering of the tree
// (which may reorder an idea's links) forgets what was found; nothing else
// may change the tree's links while one lives.
#pragma once

#include "model/idea/ideaslots.h"

#include <vector>

namespace Orbel::Document {

class IdeaNode;

class CleanClimbs
{
public:
    CleanClimbs(int layer, qsizetype expected);

    bool endsCleanly(const IdeaNode* idea);

private:
    enum State : char { Unknown, Climbing, Clean, Looping };

    int m_layer;
    quint64 m_runs;
    IdeaSlots m_slots;
    std::vector<char> m_states;
    std::vector<int> m_path;
};

} // namespace Orbel::Document
