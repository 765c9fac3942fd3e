// The map view of a document window, for the tests and benchmarks that run
// windows with the real map view in them. Header-only: only code that links
// the map view library includes it.
#pragma once

#include "mapview/view/mindmapviewimpl.h"
#include "windows/docviewframe.h"
#include "windows/docwindow.h"

namespace Orbel::Test {

// The first view of the window that is a map view; none when it has none.
inline MMView::MindmapViewImpl* mapViewOf(const DocWindowMan::DocWindow* window)
{
    if (!window)
        return nullptr;
    for (DocWindowMan::DocViewFrame* frame : window->viewFrames()) {
        if (auto* view = qobject_cast<MMView::MindmapViewImpl*>(frame))
            return view;
    }
    return nullptr;
}

} // namespace Orbel::Test
