// The document window as the layer and presentation managers see it: layer
// requests go to the views that own or follow layers, presentation requests
// to the map view and then the text view.
#include "core/global/enums.h"
#include "model/node/layerednode.h"
#include "model/style/presentationstyle.h"
#include "windows/docviewframe.h"
#include "windows/docwindow.h"
#include "windows/layers/layerviewmaster.h"
#include "windows/layers/layerviewslave.h"

#include <QCoreApplication>

namespace Orbel::DocWindowMan {

namespace {

// The split style that gives the map view the whole window.
constexpr int MapAloneSplitStyle = 5;

} // namespace

// Takes the first frame in viewFrames() order that also implements the master interface, which
// only a run-time cast can tell. The result is null when no frame does, so the layer methods below
// each test it and fall back to a plain answer or do nothing.
LayerMan::LayerViewMaster* DocWindow::firstLayerMaster() const
{
    for (DocViewFrame* frame : viewFrames()) {
        if (auto* master = dynamic_cast<LayerMan::LayerViewMaster*>(frame))
            return master;
    }
    return nullptr;
}

// Without a master the window counts as having one layer. The fallbacks agree with each other: a
// count of 1, the single name "default" and current index 0, so a caller looping over the count
// stays inside the name list.
int DocWindow::layerCount() const
{
    LayerMan::LayerViewMaster* master = firstLayerMaster();
    return master ? master->layerCount() : 1;
}

QStringList DocWindow::layerNames() const
{
    LayerMan::LayerViewMaster* master = firstLayerMaster();
    return master ? master->layerNames() : QStringList{ QStringLiteral("default") };
}

bool DocWindow::canRenameLayers() const
{
    return firstLayerMaster() != nullptr;
}

void DocWindow::setLayerNames(const QStringList& names)
{
    if (LayerMan::LayerViewMaster* master = firstLayerMaster())
        master->setLayerNames(names);
}

void DocWindow::setLayerName(int index, const QString& name)
{
    if (LayerMan::LayerViewMaster* master = firstLayerMaster())
        master->setLayerName(index, name);
}

bool DocWindow::canAddLayers() const
{
    return firstLayerMaster() != nullptr;
}

void DocWindow::addEmptyLayer()
{
    if (LayerMan::LayerViewMaster* master = firstLayerMaster())
        master->addEmptyLayer();
}

void DocWindow::addDuplicateLayer(bool ideasOnly)
{
    if (LayerMan::LayerViewMaster* master = firstLayerMaster())
        master->addDuplicateLayer(ideasOnly);
}

// The answer concerns the master's current layer. With one normal layer and two of other types, a
// current normal layer gives false, as the count is 1; a current layer of another type gives true
// without any counting.
bool DocWindow::canDeleteLayer() const
{
    LayerMan::LayerViewMaster* master = firstLayerMaster();
    if (!master)
        return false;
    // A node that is null or no LayeredNode leaves this null; the count is then skipped and the
    // answer is true.
    auto* node = qobject_cast<Document::LayeredNode*>(master->layeredNode());
    if (node && node->layerType(master->currentLayer()) == Global::Enums::NormalLayer) {
        // The last normal layer stays.
        int normalLayers = 0;
        for (int type : node->layerTypes()) {
            if (type == Global::Enums::NormalLayer)
                ++normalLayers;
        }
        if (normalLayers < 2)
            return false;
    }
    return true;
}

// The index goes straight to the master; the rule about the last normal layer is not tested here
// but in canDeleteLayer. The current layer is read after the deletion, because the deletion may
// have changed it.
void DocWindow::deleteLayer(int index)
{
    LayerMan::LayerViewMaster* master = firstLayerMaster();
    if (!master)
        return;
    master->deleteLayer(index);
    // Every view settles on the layer the master shows now.
    setCurrentLayer(currentLayer());
}

int DocWindow::currentLayer() const
{
    LayerMan::LayerViewMaster* master = firstLayerMaster();
    return master ? master->currentLayer() : 0;
}

// Masters switch in a first pass and slaves in a second, so a slave that looks at its master finds
// the new layer already set, wherever the two stand in the frame list. layerChanged is emitted
// even when the index is the same as before.
void DocWindow::setCurrentLayer(int index)
{
    const QList<DocViewFrame*> frames = viewFrames();
    for (DocViewFrame* frame : frames) {
        if (auto* master = dynamic_cast<LayerMan::LayerViewMaster*>(frame))
            master->setCurrentLayer(index);
    }
    for (DocViewFrame* frame : frames) {
        if (auto* slave = dynamic_cast<LayerMan::LayerViewSlave*>(frame))
            slave->setCurrentLayer(index);
    }
    emit layerChanged(index);
}

QObject* DocWindow::layeredNode() const
{
    LayerMan::LayerViewMaster* master = firstLayerMaster();
    return master ? master->layeredNode() : nullptr;
}

// --- Presentation ---

PresentationMan::PresentationView* DocWindow::presentationFrame(int index) const
{
    // A negative index becomes null, so callers can pass the result of an index lookup straight in
    // and test only the pointer.
    return index < 0 ? nullptr : frameAt(index);
}

// One ready view is enough here, and the text view is asked only if the map view is absent or not
// ready. Preparing and beginning are stricter: both fail without a map view.
bool DocWindow::isReadyToPresent() const
{
    PresentationMan::PresentationView* map = presentationFrame(indexOfMindmapView());
    if (map && map->isReadyToPresent())
        return true;
    PresentationMan::PresentationView* text = presentationFrame(indexOfTextView());
    return text && text->isReadyToPresent();
}

// Stores the full-screen flag and split style that beginPresentation applies later, so it has to
// run first. Both are stored before the views are asked and stay stored if one refuses. A missing
// text view counts as success.
bool DocWindow::preparePresentation(Document::PresentationStyle* style)
{
    if (!style)
        return false;
    m_presentationFullScreen = style->presentationUseFullScreen();
    m_presentationSplitStyle = int(style->presentationSplitterLayout());
    // Hiding the text view overrides the chosen layout: a splitter layout of 2 is stored as 5.
    if (!style->presentationShowTextView())
        m_presentationSplitStyle = MapAloneSplitStyle;
    PresentationMan::PresentationView* map = presentationFrame(indexOfMindmapView());
    if (!map || !map->preparePresentation(style))
        return false;
    PresentationMan::PresentationView* text = presentationFrame(indexOfTextView());
    return text ? text->preparePresentation(style) : true;
}

// The window's state is saved before full screen and the split style change it, since
// endPresentation restores from these members. The early return protects them: a second call would
// otherwise save the presentation's own layout as the one to go back to.
bool DocWindow::beginPresentation()
{
    if (m_presenting)
        return true;
    resetView();
    m_maximisedBeforePresentation = isMaximized();
    m_splitStyleBeforePresentation = currentSplitStyle();
    int textShare = 0;
    int mapShare = 0;
    if (splitShares(textShare, mapShare)) {
        m_textShareBeforePresentation = textShare;
        m_mapShareBeforePresentation = mapShare;
    }
    if (m_presentationFullScreen)
        setFullScreen(true);
    applySplitStyle(m_presentationSplitStyle);
    bool answer = false;
    PresentationMan::PresentationView* map = presentationFrame(indexOfMindmapView());
    if (map && map->beginPresentation()) {
        PresentationMan::PresentationView* text = presentationFrame(indexOfTextView());
        answer = text ? text->beginPresentation() : true;
    }
    // Set even when a view refused, because the window has already been changed by now;
    // endPresentation would otherwise return at its guard and restore nothing.
    m_presenting = true;
    return answer;
}

// The text view is ended only if the map view agreed to end, but the window is restored and
// m_presenting cleared in either case. The answer is the map view's alone.
bool DocWindow::endPresentation()
{
    if (!m_presenting)
        return true;
    PresentationMan::PresentationView* map = presentationFrame(indexOfMindmapView());
    const bool answer = map && map->endPresentation();
    if (answer) {
        if (PresentationMan::PresentationView* text = presentationFrame(indexOfTextView()))
            text->endPresentation();
    }
    setFullScreen(false);
    // Lets the pending events of leaving full screen run before the next window state is
    // requested. m_presenting is still true for any code they reach.
    QCoreApplication::processEvents();
    if (m_maximisedBeforePresentation)
        showMaximized();
    else
        showNormal();
    // The split style goes back first, so that the saved shares are applied to the layout they
    // were measured in.
    applySplitStyle(m_splitStyleBeforePresentation);
    setViewShares(m_textShareBeforePresentation, m_mapShareBeforePresentation);
    m_presenting = false;
    return answer;
}

namespace {

// The map view's step; the text view follows only when the map moved.
template <typename Step>
bool stepBoth(PresentationMan::PresentationView* map, PresentationMan::PresentationView* text, Step step)
{
    if (!map || !(map->*step)())
        return false;
    // The text view's own result is dropped: once the map has moved, the step counts as done.
    if (text)
        (text->*step)();
    return true;
}

} // namespace

bool DocWindow::rewindPresentation()
{
    return stepBoth(presentationFrame(indexOfMindmapView()), presentationFrame(indexOfTextView()),
                    &PresentationMan::PresentationView::rewindPresentation);
}

bool DocWindow::nextStep()
{
    return stepBoth(presentationFrame(indexOfMindmapView()), presentationFrame(indexOfTextView()),
                    &PresentationMan::PresentationView::nextStep);
}

bool DocWindow::previousStep()
{
    return stepBoth(presentationFrame(indexOfMindmapView()), presentationFrame(indexOfTextView()),
                    &PresentationMan::PresentationView::previousStep);
}

void DocWindow::zoomIn()
{
    if (PresentationMan::PresentationView* map = presentationFrame(indexOfMindmapView()))
        map->zoomIn();
}

void DocWindow::zoomOut()
{
    if (PresentationMan::PresentationView* map = presentationFrame(indexOfMindmapView()))
        map->zoomOut();
}

} // namespace Orbel::DocWindowMan
