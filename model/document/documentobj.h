#pragma once

#include "core/uiutil/resourcecontainer.h"
#include "model/document/doc.h"

#include <QPointer>
#include <QUuid>

namespace Orbel::Document {

class DocumentUndoStack;
class RootNode;

// One open document: its node tree, its undo stack and its metadata. It
// owns the root of the tree, gathers the tree's change reports into
// documentChanged (once per batch) and keeps the operations on its undo
// stack pointed at the right node and document ids.
class DocumentObj : public DocLib::Doc, public UIUtil::ResourceContainer
{
    Q_OBJECT

public:
    explicit DocumentObj(QObject* windowContainer = nullptr);
    ~DocumentObj() override;

    // None for none or for another kind of document.
    static DocumentObj* toDocumentObj(DocLib::Doc* doc);

    RootNode* rootNode() const;
    // Makes what is missing of the tree's skeleton; when anything was made,
    // the undo stack is cleared so that the making cannot be undone.
    void createDefaultNodes();

    // Node states: 0 created, 1 restoring, 2 active, 3 zombie. Setting a
    // state also marks the document clean.
    int state() const { return m_state; }
    void setState(int state);
    // Activating the document activates its whole tree in one batch.
    virtual void onStateChanged(int oldState, int newState);

    DocumentUndoStack* undoStack() const;
    void createUndoStack();
    void clearUndoStack();
    bool isUndoIdle() const override;

    // Also re-targets every operation on the undo stack to the new id.
    void setUuid(const QUuid& uuid) override;
    void setSafe() override;

    // Mends the node tree after loading and after undo or redo.
    virtual void repairNodeTree(bool force);

signals:
    void documentChanged(int flags);
    void undoStackChanged();

public slots:
    void handleNodeChanged(int flags);
    void handleCanRedoChanged(bool canRedo);
    void handleCanUndoChanged(bool canUndo);
    void handleCleanChanged(bool clean);
    void handleIndexChanged(int index);
    void handleRedoTextChanged(const QString& text);
    void handleUndoTextChanged(const QString& text);
    void onNodeIdChanged(const QUuid& oldId, const QUuid& newId);

private:
    QPointer<RootNode> m_root;
    QPointer<DocumentUndoStack> m_undoStack;
    int m_changeFlags = 0;
    int m_changeBatchDepth = 0;
    int m_state = 0;
};

} // namespace Orbel::Document
