// A count of destroyed nodes, for holders of many node pointers that would
// otherwise keep a weak pointer to each.
#pragma once

#include <QtGlobal>

namespace Orbel::Document {

// How many nodes the process has destroyed so far, on any thread: a holder
// of node pointers that reads the count it read when it took them knows that
// none of them is gone, without asking each.
quint64 destroyedNodeCount();

} // namespace Orbel::Document
