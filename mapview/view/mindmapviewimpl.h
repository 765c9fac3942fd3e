#pragma once

#include "app/opman/undoview.h"
#include "core/ops/operationhandle.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/view/mindmapview.h"
#include "model/document/doccontainer.h"
#include "model/document/docguard.h"
#include "app/editman/editview.h"
#include "windows/dock/dockview.h"
#include "windows/docviewframe.h"
#include "windows/ribbon/ribbonview.h"
#include "windows/viewmanager.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QTimer>

#include <memory>

class QVariantAnimation;

namespace Orbel::Document {
class CanvasNode;
class DocumentObj;
class DocumentSettings;
class IdeaMapStyle;
class IdeaNode;
class LayeredNode;
class Node;
} // namespace Orbel::Document

namespace Orbel::UIUtil {
class SmoothScrollAreaAnimation;
}

namespace Orbel::MMView {

class Canvas;
class CanvasView;
class SelectionSnapshot;

// The idea-map view of a document window: the frame that shows one
// document's map through the canvas scene and its graphics view, answers
// the window's managers through their small view interfaces, and runs every
// map command as one named undo step on the selection.
class MindmapViewImpl : public DocWindowMan::DocViewFrame,
                        public MindmapView,
                        public DocLib::DocContainer,
                        public OpMan::UndoView,
                        public EditMan::EditView,
                        public DocLib::DocGuard,
                        public DockWidgetMan::DockView,
                        public RibbonMan::RibbonView,
                        public CanvasState,
                        public ViewMan::ManagedFocusView
{
    Q_OBJECT
    Q_INTERFACES(Orbel::MMView::MindmapView)

public:
    // The map view's documents count as view uses (kind 1).
    static constexpr int viewUseKind = 1;

    // Without a container or a document the view has no canvas: it shows
    // nothing and every command returns at its guard.
    MindmapViewImpl(QWidget* parent, const char* name, Qt::WindowFlags flags, OrbelBase::Container* container,
                    QObject* document);
    ~MindmapViewImpl() override;

    // --- Parts of the view ---
    // Each none while missing or gone.
    Canvas* canvas() const;
    CanvasView* canvasView() const { return m_canvasView; }
    Document::DocumentObj* documentObj() const;
    Document::LayeredNode* documentNode() const;
    Document::CanvasNode* canvasNode() const;
    Document::Node* resourcesNode() const;
    Document::DocumentSettings* documentSettings() const;
    Document::IdeaMapStyle* ideaMapStyle() const;
    // The canvas state's current layer; 0 without a canvas.
    int currentLayer() const;
    // Where the last context menu was asked for, in canvas view coordinates.
    QPoint contextMenuPos() const { return m_contextMenuPos; }
    void setContextMenuPos(const QPoint& pos) { m_contextMenuPos = pos; }
    // A free scene point near the middle of the visible part of the map.
    QPointF viewCentreScenePoint() const;
    int selectionHoldCount() const { return m_selectionHoldCount; }
    // While the view tells of a selection change, the one reading of the
    // selection its queries share; none at other times.
    const SelectionSnapshot* selectionSnapshot() const;

    // --- Document view frame ---
    void initConnections() override;
    // The window opens with the map filling its splitter.
    void onWindowCreated() override;
    // The window of the document was brought to the front: showDocument.
    void onWindowShown() override;
    void closeEditors() override;
    // The frame's handling, then the title editors of the selected items
    // close with their text kept; the editor of a map's only idea goes on
    // waiting for its title.
    void onDocViewFrameDeactivated() override;
    void disconnectDocument() override;
    bool acceptsInput() const override;
    QAbstractScrollArea* scrollArea() const override;
    QString viewName() const override;
    QPixmap viewPixmap() const override;
    bool allowsSplitChange() const override;
    double setScaleFactor(double factor) override;
    // Zooms to fit and picks the mode for the map: plain editing when it
    // shows ideas (unless brainstorming), brainstorming when it is empty.
    virtual void showDocument();
    // The command guard: true without a canvas, while the canvas is
    // read-only, in the no-edit mode, or while the document is locked.
    virtual bool isReadOnly() const;
    virtual void setReadOnly(bool readOnly);

    // --- Document-manager view ---
    // The map takes an import of every type.
    bool canImport(int importerType) const override;
    DocLib::Doc* importTargetDocument() const override;
    bool insertUrl(const QUrl& url) override;

    // --- Document holder ---
    void resetView() override;
    void onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc) override;

    // --- Undo view ---
    OrbelUtil::OperationStack* operationStack() const override;
    void undoViewHook() override;
    void repairDocument(bool force) override;
    void clearUndoHistory() override;
    // True while an in-place title editor is open; undo then only closes it.
    bool undoesItself() const override;
    void undoInView() override;

    // --- Edit view: copy, cut, delete, select all (clipboard source) ---
    bool canCopy() const override;
    bool canCut() const override;
    bool canDelete() const override;
    bool canPaste() const override;
    bool canPasteAtPos() const override;
    bool canSelectAll() const override;
    bool hasSelection() const override;

    // --- Edit view: text format of the selected ideas and links ---
    // With nothing selected the answers and commands are the style's
    // defaults for new ideas; sizes stop at 999 points.
    bool canFormatText() const override;
    EditMan::FormatValue<QFont> currentFont() const override;
    QString currentFontFamily() const override;
    int currentFontPointSize() const override;
    EditMan::FormatValue<QColor> currentTextColor() const override;
    int boldState() const override;
    int italicState() const override;
    int underlineState() const override;
    void setTextFont(const QFont& font) override;
    void setTextFontFamily(const QString& family) override;
    void setTextBold(bool bold) override;
    void setTextItalic(bool italic) override;
    void setTextUnderline(bool underline) override;
    void setTextPointSize(int size) override;
    void setTextColor(const QColor& colour) override;
    void increaseFontSize() override;
    void decreaseFontSize() override;

    // --- Ribbon view ---
    QStringList ribbonPages() override;

    // --- Canvas state follower ---
    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override;
    void displayOptionsChanged(int options) override;

    // --- Command interface: modes ---
    void setCreateLinks(bool on) override;
    bool createLinks() const override;
    void setBrainstormMode(bool on) override;
    bool brainstormMode() const override;
    void setCreateLinkedIdeas(bool on) override;
    bool createLinkedIdeas() const override;
    void setRotateAndTilt(bool on) override;
    bool rotateAndTilt() const override;
    void setStickyIdeas(bool on) override;
    bool stickyIdeas() const override;
    void setNoEditMode(bool on) override;
    bool noEditMode() const override;
    // The one rule per question of what the interaction mode allows: cut and
    // delete in plain editing, brainstorming and sticky ideas; paste,
    // select all and fitting titles in the first two. True without a
    // canvas.
    virtual bool removeAllowedInMode() const;
    virtual bool editAllowedInMode() const;
    bool canCreateLinkedIdeas() const override;
    bool canInsertTextIdea() const override;
    bool canInsertHyperlinkIdea() const override;
    bool canInsertTOCIdea() const override;
    bool canInsertBibRefIdea() const override;
    bool canInsertBibIdea() const override;
    bool canInsertImageIdea() const override;
    bool canInsertLOIIdea() const override;
    bool canInsertTableIdea() const override;
    bool canInsertLOTIdea() const override;
    bool canAddSubSectionIdea(int kind) const override;

    // --- Command interface: selection queries ---
    bool isLinkSelected() const override;
    int linkLineColorAlgorithm() const override;
    int linkLineStyle() const override;
    QColor linkTitleFillColor() const override;
    QColor linkTextColor() const override;
    int linkLineWidthStyle() const override;
    int linkTitleLocation() const override;
    int mainIdeaSubtreeLayout() const override;
    QList<QColor> ideaFillColorPalette() const override;
    QList<QColor> ideaTextColorPalette() const override;
    QList<QColor> ideaLineColorPalette() const override;
    QColor fillColor() const override;
    int itemLineWidth() const override;
    QColor lineColor() const override;
    QColor ideaLineColor() const override;
    Qt::PenStyle penStyle() const override;
    bool dottedReferenceLink() const override;
    double constantLinkWidthFactor() const override;
    double graduatedLinkWidthFactor() const override;
    int linkDirection() const override;
    int linkArrowStyle() const override;
    int titleLocation() const override;
    int orientation() const override;
    int subtreeLayout() const override;
    int defaultSubtreeLayout() const override;
    int automaticFillColorAlgorithm() const override;
    int linkTitleFillColorAlgorithm() const override;
    int linkTitleTextColorAlgorithm() const override;
    int canCollapseSubtreeIdeas() const override;
    int canExpandSubtreeIdeas() const override;
    bool hasStyleIdeas() const override;
    bool hasStyleLinks() const override;
    void fillStylePopup(QWidget* popup) override;
    void selectMainCentralIdea() override;
    int fitTitleOption() const override;
    void lockIdeas(bool lock) override;
    void lockLinks(bool lock) override;
    int ideasLocked() const override;
    int linksLocked() const override;
    bool useAutomaticFillColor() const override;
    bool useAutomaticLineColor() const override;
    bool useAutomaticTextColor() const override;
    bool isAutomaticColor() const override;
    bool canSelectSameIdeas() const override;
    bool canSelectSubtreeIdeas() const override;
    bool canSelectSubtreeLinks() const override;
    bool canSelectConnectedIdeas() const override;
    bool canSelectAllIdeas() const override;
    bool canSelectAllLinks() const override;

    // --- Command interface: link points (linking source) ---
    void addLinkPoint() override;
    void addLinkPoint(double x, double y) override;
    bool canAddLinkPoint() const override;
    void removeLinkPoint() override;
    void removeLinkPoint(double x, double y) override;
    bool canRemoveLinkPoint() const override;

    // --- Command interface: counts ---
    int visibleIdeaCount() const override;
    int visibleLinkCount() const override;
    int selectedIdeaCount() const override;
    int selectedLinkCount() const override;
    int selectedCentralIdeaCount() const override;
    bool canSetAsCentral() const override;

    // --- Selection helpers for the command families ---
    // None without a selection; the first idea of the selection list.
    Document::IdeaNode* firstSelectedIdea() const;
    // The central idea of the current layer with the largest tree; the
    // earlier child on a tie.
    Document::IdeaNode* mainCentralIdea() const;
    // Whether a link's points may be edited on the current layer.
    bool canEditLinkPoints(const Document::Node* link) const;

    // --- Command frame ---
    // What a command that passed its checks holds while it runs: its named
    // operation, the canvas refit hold and the brackets it asked for. The
    // brackets close in reverse order when the frame goes; the lock report
    // (reportLocked) closes the canvas update first so the report follows a
    // repainted map.
    class CommandFrame
    {
    public:
        enum Bracket : int {
            NoBracket = 0,
            CanvasUpdate = 0x1,
            SelectionChange = 0x2,
        };
        enum Family : int {
            ItemFamily,
            IdeaFamily,
            LinkFamily,
        };

        // name: the translated operation name (the undo step's text).
        CommandFrame(MindmapViewImpl* view, const QString& name, int brackets, bool waitCursor = false);
        ~CommandFrame();

        CommandFrame(const CommandFrame&) = delete;
        CommandFrame& operator=(const CommandFrame&) = delete;

        QString name() const { return m_name; }
        // Collects the title of a locked item met on the walk.
        void addLockedTitle(const QString& title) { m_lockedTitles.append(title); }
        const QStringList& lockedTitles() const { return m_lockedTitles; }
        // Closes the canvas update, then reports the collected titles.
        void reportLocked(Family family);

    private:
        QPointer<MindmapViewImpl> m_view;
        QString m_name;
        int m_brackets;
        QStringList m_lockedTitles;
        QPointer<Document::CanvasNode> m_heldCanvasNode;
        OrbelUtil::OperationHandle m_handle;
    };

    // The guard every command asks first: the document node (and the style
    // or resources node when asked for) alive and the view not read-only.
    bool commandAllowed(bool needsStyle = false, bool needsResources = false) const;
    void beginSelectionChange();
    void endSelectionChange();
    void beginCanvasUpdate();
    void endCanvasUpdate();
    // Commits every open in-place title editor.
    void closeTitleEdits();
    // One status-bar notice naming the locked items a command skipped.
    void reportLockedItems(const QString& operation, const QStringList& titles);
    void reportLockedIdeas(const QString& operation, const QStringList& titles);
    void reportLockedLinks(const QString& operation, const QStringList& titles);
    // Re-arranges, once each, the trees the selected ideas belong to.
    void autoArrangeSelectedTrees();
    // Scrolls the idea into sight with margins of 50.
    void ensureIdeaVisible(const QUuid& id);

    // --- Adding ideas (adding source) ---
    virtual void addTableIdeaAtPos();
    virtual void addLOTIdeaAtPos();
    virtual void addImageIdeaAtPos();
    virtual void addLOIIdeaAtPos();

signals:
    void mindmapChanged();
    void zoomChanged();
    void imageChanged();
    void bibliographyChanged();
    void layerChanged();
    void layerChanged(int layer);
    void layerNameChanged(int layer, const QString& name);
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void linkCreated();
    void selectedIsCentralChanged();
    void rotChanged(double rotation);
    void tiltChanged(double tilt);
    void zoomChanged(double zoom);
    void threeDEnabledChanged(bool enabled);
    void rightClicked();
    void leftClicked();
    void doubleClicked();
    void escapeHit();
    void swipeLeft();
    void swipeRight();
    void swipeUp();
    void swipeDown();

public slots:
    void handleUndoKeyPressed();
    void handleRedoKeyPressed();
    void handleCopyPressed();
    void handleCutPressed();
    void handleDeletePressed();
    void handlePastePressed();
    void handleCanvasChanged(const QList<QRectF>& rects);
    void handlePinched();
    void emitSelectionChanged();
    virtual void handleDocumentSelectionChanged();
    virtual void handleWheelDelta(int delta, Qt::KeyboardModifiers modifiers);
    void handleCanvasRateTimerTimeout();

    // Copy, cut and delete (clipboard source).
    void editCopy() override;
    void editCut() override;
    void editDelete() override;
    void editSelectAll() override;
    void editUnselectAll() override;
    void editFitTitle() override;
    void refresh(bool visible) override;
    void reload() override;

    // Linking (linking source).
    void addVertexToSelectedLinkAtContextMenuPos();
    void removeVertexToSelectedLinkAtContextMenuPos();
    void startLinkingFromSelectedIdea();
    void startAutoLinkFromSelectedIdea();
    void stopLinking();

    // Layouts and arrangement.
    void setOrientation(int orientation) override;
    bool canSetSubtreeLayout() const override;
    void setSubtreeLayout(int layout) override;
    bool canSetMainIdeaLayout() const override;
    void setMainIdeaLayout(int layout) override;
    void setRenumberOrientation(int orientation) override;
    void rotateClockwise() override;
    void rotateCounterClockwise() override;
    void mirrorHorizontal() override;
    void mirrorVertical() override;
    void setAsCentral() override;
    void setSubtreeLayoutStar() override;
    void setSubtreeLayoutSimpleListLeft() override;
    void setSubtreeLayoutSimpleListRight() override;
    void setSubtreeLayoutSimpleListAlternating() override;
    void setSubtreeLayoutTopDown() override;
    void setSubtreeLayoutBottomUp() override;
    void setSubtreeLayoutLeftToRight() override;
    void setSubtreeLayoutRightToLeft() override;
    void setSubtreeLayoutSideways() override;
    void setSubtreeLayoutSandwich() override;
    void setSubtreeLayoutChainLeft() override;
    void setSubtreeLayoutChainRight() override;
    void setSubtreeLayoutChainAlternating() override;
    void setSubtreeLayoutCircleChainClockwise() override;
    void setSubtreeLayoutCircleChainAntiClockwise() override;
    void setMainIdeaLayoutStar() override;
    void setMainIdeaLayoutSimpleListLeft() override;
    void setMainIdeaLayoutSimpleListRight() override;
    void setMainIdeaLayoutSimpleListAlternating() override;
    void setMainIdeaLayoutTopDown() override;
    void setMainIdeaLayoutBottomUp() override;
    void setMainIdeaLayoutLeftToRight() override;
    void setMainIdeaLayoutRightToLeft() override;
    void setMainIdeaLayoutSideways() override;
    void setMainIdeaLayoutSandwich() override;
    void setMainIdeaLayoutChainLeft() override;
    void setMainIdeaLayoutChainRight() override;
    void setMainIdeaLayoutChainAlternating() override;
    void setMainIdeaLayoutCircleChainClockwise() override;
    void setMainIdeaLayoutCircleChainAntiClockwise() override;
    void setRenumberClockwise() override;
    void setRenumberCounterClockwise() override;

    // Link structure.
    void turnLinkIntoCurve() override;
    void turnLinkIntoPolygon() override;
    void reverseLinkDirection() override;
    void changeLinkToReference() override;
    void changeLinkToLink() override;
    // Re-arranges each selected idea's subtree with its own layout.
    void selectedIdeasArrange();

    // Link styles.
    void setLinkTitleFillColor(const QColor& colour) override;
    void setLinkTextColor(const QColor& colour) override;
    void setLinkDirection(int direction) override;
    void setLinkArrowStyle(int style) override;
    void setLinkDirectionAndArrowStyle(int direction, int style) override;
    void clearLinkDirection() override;
    void setLinkLineStyle(int style) override;
    void setLinkLineColorAlgorithm(int algorithm) override;
    void setLinkTitleFillColorAlgorithm(int algorithm) override;
    void setLinkTitleTextColorAlgorithm(int algorithm) override;
    void setLinkTitleLocation(int location) override;
    void setLinkLineWidthStyle(int style) override;
    void setPenStyle(Qt::PenStyle style) override;
    void setDottedReferenceLink(bool on) override;
    void setConstantLinkWidthFactor(double factor) override;
    void setGraduatedLinkWidthFactor(double factor) override;
    void setLinkLineStyleNormal();
    void setLinkLineStyleOrganic();
    void setLinkLineColorAlgorithmNone();
    void setLinkLineColorAlgorithmGradient();
    void setLinkLineColorAlgorithmUpIdea();
    void setLinkLineColorAlgorithmDownIdea();
    void setLinkTitleLocationCentered();
    void setLinkTitleLocationAlong();
    void setLinkTitleLocationHidden();
    void setLinkTitleFillColorAlgorithmNone();
    void setLinkTitleFillColorAlgorithmLink();
    void setLinkTitleFillColorAlgorithmCanvas();
    void setLinkTitleTextColorAlgorithmNone();
    void setLinkTitleTextColorAlgorithmLink();
    void setLinkTitleTextColorAlgorithmOpposite();
    void setUseSolidLine();
    void setUseDashLine();
    void setUseDotLine();
    void setUseDashDotLine();
    void setUseDashDotDotLine();
    void setUseConstantLineWidth();
    void setUseGraduatedLineWidth();

    // Inserting ideas by kind.
    void insertTextIdea() override;
    void insertTableIdea() override;
    void insertImageIdea() override;
    void insertHyperlinkIdea() override;
    void insertBibIdea() override;
    void insertLOTIdea() override;
    void insertLOIIdea() override;
    void insertTOCIdea() override;
    void insertBibRefIdea() override;
    void addSubSectionIdea(int kind) override;

    // Idea styles.
    void setIdeaManualAdjust() override;
    void setIdeaAdjustFont() override;
    void setIdeaAdjustShape() override;
    void setIdeaAdjustShapeSingleLine() override;
    void setFillColor(const QColor& colour) override;
    void setLineColor(const QColor& colour) override;
    void setIdeaLineColor(const QColor& colour) override;
    void setLineColorToTransparent() override;
    void setIdeaFillColorPalette(const QList<QColor>& palette) override;
    void setIdeaTextColorPalette(const QList<QColor>& palette) override;
    void setIdeaLineColorPalette(const QList<QColor>& palette) override;
    void setItemLineWidth(int width) override;
    void setShape(const QUuid& id, const QStringList& definition) override;
    void setShape(const QUuid& id) override;
    void setDefaultShape(const QUuid& id, const QStringList& definition) override;
    void setDefaultShape(const QUuid& id) override;
    void setTitleLocation(int location) override;
    void setUseAutomaticFillColor(bool on) override;
    void setUseAutomaticTextColor(bool on) override;
    void setUseAutomaticLineColor(bool on) override;
    void setAutomaticFillColorAlgorithm(int algorithm) override;
    void centerAlignTitle() override;
    void underneathAlignTitle() override;
    void aboveAlignTitle() override;
    void hideTitle() override;
    void setFitTitle(int option) override;

    // Style items, defaults from an item, idea text and scale.
    void setIsStyleIdeas(bool define) override;
    void setIsStyleLinks(bool define) override;
    void setIsStyleIdeas();
    void unsetIsStyleIdeas();
    void setIsStyleLinks();
    void unsetIsStyleLinks();
    void setDefaultIdeaStyleFromIdea();
    void setDefaultLinkStyleFromLink();
    // The style pop-up's entries: choosing one changes nothing.
    void stylePopupActivated();
    // Gives the selected text ideas without a body the text.
    void setText(const QString& text);
    // The pinch: scales the selected ideas and steps the links' widths, each
    // change a step of its own.
    void scale(double factor);

    // Selecting and locking.
    void selectSameLevelIdeas() override;
    void selectSameTypeIdeas() override;
    void selectSameColorIdeas() override;
    void selectSameStatusIdeas() override;
    void selectSameShapeIdeas() override;
    void selectSubtreeIdeas() override;
    void selectSubtreeLinks() override;
    void selectConnectedIdeas() override;
    void selectAllIdeas() override;
    void selectAllLinks() override;
    void selectAllLockedIdeas() override;
    void selectAllLockedLinks() override;
    void lockItems() override;
    void unlockItems() override;
    void lockIdeas();
    void unlockIdeas();
    void lockLinks();
    void unlockLinks();

    // Adding ideas (adding source).
    void addTextIdeaAtPos() override;
    void addHyperlinkIdeaAtPos() override;
    void addTOCIdeaAtPos() override;
    void addBibIdeaAtPos() override;
    void addBibRefIdeaAtPos() override;
    void insertIdeaIntoLinks();
    void setRotationCenterAtPos();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // Copy, cut and delete (clipboard source).
    void cutSelectedItems();
    void commitDelete();
    void setAllItemsSelected(bool selected);
    // Modes and inserting by kind.
    void switchMode(int mode, bool on);
    void insertIdeaOfKind(int kind);
    bool canInsertIdeaOfKind(int kind, int feature) const;
    // Selecting and locking.
    void selectAllOfKind(bool ideas, bool lockedOnly);
    void lockSelected(bool ideas, bool lock);

    // Registration with each window manager that exists.
    void registerWithManagers();
    void disconnectDocumentParts();
    // Whether the document carries every part the view needs.
    static bool isUsableDocument(const Document::DocumentObj* document, QString* reason);
    // The counts above with the walk stopped at limit, for the states that
    // only ask whether there is one (or exactly one).
    int selectedIdeaCountUpTo(int limit) const;
    int selectedLinkCountUpTo(int limit) const;
    int visibleIdeaCountUpTo(int limit) const;
    int visibleLinkCountUpTo(int limit) const;
    bool anySelectedIdea() const { return selectedIdeaCountUpTo(1) > 0; }
    bool anySelectedLink() const { return selectedLinkCountUpTo(1) > 0; }
    // Emits selectionChanged with the selection snapshot offered meanwhile.
    void tellSelectionChanged();
    // A press or release on the canvas: its deselecting and selecting are
    // told as one change when it ends.
    void holdPointerSelectionNotices();
    void releasePointerSelectionNotices();
    // Once no bracket holds them: the scroll and the notice put off meanwhile.
    void tellHeldSelectionChange();

    QPointer<Canvas> m_canvas;
    CanvasView* m_canvasView = nullptr;
    int m_canvasChangeCount = 0;
    int m_cameraUpdateCount = 0;
    int m_pinchCount = 0;
    QTimer m_updateRateTimer;
    int m_selectionHoldCount = 0;
    // Inside a press or release on the canvas: the selection before it.
    int m_pointerHoldDepth = 0;
    QList<const Document::Node*> m_selectionBeforePointer;
    bool m_selectionChangePending = false;
    bool m_scrollToSelectionPending = false;
    // Depth of tellSelectionChanged, and the snapshot it offers (made on
    // the first query, dropped at the end, so that it holds no share of
    // the selection list while the selection changes).
    int m_selectionNoticeDepth = 0;
    mutable std::unique_ptr<SelectionSnapshot> m_selectionSnapshot;
    QPixmap m_icon;
    bool m_animating = false;
    QVariantAnimation* m_rotationAnimation = nullptr;
    UIUtil::SmoothScrollAreaAnimation* m_scrollAnimation = nullptr;
    QPointer<Document::CanvasNode> m_canvasNode;
    QPointer<Document::Node> m_resourcesNode;
    QPointer<Document::LayeredNode> m_documentNode;
    QPointer<Document::DocumentSettings> m_documentSettings;
    QPointer<Document::IdeaMapStyle> m_ideaMapStyle;
    QPoint m_contextMenuPos;
};

} // namespace Orbel::MMView
