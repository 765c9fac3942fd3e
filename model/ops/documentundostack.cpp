#include "model/ops/documentundostack.h"

#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/node/canvasnode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/ops/deferredstep.h"
#include "model/ops/nodenopop.h"
#include "model/ops/opregistry.h"
#include "model/ops/readnestingguard.h"

#include <QDomElement>
#include <QDomNode>

namespace Orbel::Document {

namespace DeferredStep = OpMan::DeferredStep;

DocumentUndoStack::DocumentUndoStack(DocumentObj* document)
    : UndoStack(document)
    , m_document(document)
{
}

DocumentUndoStack::~DocumentUndoStack() = default;

bool DocumentUndoStack::isMarker(const QUndoCommand* command)
{
    return dynamic_cast<const NodeNopOp*>(command) != nullptr;
}

bool DocumentUndoStack::hasUndoStep() const
{
    // Below a lone marker lies nothing it belongs with: what the marker
    // closed off was taken back already.
    const int current = index();
    return current > 0 && !(current == 1 && isMarker(DeferredStep::commandAsItStands(this, 0)));
}

bool DocumentUndoStack::hasRedoStep() const
{
    // A marker left on top after an undo closes off the redo history; it
    // is nothing to redo itself.
    const int current = index();
    return current < count() &&
           !(current == count() - 1 && isMarker(DeferredStep::commandAsItStands(this, current)));
}

bool DocumentUndoStack::canUndo() const
{
    return UndoStack::canUndo() && hasUndoStep();
}

bool DocumentUndoStack::canRedo() const
{
    return UndoStack::canRedo() && hasRedoStep();
}

void DocumentUndoStack::redo()
{
    DeferredStep::make(this);
    const DepthRaise raise(m_redoDepth);
    if (!canRedo())
        return;
    const CanvasFitHold hold(heldCanvas());
    baseRedo();
    // The marker after the operation goes with it, also when it ends the
    // history.
    if (UndoStack::canRedo() && isMarker(command(index())))
        baseRedo();
    resolvePendingNeighbours();
}

void DocumentUndoStack::undo()
{
    DeferredStep::make(this);
    const DepthRaise raise(m_undoDepth);
    if (!canUndo())
        return;
    const CanvasFitHold hold(heldCanvas());
    if (index() > 1 && isMarker(command(index() - 1)))
        baseUndo();
    if (canUndo())
        baseUndo();
    resolvePendingNeighbours();
}

void DocumentUndoStack::endMacro()
{
    UndoStack::endMacro();
    if (macroDepth() == 0)
        m_stepCanvasHold.reset();
}

void DocumentUndoStack::clear()
{
    UndoStack::clear();
    m_stepCanvasHold.reset();
}

void DocumentUndoStack::holdCanvasFitForStep()
{
    if (!m_stepCanvasHold && isComposingStep())
        m_stepCanvasHold = std::make_unique<CanvasFitHold>(heldCanvas());
}

CanvasNode* DocumentUndoStack::heldCanvas() const
{
    // Every idea a step brings back, hides or removes would have the canvas
    // refit its rect over all ideas; it refits once, after the step.
    return m_document ? m_document->canvasNode() : nullptr;
}

void DocumentUndoStack::resolvePendingNeighbours()
{
    // Only once the whole step has run: within it, the other end of a
    // restored neighbour may not exist yet, and unresolved ids are dropped.
    LayeredNode* layers = m_document ? m_document->documentNode() : nullptr;
    if (!layers)
        return;
    const QList<Node*> children = layers->childNodes();
    for (Node* child : children) {
        DrawableNode* drawable = drawableNodeCast(child);
        if (drawable && drawable->state() != Node::Zombie && drawable->hasPendingNeighbourIds())
            drawable->resolveNeighbours();
    }
}

QString DocumentUndoStack::undoText() const
{
    const int current = index();
    if (!hasUndoStep())
        return QString();
    if (current > 1 && isMarker(DeferredStep::commandAsItStands(this, current - 1)))
        return DeferredStep::commandAsItStands(this, current - 2)->actionText();
    return UndoStack::undoText();
}

QString DocumentUndoStack::redoText() const
{
    const int current = index();
    if (!hasRedoStep())
        return QString();
    if (isMarker(DeferredStep::commandAsItStands(this, current)))
        return DeferredStep::commandAsItStands(this, current + 1)->actionText();
    return UndoStack::redoText();
}

void DocumentUndoStack::afterUndoRedo()
{
    // The operation manager keeps the stack busy around this call, so only
    // a forced repair runs now.
    if (m_document)
        m_document->repairNodeTree(true);
}

bool DocumentUndoStack::readHistory(const QDomElement& history)
{
    if (history.isNull())
        return true;
    DeferredStep::make(this);
    for (QDomNode child = history.firstChild(); !child.isNull(); child = child.nextSibling())
        readRecursive(child);
    return true;
}

bool DocumentUndoStack::readRecursive(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (element.isNull())
        return false;
    bool idRead = false;
    const int id = element.attribute(QStringLiteral("id"), QStringLiteral("-1")).toInt(&idRead);
    const bool validId = idRead && id != -1;
    const QString tag = element.tagName().toLower();
    if (validId || tag != QLatin1String("undocommand")) {
        std::unique_ptr<DocumentOp> op = validId ? createOpById(id) : createOpByName(tag);
        if (!op) {
            qCWarning(lcModel, "DocumentUndoStack::readRecursive() failed to create %s", qUtf8Printable(tag));
            return true;
        }
        // An operation that cannot read itself would replay something other
        // than what was stored (a creation without its id makes a new node on
        // every redo and removes none on undo), so it is left out.
        if (!op->readDom(element)) {
            qCWarning(lcModel, "DocumentUndoStack::readRecursive() skipped %s: it could not be read",
                      qUtf8Printable(tag));
            return false;
        }
        push(op.release());
        return true;
    }
    const ReadNestingGuard nesting;
    if (nesting.tooDeep()) {
        qCWarning(lcModel, "DocumentUndoStack::readRecursive() skipped groups nested deeper than %d levels",
                  ReadNestingGuard::MaxDepth);
        return true;
    }
    beginMacro(element.attribute(QStringLiteral("name")));
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        readRecursive(child);
    endMacro();
    return true;
}

} // namespace Orbel::Document
