/*
 * Sends pending DeferredDelete events in a bounded loop.
 */
#include "tests/support/deferreddeletes.h"

#include <QCoreApplication>
#include <QEvent>

namespace Orbel::Test {

void flushDeferredDeletes()
{
    // The null receiver means objects of this thread in general.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Orbel::Test
