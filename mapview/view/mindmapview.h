#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <utility>

class QMenu;
class QWidget;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::UIUtil {
class PieMenu;
}

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::MMView {

class MindmapViewManager;

// The command interface of the idea-map view: the map view manager of a
// window reaches the focused map view through it. Operations are grouped by
// theme; later command families take their place among them.
//
// Common-value queries answer the value shared by the selected items, a
// mixed marker (-1, an invalid colour, 0 for the pen style and the
// orientation) when they differ, and the style default when nothing of
// their kind is selected.
class MindmapView
{
public:
    // container: the window's container; kept guarded.
    explicit MindmapView(OrbelBase::Container* container);
    virtual ~MindmapView();

    MindmapView(const MindmapView&) = delete;
    MindmapView& operator=(const MindmapView&) = delete;

    // Focusing the widget (with children: any descendant) makes the view the
    // map view manager's current view. Order: (view, widget, with children).
    // Nothing without the container or its map view manager.
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);
    // Lets the map view manager add its "Show" pie entries and its context
    // menu entries for this view.
    void addManagerContextPieEntries(QWidget* pie, bool readOnly);
    void addManagerContextMenuEntries(QMenu* menu, bool readOnly);

    OrbelBase::Container* mindmapContainer() const;
    MindmapViewManager* mindmapViewManager() const;

    // Interaction modes. Each setter switches its mode on, or back to plain
    // editing when false. While the no-edit mode (presentation) is on only
    // setNoEditMode(false) leaves it.
    // Connecting ideas by clicks; nothing while the view is read-only.
    virtual void setCreateLinks(bool on) = 0;
    virtual bool createLinks() const = 0;
    virtual void setBrainstormMode(bool on) = 0;
    virtual bool brainstormMode() const = 0;
    // Focused brainstorming: new ideas are created linked to the selected
    // idea. Refused while the view is read-only.
    virtual void setCreateLinkedIdeas(bool on) = 0;
    virtual bool createLinkedIdeas() const = 0;
    virtual void setRotateAndTilt(bool on) = 0;
    virtual bool rotateAndTilt() const = 0;
    virtual void setStickyIdeas(bool on) = 0;
    virtual bool stickyIdeas() const = 0;
    virtual void setNoEditMode(bool on) = 0;
    virtual bool noEditMode() const = 0;

    // Selection queries, link values.
    virtual bool isLinkSelected() const = 0;
    virtual int linkLineColorAlgorithm() const = 0;
    virtual int linkLineStyle() const = 0;
    virtual QColor linkTitleFillColor() const = 0;
    // The selected links' title colours (the default for new links when
    // none is selected); each switches that colour's algorithm off. An
    // invalid colour changes nothing.
    virtual void setLinkTitleFillColor(const QColor& colour) = 0;
    virtual QColor linkTextColor() const = 0;
    virtual void setLinkTextColor(const QColor& colour) = 0;
    virtual int linkLineWidthStyle() const = 0;
    virtual int linkTitleLocation() const = 0;
    virtual int mainIdeaSubtreeLayout() const = 0;

    // Shape choices: the shapes a chooser offers (the library's and the
    // document's, each once, by class name then name), the one the selected
    // ideas share (else the style's default) and a shape by its id. The
    // shapes belong to the library or the document.
    virtual QList<ShapeLib::Shape*> availableShapes() const = 0;
    virtual ShapeLib::Shape* currentShape() const = 0;
    virtual ShapeLib::Shape* availableShapeById(const QUuid& id) const = 0;

    // Selection queries, palettes and colours.
    virtual QList<QColor> ideaFillColorPalette() const = 0;
    virtual QList<QColor> ideaTextColorPalette() const = 0;
    virtual QList<QColor> ideaLineColorPalette() const = 0;
    virtual QColor fillColor() const = 0;
    virtual int itemLineWidth() const = 0;
    virtual QColor lineColor() const = 0;
    virtual QColor ideaLineColor() const = 0;

    // Inserting an idea of a kind: the child of the one selected idea when
    // its kind takes it, else a free idea at the middle of the canvas.
    virtual void insertTextIdea() = 0;
    virtual void insertTableIdea() = 0;
    virtual void insertImageIdea() = 0;
    virtual void insertHyperlinkIdea() = 0;
    virtual void insertBibIdea() = 0;
    virtual void insertLOTIdea() = 0;
    virtual void insertLOIIdea() = 0;
    virtual void insertTOCIdea() = 0;
    virtual void insertBibRefIdea() = 0;
    virtual void addSubSectionIdea(int kind) = 0;

    // The grid of the current layer: not visible, in 3D only, always. Open
    // title editors close first.
    virtual void hideGrid() = 0;
    virtual void gridVisible3DOnly() = 0;
    virtual void gridAlwaysVisible() = 0;

    // Selection queries, style values.
    virtual Qt::PenStyle penStyle() const = 0;
    virtual bool dottedReferenceLink() const = 0;
    virtual double constantLinkWidthFactor() const = 0;
    virtual double graduatedLinkWidthFactor() const = 0;
    virtual int linkDirection() const = 0;
    virtual int linkArrowStyle() const = 0;
    virtual int titleLocation() const = 0;
    virtual int orientation() const = 0;
    virtual int subtreeLayout() const = 0;
    virtual int defaultSubtreeLayout() const = 0;
    virtual int automaticFillColorAlgorithm() const = 0;
    virtual int linkTitleFillColorAlgorithm() const = 0;
    virtual int linkTitleTextColorAlgorithm() const = 0;
    virtual int canCollapseSubtreeIdeas() const = 0;
    virtual int canExpandSubtreeIdeas() const = 0;
    virtual bool hasStyleIdeas() const = 0;
    // Adds no entries in the map view.
    virtual void fillIdeaStylePopup(QWidget* menu, int iconSize) = 0;
    virtual bool hasStyleLinks() const = 0;
    // Fills the widget with one action per style link (its title as plain
    // text) after a "default" entry.
    virtual void fillStylePopup(QWidget* popup) = 0;

    // Enabling answers of the inserting commands: the kind's feature and
    // what the current layer's type admits.
    virtual bool canCreateLinkedIdeas() const = 0;
    virtual bool canInsertTextIdea() const = 0;
    virtual bool canInsertHyperlinkIdea() const = 0;
    virtual bool canInsertTOCIdea() const = 0;
    virtual bool canInsertBibRefIdea() const = 0;
    virtual bool canInsertBibIdea() const = 0;
    virtual bool canInsertImageIdea() const = 0;
    virtual bool canInsertLOIIdea() const = 0;
    virtual bool canInsertTableIdea() const = 0;
    virtual bool canInsertLOTIdea() const = 0;
    virtual bool canAddSubSectionIdea(int kind) const = 0;

    virtual void selectMainCentralIdea() = 0;

    // Idea styles: each is one named operation on the unlocked selected
    // ideas (links where said), the locked ones named in the status bar;
    // with nothing of their kind selected they change the style default.
    // An invalid colour, a width outside 1 to 100 or an unknown shape
    // changes nothing.
    virtual void setIdeaManualAdjust() = 0;
    virtual void setIdeaAdjustFont() = 0;
    virtual void setIdeaAdjustShape() = 0;
    virtual void setIdeaAdjustShapeSingleLine() = 0;
    virtual int fitTitleOption() const = 0;
    // Ideas and links.
    virtual void setFillColor(const QColor& colour) = 0;
    // Links.
    virtual void setLineColor(const QColor& colour) = 0;
    virtual void setIdeaLineColor(const QColor& colour) = 0;
    virtual void setLineColorToTransparent() = 0;
    // The style's palettes; a palette with an invalid colour is refused.
    virtual void setIdeaFillColorPalette(const QList<QColor>& palette) = 0;
    virtual void setIdeaTextColorPalette(const QList<QColor>& palette) = 0;
    virtual void setIdeaLineColorPalette(const QList<QColor>& palette) = 0;
    // Set on ideas and links; the style's link width when no link is
    // selected.
    virtual void setItemLineWidth(int width) = 0;
    // The shape by id in the shape library or the document, else by its
    // definition (attribute list) in either.
    virtual void setShape(const QUuid& id, const QStringList& definition) = 0;
    virtual void setShape(const QUuid& id) = 0;
    // The style's shape for new ideas, held by a shape node of the
    // document (made once); no operation.
    virtual void setDefaultShape(const QUuid& id, const QStringList& definition) = 0;
    virtual void setDefaultShape(const QUuid& id) = 0;

    // Link styles: one named operation on the unlocked selected links, the
    // locked ones named; the style default for new links when no link is
    // selected. -1 changes nothing. The pen style has no default.
    virtual void setLinkDirection(int direction) = 0;
    virtual void setLinkArrowStyle(int style) = 0;
    virtual void setLinkDirectionAndArrowStyle(int direction, int style) = 0;
    virtual void clearLinkDirection() = 0;
    virtual void setLinkLineStyle(int style) = 0;
    virtual void setLinkLineColorAlgorithm(int algorithm) = 0;
    virtual void setLinkTitleFillColorAlgorithm(int algorithm) = 0;
    virtual void setLinkTitleTextColorAlgorithm(int algorithm) = 0;
    virtual void setLinkTitleLocation(int location) = 0;
    virtual void setLinkLineWidthStyle(int style) = 0;
    virtual void setPenStyle(Qt::PenStyle style) = 0;
    // Map-wide link settings of the style, without an operation.
    virtual void setDottedReferenceLink(bool on) = 0;
    virtual void setConstantLinkWidthFactor(double factor) = 0;
    virtual void setGraduatedLinkWidthFactor(double factor) = 0;
    // With nothing selected (ideas and links together) the default changes,
    // -1 included for the title location ("the shape decides"); with a
    // selection -1 changes nothing.
    virtual void setTitleLocation(int location) = 0;

    // Layouts: one named step each. The main idea layout goes to the
    // selected central ideas, else to every central idea of the layer; the
    // subtree layout to the topmost selected ideas, else to the central
    // ideas. Locks do not hold a layout back.
    virtual void setOrientation(int orientation) = 0;
    virtual bool canSetSubtreeLayout() const = 0;
    virtual void setSubtreeLayout(int layout) = 0;
    virtual bool canSetMainIdeaLayout() const = 0;
    virtual void setMainIdeaLayout(int layout) = 0;
    // Every idea of each selected (unlocked) subtree; renumbered once.
    virtual void setRenumberOrientation(int orientation) = 0;

    // --- AI ---
    // The AI assistant commands. Each checks that the AI service can be
    // used, asks for its parameters where it has any (in a window-modal
    // dialog that returns at once) and sends its requests; every answer is
    // applied later as one named step.
    virtual void aiFreeBrainstorm() = 0;
    virtual void aiFocusedBrainstorm(bool withLinkTitles) = 0;
    virtual void aiGroupIdeas() = 0;
    virtual void aiInsertSubgroupIdeas() = 0;
    virtual void aiFindLinkTitles() = 0;
    virtual void aiFindLinkStrengths() = 0;
    virtual void aiGenerateMapFromStructuredText() = 0;
    virtual void aiGenerateMapFromUnstructuredText() = 0;
    virtual void aiReorderIdeas() = 0;
    virtual void aiMarkIdeas() = 0;
    virtual void aiSummarizeIdeas() = 0;
    // --- end AI ---

    // Style items: marks the selected ideas (links) as patterns, locked ones
    // included; links without a title are refused with a warning.
    virtual void setIsStyleIdeas(bool define) = 0;
    virtual void setIsStyleLinks(bool define) = 0;

    // Tasks done or not on the selected ideas, one named step.
    virtual void setTaskDone(bool done) = 0;
    virtual void taskDoneItems() = 0;
    virtual void taskUndoneItems() = 0;

    // Locking: each of lockIdeas and lockLinks is one named operation on
    // every selected idea (link), locked ones included; lockItems and
    // unlockItems make two, ideas first.
    virtual void lockItems() = 0;
    virtual void unlockItems() = 0;
    virtual void lockIdeas(bool lock) = 0;
    virtual void lockLinks(bool lock) = 0;

    // 1 locked, 0 not (also without a selection), -1 mixed; 1 while the
    // view refuses commands.
    virtual int ideasLocked() const = 0;
    virtual int linksLocked() const = 0;

    virtual void setUseAutomaticFillColor(bool on) = 0;
    virtual void setUseAutomaticTextColor(bool on) = 0;
    virtual void setUseAutomaticLineColor(bool on) = 0;
    virtual bool useAutomaticFillColor() const = 0;
    virtual bool useAutomaticLineColor() const = 0;
    virtual bool useAutomaticTextColor() const = 0;
    // The style's algorithm; -1 changes nothing.
    virtual void setAutomaticFillColorAlgorithm(int algorithm) = 0;
    virtual void centerAlignTitle() = 0;
    virtual void underneathAlignTitle() = 0;
    virtual void aboveAlignTitle() = 0;
    // Whether a selected idea has a folded idea below it on the current
    // layer.
    virtual bool isSubtreeCollapsed() const = 0;
    virtual bool isAutomaticColor() const = 0;
    virtual void hideTitle() = 0;
    // Turn or mirror the selected ideas' own drawing; their places stay.
    virtual void rotateClockwise() = 0;
    virtual void rotateCounterClockwise() = 0;
    virtual void mirrorHorizontal() = 0;
    virtual void mirrorVertical() = 0;
    // Link structure. Curves and polygons change locked links too; the
    // arrow's way leaves them alone.
    virtual void turnLinkIntoCurve() = 0;
    virtual void turnLinkIntoPolygon() = 0;
    virtual void reverseLinkDirection() = 0;
    virtual void setAsCentral() = 0;
    virtual void setSubtreeLayoutStar() = 0;
    virtual void setSubtreeLayoutSimpleListLeft() = 0;
    virtual void setSubtreeLayoutSimpleListRight() = 0;
    virtual void setSubtreeLayoutSimpleListAlternating() = 0;
    virtual void setSubtreeLayoutTopDown() = 0;
    virtual void setSubtreeLayoutBottomUp() = 0;
    virtual void setSubtreeLayoutLeftToRight() = 0;
    virtual void setSubtreeLayoutRightToLeft() = 0;
    virtual void setSubtreeLayoutSideways() = 0;
    virtual void setSubtreeLayoutSandwich() = 0;
    virtual void setSubtreeLayoutChainLeft() = 0;
    virtual void setSubtreeLayoutChainRight() = 0;
    virtual void setSubtreeLayoutChainAlternating() = 0;
    virtual void setSubtreeLayoutCircleChainClockwise() = 0;
    virtual void setSubtreeLayoutCircleChainAntiClockwise() = 0;
    virtual void setMainIdeaLayoutStar() = 0;
    virtual void setMainIdeaLayoutSimpleListLeft() = 0;
    virtual void setMainIdeaLayoutSimpleListRight() = 0;
    virtual void setMainIdeaLayoutSimpleListAlternating() = 0;
    virtual void setMainIdeaLayoutTopDown() = 0;
    virtual void setMainIdeaLayoutBottomUp() = 0;
    virtual void setMainIdeaLayoutLeftToRight() = 0;
    virtual void setMainIdeaLayoutRightToLeft() = 0;
    virtual void setMainIdeaLayoutSideways() = 0;
    virtual void setMainIdeaLayoutSandwich() = 0;
    virtual void setMainIdeaLayoutChainLeft() = 0;
    virtual void setMainIdeaLayoutChainRight() = 0;
    virtual void setMainIdeaLayoutChainAlternating() = 0;
    virtual void setMainIdeaLayoutCircleChainClockwise() = 0;
    virtual void setMainIdeaLayoutCircleChainAntiClockwise() = 0;
    virtual void setRenumberClockwise() = 0;
    virtual void setRenumberCounterClockwise() = 0;
    // A detached child becomes the central idea of its own tree.
    virtual void changeLinkToReference() = 0;
    // A reference between two trees becomes a tree link, the smaller tree
    // hung under the other; one warning box for the links that cannot.
    virtual void changeLinkToLink() = 0;

    // Selecting commands, each beside its enabling query; one query answers
    // for the same-level, -type, -colour, -status and -shape commands. They
    // only add to the selection, push nothing and work in a read-only view.
    // The growing commands tell of the selection change once; same type and
    // same colour act only on a selection of exactly one item.
    virtual void selectSameLevelIdeas() = 0;
    virtual bool canSelectSameIdeas() const = 0;
    virtual void selectSameTypeIdeas() = 0;
    virtual void selectSameColorIdeas() = 0;
    virtual void selectSameStatusIdeas() = 0;
    virtual void selectSameShapeIdeas() = 0;
    virtual void selectSubtreeIdeas() = 0;
    virtual bool canSelectSubtreeIdeas() const = 0;
    virtual void selectSubtreeLinks() = 0;
    virtual bool canSelectSubtreeLinks() const = 0;
    virtual void selectConnectedIdeas() = 0;
    virtual bool canSelectConnectedIdeas() const = 0;
    // Branches, each one named step: collapsing folds away every idea below
    // the selected ideas, expanding shows the next level (or all levels).
    // Keeping one branch open needs one selected idea that is not central:
    // the rest of its tree but its ancestors is folded away; next and
    // previous first move the selection along the idea's level.
    virtual void collapseSubtreeIdeas() = 0;
    virtual void expandSubtreeIdeas() = 0;
    virtual void expandEntireSubtreeIdeas() = 0;
    virtual bool canCollapseEverythingButSubtreeIdeas() const = 0;
    virtual void collapseEverythingButSubtreeIdeas() = 0;
    virtual bool canCollapseEverythingButNextSubtreeIdeas() const = 0;
    virtual void collapseEverythingButNextSubtreeIdeas() = 0;
    virtual bool canCollapseEverythingButPreviousSubtreeIdeas() const = 0;
    virtual void collapseEverythingButPreviousSubtreeIdeas() = 0;
    // Every idea (link) of the map, each telling of its selection.
    virtual void selectAllIdeas() = 0;
    virtual bool canSelectAllIdeas() const = 0;
    virtual void selectAllLinks() = 0;
    virtual bool canSelectAllLinks() const = 0;
    // Idea status: the marker the selected ideas share (-1 for none or
    // several) and setting one, both through the view's status answers.
    virtual int selectedIdeasStatus() const = 0;
    virtual void setSelectedIdeasStatus(int status) = 0;
    virtual void selectAllLockedIdeas() = 0;
    virtual void selectAllLockedLinks() = 0;

    // The current layer's background and grid, kept in the document's
    // canvas node; each change is undoable. An invalid colour, a width or
    // distance below 1 change nothing.
    virtual QColor canvasBackgroundColor() const = 0;
    virtual void setCanvasBackgroundColor(const QColor& colour) = 0;
    virtual QColor gridColor() const = 0;
    virtual void setGridColor(const QColor& colour) = 0;
    virtual bool isSnapToGrid() const = 0;
    // Switching snapping on is one step "enable snap to grid".
    virtual void setSnapToGrid(bool on) = 0;
    virtual int gridLineWidth() const = 0;
    virtual void setGridLineWidth(int width) = 0;
    virtual int gridLineDistance() const = 0;
    virtual void setGridLineDistance(int distance) = 0;
    virtual int gridVisibility() const = 0;

    // Link points: the position forms (map coordinates) are one named
    // operation on the editable, unlocked selected links; the automatic
    // forms act on every editable selected link.
    virtual void addLinkPoint() = 0;
    virtual void addLinkPoint(double x, double y) = 0;
    virtual bool canAddLinkPoint() const = 0;
    virtual void removeLinkPoint() = 0;
    virtual void removeLinkPoint(double x, double y) = 0;
    virtual bool canRemoveLinkPoint() const = 0;

    // -1 changes nothing, with or without a selection: the style keeps no
    // "no option".
    virtual void setFitTitle(int option) = 0;

    // Deletes every link and scatters the ideas shown in the text view
    // around the canvas's border, in one step.
    virtual void explode() = 0;
    // Each selected text idea without children becomes one child idea per
    // non-empty paragraph of its body, one step per idea.
    virtual void splitIdeas() = 0;

    // Display options: the idea map style's flags (false, or nothing done,
    // without a style), the program's highlight of central ideas, the
    // canvas view's touch points and the view's update-rate notice.
    virtual void setHighlightCentral(bool on) = 0;
    virtual bool highlightCentral() const = 0;
    virtual bool showNumberLabels() const = 0;
    virtual void setShowNumberLabels(bool on) = 0;
    virtual bool showIdeaPoints() const = 0;
    virtual void setShowIdeaPoints(bool on) = 0;
    virtual bool showWordCount() const = 0;
    virtual void setShowWordCount(bool on) = 0;
    virtual bool showLocks() const = 0;
    virtual void setShowLocks(bool on) = 0;
    virtual bool showTouchPoints() const = 0;
    virtual void setEnableShowTouchPoints(bool on) = 0;
    virtual bool showUpdateRate() const = 0;
    virtual void setEnableShowUpdateRate(bool on) = 0;
    virtual int ageOfMins() const = 0;
    virtual bool showModifiedAge() const = 0;
    virtual void setShowModifiedAge(bool on) = 0;
    virtual void setShowModifiedAgeofMins(int minutes) = 0;
    // Oldest, then youngest.
    virtual std::pair<QColor, QColor> getDateModifiedColor() const = 0;
    virtual void setDateModifiedColors(const std::pair<QColor, QColor>& colours) = 0;

    // Adding an idea of a kind where the last context menu was asked for.
    virtual void addTextIdeaAtPos() = 0;
    virtual void addHyperlinkIdeaAtPos() = 0;
    virtual void addTOCIdeaAtPos() = 0;
    virtual void addBibIdeaAtPos() = 0;
    virtual void addBibRefIdeaAtPos() = 0;

    // The canvas's actions on the selected items; the title editors open
    // only while the view takes edits.
    virtual void selectedItemsAction() = 0;
    virtual void selectedItemsEditAction() = 0;
    virtual void selectedItemsEditCloseAction() = 0;
    virtual void selectedItemsTitleEditAction() = 0;
    virtual void selectedItemsTitleEditCloseAction() = 0;
    // The one selected idea becomes the kind when its kind may, in one step.
    virtual void selectedItemsConvertNode(int kind) = 0;

    // Context menus: the selection's entries into a plain menu or a pie
    // (one of them given; the title editor passes its own menu), and the
    // empty map's entries into a plain menu; complete adds new ideas, the
    // edit and the undo entries.
    virtual void fillSelectionContextMenu(QMenu* menu, UIUtil::PieMenu* pie, bool withIdeas, bool withLinks,
                                          bool inTitleEditor) = 0;
    virtual void fillCanvasContextMenu(QMenu* menu, bool complete) = 0;

    // Counts on the current layer. The selected counts decide whether a
    // command has anything to act on.
    virtual int visibleIdeaCount() const = 0;
    virtual int visibleLinkCount() const = 0;
    virtual int selectedIdeaCount() const = 0;
    virtual int selectedLinkCount() const = 0;
    virtual int selectedCentralIdeaCount() const = 0;
    // One selected idea, a text idea unless the layer holds one kind.
    virtual bool canSetAsCentral() const = 0;

    // Every answer the map commands' states are made of, each as the query
    // of the same name gives it.
    struct CommandStates
    {
        // The selection.
        int selectedIdeas = 0;
        int selectedLinks = 0;
        int selectedCentrals = 0;
        int canExpandSubtree = -1;
        int canCollapseSubtree = -1;
        bool subtreeCollapsed = false;
        bool canSetAsCentral = false;
        bool canCollapseButSubtree = false;
        bool canCollapseButNextSubtree = false;
        bool canCollapseButPreviousSubtree = false;
        bool canCreateLinkedIdeas = false;
        bool canAddLinkPoint = false;
        bool canRemoveLinkPoint = false;
        bool canSelectAllIdeas = false;
        bool canSelectAllLinks = false;
        bool canSelectConnected = false;
        bool canSelectSame = false;
        bool canSelectSubtreeIdeas = false;
        bool canSelectSubtreeLinks = false;
        int ideasLocked = 0;
        int linksLocked = 0;
        // Common values of the selection.
        QColor fillColor;
        QColor lineColor;
        QColor ideaLineColor;
        QColor linkTitleFillColor;
        QColor linkTextColor;
        bool useAutomaticFillColor = false;
        bool useAutomaticLineColor = false;
        bool useAutomaticTextColor = false;
        int itemLineWidth = 1;
        int linkDirection = -1;
        int linkArrowStyle = -1;
        Qt::PenStyle penStyle = Qt::NoPen;
        int linkLineColorAlgorithm = -1;
        int linkLineStyle = -1;
        int linkLineWidthStyle = -1;
        int linkTitleLocation = -1;
        int linkTitleFillColorAlgorithm = -1;
        int linkTitleTextColorAlgorithm = -1;
        int titleLocation = -1;
        int fitTitleOption = -1;
        // The view, the map and its style.
        bool canInsertTextIdea = false;
        bool canInsertTableIdea = false;
        bool canInsertImageIdea = false;
        bool canInsertLOIIdea = false;
        bool canInsertLOTIdea = false;
        bool canInsertTOCIdea = false;
        bool canInsertBibIdea = false;
        bool canInsertHyperlinkIdea = false;
        bool canInsertBibRefIdea = false;
        bool createLinks = false;
        bool brainstormMode = false;
        bool createLinkedIdeas = false;
        bool rotateAndTilt = false;
        bool stickyIdeas = false;
        bool showNumberLabels = false;
        bool showLocks = false;
        bool showIdeaPoints = false;
        bool showWordCount = false;
        bool showTouchPoints = false;
        bool showUpdateRate = false;
        bool showModifiedAge = false;
        std::pair<QColor, QColor> dateModifiedColor;
        QColor canvasBackgroundColor;
        QColor gridColor;
        int gridVisibility = 0;
        bool snapToGrid = false;
        int gridLineWidth = 0;
        int gridLineDistance = 0;
        bool hasStyleIdeas = false;
        bool hasStyleLinks = false;
        int automaticFillColorAlgorithm = -1;

        bool operator==(const CommandStates&) const = default;
    };
    // Reads every state at once; this one asks each query in turn. A view
    // may answer them all from one reading of its selection.
    virtual void readCommandStates(CommandStates& states) const;

protected:
    // readCommandStates' parts, query by query: the answers that follow
    // the selection, those of the view, the map and its style, and which
    // kinds of idea may be inserted.
    void readSelectionStates(CommandStates& states) const;
    void readViewStates(CommandStates& states) const;
    void readInsertStates(CommandStates& states) const;

private:
    QPointer<OrbelBase::Container> m_container;
};

} // namespace Orbel::MMView

Q_DECLARE_INTERFACE(Orbel::MMView::MindmapView, "MMView::MindmapView")
