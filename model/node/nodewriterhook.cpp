/*
 * Holds the one registered writer in an atomic, so threads may set and fetch it without locking.
 */
#include "model/node/nodewriterhook.h"

#include <atomic>

namespace Orbel::Document {

namespace {

std::atomic<NodeWriter> registeredWriter{ nullptr };

} // namespace

void setNodeWriter(NodeWriter writer)
{
    registeredWriter.store(writer);
}

NodeWriter nodeWriter()
{
    return registeredWriter.load();
}

} // namespace Orbel::Document
