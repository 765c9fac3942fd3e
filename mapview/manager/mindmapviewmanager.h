#pragma once

#include "app/base/manager.h"
#include "model/document/docguard.h"
#include "windows/docviewframe.h"

#include "widgets/controls/combobox.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QComboBox>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>

#include <initializer_list>
#include <memory>

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::MMView {

class MindmapView;

// Guarded pointers to every command object the manager builds; an empty
// pointer is an object not built (its feature is off) or gone.
struct MindmapViewManagerUI
{
    // Display, age, new-idea, title and labels commands.
    QPointer<QAction> showTouchPointsAction;
    QPointer<QAction> showUpdateRateAction;
    QPointer<QMenu> ideaTypeLabelsMenu;
    QPointer<QAction> showLocksAction;
    QPointer<QAction> ideaTypeLabelsMenuAction;
    QPointer<QAction> showWordCountAction;
    QPointer<QAction> showModifiedAgeAction;
    QPointer<QSpinBox> dateModifiedSpinBox;
    QPointer<OrbelWidgets::ComboBox> dateModifiedComboBox;
    QPointer<QAction> dateModifiedYoungestColorAction;
    QPointer<QAction> dateModifiedOldestColorAction;
    QPointer<QAction> newTextIdeaAction;
    QPointer<QAction> newImageIdeaAction;
    QPointer<QAction> newTableIdeaAction;
    QPointer<QAction> newHyperlinkIdeaAction;
    QPointer<QAction> newLOIIdeaAction;
    QPointer<QAction> newTOCIdeaAction;
    QPointer<QAction> newLOTIdeaAction;
    QPointer<QAction> newLORIdeaAction;
    QPointer<QAction> newBibRefIdeaAction;
    QPointer<QAction> newIdeaMenuAction;
    QPointer<QAction> ideaAlignTitleCenterAction;
    QPointer<QAction> ideaAlignTitleUnderneathAction;
    QPointer<QAction> ideaAlignTitleAboveAction;
    QPointer<QAction> ideaAlignTitleHiddenAction;
    QPointer<QAction> alignTitleAction;
    QPointer<QAction> ideaManualAdjustTitleAction;
    QPointer<QAction> ideaAdjustFontForShapeAction;
    QPointer<QAction> ideaAdjustShapeForTitleAction;
    QPointer<QAction> ideaAdjustSingleLineAction;
    QPointer<QAction> fitTitleAction;
    QPointer<QAction> showNumberLabelsAction;
    QPointer<QAction> labelsMenuAction;

    // Selection, background and grid commands.
    QPointer<QAction> selectAllIdeasAction;
    QPointer<QAction> selectAllIdeasActionQuick;
    QPointer<QAction> selectAllLinksAction;
    QPointer<QAction> selectAllLinksActionQuick;
    QPointer<QAction> selectSameLevelIdeasAction;
    QPointer<QAction> selectSameStatusIdeasAction;
    QPointer<QAction> selectSameShapeIdeasAction;
    QPointer<QAction> selectSameTypeIdeasAction;
    QPointer<QAction> selectSameColorIdeasAction;
    QPointer<QAction> selectSubtreeIdeasAction;
    QPointer<QAction> selectSubtreeLinksAction;
    QPointer<QAction> selectConnectedIdeasAction;
    QPointer<QAction> selectAllMenuAction;
    QPointer<QAction> canvasBackgroundColorAction;
    QPointer<QAction> gridHiddenAction;
    QPointer<QAction> gridVisible3DOnlyAction;
    QPointer<QAction> gridAlwaysVisibleAction;
    QPointer<QAction> gridVisibilityAction;
    QPointer<QAction> gridColorAction;
    QPointer<QAction> snapToGridAction;
    QPointer<QSpinBox> gridLineWidthSB;
    QPointer<QSpinBox> gridLineDistanceSB;

    // Link appearance commands.
    QPointer<QAction> linkSolidLineColorAction;
    QPointer<QAction> linkGradientLineColorAction;
    QPointer<QAction> linkFillColorUpIdeaAction;
    QPointer<QAction> linkFillColorDownIdeaAction;
    QPointer<QAction> linkTitleTextColorAction;
    QPointer<QAction> linkTitleTextColorSolidAction;
    QPointer<QAction> linkTitleTextColorLinkAction;
    QPointer<QAction> linkTitleTextColorOppositeAction;
    QPointer<QAction> linkOrganicStyleAction;
    QPointer<QAction> linkNormalStyleAction;
    QPointer<QAction> linkStyleMenuAction;
    QPointer<QAction> linkGraduatedLinkWidthAction;
    QPointer<QAction> linkConstantLinkWidthAction;
    QPointer<QAction> linkWidthStyleAction;
    QPointer<QAction> linkLineStyleSolidAction;
    QPointer<QAction> linkLineStyleDashAction;
    QPointer<QAction> linkLineStyleDotAction;
    QPointer<QAction> linkLineStyleDashDotAction;
    QPointer<QAction> linkLineStyleDashDotDotAction;
    QPointer<QAction> linkLineStyleAction;
    QPointer<QAction> linkLineStyleSettingsAction;
    QPointer<QAction> linkTitleCenteredAction;
    QPointer<QAction> linkTitleAlongAction;
    QPointer<QAction> linkTitleHiddenAction;
    QPointer<QAction> linkAddPointAction;
    QPointer<QAction> linkRemovePointAction;
    QPointer<QAction> linkTitleSolidColorAction;
    QPointer<QAction> linkTitleMatchLinkColorAction;
    QPointer<QAction> linkTitleFillBackgroundColorAction;
    QPointer<QAction> linkTitleBackgroundColorAction;

    // Idea colour, link colour, link width and arrow commands.
    QPointer<QAction> ideaFillColorAction;
    QPointer<QAction> ideaAutomaticColorAction;
    QPointer<QAction> ideaOutlineColorAction;
    QPointer<QAction> ideaNoOutlineColorAction;
    QPointer<QAction> ideaOutlineAutomaticColorAction;
    QPointer<QAction> ideaTextAutomaticColorAction;
    QPointer<QAction> linkFillColorAction;
    QPointer<QAction> linkWidthMenuAction;
    QPointer<QAction> linkWidth1Action;
    QPointer<QAction> linkWidth2Action;
    QPointer<QAction> linkWidth3Action;
    QPointer<QAction> linkWidth4Action;
    QPointer<QAction> linkWidth5Action;
    QPointer<QAction> linkWidth6Action;
    QPointer<QAction> linkWidth7Action;
    QPointer<QAction> linkWidth8Action;
    QPointer<QAction> linkWidth9Action;
    QPointer<QAction> linkWidthListMenuAction;
    QPointer<QAction> linkWidthSettingsAction;
    QPointer<QAction> linkStyleOutlineUpAction;
    QPointer<QAction> linkStyleOutlineDownAction;
    QPointer<QAction> linkStyleOutlineBothAction;
    QPointer<QAction> linkStyleFilledUpAction;
    QPointer<QAction> linkStyleFilledDownAction;
    QPointer<QAction> linkStyleFilledBothAction;
    QPointer<QAction> linkStyleTriangleUpAction;
    QPointer<QAction> linkStyleTriangleDownAction;
    QPointer<QAction> linkStyleTriangleBothAction;
    QPointer<QAction> linkArrowStyleAction;

    // Mode, AI, tool-bar, branch and lock commands.
    QPointer<QAction> brainstormAction;
    QPointer<QAction> createLinkedIdeasAction;
    QPointer<QAction> aiHomeMenuAction;
    QPointer<QAction> aiIdeaMenuAction;
    QPointer<QAction> aiLinkMenuAction;
    QPointer<QAction> aiFreeBrainstormAction;
    QPointer<QAction> aiFocusedBrainstormAction;
    QPointer<QAction> aiFocusedBrainstormWithLinkTitlesAction;
    QPointer<QAction> aiFindLinkTitlesAction;
    QPointer<QAction> aiFindLinkStrengthsAction;
    QPointer<QAction> aiGroupIdeasAction;
    QPointer<QAction> aiInsertSubgroupIdeasAction;
    QPointer<QAction> aiGenerateMapFromStructuredTextAction;
    QPointer<QAction> aiReorderIdeasAction;
    QPointer<QAction> aiGenerateMapFromUnstructuredTextAction;
    QPointer<QAction> aiSummarizeIdeasAction;
    QPointer<QAction> aiMarkIdeasAction;
    QPointer<QAction> createLinksAction;
    QPointer<QAction> mapStyleAction;
    QPointer<QAction> mapViewAction;
    QPointer<QAction> expandSubtreeAction;
    QPointer<QAction> collapseSubtreeAction;
    QPointer<QAction> expandCollapseAction;
    QPointer<QAction> expandThisBranchAction;
    QPointer<QAction> expandNextBranchAction;
    QPointer<QAction> expandPreviousBranchAction;
    QPointer<QAction> expandNextBranchLevelAction;
    QPointer<QAction> expandAllBranchLevelAction;
    QPointer<QAction> branchMenuAction;
    QPointer<QAction> lockIdeasAction;
    QPointer<QAction> selectAllLockedIdeasAction;
    QPointer<QAction> lockLinksAction;
    QPointer<QAction> selectAllLockedLinksAction;
    QPointer<QAction> openShowLockedItemsSettingsAction;

    // Rotate, sticky, explode, central idea, colour scheme, settings and layout commands.
    QPointer<QAction> rotateAndTiltAction;
    QPointer<QAction> stickyIdeasAction;
    QPointer<QAction> explodeAction;
    QPointer<QAction> setCentralAction;
    QPointer<QAction> openCentralSettingsAction;
    QPointer<QAction> automaticFillTextColorByLevelAction;
    QPointer<QAction> automaticFillTextColorByPriorityAction;
    QPointer<QAction> mindmapViewSettingsAction;
    QPointer<QAction> mapSubtreeLayoutStarAction;
    QPointer<QAction> mapSubtreeLayoutTopDownAction;
    QPointer<QAction> mapSubtreeLayoutBottomUpAction;
    QPointer<QAction> mapSubtreeLayoutLeftToRightAction;
    QPointer<QAction> mapSubtreeLayoutRightToLeftAction;
    QPointer<QAction> mapSubtreeLayoutSimpleListLeftAction;
    QPointer<QAction> mapSubtreeLayoutSimpleListRightAction;
    QPointer<QAction> mapSubtreeLayoutSimpleListAlternatingAction;
    QPointer<QAction> mapSubtreeLayoutChainLeftAction;
    QPointer<QAction> mapSubtreeLayoutChainRightAction;
    QPointer<QAction> mapSubtreeLayoutChainAlternatingAction;
    QPointer<QAction> mapSubtreeLayoutCircularChainClockwiseAction;
    QPointer<QAction> mapSubtreeLayoutCircularChainAntiClockwiseAction;
    QPointer<QAction> mapSubtreeLayoutSidewaysAction;
    QPointer<QAction> mapSubtreeLayoutSandwichAction;
    QPointer<QAction> mapSubtreeLayoutMenuAction;
    QPointer<QAction> editIdeaColorPaletteAction;
    QPointer<QAction> fillColorMenuAction;

    // The action groups; each goes with the manager, its parent.
    QPointer<QActionGroup> titlePositionGroup;
    QPointer<QActionGroup> fitTitleGroup;
    QPointer<QActionGroup> linkColorSchemeGroup;
    QPointer<QActionGroup> linkTitleTextColorGroup;
    QPointer<QActionGroup> linkStyleGroup;
    QPointer<QActionGroup> linkWidthStyleGroup;
    QPointer<QActionGroup> penStyleGroup;
    QPointer<QActionGroup> linkTitleLocationGroup;
    QPointer<QActionGroup> linkTitleFillGroup;
    QPointer<QActionGroup> linkWidthGroup;
    QPointer<QActionGroup> arrowStyleGroup;

    // The menus of the menu actions, in building order.
    QList<QPointer<QMenu>> commandMenus;
    // Owns the wait of the widgets made on their first use (the spin boxes
    // and the combo box); their pointers above stay empty until then.
    QPointer<QObject> waitingWidgets;

    // Places the command set leaves empty; their rules act only when a
    // caller puts such a widget here.
    QPointer<QComboBox> linkWidthComboBox;
    QPointer<QComboBox> linkStyleComboBox;
    QPointer<QToolButton> ideaStyleButton;
    QPointer<QToolButton> linkStyleButton;
    QPointer<QAction> ideaPointsAction;
};

// The idea-map command manager of a document window (slot 15): it makes
// the window's map view frames, follows the focused map view and the
// window's document, and turns its commands into calls on that view.
class MindmapViewManager : public OrbelBase::Manager,
                           public DocLib::DocGuard,
                           public DocWindowMan::DocViewFrameCreator
{
    Q_OBJECT

public:
    static constexpr int managerId = 15;

    explicit MindmapViewManager(OrbelBase::Container* container);
    ~MindmapViewManager() override;

    // --- Manager ---
    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    // The document hook-up: follows the window's document and its style.
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;

    // --- View frame creator ---
    DocWindowMan::DocViewFrame* createFrame(QWidget* parent, const char* name, Qt::WindowFlags flags,
                                            QObject* container, DocLib::Doc* const& document, int layer) override;

    // The focused map view; none without one.
    MindmapView* currentMindmapView() const;
    QObject* currentMindmapViewObject() const { return m_currentMapView.data(); }
    MindmapViewManagerUI* ui() const { return m_ui.get(); }
    bool isUpdatingActions() const { return m_updatingActions; }
    // How many full refreshes ran; tests and benchmarks count them.
    int refreshCount() const { return m_refreshCount; }
    // Runs the refresh the view's notices asked for now, when one waits:
    // for readers of the command states that cannot wait for the event loop.
    void flushPendingRefresh();

    void attachView(QObject* object);
    void detachView(QObject* object);
    void syncModeActions(MindmapViewManagerUI* ui, MindmapView* view);

    // Puts the age units into the age combo box, when it exists.
    void fillAgeUnitComboBox();

    virtual void addPieMenuItems(MindmapView* view, QWidget* pie, bool readOnly);
    virtual void addContextMenuItems(MindmapView* view, QMenu* menu, bool readOnly);

    // Checks or unchecks the connect command; false when there is none.
    bool setCreateLinksChecked(bool checked);

    // The full refresh of every command's state from the view (none: no
    // map view has the focus).
    void refreshCommandStates(MindmapView* view, MindmapViewManagerUI* ui);
    // Checks the width command of that width and shows it on the width
    // menu; any other width unchecks all nine.
    void setLinkWidthChecked(int width);
    // Makes current the first link style combo box item for the pair.
    void selectLinkStyleComboItem(int direction, int arrowStyle, MindmapViewManagerUI* ui);
    // The amount of the age threshold in its unit.
    int noOfUnitsAgeSB() const { return m_ageUnit; }

signals:
    void collapseEverythingButSubtreeIdeasSignal();
    void collapseEverythingButNextSubtreeIdeasSignal();
    void collapseEverythingButPreviousSubtreeIdeasSignal();
    void expandSubtreeIdeasSignal();
    void expandEntireSubtreeIdeasSignal();

public slots:
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

    virtual void collapseEverythingButSubtreeIdeas();
    virtual void collapseEverythingButNextSubtreeIdeas();
    virtual void collapseEverythingButPreviousSubtreeIdeas();
    virtual void expandSubtreeIdeas();
    virtual void expandEntireSubtreeIdeas();

    void addTextIdea();
    void addTableIdea();
    void addImageIdea();
    void addHyperlinkIdea();
    void addLORIdea();
    void addLOTIdea();
    void addLOIIdea();
    void addTOCIdea();
    void addBibRefIdea();
    void addLinkPoint();
    void explode();
    void hideGrid();
    void gridVisible3DOnly();
    void gridAlwaysVisible();
    void handleGridLineWidthChanged(int width);
    void handleGridLineDistanceChanged(int distance);
    void expandSubtree();
    void collapseSubtree();
    void ideaNoOutlineColor();
    void editIdeaColorPalette();
    void handleDocPtrChanged(Orbel::DocLib::Doc* oldDoc, Orbel::DocLib::Doc* newDoc);
    void handleDefaultIdeaFillColorChanged(const QColor& color);
    void handleDefaultIdeaLineColorChanged(const QColor& color);
    void handleDefaultLinkLineColorChanged(const QColor& color);
    void handleDefaultLinkLineWidthChanged(int width);
    void handlePaletteChanged();
    void handleThreeDEnabledChanged(bool enabled);
    void handleRibbonLayoutTabPressed();
    void onDocLocked(int registryIndex, const QString& key);
    void onDocUnlocked(int registryIndex, const QString& key);

    // --- Link width, line and arrow styles ---
    void linkWidth1Selected();
    void linkWidth2Selected();
    void linkWidth3Selected();
    void linkWidth4Selected();
    void linkWidth5Selected();
    void linkWidth6Selected();
    void linkWidth7Selected();
    void linkWidth8Selected();
    void linkWidth9Selected();
    void onConstantLineWidthTriggered();
    void onGraduatedLineWidthTriggered();
    void onNormalStyleLinkTriggered();
    void onOrganicStyleLinkTriggered();
    void onLinkLineStyleSolidTriggered();
    void onLinkLineStyleDashTriggered();
    void onLinkLineStyleDotTriggered();
    void onLinkLineStyleDashDotTriggered();
    void onLinkLineStyleDashDotDotTriggered();
    void onLinkLineStyleTriggered(Qt::PenStyle style);
    void onOutlineRightStyleToggled(bool on);
    void onOutlineLeftStyleToggled(bool on);
    void onOutlineBothStyleToggled(bool on);
    void onFilledRightStyleToggled(bool on);
    void onFilledLeftStyleToggled(bool on);
    void onFilledBothStyleToggled(bool on);
    void onFilledTriangleRightStyleToggled(bool on);
    void onFilledTriangleLeftStyleToggled(bool on);
    void onFilledTriangleBothStyleToggled(bool on);
    void lineWidthSelect(int index);
    void linkStyleSelect(int index);

    // --- Link colours and titles ---
    void onLinkSolidLineColorTriggered();
    void onLinkGradientLineColorTriggered();
    void onLinkFillColorUpIdeaTriggered();
    void onLinkFillColorDownIdeaTriggered();
    void onLinkLineColorTriggered(int algorithm);
    void onLinkTitleLocationCenterTriggered();
    void onLinkTitleLocationAlongTriggered();
    void onLinkTitleLocationHiddenTriggered();
    void onLinkTitleSolidFillColorToggled(bool on);
    void onLinkTitleMatchLinkColorToggled(bool on);
    void onLinkTitleFillBackgroundColorToggled(bool on);
    void onLinkTitleTextColorSolidToggled(bool on);
    void onLinkTitleTextColorMatchLinkToggled(bool on);
    void onLinkTitleTextColorOppositeToggled(bool on);

    // --- Idea titles and automatic colours ---
    void onIdeaAlignTitleCentreTriggered();
    void onIdeaAlignTitleUnderneathTriggered();
    void onIdeaAlignTitleAboveTriggered();
    void onIdeaAlignTitleHiddenTriggered();
    void onIdeaManualAdjustTriggered();
    void onIdeaAdjustShapeTriggered();
    void onIdeaAdjustFontTriggered();
    void onIdeaAdjustShapeSingleLineTriggered();
    void onIdeaUseAutomaticFillColorTriggered();
    void onIdeaUseAutomaticLineColorTriggered();
    void pOnIdeaUseAutomaticTextColorTriggered();
    void setIdeaColorAlgorithmLevel(bool on);
    void setIdeaColorAlgorithmPriority(bool on);

    // --- Colours and their dialogs ---
    void setFillColor(const QColor& colour);
    void setLineColor(const QColor& colour);
    void setIdeaLineColor(const QColor& colour);
    void setLineColorToTransparent();
    void setLinkTextColor(const QColor& colour);
    void setLinkTitleFillColor(const QColor& colour);
    void setBackgroundColor(const QColor& colour);
    void setCanvasBackgroundColor(const QColor& colour);
    void setGridColor(const QColor& colour);
    void setDateModifiedOldestColor(const QColor& colour);
    void setDateModifiedYoungestColor(const QColor& colour);
    void makeDateModifiedColorPair();
    void fillColorDialog();
    void ideaLineColorDialog();
    void lineColorDialog();
    void linkTextColorDialog();
    void linkTitleFillColorDialog();
    void backgroundColorDialog();
    void canvasBackgroundColorDialog();
    void gridColorDialog();
    void dateModifiedOldestColorDialog();
    void dateModifiedYoungestColorDialog();

    // --- Map settings dialogs ---
    void editLinkStyleSettings();
    void editCentralSettings();
    void editLinkWidthSettings();
    void editLockedItemsSettings();

    // --- Selection, layout and structure ---
    void selectAllIdeas();
    void selectAllLinks();
    void selectConnectedIdeas();
    void selectSameColorIdeas();
    void selectSameLevelIdeas();
    void selectSameShapeIdeas();
    void selectSameStatusIdeas();
    void selectSameTypeIdeas();
    void selectSubtreeIdeas();
    void selectSubtreeLinks();
    void onSelectAllLockedIdeasTriggered();
    void onSelectAllLockedLinksTriggered();
    void setMainIdeaLayoutStar();
    void setMainIdeaLayoutTopDown();
    void setMainIdeaLayoutBottomUp();
    void setMainIdeaLayoutLeftToRight();
    void setMainIdeaLayoutRightToLeft();
    void setMainIdeaLayoutSimpleListLeft();
    void setMainIdeaLayoutSimpleListRight();
    void setMainIdeaLayoutSimpleListAlternating();
    void setMainIdeaLayoutChainLeft();
    void setMainIdeaLayoutChainRight();
    void setMainIdeaLayoutChainAlternating();
    void setMainIdeaLayoutCircularChainClockwise();
    void setMainIdeaLayoutCircularChainAntiClockwise();
    void setMainIdeaLayoutSideways();
    void setMainIdeaLayoutSandwich();
    void renumberIdeasClockwise();
    void renumberIdeasCounterClockwise();
    void setAsCentral();
    void removeLinkPoint();
    void onLockIdeasActionTriggered();
    void onLockLinksActionTriggered();

    // --- Display switches, modes and the modified age ---
    void setShowNumberLabels(bool on);
    void setShowWordCount(bool on);
    void setShowLocks(bool on);
    void setShowLockedItems(bool on);
    void setShowIdeaPoints(bool on);
    void setShowTouchPoints(bool on);
    void setShowUpdateRate(bool on);
    void setShowModifiedAge(bool on);
    void setHighlightCentral(bool on);
    void snapToGrid(bool on);
    void setCreateLinks(bool on);
    void setBrainstormMode(bool on);
    void setCreateLinkedIdeas(bool on);
    void setRotateAndTilt(bool on);
    void setStickyIdeas(bool on);
    void setModifiedDateAge(int minutes);
    void setNoofUnitsAgeSB(int amount);
    void setUnitAgeCB(int index);

    // --- Tool bars and style popups ---
    void setShowMapStyleToolBars(bool show);
    void setShowMapViewToolBars(bool show);
    void updateMapStyleAction();
    void updateMapViewAction();
    void showIdeaStylePopup();
    void showLinkStylePopup();
    void updateIdeaStylePopup();
    void updateLinkStylePopup();

    // The light refresh: branch, linked-idea, combo box, mode and style
    // popup states only.
    void selectionChanged();
    // A full refresh at the next turn of the event loop, one for every
    // notice that arrives until then.
    void scheduleRefresh();
    // --- AI ---
    // Each calls the focused map view's AI command of the same name; both
    // focused brainstorms call aiFocusedBrainstorm, without and with link
    // titles.
    void aiFreeBrainstorm();
    void aiFocusedBrainstorm();
    void aiFocusedBrainstormWithLinkTitles();
    void aiGroupIdeas();
    void aiInsertSubgroupIdeas();
    void aiFindLinkTitles();
    void aiFindLinkStrengths();
    void aiGenerateMapFromStructuredText();
    void aiGenerateMapFromUnstructuredText();
    void aiReorderIdeas();
    void aiMarkIdeas();
    void aiSummarizeIdeas();
    // --- end AI ---

private:
    // Builds the command set from the tables (pass 0).
    void buildCommands();
    // Runs a command on the focused view unless a refresh is writing the
    // command states.
    template<typename Command>
    void onView(Command command);
    void connectStyle(DocLib::Doc* document);
    void disconnectStyle(DocLib::Doc* document);
    // The style slots' common course: a guarded call on the view, then a
    // refresh when asked.
    template<typename Command>
    void styleCommand(bool guarded, bool refresh, Command command);
    void linkWidthSelected(int width);
    void arrowStyleToggled(bool on, int direction, int arrowStyle);
    void ideaTitleLocationTriggered(QAction* action, int location);
    void mainIdeaLayout(int layout);
    void modeSwitch(bool on, void (MindmapView::*setter)(bool));
    void displaySwitch(bool on, void (MindmapView::*setter)(bool));
    void openColorDialog(const QString& title, const QColor& colour, const char* member);
    void showToolBars(std::initializer_list<int> keys, bool show);
    bool toolBarsVisible(std::initializer_list<int> keys) const;
    void fillStylePopup(bool link, bool popUp);
    // Whether another holder than this manager locks the document.
    bool lockedByOther() const;
    void runScheduledRefresh();
    // Follows (or stops following) the document's changes and its undo
    // stack with scheduled refreshes.
    void followDocumentChanges(DocLib::Doc* document, bool follow);
    void handleDocumentChanged(int flags);

    QPointer<QObject> m_currentMapView;
    QColor m_ageOldestColor;
    QColor m_ageYoungestColor;
    int m_ageUnit = 1;
    int m_ageSpan = 0;
    bool m_expandNextLevelEnabled = true;
    bool m_expandAllLevelsEnabled = true;
    std::unique_ptr<MindmapViewManagerUI> m_ui;
    bool m_updatingActions = false;
    bool m_refreshPending = false;
    int m_refreshCount = 0;
};

template<typename Command>
void MindmapViewManager::onView(Command command)
{
    if (m_updatingActions)
        return;
    if (MindmapView* view = currentMindmapView())
        command(view);
}

template<typename Command>
void MindmapViewManager::styleCommand(bool guarded, bool refresh, Command command)
{
    if (guarded && m_updatingActions)
        return;
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    command(view);
    if (refresh)
        updateButtons();
}
// --- AI ---
// What the AI commands' states are read from: the view's selection and
// whether a text idea can be made (no view: every command enabled).
struct AIStateInputs
{
    bool hasView = false;
    int ideas = 0;
    int links = 0;
    int centrals = 0;
    bool canInsertText = false;
};
// Whether ui holds any AI command (they exist only with an AI backend).
bool hasAIActions(const MindmapViewManagerUI* ui);
// Sets the enabled states of the AI commands of ui from the view's
// selection (none: no view); locked: the document is locked by another
// holder, which disables them all.
void refreshAIStates(MindmapViewManagerUI* ui, const MindmapView* view, bool locked);
void refreshAIStates(MindmapViewManagerUI* ui, const AIStateInputs& inputs, bool locked);
// --- end AI ---

// Registers the creator of manager slot 15 with the window containers.
void registerMapViewLibrary();

} // namespace Orbel::MMView
