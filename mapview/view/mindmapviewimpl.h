#pragma once

#include "app/ideastatusman/ideastatusview.h"
#include "app/opman/undoview.h"
#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/view/mindmapview.h"
#include "model/document/doccontainer.h"
#include "model/document/docguard.h"
#include "app/editman/editview.h"
#include "app/findman/findview.h"
#include "windows/dock/dockview.h"
#include "windows/docviewframe.h"
#include "windows/layers/layerviewmaster.h"
#include "windows/ribbon/ribbonview.h"
#include "windows/viewmanager.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRandomGenerator>
#include <QRectF>
#include <QStringList>
#include <QTimer>

#include <memory>

class QAction;
class QImage;
class QMenu;
class QJsonDocument;
class QMimeData;
class QVariantAnimation;

namespace Orbel::Document {
class CanvasNode;
class DocumentObj;
class DocumentSettings;
class IdeaMapStyle;
class IdeaNode;
class LayeredNode;
class LinkNode;
class Node;
class PresentationStyle;
} // namespace Orbel::Document

namespace Orbel::UIUtil {
class PieMenu;
class SmoothScrollAreaAnimation;
} // namespace Orbel::UIUtil

namespace Orbel::ShapeLib {
class Shape;
}

// Pictures, printing and clipart.
class QProgressDialog;
namespace Orbel::UIUtil {
class PrintSettings;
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
                        public FindMan::FindView,
                        public IdeaStatusMan::IdeaStatusView,
                        public LayerMan::LayerViewMaster,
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
    Document::IdeaMapStyle* ideaMapStyle() const override;
    // The canvas state's current layer; 0 without a canvas.
    int currentLayer() const override;
    // Where the last context menu was asked for, in canvas view coordinates.
    QPoint contextMenuPos() const { return m_contextMenuPos; }
    void setContextMenuPos(const QPoint& pos) { m_contextMenuPos = pos; }
    // A free scene point near the middle of the visible part of the map.
    QPointF viewCentreScenePoint() const;
    int selectionHoldCount() const { return m_selectionHoldCount; }
    // While the view tells of a selection change, or a SelectionReading is
    // held, the one reading of the selection its queries share; none at
    // other times.
    const SelectionSnapshot* selectionSnapshot() const;

    // Held by a caller that asks many selection queries at once (a command
    // manager's refresh): they share one reading of the selection, made on
    // the first query and read again whenever the selection or the current
    // layer has changed since. Dropped when the last reading ends, so that
    // no share of the selection list is kept between refreshes.
    //
    // A refresh of the command states reads for CommandStates: it changes
    // nothing while it reads, so what the queries look up about the reading
    // (whether its sole entry counts as selected) is looked up once.
    class SelectionReading
    {
    public:
        enum Use {
            Queries,
            CommandStates,
        };
        explicit SelectionReading(const MindmapViewImpl* view, Use use = Queries);
        ~SelectionReading();
        SelectionReading(const SelectionReading&) = delete;
        SelectionReading& operator=(const SelectionReading&) = delete;

    private:
        QPointer<const MindmapViewImpl> m_view;
        Use m_use;
    };
    // Whether a CommandStates reading is held.
    bool readingCommandStates() const { return m_commandStateDepth > 0; }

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

    // --- Edit view: paste onto the map and onto the selected ideas ---
    // Readable copied ideas, pictures, text or addresses, while the map
    // takes edits.
    bool canPasteMimeData(const QMimeData* data) const override;
    // Image, Hyperlink(s), Bibliographic Reference(s), as the data offers.
    QList<PasteOption> pasteOptions(const QMimeData* data) const override;
    // A picture goes onto the selected ideas through their items; anything
    // else, or a picture an item refuses, goes to a free spot near the
    // middle of the visible map.
    void editPaste(const QMimeData* data) override;
    // The clipboard, pasted where the context menu was opened; the data
    // given is not read.
    void editPasteAtPos(const QMimeData* data) override;
    // The clipboard, pasted at the scene point.
    virtual void editPasteAtPos(const QPoint& scenePoint);
    // The data at the scene point, the first kind found winning: copied
    // ideas, a table, a drawing, HTML (an embedded picture, a picture's
    // address, a link, its text), a picture, addresses, text.
    void pasteMimeDataAt(const QMimeData* data, const QPoint& scenePoint);
    // A shape made from the clipboard (or the data) for the selected ideas:
    // a drawing, a picture or a shape file.
    void pasteOntoSelectedIdeas();
    void pasteOntoSelectedIdeas(const QMimeData* data);
    // The ideas keep their title locations.
    void pasteImageOntoSelectedIdeas(const QImage& image);
    // Titles move underneath the drawing.
    void pasteSVGOntoSelectedIdeas(const QByteArray& svg, const QString& shapeName);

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

    // --- Find: the find manager's questions and the search itself ---
    // The first selected idea's or link's title.
    QString selectedText() const override;
    // A central idea shown on the current layer.
    bool canFind() const override;
    bool extraQueryA() const override { return false; }
    bool extraQueryB() const override { return true; }
    bool extraQueryC() const override { return true; }
    // A pattern holding "*" is a regular expression: an invalid one matches
    // nothing, and one that backtracks without end stops at the matcher's
    // limit and matches nothing. Find all counts every idea and link of the
    // document on every layer; a step selects the next match in map order
    // (trees in child order, each depth-first) and answers 1 or 0.
    int find(const QString& what, int how) override;
    void clearFind() override;

    // --- Presentation: the map walked idea by idea ---
    bool canPresent() const override { return true; }
    // The map holds an idea.
    bool isReadyToPresent() const override;
    // False without a style or a canvas.
    bool preparePresentation(Document::PresentationStyle* style) override;
    // Saves the camera and shows the map in the no-edit mode; a second
    // begin while presenting changes nothing, so the camera saved first is
    // the one restored.
    bool beginPresentation() override;
    // Back to plain editing with the saved camera, also after a step failed.
    bool endPresentation() override;
    bool rewindPresentation() override;
    // False when the walk comes back to its first idea or finds none.
    bool nextStep() override;
    // True on the walk's first idea, which stays selected.
    bool previousStep() override;
    // The animation that turns the map toward the next idea.
    QVariantAnimation* rotationAnimation() const { return m_rotationAnimation; }

    // --- Layers (the window's layer requests) ---
    // Each change runs under one canvas update and selection notice and
    // tells layerChanged(); renaming one layer tells layerNameChanged only.
    int layerCount() const override;
    QStringList layerNames() const override;
    bool canRenameLayers() const override { return true; }
    void setLayerNames(const QStringList& names) override;
    void setLayerName(int index, const QString& name) override;
    bool canAddLayers() const override { return true; }
    // A new last layer copied from the current one, its ideas hidden (or
    // kept); the view stays where it is.
    void addEmptyLayer() override;
    void addDuplicateLayer(bool ideasOnly) override;
    void addDuplicateLayer();
    // Never layer 0 nor the last Normal layer.
    bool canDeleteCurrentLayer() const override;
    // Ideas shown only there are shown on a layer of their kind first; the
    // view moves to the layer before. Indexes outside 1 ... count - 1 and
    // the last Normal layer are refused.
    void deleteLayer(int index) override;
    // Turns continuous auto-arrange off; tells activated, layerChanged()
    // and mindmapChanged(), in that order.
    void setCurrentLayer(int index) override;
    QObject* layeredNode() const override;
    virtual bool canGoToNextLayer() const;
    virtual bool canGoToPreviousLayer() const;
    // Nothing at the ends.
    virtual void nextLayer();
    virtual void previousLayer();
    // One new layer on which exactly the selected ideas are shown.
    void createLayerForSelectedIdeas();
    // The action's data is the layer's index.
    void showSelectedIdeasOnLayerActionClicked(QAction* action);
    void showSelectedIdeasOnlyOnCurrentLayerActionClicked();
    // Refused, with a message, for ideas shown on no other layer.
    void hideSelectedIdeasOnLayerActionClicked();

    // --- Camera ---
    // Zoom stays within minZoomFactor and maxZoomFactor; a factor that is
    // not finite changes nothing.
    bool canZoom() const { return true; }
    void zoomIn() override;
    void zoomOut() override;
    bool canFindRotationCenter() const { return true; }
    void findRotationCenter();
    bool hasZoomFactor() const { return true; }
    double zoomFactor() const;
    void setZoomFactor(double factor);
    // The map fitted into the window in one step "Fit map into current
    // window" (none when nothing changed).
    void zoomToFit();
    bool canZoomToFit() const { return true; }
    static double maxZoomFactor() { return 10.0; }
    static double minZoomFactor() { return 0.1; }
    bool supports3D() const { return true; }
    bool is3DEnabled() const;
    // Switching on first picks a rotation-centre idea when the layer has
    // none.
    void set3DEnabled(bool on);
    bool canRotate() const { return true; }
    bool canTilt() const { return true; }
    // Hundredths of a degree.
    void setRotation(int angle);
    void setRotation(double angle);
    void setTilt(int angle);
    void setTilt(double angle);
    double rotation() const;
    double tilt() const;
    // A point of the rotated, tilted view.
    void setRotationCenter(const QPointF& point);
    QPointF rotationCenter() const;
    bool canAutoRotate() const { return is3DEnabled(); }
    bool isAutoRotating() const;
    void setAutoRotating(bool on);
    void centerOn(const QPointF& point);
    void ensureVisible(const QPointF& point, int width, int height);
    // The rotation animation's value, in degrees.
    void handleValueChangedRotationAnimation(const QVariant& value);
    void zoomToFitAfterMoveAnimationFinished();

    // --- Display options, grid and background ---
    void setHighlightCentral(bool on) override;
    bool highlightCentral() const override;
    bool showNumberLabels() const override;
    void setShowNumberLabels(bool on) override;
    bool showIdeaPoints() const override;
    void setShowIdeaPoints(bool on) override;
    bool showWordCount() const override;
    void setShowWordCount(bool on) override;
    bool showLocks() const override;
    void setShowLocks(bool on) override;
    bool showTouchPoints() const override;
    void setEnableShowTouchPoints(bool on) override;
    bool showUpdateRate() const override { return m_updateRateShown; }
    void setEnableShowUpdateRate(bool on) override;
    int ageOfMins() const override;
    bool showModifiedAge() const override;
    void setShowModifiedAge(bool on) override;
    void setShowModifiedAgeofMins(int minutes) override;
    std::pair<QColor, QColor> getDateModifiedColor() const override;
    void setDateModifiedColors(const std::pair<QColor, QColor>& colours) override;
    void hideGrid() override;
    void gridVisible3DOnly() override;
    void gridAlwaysVisible() override;
    int gridVisibility() const override;
    QColor canvasBackgroundColor() const override;
    void setCanvasBackgroundColor(const QColor& colour) override;
    QColor gridColor() const override;
    void setGridColor(const QColor& colour) override;
    bool isSnapToGrid() const override;
    void setSnapToGrid(bool on) override;
    int gridLineWidth() const override;
    void setGridLineWidth(int width) override;
    int gridLineDistance() const override;
    void setGridLineDistance(int distance) override;
    // A "default" entry, then one per style idea (its title, its shape as
    // the icon); as with the link styles, choosing one changes nothing.
    void fillIdeaStylePopup(QWidget* menu, int iconSize) override;

    // --- Canvas state follower ---
    void canvasStateChanged(int changes) override;
    // Mode changes: leaving sticky ideas unfolds and re-arranges the stuck
    // ideas' trees in one step "end sticky mode"; leaving a brainstorm
    // closes the selected items' title editors.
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
    // Either of the two, in one walk of the map.
    bool hasStyleItems() const;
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
    // Whether one is selected, without counting the rest.
    bool anySelectedIdea() const { return selectedIdeaCountUpTo(1) > 0; }
    bool anySelectedLink() const { return selectedLinkCountUpTo(1) > 0; }
    int selectedCentralIdeaCount() const override;
    bool canSetAsCentral() const override;
    // A click's selection (one entry, or none) is read once for every
    // answer; a larger one query by query.
    void readCommandStates(CommandStates& states) const override;
    // readInsertStates with the layer's type looked up once for every kind.
    void readInsertableKinds(CommandStates& states) const;
    // readViewStates from this view's own members, with no virtual query.
    void readOwnViewStates(CommandStates& states) const;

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
    // --- Mode changes: the click signals, reached by name ---
    void emitRightClicked();
    void emitLeftClicked();
    void emitDoubleClicked();
    void emitEscapeHit();

    // Keeps selected only the ideas shown on at most one layer.
    void selectOnlySelectedIdeasVisibleOnThisLayer();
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

    // Branch visibility: each change of the document is one named step on
    // the selected ideas, refused while the view is read-only.
    void setSubtreeIdeasExpanded(bool expand);
    // The same change as setSubtreeIdeasExpanded, named "Show"/"Hide".
    void setSubtreeIdeasVisibility(bool show);
    void expandSubtreeIdeas() override;
    void collapseSubtreeIdeas() override;
    void expandEntireSubtreeIdeas() override;
    bool canCollapseEverythingButSubtreeIdeas() const override;
    bool canCollapseEverythingButNextSubtreeIdeas() const override;
    bool canCollapseEverythingButPreviousSubtreeIdeas() const override;
    void collapseEverythingButSubtreeIdeas() override;
    void collapseEverythingButNextSubtreeIdeas() override;
    void collapseEverythingButPreviousSubtreeIdeas() override;
    bool isSubtreeCollapsed() const override;
    // Unfolds every idea and link of the current layer.
    void showAllIdeas();
    // The selected ideas and their whole branches in the text view (or
    // out of it); the headings after them are numbered again. Locked
    // selected ideas are left and named.
    void setSelectedItemsShowInTextView(bool show);
    void showSelectedItemsInTextView();
    void hideSelectedItemsInTextView();
    // Only the selected ideas' own titles.
    void setSelectedItemsShowTitleInTextView(bool show);
    void showSelectedItemsTitleInTextView();
    void hideSelectedItemsTitleInTextView();

    // Idea content and kind; each change is one named step, refused while
    // the view is read-only.
    void setTaskDone(bool done) override;
    void taskDoneItems() override;
    void taskUndoneItems() override;
    // Asks for the one selected idea's required word count in a dialog
    // that does not block; the value goes to setSelectedIdeaRequiredWordCount.
    void enterRequiredWordCount();
    // 0 to 99,999,999; also shows the word counts.
    void setSelectedIdeaRequiredWordCount(int count);
    void explode() override;
    // The random source of explode; tests seed it.
    void setExplodeSeed(quint32 seed) { m_explodeRandom.seed(seed); }
    void splitIdeas() override;
    void selectedItemsConvertNode(int kind) override;
    // From a convert action whose data is the kind (an int).
    void onConvertSelectedItemsTriggered(bool checked);
    void selectedItemsAction() override;
    void selectedItemsEditAction() override;
    void selectedItemsEditCloseAction() override;
    void selectedItemsTitleEditAction() override;
    void selectedItemsTitleEditCloseAction() override;
    void setRotationCenterAtPos();

    // --- AI ---
    // The entries: cloud check, preconditions, dialog or request.
    void aiFreeBrainstorm() override;
    void aiFocusedBrainstorm(bool withLinkTitles) override;
    void aiGroupIdeas() override;
    void aiInsertSubgroupIdeas() override;
    void aiFindLinkTitles() override;
    void aiFindLinkStrengths() override;
    void aiGenerateMapFromStructuredText() override;
    void aiGenerateMapFromUnstructuredText() override;
    void aiReorderIdeas() override;
    void aiMarkIdeas() override;
    void aiSummarizeIdeas() override;
    // The requests with the dialogs' values; no cloud check of their own.
    virtual void aiFindLinkTitles(const QString& theme, bool useSubtree);
    virtual void aiFindLinkStrengths(const QString& theme, bool useSubtree);
    virtual void aiGenerateMapFromStructuredText(const QString& text);
    virtual void aiGenerateMapFromUnstructuredText(const QString& text);
    virtual void aiReorderIdeas(const QString& criterion);
    virtual void aiMarkIdeas(const QString& theme, int statusMarker, bool useSubtree);
    virtual void aiSummarizeIdeas(const QString& theme, bool useSubtree);
    // The answers; each is one named step on the map, or nothing when its
    // context is not this view's document.
    void onAIFreeResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIFocusedResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIGroupIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIInsertSubgroupIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIFindLinkTitlesResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIFindLinkStrengthsResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAISplitTextResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void aiReorderIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIMarkIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAISummarizeIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void onAIError(const QVariant& context, int code);
    // --- end AI ---

    // --- Context menus ---
    // One builder for the plain menu, the pie and the in-place title
    // editor's menu: what can be done with the selected ideas and links.
    void fillSelectionContextMenu(QMenu* menu, UIUtil::PieMenu* pie, bool withIdeas, bool withLinks,
                                  bool inTitleEditor) override;
    // New ideas here, the managers' entries, showing everything, layers,
    // background and grid.
    void fillCanvasContextMenu(QMenu* menu, bool complete) override;
    virtual void fillCanvasContextPieMenu(UIUtil::PieMenu* pie, bool complete);
    // --- end context menus ---

    // --- Idea status ---
    // The marker the selected ideas share; -1 when they differ or none is
    // selected (links are passed over).
    int ideaStatus() const override;
    bool canSetIdeaStatus() const override;
    // One step "set status" on the unlocked selected ideas; refused while
    // the view takes no edits.
    void setIdeaStatus(int status) override;
    int selectedIdeasStatus() const override;
    void setSelectedIdeasStatus(int status) override;
    // The marker entries of the last selection menu, in marker order.
    QList<QAction*> statusActions() const;
    // --- end idea status ---

public:
    // --- Pictures, printing, clipart and references ---
    // The whole map, drawn at the scene's size (truncated) on transparent;
    // scaled down into the bound, or else into the square Canvas::mapImage
    // keeps to. Null without a canvas.
    QImage image(const QSize& bound) override;
    bool hasImage() const override { return true; }
    // The same drawing as a picture, at the scene's size; the flag is not
    // read. Empty without a canvas.
    QPicture picture(bool flag) override;
    bool hasPicture() const override { return true; }
    // The map's HTML image map when the document has a web export style;
    // empty otherwise.
    QString exportText() override;
    bool hasExportText() const override { return true; }
    // Printing: the whole map on one page, aspect ratio kept; nothing
    // without a canvas or canvas view. The all-titles flag and the progress
    // are not read.
    QList<QPicture> pages(const QRect& pageRect, bool withAllTitles, QProgressDialog* progress);
    bool needsPagePreparation() const { return false; }
    void preparePages(const QRect& /*pageRect*/) {}
    // The document's print settings, their orientation set to the map's
    // shape the first time and whenever the scene's size changed since; a
    // later choice of the user stays while the size does. None without
    // document settings.
    UIUtil::PrintSettings* printSettings() const;
    // The caption of the shown document; empty without one.
    QString documentName() const;
    void logPrintMessage(int level, const QString& text);
    bool canPrintWithAllTitles() const { return false; }
    // 1 (landscape) for a scene wider than high, else 0; 0 without a canvas.
    int preferredOrientation() const;
    // Clipart: what the panel picked goes onto the selected ideas, or
    // becomes a new idea at a free spot near the middle of the visible map.
    // The current shape as its id and definition; a null id and an empty
    // list when there is none.
    void currentShape(QUuid& id, QStringList& definition) const;
    // Selecting in the panel sets the shape at once (on the selected ideas,
    // else as the default); selecting an image or a drawing does nothing.
    void shapeSelected(const QUuid& id, const QStringList& definition);
    void imageSelected(const QString& /*name*/, const QImage& /*image*/) {}
    void svgSelected(const QString& /*name*/, const QByteArray& /*svg*/) {}
    // With ideas selected only a shape known by its id is taken; else the
    // shape (by id, by definition, or made from it) becomes a new idea
    // "add idea". Nothing while the view takes no edits.
    void shapeChosen(const QUuid& id, const QStringList& definition);
    // A new idea is titled with the name up to its last ".".
    void imageChosen(const QString& name, const QImage& image);
    void svgChosen(const QString& name, const QByteArray& svg);
    // References: a new reference idea titled "[Reference Title]" beside the
    // first selected idea (else the middle of the map), with its editor
    // open; its id, or the null id when none was made.
    QUuid addReferenceIdea();
    bool acceptsReferenceIdeas() const { return true; }
    // --- end pictures, printing, clipart and references ---

    // --- Shape choices ---
    QList<ShapeLib::Shape*> availableShapes() const override;
    // The live shape every selected idea shares (ideas without one passed
    // over only before the first), else the style's default shape; none
    // when the selected ideas differ.
    ShapeLib::Shape* currentShape() const override;
    // Any shape setShape would find by the id, when a chooser may offer it.
    ShapeLib::Shape* availableShapeById(const QUuid& id) const override;
    // By id in the library, by id among the document's shapes, then by
    // definition in the library and among the document's shapes; none
    // without a document.
    ShapeLib::Shape* findShape(const QUuid& id, const QStringList& definition) const;
    // --- end shape choices ---

public slots:
    // --- Context menus ---
    // Global positions.
    void showSelectionContextMenu(const QPoint& globalPos);
    void showSelectionContextPieMenu(const QPoint& globalPos);
    void showCanvasContextMenu(const QPoint& globalPos);
    void showCanvasContextPieMenu(const QPoint& globalPos);
    // --- Idea status ---
    // The action's place in statusActions() is the marker it sets.
    void handleSelectedItemsChangeIdeaStatusClicked(QAction* action);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // The one selected item when it is an idea.
    Document::IdeaNode* singleSelectedIdea() const;
    // Layers.
    class LayerFrame;
    bool canDeleteLayerAt(int index) const;
    void addLayerFromCurrent(bool hideIdeas, bool duplicateLinks);
    void stepLayer(int step);
    // Grid.
    void setGridVisibility(Global::Enums::GridVisibility visibility);
    // Branches.
    void collapseSelectedSubtrees(const QString& name, bool collapse);
    // Folds away every unselected idea of the selected ideas' trees but
    // their ancestors and the ideas inside the selected branches.
    void collapseUnselectedBranches();
    void collapseEverythingButNeighbourBranch(bool next);
    // Paste.
    void pasteAtViewCentre();
    void pasteIdeaNodesAt(const QMimeData* data, const QPointF& scenePoint);
    // In one step "paste image"; locked ideas are named once.
    void applyShapeToSelectedIdeas(const ShapeLib::Shape* shape, bool keepTitleLocation);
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
    // Find: the find manager hears of the view.
    void registerWithFindManager();
    // Mode changes: the end of the sticky mode as one step; false when the
    // document has no undo stack.
    bool endStickyMode();
    // Presentation: unfolds the selected idea's collapsed neighbours (true
    // when it did), turns toward the next or previous idea of its tree.
    bool unfoldCurrentIdea();
    void turnTowardIdea(bool next);
    void disconnectDocumentParts();
    // Whether the document carries every part the view needs.
    static bool isUsableDocument(const Document::DocumentObj* document, QString* reason);
    // The counts above with the walk stopped at limit, for the states that
    // only ask whether there is one (or exactly one).
    int selectedIdeaCountUpTo(int limit) const;
    int selectedLinkCountUpTo(int limit) const;
    int visibleIdeaCountUpTo(int limit) const;
    int visibleLinkCountUpTo(int limit) const;
    // Emits selectionChanged with the selection snapshot offered meanwhile.
    void tellSelectionChanged();
    // A press or release on the canvas: its deselecting and selecting are
    // told as one change when it ends.
    void holdPointerSelectionNotices();
    void releasePointerSelectionNotices();
    // Once no bracket holds them: the scroll and the notice put off meanwhile.
    void tellHeldSelectionChange();

    // Context menus.
    void connectContextMenuSignals();
    // Idea status.
    void registerWithIdeaStatusManager();
    void setStatusOfSelectedIdeas(int status, bool waitCursor);
    // Style pop-ups: "default", then one entry per style idea or style link.
    void addStyleEntries(QWidget* popup, bool ideas, int iconSize);

    QPointer<Canvas> m_canvas;
    CanvasView* m_canvasView = nullptr;
    int m_canvasChangeCount = 0;
    int m_cameraUpdateCount = 0;
    int m_pinchCount = 0;
    QTimer m_updateRateTimer;
    bool m_updateRateShown = false;
    int m_selectionHoldCount = 0;
    // Inside a press or release on the canvas: the selection before it.
    int m_pointerHoldDepth = 0;
    QList<const Document::Node*> m_selectionBeforePointer;
    bool m_selectionChangePending = false;
    bool m_scrollToSelectionPending = false;
    // Depth of tellSelectionChanged and the readings held, and the snapshot
    // they offer (made on the first query, dropped at the end, so that it
    // holds no share of the selection list while the selection changes).
    mutable int m_selectionNoticeDepth = 0;
    mutable int m_commandStateDepth = 0;
    mutable std::unique_ptr<SelectionSnapshot> m_selectionSnapshot;
    // The last visible idea and link the select-all queries found among the
    // map's children: checked again at each question, walked past only
    // when it no longer answers.
    mutable QPointer<const Document::IdeaNode> m_visibleIdeaSeen;
    mutable QPointer<const Document::LinkNode> m_visibleLinkSeen;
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
    // Idea status: the marker entries of the last selection menu.
    QList<QPointer<QAction>> m_statusActions;
    QRandomGenerator m_explodeRandom;
    // Presentation: the style's options, the user-zoomed flag, the camera
    // saved at the start and the walk's first idea.
    bool m_presenting = false;
    bool m_presentationAnimateRotation = false;
    bool m_presentationUseRotation = false;
    bool m_presentationFitMap = false;
    bool m_presentationUse3DTilt = false;
    bool m_presentationUserZoomed = false;
    bool m_savedThreeD = false;
    double m_savedRotation = 0.0;
    double m_savedTilt = 0.0;
    QPointF m_savedRotationCenter;
    QPointer<Document::IdeaNode> m_presentationStartIdea;
};

} // namespace Orbel::MMView
