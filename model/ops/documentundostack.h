#pragma once

#include "model/ops/undostack.h"

#include <memory>

class QDomNode;

namespace Orbel::Document {

class CanvasFitHold;
class CanvasNode;
class DocumentObj;

// The undo stack of one document. Undo and redo step over NodeNopOp
// markers together with the operation before them, so a marker never costs
// the user a keystroke, and a marker with no operation before it is no step
// at all (nothing to undo or redo, no name); after an undo or redo run by
// the operation manager the document repairs its node tree; and a stored
// history can be read back.
class DocumentUndoStack : public OpMan::UndoStack
{
    Q_OBJECT

public:
    // The document is also the QObject parent and outlives the stack.
    explicit DocumentUndoStack(DocumentObj* document);
    ~DocumentUndoStack() override;

    bool canUndo() const override;
    bool canRedo() const override;
    void redo() override;
    void undo() override;
    void endMacro() override;
    void clear() override;
    QString undoText() const override;
    QString redoText() const override;
    void afterUndoRedo() override;
    // Rebuilds the history stored under the element: every child element is
    // an operation (chosen by its "id" attribute when it has a valid one,
    // else by its tag name) or an "undocommand" group of them. Elements that
    // name no operation, and operations that cannot read themselves, are
    // logged and skipped; a group that loses some of them stays one step.
    bool readHistory(const QDomElement& history) override;

    DocumentObj* document() const { return m_document; }

    // While a step is composed, the canvas fits its rect to the ideas once,
    // when the step is closed, instead of after every idea the step removes
    // (each fit walks every idea). Nothing outside a step.
    void holdCanvasFitForStep();

    static bool isMarker(const QUndoCommand* command);

private:
    // Whether a named step lies below or above the index, active or not.
    bool hasUndoStep() const;
    bool hasRedoStep() const;
    bool readRecursive(const QDomNode& node);
    // The document's canvas node, whose fit to the ideas a step holds.
    CanvasNode* heldCanvas() const;
    // Turns the neighbour ids that a step restored into live neighbours.
    void resolvePendingNeighbours();

    DocumentObj* m_document = nullptr;
    std::unique_ptr<CanvasFitHold> m_stepCanvasHold;
};

} // namespace Orbel::Document
