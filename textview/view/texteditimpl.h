#pragma once

#include "app/editman/editview.h"
#include "app/findman/findview.h"
#include "app/ideastatusman/ideastatusview.h"
#include "app/opman/undoview.h"
#include "model/document/doccontainer.h"
#include "textview/blocks/texteditscrollarea.h"
#include "textview/view/textview.h"
#include "windows/dock/dockview.h"
#include "windows/docviewframe.h"
#include "windows/layers/layerviewslave.h"
#include "windows/ribbon/ribbonview.h"
#include "windows/viewmanager.h"

#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QPicture>
#include <QPixmap>
#include <QPointer>
#include <QUuid>
#include <QVariant>

class QProgressDialog;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
class Node;
} // namespace Orbel::Document

namespace Orbel::UIUtil {
class PrintSettings;
class SmoothScrollAreaAnimation;
} // namespace Orbel::UIUtil

namespace Orbel::TView {

class BlockColumn;
class IdeaEditor;

// The editable text view of a document window: every idea the text view
// shows is one block (heading number, title, body) in reading order, each
// tree of the layer depth-first, then the lone central ideas by title. It
// follows every change of the document, shares the selection with the map
// and answers the window's managers through their view interfaces.
//
// Blocks are cheap until their parts are made: the parts come when a block
// nears the visible part of the view or is needed (focus, travel, find). A
// change of the order is settled once per event-loop turn; anything that
// reads the order settles a pending change first.
class TextEditImpl : public DocWindowMan::DocViewFrame,
                     public TextView,
                     public EditMan::EditView,
                     public DocLib::DocContainer,
                     public DockWidgetMan::DockView,
                     public OpMan::UndoView,
                     public RibbonMan::RibbonView,
                     public ViewMan::ManagedFocusView,
                     public FindMan::FindView,
                     public IdeaStatusMan::IdeaStatusView,
                     public LayerMan::LayerViewSlave
{
    Q_OBJECT

public:
    static constexpr int viewUseKind = 1;

    TextEditImpl(QWidget* parent, const char* name, Qt::WindowFlags flags, OrbelBase::Container* container,
                 QObject* document);
    ~TextEditImpl() override;

    Document::DocumentObj* documentObj() const;
    Document::Node* documentNode() const;
    OrbelBase::Container* viewContainer() const { return m_container.data(); }
    int currentLayer() const { return m_currentLayer; }
    // Every block takes the layer, the layer's trees are numbered again and
    // the order rebuilt; the same layer does nothing.
    void setCurrentLayer(int layer) override;

    // --- Blocks ---
    IdeaEditor* createEditor(const QUuid& ideaId);
    IdeaEditor* findEditor(const QUuid& ideaId) const;
    // Every block in creation order.
    QList<IdeaEditor*> editors() const;
    // The blocks in display order; a pending change of the order is settled
    // first.
    QList<IdeaEditor*> orderedEditors();
    bool rebuildEditorList();
    void layoutEditors();
    void purgeDeletedEditors();
    IdeaEditor* firstEditor() const;
    IdeaEditor* lastEditor() const;
    IdeaEditor* firstSelectedEditor() const;
    IdeaEditor* lastSelectedEditor() const;
    IdeaEditor* nextOrderedEditor(IdeaEditor* editor);
    IdeaEditor* previousOrderedEditor(IdeaEditor* editor);
    // How often the order was computed, and how many blocks were made and
    // given their parts, since the view was built.
    int rebuildCount() const { return m_rebuildCount; }
    int createdEditorCount() const { return m_createdEditorCount; }
    int partsMadeCount() const { return m_partsMadeCount; }
    // How often the view scrolled to the selection.
    int selectionScrollCount() const { return m_selectionScrollCount; }
    // How many times a block was moved or resized in its column.
    qsizetype blocksPlaced() const;
    // Makes the parts of every block within a screen of the visible part.
    void makePartsNearViewport();
    void scrollToFirstSelectedIdea();
    TextEditScrollArea* textScrollArea() const { return m_scrollArea; }

    // --- Document view frame ---
    void initConnections() override;
    void closeEditors() override;
    void disconnectDocument() override;
    bool acceptsInput() const override;
    QAbstractScrollArea* scrollArea() const override;
    QString viewName() const override;
    QPixmap viewPixmap() const override;
    bool allowsSplitChange() const override { return true; }
    double setScaleFactor(double factor) override { return factor; }

    // --- Document view ---
    bool canImport(int importerType) const override;
    bool insertUrl(const QUrl& url) override;
    DocLib::Doc* importTargetDocument() const override;

    // --- Document holder ---
    void resetView() override;
    void onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc) override;

    // --- Text view ---
    bool canAddSubIdea() const override;
    void setText(const QString&) override {}
    void addSubIdea() override;
    bool hasSelection() const override;
    // Sends the body of every selected text idea to the AI service, one
    // request each; the answers come back to onAISplitTextReceived.
    void aiSplitText() override;
    // What is sent for a text: the instruction with the text inside it as
    // the contents of one JSON string. An answer's cookie holds it.
    static QString splitInstruction(const QString& text);

    // --- Edit view ---
    bool canShowParagraphStructure() const override { return true; }
    void setShowParagraphStructure(bool show) override;
    bool showParagraphStructure() const override;

    // --- Presentation ---
    bool isReadyToPresent() const override;
    // Every block takes the style's current-idea-only choice; false for none.
    bool preparePresentation(Document::PresentationStyle* style) override;
    bool beginPresentation() override;
    bool endPresentation() override;
    bool rewindPresentation() override { return true; }
    bool nextStep() override { return true; }
    bool previousStep() override { return true; }
    bool isPresenting() const { return m_presenting; }

    // --- Camera ---
    // The text zooms, the camera commands do not apply. The window sends
    // presentation zooms to its map alone, so these are the camera's: every
    // block's text one step larger or smaller, blocks whose parts come
    // later included.
    bool canZoom() const { return false; }
    void zoomIn() override;
    void zoomOut() override;
    int zoomSteps() const { return m_zoomSteps; }

    // --- Find ---
    QString selectedText() const override { return {}; }
    bool canFind() const override;
    bool extraQueryA() const override { return false; }
    bool extraQueryB() const override { return true; }
    bool extraQueryC() const override { return true; }
    // how: 1 whole words, 2 case sensitive, 4 forward, 8 mark all, 16 start
    // at the first (forward) or last (backward) block. Marking answers the
    // number of marks; a step answers 1 on a hit, the hit's idea selected.
    int find(const QString& what, int how) override;
    void clearFind() override;

    // --- Idea status ---
    int ideaStatus() const override;
    bool canSetIdeaStatus() const override;
    // One undo step for every selected idea; locked ideas keep theirs, and
    // nothing changes while the document is locked.
    void setIdeaStatus(int status) override;
    Document::IdeaMapStyle* ideaMapStyle() const override;

    // --- Printing ---
    // The text as the view reads it, in pages of the rectangle's size with
    // the style's header and footer; one picture per page. With a progress
    // dialog events run between pages, and a cancel, a closed view or a
    // replaced document ends the run with the pages made so far.
    QList<QPicture> pages(const QRect& pageRect, bool withAllTitles, QProgressDialog* progress);
    bool needsPagePreparation() const;
    // Gives every idea the page its heading lands on.
    void preparePages(const QRect& pageRect);
    UIUtil::PrintSettings* printSettings() const;
    QString documentName() const;
    void logPrintMessage(int level, const QString& text);
    bool canPrintWithAllTitles() const { return true; }
    int preferredOrientation() const { return 0; }

    // --- Undo view ---
    OrbelUtil::OperationStack* operationStack() const override;
    void undoViewHook() override {}
    void repairDocument(bool force) override;
    void clearUndoHistory() override;
    bool undoesItself() const override { return false; }
    void undoInView() override {}

    // --- Ribbon and docks ---
    QStringList ribbonPages() override;
    QList<Global::Enums::ToolBarKey> toolBarKeys() const override;

signals:
    void swipeLeft();
    void swipeRight();
    void swipeUp();
    void swipeDown();
    void selectionChanged();
    void zoomChanged();
    void imageChanged();
    void textChanged();
    void cursorPositionChanged();
    void zoomChanged(double factor);

public slots:
    void refresh(bool visible) override;
    void reload() override;
    void onDocViewFrameActivated() override;
    void onDocViewFrameDeactivated() override;
    void postStartup() {}
    void handleDocumentChanged(int flags);
    void handleVariableChanged(int group, const QString& name);
    void handleDocumentSelectionChanged();
    void focusSelectedTitle();
    void handleNodeReady(const QUuid& id);
    void handleNodeDeleted(const QUuid& id);
    // An idea asks for its body to take the cursor. A body already made
    // hears its idea itself; a block without parts makes them here, and a
    // request made before the blocks exist waits for them.
    void handleEditBodyTextRequested(const QUuid& id, int layer);
    void handleWheelDelta(int degrees);
    void handleHyperlinkClicked(const QString& link);
    void handleAnchorClicked(const QString& href);
    void handleAnchorClicked(const QUuid& id);
    void handleAnchorDoubleClicked(const QUuid& id);
    void handleUndoPressed();
    void handleRedoPressed();
    void handleNextIdeaEditor(const QUuid& currentId, int pos);
    void handlePreviousIdeaEditor(const QUuid& currentId, int pos);
    void ensureVisible(const QUuid& id);
    void handleEnsureVisible(const QUuid& id, const QRect& rect);
    void handleResetAllTextBackgroundColor();
    void handleIncludeIdeaTitlesInTextChanged(bool include);
    // An answer to aiSplitText: the idea the cookie names gets the answer's
    // units as sub-ideas, one undo step. Dropped for another document, a
    // deleted idea or a text changed since it was sent.
    void onAISplitTextReceived(const QVariant& cookie, const QJsonDocument& answer);
    void onAIError(const QVariant& cookie, int code);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The reading order of the layer: ids of the trees depth-first, then the
    // lone central ideas by title.
    QList<QUuid> readingOrder() const;
    void scheduleRebuild();
    void settleRebuild();
    void schedulePartsPass();
    // A change of the structure can renumber ideas that hear nothing of it
    // (an undo gives a parent its old place, and the numbers below it are
    // read afresh): the numbers of the blocks with parts are read again,
    // once on the next turn.
    void scheduleNumbersRefresh();
    // A scroll to a block lands where the block stands once the blocks
    // passed on the way have their parts (their heights were estimates):
    // the aim follows the block until it is reached or the user scrolls.
    void followScrollTarget();
    void dropScrollTarget() { m_scrollTarget.clear(); }
    // Lets the parts of blocks outside the band go.
    void releaseFarParts(int keepTop, int keepBottom);
    void dropEditor(IdeaEditor* editor);
    void deleteAllEditors();
    void connectDocument(Document::DocumentObj* document);
    void registerWithManagers();
    bool qualifies(const Document::IdeaNode* idea) const;
    // A view nobody sees (its window not shown yet, or its splitter pane
    // closed) makes no blocks: a large map then opens and closes without
    // them. They are made when the view is first seen or first asked for.
    bool isSeen() const;
    void ensureBlocks();
    void makeBlocks();
    // The cursor at the end of the block's body (unless the body heard the
    // request itself), the block scrolled to.
    void editBodyOf(IdeaEditor* editor, int layer, bool bodyHeard);
    // Scrolls to the first selected idea on the next turn, once the view is
    // seen; asked again before then, still once.
    void scheduleSelectionScroll();
    bool hasQualifyingIdea() const;
    // Whether a title change can move a block: only lone central ideas are
    // placed by title.
    bool loneTitlesChanged() const;

    // Scrolls to the match a search selected in the block.
    void showFindHit(IdeaEditor* editor);
    // The block's parts were made: they take the view's zoom.
    void handlePartsMade(IdeaEditor* editor);
    // Whether the idea's title or text may hold the text; blocks that
    // cannot are passed without making their parts.
    static bool mayContain(const IdeaEditor* editor, const QString& text, Qt::CaseSensitivity sensitivity);

    QPointer<OrbelBase::Container> m_container;
    QPointer<Document::Node> m_documentNode;
    QString m_progressChannel;
    QString m_progressId;
    QPixmap m_viewIcon;
    int m_currentLayer = 0;
    QList<QPointer<IdeaEditor>> m_editors;
    // Null slots of m_editors left by dropped blocks.
    qsizetype m_freeSlots = 0;
    // Each block's slot in m_editors.
    QHash<const IdeaEditor*, qsizetype> m_slotOf;
    // Each block under its idea's id as it is now: every block is found
    // here, also after its idea changed its id.
    QHash<QUuid, IdeaEditor*> m_editorsById;
    QList<IdeaEditor*> m_orderedEditors;
    // The blocks in the column, in the column's order.
    QList<IdeaEditor*> m_laidOutEditors;
    QHash<QUuid, QString> m_loneTitles;
    // Blocks given their parts, perhaps some that let them go since.
    QList<QPointer<IdeaEditor>> m_blocksWithParts;
    BlockColumn* m_editorContainer = nullptr;
    TextEditScrollArea* m_scrollArea = nullptr;
    UIUtil::SmoothScrollAreaAnimation* m_scrollAnimation = nullptr;
    QPointer<IdeaEditor> m_scrollTarget;
    QPoint m_scrollTargetPoint;
    // The column's count of placed blocks when the scroll target was last
    // followed, and how often the view has looked again since arriving.
    qsizetype m_placedAtFollow = 0;
    int m_arrivedLooks = 0;
    // A body edit asked for before the blocks were made, and its layer.
    QUuid m_pendingBodyEdit;
    int m_pendingBodyEditLayer = 0;
    WheelNotchCounter m_notches;
    bool m_rebuildPending = false;
    bool m_blocksDeferred = false;
    bool m_selectionScrollPending = false;
    bool m_selectionScrollQueued = false;
    bool m_selectionFocusQueued = false;
    bool m_partsPassPending = false;
    bool m_numbersRefreshPending = false;
    bool m_scrolledSincePass = false;
    bool m_refreshAllFollows = false;
    int m_rebuildCount = 0;
    int m_createdEditorCount = 0;
    int m_partsMadeCount = 0;
    int m_selectionScrollCount = 0;
    int m_zoomSteps = 0;
    bool m_presenting = false;
};

} // namespace Orbel::TView
