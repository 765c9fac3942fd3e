// The layers of the map: the window's layer requests (add, rename, switch,
// delete) and the layer commands on the selected ideas.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/layertransitionanimation.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "widgets/dialogs/messagebox.h"

#include <QAction>

namespace Orbel::MMView {

namespace {

// The layer type an idea of the kind belongs on.
int layerTypeForKind(int kind)
{
    namespace Kinds = Document::IdeaNodeTypes;
    // Falls through in order, so a kind named in none of the three tests ends on the Normal type:
    // a Table gives AllTablesLayer, a Text idea gives NormalLayer.
    if (kind == Kinds::Bib || kind == Kinds::BibRef)
        return Global::Enums::AllReferencesLayer;
    if (kind == Kinds::Table || kind == Kinds::LOT)
        return Global::Enums::AllTablesLayer;
    if (kind == Kinds::Image || kind == Kinds::LOI)
        return Global::Enums::AllImagesLayer;
    return Global::Enums::NormalLayer;
}

// Counts over layers 0 to layers - 1, so callers pass the document's layer count. A result of 1
// for an idea visible on some layer means that taking it off that layer would leave it shown
// nowhere; deletion and hiding both rest on this.
int visibleLayerCount(const Document::IdeaNode* idea, int layers)
{
    int count = 0;
    for (int layer = 0; layer < layers; ++layer) {
        if (idea->isVisible(layer))
            ++count;
    }
    return count;
}

// Feeds the deletion rule: a Normal layer may go while this is 2 or more.
int normalLayerCount(const Document::LayeredNode* node)
{
    int count = 0;
    for (int layer = 0; layer < node->layerCount(); ++layer) {
        if (node->layerType(layer) == Global::Enums::NormalLayer)
            ++count;
    }
    return count;
}

} // namespace

// Every layer change: one canvas update and one selection notice, under the
// wait cursor.
class MindmapViewImpl::LayerFrame
{
public:
    // Renaming passes false and leaves open editors alone; adding, deleting and switching layers
    // pass true.
    explicit LayerFrame(MindmapViewImpl* view, bool closeEditors)
        : m_view(view)
        , m_wait(Qt::WaitCursor)
    {
        // The canvas update is the outer bracket and the selection change the inner one. The
        // destructor closes them in reverse, so the selection notice goes out while the canvas is
        // still held.
        m_view->beginCanvasUpdate();
        m_view->beginSelectionChange();
        if (closeEditors)
            m_view->closeEditors();
    }
    ~LayerFrame()
    {
        // The pointer turns null if the view is destroyed while the frame is open; there is then
        // no bracket left to close.
        if (!m_view)
            return;
        m_view->endSelectionChange();
        m_view->endCanvasUpdate();
    }

    // A copy would close both brackets a second time.
    LayerFrame(const LayerFrame&) = delete;
    LayerFrame& operator=(const LayerFrame&) = delete;

private:
    QPointer<MindmapViewImpl> m_view;
    // Released after the destructor's body has run, so the wait cursor also covers the work done
    // when the brackets close.
    UIUtil::MouseCursorHandle m_wait;
};

int MindmapViewImpl::layerCount() const
{
    // -1 tells "no document" apart from a layer count.
    return m_documentNode ? m_documentNode->layerCount() : -1;
}

QStringList MindmapViewImpl::layerNames() const
{
    return m_documentNode ? m_documentNode->layerNames() : QStringList();
}

void MindmapViewImpl::setLayerNames(const QStringList& names)
{
    if (!commandAllowed())
        return;
    {
        // The inner block closes the frame before layerChanged goes out, so listeners run after
        // the canvas update has ended. The other layer changes that emit it after a frame do the
        // same.
        LayerFrame frame(this, false);
        // The shorter side sets the limit: five names for three layers set layers 0 to 2 and
        // ignore the rest, two names for three layers leave layer 2 as it was.
        const int count = std::min<int>(names.size(), m_documentNode->layerCount());
        for (int index = 0; index < count; ++index)
            m_documentNode->setLayerName(index, names.at(index));
    }
    emit layerChanged();
}

void MindmapViewImpl::setLayerName(int index, const QString& name)
{
    if (!commandAllowed() || index < 0 || index >= m_documentNode->layerCount())
        return;
    // The document node's own notice reaches layerNameChanged.
    LayerFrame frame(this, false);
    m_documentNode->setLayerName(index, name);
}

void MindmapViewImpl::addEmptyLayer()
{
    addLayerFromCurrent(true, false);
}

void MindmapViewImpl::addDuplicateLayer(bool ideasOnly)
{
    // The flag is turned round on the way: ideasOnly true means that links are not duplicated.
    addLayerFromCurrent(false, !ideasOnly);
}

void MindmapViewImpl::addDuplicateLayer()
{
    addDuplicateLayer(false);
}

void MindmapViewImpl::addLayerFromCurrent(bool hideIdeas, bool duplicateLinks)
{
    if (!commandAllowed())
        return;
    {
        LayerFrame frame(this, true);
        // The layer current at this moment is the source; hideIdeas decides between an empty layer
        // and a duplicate.
        m_documentNode->addLayer(currentLayer(), hideIdeas, duplicateLinks);
    }
    emit layerChanged();
}

bool MindmapViewImpl::canDeleteLayerAt(int index) const
{
    if (!m_documentNode || !m_canvas)
        return false;
    const int count = m_documentNode->layerCount();
    // Layer 0 can't be deleted, which also guarantees deleteLayer that index - 1 is a real layer
    // to switch to.
    if (count <= 1 || index <= 0 || index >= count)
        return false;
    // The last Normal layer stays.
    return m_documentNode->layerType(index) != Global::Enums::NormalLayer || normalLayerCount(m_documentNode) >= 2;
}

bool MindmapViewImpl::canDeleteCurrentLayer() const
{
    return canDeleteLayerAt(currentLayer());
}

void MindmapViewImpl::deleteLayer(int index)
{
    // Asked again here, so the deletion rules hold even when the caller did not check first.
    if (!commandAllowed() || !canDeleteLayerAt(index))
        return;
    // Taken before the deletion and used as the bound throughout the rescue, while the layers
    // still have their old numbers.
    const int count = m_documentNode->layerCount();
    // The ideas shown only on the layer go to a layer of their kind, else
    // the first Normal layer above 0, else layer 0; each an undo step of
    // its own, before the deletion.
    QList<Document::IdeaNode*> stranded;
    // Collects first and changes visibility later, so the child list is not altered in the middle
    // of its own walk.
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        // Visible here with a count of 1 means visible nowhere else. Deleting layer 2, an idea on
        // layer 2 alone is stranded; one on layers 0 and 2 is not.
        if (idea && idea->isVisible(index) && visibleLayerCount(idea, count) == 1)
            stranded.append(idea);
    }
    {
        // One canvas update for the rescue and the deletion, and one fit
        // of the canvas rect over every idea, not one per rescued idea nor
        // one more for the ideas the switch announces again: on a large map
        // each walks every idea. The fit comes before the deletion renumbers
        // the layers above.
        LayerFrame frame(this, true);
        bool rescuedBelow = false;
        {
            // The hold lasts to the end of this inner block: it covers the rescue and the switch,
            // and is released before the camera refit below.
            const Document::CanvasFitHold fitHold(
                m_documentNode->document() ? m_documentNode->document()->canvasNode() : nullptr);
            for (Document::IdeaNode* idea : std::as_const(stranded)) {
                const int wanted = layerTypeForKind(idea->ideaType());
                int target = 0;
                // With types Normal, Normal, AllTables, Normal and index 3, a Table idea goes to
                // layer 2, an Image idea finds no match and goes to layer 1, and a Text idea
                // matches at once on layer 0.
                for (int layer = 0; layer < count; ++layer) {
                    if (layer == index)
                        continue;
                    const int type = m_documentNode->layerType(layer);
                    if (type == wanted) {
                        target = layer;
                        break;
                    }
                    // Target 0 doubles as "nothing found yet", so a Normal layer 0 does not block
                    // a later Normal layer from becoming the fallback.
                    if (target == 0 && type == Global::Enums::NormalLayer)
                        target = layer;
                }
                idea->setVisible(target, true);
                // Layer index - 1 is the one shown next, so a rescue onto it changes what the
                // camera has to fit. Deleting layer 3, target 2 sets the flag and target 1 does
                // not.
                rescuedBelow = rescuedBelow || target == index - 1;
            }
            // Done whichever layer was current, and before the deletion: the canvas then stands on
            // a layer whose number the renumbering does not touch.
            m_canvas->setCurrentLayer(index - 1);
        }
        // The camera glides to the zoom that fits the layer below with the
        // ideas rescued onto it.
        if (rescuedBelow && m_canvas->layerTransition())
            m_canvas->layerTransition()->refitCameraZoom();
        m_documentNode->deleteLayer(index);
    }
    emit layerChanged();
}

void MindmapViewImpl::setCurrentLayer(int index)
{
    // Asking for the layer already shown does nothing and emits no signal.
    if (!m_canvas || !m_documentNode || index < 0 || index >= m_documentNode->layerCount()
        || index == currentLayer())
        return;
    {
        LayerFrame frame(this, true);
        // Auto-arrange is turned off ahead of the switch and is not turned on again here;
        // stepLayer leaves it as it is.
        m_canvas->setAutoArrange(false);
        m_canvas->setCurrentLayer(index);
        m_canvas->recalculateSceneRect(false);
    }
    emit activated(this);
    setFocus(Qt::OtherFocusReason);
    emit layerChanged();
    emit mindmapChanged();
}

QObject* MindmapViewImpl::layeredNode() const
{
    return m_documentNode.data();
}

bool MindmapViewImpl::canGoToNextLayer() const
{
    // With three layers, 0 and 1 have a next layer and 2 has none.
    return m_documentNode && currentLayer() < m_documentNode->layerCount() - 1;
}

bool MindmapViewImpl::canGoToPreviousLayer() const
{
    return currentLayer() > 0;
}

void MindmapViewImpl::nextLayer()
{
    if (m_canvas && canGoToNextLayer())
        stepLayer(1);
}

void MindmapViewImpl::previousLayer()
{
    if (m_canvas && canGoToPreviousLayer())
        stepLayer(-1);
}

// No range check of its own: nextLayer and previousLayer test the canvas and the range before
// calling. Unlike setCurrentLayer, it neither takes the focus nor emits activated.
void MindmapViewImpl::stepLayer(int step)
{
    {
        LayerFrame frame(this, true);
        m_canvas->setCurrentLayer(currentLayer() + step);
    }
    emit layerChanged();
}

void MindmapViewImpl::createLayerForSelectedIdeas()
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    // Listed before the layer is added, so the command works on the ideas selected at its start,
    // whatever the addition does to the selection.
    const QList<Document::IdeaNode*> ideas = selectedIdeasOf(m_documentNode.data());
    addEmptyLayer();
    // addEmptyLayer has emitted layerChanged by now, and a listener may have taken the document
    // away.
    if (!m_documentNode)
        return;
    // Relies on the new layer being the last one.
    const int layer = m_documentNode->layerCount() - 1;
    // Adds the ideas to the new layer without hiding them on the layers they were on.
    for (Document::IdeaNode* idea : ideas)
        idea->setVisible(layer, true);
    // A second notice after the one from addEmptyLayer, since the layer has its ideas only now.
    emit layerChanged();
}

void MindmapViewImpl::showSelectedIdeasOnLayerActionClicked(QAction* action)
{
    if (!action || !commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    bool isInt = false;
    // The action carries the layer index as its data. Data that is no number converts to 0, a
    // valid layer, so the flag has to be tested as well as the range.
    const int index = action->data().toInt(&isInt);
    if (!isInt || index < 0 || index >= m_documentNode->layerCount())
        return;
    CommandFrame frame(this, tr("Show ideas on layer '%1'").arg(m_documentNode->layerName(index)),
                       CommandFrame::NoBracket, true);
    for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data()))
        idea->setVisible(index, true);
}

void MindmapViewImpl::showSelectedIdeasOnlyOnCurrentLayerActionClicked()
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    const int layer = currentLayer();
    CommandFrame frame(this, tr("Show ideas only on layer '%1'").arg(m_documentNode->layerName(layer)),
                       CommandFrame::NoBracket, true);
    for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data()))
        idea->showOnlyOnLayer(layer);
}

void MindmapViewImpl::hideSelectedIdeasOnLayerActionClicked()
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    const int count = m_documentNode->layerCount();
    const QList<Document::IdeaNode*> ideas = selectedIdeasOf(m_documentNode.data());
    // An idea shown on no other layer would vanish from the map.
    QStringList blocked;
    // Numbers the untitled ideas among the blocked ones: blocked titles "", "A", "" are listed as
    // [Unnamed Idea 1], A, [Unnamed Idea 2].
    int unnamed = 0;
    for (const Document::IdeaNode* idea : ideas) {
        if (visibleLayerCount(idea, count) > 1)
            continue;
        blocked.append(idea->title().isEmpty() ? tr("[Unnamed Idea %1]").arg(++unnamed) : idea->title());
    }
    // One blocked idea stops the whole command; the others are not hidden either.
    if (blocked.size() == 1) {
        UIUtil::MessageBox::information(
            this, tr("Cannot hide this idea"),
            tr("Cannot hide idea '%1' on this layer because it is not visible elsewhere.").arg(blocked.constFirst()));
        return;
    }
    if (blocked.size() > 1) {
        // Yes runs the slot that narrows the selection to the blocked ideas. This call hides
        // nothing, whatever the answer.
        UIUtil::MessageBox::question(
            this, tr("Cannot hide ideas"),
            tr("Cannot hide ideas '%1' on this layer because they are not visible elsewhere. Do you want to select "
               "only these ideas?")
                .arg(blocked.join(QLatin1Char(','))),
            { { QMessageBox::Yes, {}, this, SLOT(selectOnlySelectedIdeasVisibleOnThisLayer()) },
              { QMessageBox::No } },
            QMessageBox::No);
        return;
    }
    const int layer = currentLayer();
    CommandFrame frame(this, tr("Hide ideas on layer '%1'").arg(m_documentNode->layerName(layer)),
                       CommandFrame::NoBracket, true);
    // Every idea left here was counted on at least two layers, so each stays visible somewhere.
    for (Document::IdeaNode* idea : ideas)
        idea->setVisible(layer, false);
}

void MindmapViewImpl::selectOnlySelectedIdeasVisibleOnThisLayer()
{
    // Runs from the message box's button, by which time the document may be gone.
    if (!m_documentNode)
        return;
    const int count = m_documentNode->layerCount();
    for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data())) {
        // Deselects the ideas that could be hidden; those that blocked the command stay selected.
        if (visibleLayerCount(idea, count) > 1)
            idea->setSelected(false, false);
    }
}

} // namespace Orbel::MMView
