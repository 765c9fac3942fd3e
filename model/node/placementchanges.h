// A count of the changes that can move the rect a canvas fits around its
// ideas, so that a fit found by one walk of every idea can be taken again
// while none happened.
#pragma once

#include <QtGlobal>

namespace Orbel::Document {

// How many such changes the process has made so far, on any thread: a
// node's children or its state, a layered node's layer count, an idea's
// position or stored title shape size, a drawable node's visibility or
// folding on any layer, a node destroyed. Only grows; any change counts,
// in any document.
quint64 placementChangeCount();
void notePlacementChange();

} // namespace Orbel::Document
