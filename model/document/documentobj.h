#pragma once

#include "core/uiutil/resourcecontainer.h"
#include "model/bibref/bibrefstruct.h"
#include "model/document/doc.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUuid>

namespace Orbel::Document {

class DocumentSettings;
class DocumentSettingsWatcher;
class DocumentUndoStack;
class LayeredNode;
class Node;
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
    // The plain node titled "resources" under the root, which holds the
    // shapes and blobs; none without one.
    Node* resourcesNode() const;
    // The layered node titled "document" under the root, which holds the
    // layers, the canvas, the ideas and the links; none without one.
    LayeredNode* documentNode() const;
    // Makes what is missing of the tree's skeleton; when anything was made,
    // the undo stack is cleared so that the making cannot be undone.
    void createDefaultNodes();

    // Node states: 0 created, 1 restoring, 2 active, 3 zombie. Setting a
    // state also marks the document clean.
    int state() const { return m_state; }
    void setState(int state);
    // Activating the document activates its whole tree in one batch.
    virtual void onStateChanged(int oldState, int newState);

    // The styles and page set-up, made on first use and again after they
    // were deleted; owned by the document.
    DocumentSettings* documentSettings();
    // The named watcher below the root, made on first use and again after
    // it was deleted.
    DocumentSettingsWatcher* settingsWatcher();

    DocumentUndoStack* undoStack() const;
    void createUndoStack();
    void clearUndoStack();
    bool isUndoIdle() const override;

    // Also re-targets every operation on the undo stack to the new id.
    void setUuid(const QUuid& uuid) override;
    void setSafe() override;

    // Offer a picture or data to the document's rich texts under the name,
    // without storing a blob: for the blobs the document holds already.
    virtual void addResourceImage(const QString& name, const QImage& image);
    virtual void addResourceData(const QString& name, const QByteArray& bytes);

    // Mends the node tree after loading and after undo or redo.
    virtual void repairNodeTree(bool force);

    // The document as one HTML page, for the text view, printing and the
    // exporters: the switches every caller passes, the style sheet and the
    // page around a body, and the references of a layer.
    enum TextViewHtmlFlag : unsigned {
        LinkAnchors = 0x01,
        ParagraphHeadings = 0x02,
        HeadingsOnly = 0x04,
        AllIdeaTitles = 0x08,
        StyleSheet = 0x10,
        MetaTags = 0x20,
        EmbedImages = 0x80,
    };
    using TextViewHtmlFlags = unsigned;
    // Empty without settings or without a text view style.
    QString textViewStyleSheet(bool withLinkColour) const;
    QString textViewBodyStyle() const;
    QString wrapTextViewHtml(const QString& body, TextViewHtmlFlags flags) const;
    // What wrapTextViewHtml puts before the body: the head with the title,
    // the meta tags and the style sheet, and the body start tag.
    static QString textViewHtmlHead(const QString& title, const QString& author, const QString& notes,
                                    TextViewHtmlFlags flags, const QString& styleSheet,
                                    const QString& bodyStyle);
    // Sources of "<img src=\"..." that name stored images become PNG data.
    QString embedImagesAsDataUris(const QString& html) const;
    // Over the trees of the layer's central ideas, depth-first: every idea
    // whose record holds a field, and every reference idea.
    QList<QPair<QUuid, BibRefLib::BibRefStruct>> bibReferenceList(int layer) const;
    QList<QUuid> referenceIdeaIds(int layer) const;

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
    QPointer<DocumentSettingsWatcher> m_settingsWatcher;
    QPointer<DocumentSettings> m_documentSettings;
    QPointer<RootNode> m_root;
    QPointer<DocumentUndoStack> m_undoStack;
    int m_changeFlags = 0;
    int m_changeBatchDepth = 0;
    int m_state = 0;
};

} // namespace Orbel::Document
