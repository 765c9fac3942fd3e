#pragma once

#include <QString>

namespace Orbel::Document {

// Whether a connection operation may make or remove the connection of this
// signal to this method. Stored histories carry these texts, so only the
// pairs that the program's own code records through Node::connectTo and
// Node::disconnectFrom are honoured: a history cannot wire up arbitrary
// slots of document nodes (destroyed() to deleteLater(), say). The texts
// are Qt's encoded signatures ("2nodeChanged(int)"); the pair is told by
// the signal's and the slot's names, and Qt checks their arguments.
bool isAllowedNodeConnection(const QString& signal, const QString& method);

} // namespace Orbel::Document
