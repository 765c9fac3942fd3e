/*
 * Keeps a per-thread tally that note() raises by one and value() reads.
 */
#include "model/node/disconnectioncount.h"

namespace Orbel::Document {

namespace {
thread_local quint64 count = 0;
} // namespace

quint64 DisconnectionCount::value()
{
    return count;
}

void DisconnectionCount::note()
{
    ++count;
}

} // namespace Orbel::Document
