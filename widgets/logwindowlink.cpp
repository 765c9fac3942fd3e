/*
 * Keeps one process-wide pointer to the registered link; a link destroyed while registered clears
 * it, so hideLogWindow then does nothing instead of calling into a dead object.
 */
#include "widgets/logwindowlink.h"

namespace Orbel::UIUtil {

namespace {
LogWindowLink* registeredLink = nullptr;
}

LogWindowLink::~LogWindowLink()
{
    if (registeredLink == this)
        registeredLink = nullptr;
}

void LogWindowLink::setLink(LogWindowLink* link)
{
    registeredLink = link;
}

LogWindowLink* LogWindowLink::link()
{
    return registeredLink;
}

void hideLogWindow()
{
    if (LogWindowLink* link = LogWindowLink::link())
        link->hideWindow();
}

} // namespace Orbel::UIUtil
