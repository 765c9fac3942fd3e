#pragma once

#include <QtGlobal>

namespace Orbel::Document {

// How many times Node::disconnect_p has run on this thread: a caller that
// saw a recorded connection made can tell that none was taken away since
// without looking the connection up again.
class DisconnectionCount
{
public:
    static quint64 value();
    static void note();
};

} // namespace Orbel::Document
