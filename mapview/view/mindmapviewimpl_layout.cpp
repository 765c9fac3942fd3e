// Layout and arrangement commands: the layout of the central ideas or of
// chosen subtrees, the order children are numbered in, turning and
// mirroring an idea's drawing, making ideas central and re-arranging
// branches.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionsnapshot.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QPointer>
#include <QSet>
#include <QTransform>

namespace Orbel::MMView {

namespace {

using Ideas = QList<QPointer<Document::IdeaNode>>;

// The selected ideas in selection order; visibleOnly keeps those shown on
// the layer.
Ideas selectedIdeas(const Document::Node* parent, int layer, bool visibleOnly)
{
    // Guarded pointers: an idea deleted while a command works through the list reads as null,
    // which is why the loops over such lists test each entry.
    Ideas ideas;
    forEachSelected(parent, [&](Document::Node* node) {
        Document::IdeaNode* idea = Document::ideaNodeCast(node);
        // With visibleOnly false the layer plays no part, and ideas hidden on it are kept too.
        if (idea && (!visibleOnly || idea->isVisible(layer)))
            ideas.append(idea);
        // True keeps the walk going to the end of the selection.
        return true;
    });
    return ideas;
}

// The central ideas shown on the layer, in child order.
Ideas centralIdeas(const Document::Node* parent, int layer)
{
    Ideas ideas;
    for (Document::NodeVectorIterator it = Document::IdeaNode::centralIdeaIterator(layer, parent); !it.atEnd();
         it.next(1)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            ideas.append(idea);
    }
    return ideas;
}

// Drops every target below another target: each climbs its parents once,
// stopping at an idea met twice (up-links that go round).
Ideas topmostTargets(const Ideas& targets, int layer)
{
    // Filled with all targets before the climb begins, so the result does not depend on the order
    // of selection.
    QSet<const Document::IdeaNode*> marked;
    for (const QPointer<Document::IdeaNode>& target : targets)
        marked.insert(target.data());
    Ideas topmost;
    for (const QPointer<Document::IdeaNode>& target : targets) {
        if (!target)
            continue;
        // Starts with the target itself. If the up-links lead back to it, the climb stops there
        // instead of finding the target among the marked ideas and dropping it as its own
        // descendant.
        QSet<const Document::IdeaNode*> met{ target.data() };
        bool nested = false;
        // For a chain A, B, C from the top with A and C targeted, C climbs past B, which is
        // unmarked, and meets A, so C is dropped. A has no parent and stays.
        for (const Document::IdeaNode* above = target->constParentIdea(layer); above && !nested;
             above = above->constParentIdea(layer)) {
            // Has to come before the test against the marked ideas, or a loop back to the target
            // would count as nesting.
            if (met.contains(above))
                break;
            met.insert(above);
            nested = marked.contains(above);
        }
        if (!nested)
            topmost.append(target);
    }
    return topmost;
}

// An idea's own drawing turned or mirrored; its place on the map stays.
QTransform turned(const QTransform& matrix, double degrees)
{
    QTransform rotation;
    rotation.rotate(degrees, Qt::ZAxis);
    // Qt multiplies points from the left, so the idea's own matrix applies first and the turn
    // after it. From an identity matrix, 90 degrees take (1, 0) to (0, 1), which is clockwise on a
    // screen whose y axis points down.
    return matrix * rotation;
}

// Negates the two factors that feed one output axis and leaves dx and dy alone, so the drawing
// flips about its own offset. Mirroring twice gives the first matrix back.
QTransform mirrored(const QTransform& m, bool horizontal)
{
    // m11 and m21 make up the new x. With m11 = 1, m21 = 0 and dx = 10, the point x = 3 moves from
    // 13 to 7.
    if (horizontal)
        return QTransform(-m.m11(), m.m12(), -m.m21(), m.m22(), m.dx(), m.dy());
    // The same for y, which is made up of m12 and m22.
    return QTransform(m.m11(), -m.m12(), m.m21(), -m.m22(), m.dx(), m.dy());
}

// The layout is set on each target and the scene rectangle fits the
// result, shrinking too. Locks do not hold a layout back.
void applyLayout(MindmapViewImpl* view, const QString& name, int layout, bool mainIdeas)
{
    using Frame = MindmapViewImpl::CommandFrame;
    // Read once, so that targets and layouts refer to the same layer throughout.
    const int layer = view->currentLayer();
    Document::LayeredNode* parent = view->documentNode();
    {
        // The inner block ends the frame before the scene rectangle is worked out and
        // selectionChanged goes out, so both come after the bracketed changes.
        const Frame frame(view, name, Frame::CanvasUpdate | Frame::SelectionChange);
        Ideas targets;
        if (mainIdeas) {
            // The selected central ideas, else all of them.
            const Ideas centrals = centralIdeas(parent, layer);
            // With three central ideas and two of them selected, those two are laid out. Selected
            // ideas that are not central do not count here.
            for (const QPointer<Document::IdeaNode>& central : centrals) {
                if (central && central->isSelected())
                    targets.append(central);
            }
            // Reached with no central idea selected, even when other ideas are.
            if (targets.isEmpty())
                targets = centrals;
        } else if (parent->selectionCount() == 0) {
            targets = centralIdeas(parent, layer);
        } else {
            // An idea below another target is left out, as the upper one's subtree already takes
            // it in. A selection of links or hidden ideas alone gives no targets; it does not fall
            // back to the central ideas.
            targets = topmostTargets(selectedIdeas(parent, layer, true), layer);
        }
        for (const QPointer<Document::IdeaNode>& target : std::as_const(targets)) {
            // An earlier target's layout may have removed this one.
            if (target)
                target->changeSubtreeLayout(layer, layout, true);
        }
        if (Document::DocumentObj* document = view->documentObj())
            document->setDirty(true);
    }
    if (Canvas* canvas = view->canvas())
        canvas->recalculateSceneRect(false);
    emit view->selectionChanged();
}

// Each selected idea's drawing changed by itself; locked ones are named.
template <typename Change>
void transformSelectedIdeas(MindmapViewImpl* view, const QString& name, Change change)
{
    // Checked before the frame is opened, so a refused command opens none.
    if (!view->commandAllowed())
        return;
    MindmapViewImpl::CommandFrame frame(view, name, MindmapViewImpl::CommandFrame::CanvasUpdate);
    // The change is a pure function from the old matrix to the new one, applied to each idea on
    // its own; children are not turned along with their parent.
    applyToSelected(
        frame, view->documentNode(),
        [&change](Document::IdeaNode* idea) { idea->setWMatrix(change(idea->wMatrix())); }, passOver);
    // Comes after the walk, when the frame has gathered the locked titles.
    frame.reportLocked(MindmapViewImpl::CommandFrame::IdeaFamily);
}

} // namespace

// --- Layouts ---

void MindmapViewImpl::setMainIdeaLayout(int layout)
{
    // The canvas, the document and the command guard are all settled here, because applyLayout
    // uses the document node without testing it.
    if (!m_canvas || !documentObj() || !commandAllowed())
        return;
    applyLayout(this, tr("set layout"), layout, true);
}

void MindmapViewImpl::setSubtreeLayout(int layout)
{
    if (!m_canvas || !documentObj() || !commandAllowed())
        return;
    applyLayout(this, tr("set subtree layout"), layout, false);
}

bool MindmapViewImpl::canSetMainIdeaLayout() const
{
    return m_documentNode && mainCentralIdea();
}

bool MindmapViewImpl::canSetSubtreeLayout() const
{
    // A selection is not required: with nothing selected, the command lays out the visible central
    // ideas.
    return m_documentNode && Document::IdeaNode::visibleCentralIdeaCount(currentLayer(), m_documentNode.data()) > 0;
}

// --- Orientation ---

void MindmapViewImpl::setOrientation(int orientation)
{
    if (!commandAllowed())
        return;
    const int layer = currentLayer();
    const CommandFrame frame(this, tr("set orientation"), CommandFrame::CanvasUpdate);
    // Sets the orientation on the selected ideas alone, not on their subtrees, and includes those
    // hidden on this layer.
    for (const QPointer<Document::IdeaNode>& idea : selectedIdeas(m_documentNode.data(), layer, false)) {
        if (idea)
            idea->setOrientation(layer, orientation);
    }
}

// Every idea of each selected subtree takes the orientation. The tree is
// renumbered once, after the walk, instead of after every idea.
void MindmapViewImpl::setRenumberOrientation(int orientation)
{
    if (!commandAllowed())
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    const int layer = currentLayer();
    CommandFrame frame(this, tr("Change renumbering orientation"), CommandFrame::CanvasUpdate, true);
    Document::DocumentObj* document = documentObj();
    // True only if the updates were on at the start. If someone further out has already turned
    // them off, they stay off here and turning them on again is left to that caller.
    const bool held = document && document->neighbourSequenceUpdatesEnabled();
    if (held)
        document->setNeighbourSequenceUpdatesEnabled(false, layer);
    for (const QPointer<Document::IdeaNode>& root : selectedIdeas(m_documentNode.data(), layer, false)) {
        if (!root)
            continue;
        // A locked root keeps its whole subtree out of the change. Locks further down are not
        // looked at in this walk.
        if (root->isLocked()) {
            frame.addLockedTitle(root->title());
            continue;
        }
        // Stops the walk if it comes round to an idea it has already handled. The set is new for
        // each root, so when a root and its descendant are both selected the shared ideas are
        // visited twice and given the same value.
        QSet<QUuid> met;
        for (Document::IdeaNode* idea = root.data(); idea && !met.contains(idea->id());
             idea = idea->adjacentIdeaInTree(layer, root.data(), true)) {
            met.insert(idea->id());
            idea->setOrientation(layer, orientation);
        }
    }
    // Switched on again while the frame is still open, so the one renumbering falls within the
    // same canvas update as the orientation changes.
    if (held && document)
        document->setNeighbourSequenceUpdatesEnabled(true, layer);
    frame.reportLocked(CommandFrame::IdeaFamily);
}

void MindmapViewImpl::setRenumberClockwise()
{
    setRenumberOrientation(Global::Enums::Clockwise);
}

void MindmapViewImpl::setRenumberCounterClockwise()
{
    setRenumberOrientation(Global::Enums::CounterClockwise);
}

// --- Turning and mirroring an idea's drawing ---

void MindmapViewImpl::rotateClockwise()
{
    // The angle is positive for clockwise because y grows downwards on the map.
    transformSelectedIdeas(this, tr("rotate clockwise"), [](const QTransform& m) { return turned(m, 90.0); });
}

void MindmapViewImpl::rotateCounterClockwise()
{
    transformSelectedIdeas(this, tr("rotate counter-clockwise"), [](const QTransform& m) { return turned(m, -90.0); });
}

void MindmapViewImpl::mirrorHorizontal()
{
    // Left-right changes the sign of x; mirrorVertical below does so for y.
    transformSelectedIdeas(this, tr("mirror left-right"), [](const QTransform& m) { return mirrored(m, true); });
}

void MindmapViewImpl::mirrorVertical()
{
    transformSelectedIdeas(this, tr("mirror up-down"), [](const QTransform& m) { return mirrored(m, false); });
}

// --- Central ideas and branches ---

void MindmapViewImpl::setAsCentral()
{
    if (!m_canvas || !commandAllowed())
        return;
    const int layer = currentLayer();
    const CommandFrame frame(this, tr("set as central idea"),
                             CommandFrame::CanvasUpdate | CommandFrame::SelectionChange);
    // Handles several selected ideas, although canSetAsCentral offers the command for exactly one.
    for (const QPointer<Document::IdeaNode>& idea : selectedIdeas(m_documentNode.data(), layer, false)) {
        if (!idea)
            continue;
        idea->setCentral(layer, true);
        emit logMessage(4098, tr("Setting %1 as central idea on layer %2").arg(idea->title()).arg(layer));
        // Listeners of this signal may delete the idea or close the canvas, hence the fresh tests
        // of both before arranging.
        emit idea->setAsRotationCenter(idea->id(), layer);
        if (idea && m_canvas && m_canvas->autoArrange())
            idea->autoArrangeQuietly(layer, true, 0.0, false);
    }
}

bool MindmapViewImpl::canSetAsCentral() const
{
    // Counting up to 2 is enough to tell one idea from several without walking a large selection;
    // none and two or more are both refused.
    if (!m_documentNode || selectedIdeaCountUpTo(2) != 1)
        return false;
    const int layer = currentLayer();
    // Compares by the order of the enumerators: layer types after PresentationLayer accept an idea
    // of whatever kind, while that type and those before it need a visible Text idea. Reordering
    // the enum would change this rule.
    if (m_documentNode->layerType(layer) > Global::Enums::PresentationLayer)
        return true;
    bool text = false;
    // The flag is overwritten at every entry, and a selected link sets it to false. Stopping at
    // the first match keeps a link later in the selection from wiping out the result.
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&](Document::Node*, const Document::IdeaNode* idea, Document::LinkNode*) {
                             text = idea && idea->isVisible(layer)
                                    && idea->ideaType() == Document::IdeaNodeTypes::Text;
                             return !text;
                         });
    return text;
}

// Re-arranging moves ideas: refused while the view refuses edits.
void MindmapViewImpl::selectedIdeasArrange()
{
    if (!commandAllowed())
        return;
    const int layer = currentLayer();
    const CommandFrame frame(this, tr("Auto-Arrange Branches"), CommandFrame::CanvasUpdate, true);
    // Arranges from each selected idea whether or not the canvas has auto-arrange on, unlike
    // setAsCentral, which arranges only when it is on.
    for (const QPointer<Document::IdeaNode>& idea : selectedIdeas(m_documentNode.data(), layer, false)) {
        if (idea)
            idea->autoArrangeQuietly(layer, true, 0.0, false);
    }
}

// --- Argument-free forms ---

void MindmapViewImpl::setSubtreeLayoutStar() { setSubtreeLayout(Global::Enums::Star); }
// These forms fix the layout argument, so an action can be connected to them directly; guards and
// the choice of targets stay in setSubtreeLayout.
void MindmapViewImpl::setSubtreeLayoutTopDown() { setSubtreeLayout(Global::Enums::TopDown); }
void MindmapViewImpl::setSubtreeLayoutBottomUp() { setSubtreeLayout(Global::Enums::BottomUp); }
void MindmapViewImpl::setSubtreeLayoutLeftToRight() { setSubtreeLayout(Global::Enums::LeftToRight); }
void MindmapViewImpl::setSubtreeLayoutRightToLeft() { setSubtreeLayout(Global::Enums::RightToLeft); }
void MindmapViewImpl::setSubtreeLayoutSimpleListLeft() { setSubtreeLayout(Global::Enums::SimpleListLeft); }
void MindmapViewImpl::setSubtreeLayoutSimpleListRight() { setSubtreeLayout(Global::Enums::SimpleListRight); }
void MindmapViewImpl::setSubtreeLayoutSimpleListAlternating()
{
    setSubtreeLayout(Global::Enums::SimpleListAlternating);
}
void MindmapViewImpl::setSubtreeLayoutChainLeft() { setSubtreeLayout(Global::Enums::ChainLeft); }
void MindmapViewImpl::setSubtreeLayoutChainRight() { setSubtreeLayout(Global::Enums::ChainRight); }
void MindmapViewImpl::setSubtreeLayoutChainAlternating() { setSubtreeLayout(Global::Enums::ChainAlternating); }
void MindmapViewImpl::setSubtreeLayoutCircleChainClockwise()
{
    setSubtreeLayout(Global::Enums::CircularChainClockwise);
}
void MindmapViewImpl::setSubtreeLayoutCircleChainAntiClockwise()
{
    setSubtreeLayout(Global::Enums::CircularChainAntiClockwise);
}
void MindmapViewImpl::setSubtreeLayoutSideways() { setSubtreeLayout(Global::Enums::Sideways); }
void MindmapViewImpl::setSubtreeLayoutSandwich() { setSubtreeLayout(Global::Enums::Sandwich); }

// The same layouts for the central ideas. They go through setMainIdeaLayout and so reach the
// selected central ideas, or all of them when none is selected.
void MindmapViewImpl::setMainIdeaLayoutStar() { setMainIdeaLayout(Global::Enums::Star); }
void MindmapViewImpl::setMainIdeaLayoutTopDown() { setMainIdeaLayout(Global::Enums::TopDown); }
void MindmapViewImpl::setMainIdeaLayoutBottomUp() { setMainIdeaLayout(Global::Enums::BottomUp); }
void MindmapViewImpl::setMainIdeaLayoutLeftToRight() { setMainIdeaLayout(Global::Enums::LeftToRight); }
void MindmapViewImpl::setMainIdeaLayoutRightToLeft() { setMainIdeaLayout(Global::Enums::RightToLeft); }
void MindmapViewImpl::setMainIdeaLayoutSimpleListLeft() { setMainIdeaLayout(Global::Enums::SimpleListLeft); }
void MindmapViewImpl::setMainIdeaLayoutSimpleListRight() { setMainIdeaLayout(Global::Enums::SimpleListRight); }
void MindmapViewImpl::setMainIdeaLayoutSimpleListAlternating()
{
    setMainIdeaLayout(Global::Enums::SimpleListAlternating);
}
void MindmapViewImpl::setMainIdeaLayoutChainLeft() { setMainIdeaLayout(Global::Enums::ChainLeft); }
void MindmapViewImpl::setMainIdeaLayoutChainRight() { setMainIdeaLayout(Global::Enums::ChainRight); }
void MindmapViewImpl::setMainIdeaLayoutChainAlternating() { setMainIdeaLayout(Global::Enums::ChainAlternating); }
void MindmapViewImpl::setMainIdeaLayoutCircleChainClockwise()
{
    setMainIdeaLayout(Global::Enums::CircularChainClockwise);
}
void MindmapViewImpl::setMainIdeaLayoutCircleChainAntiClockwise()
{
    setMainIdeaLayout(Global::Enums::CircularChainAntiClockwise);
}
void MindmapViewImpl::setMainIdeaLayoutSideways() { setMainIdeaLayout(Global::Enums::Sideways); }
void MindmapViewImpl::setMainIdeaLayoutSandwich() { setMainIdeaLayout(Global::Enums::Sandwich); }

} // namespace Orbel::MMView
