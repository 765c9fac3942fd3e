#pragma once

#include "app/base/manager.h"
#include "model/document/docguard.h"
#include "windows/docviewframe.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QPointer>

#include <memory>

class QMenu;

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::MMView {

class MindmapView;

// Guarded pointers to every command object the manager builds; an empty
// pointer is an object not built (its feature is off) or gone.
struct MindmapViewManagerUI
{
    QPointer<QAction> createLinksAction;
    QPointer<QAction> brainstormAction;
    QPointer<QAction> createLinkedIdeasAction;
    QPointer<QAction> rotateAndTiltAction;
    QPointer<QAction> stickyIdeasAction;
    QPointer<QAction> showNumberLabelsAction;
    QPointer<QAction> showWordCountAction;
    QPointer<QAction> showLocksAction;
    QPointer<QMenu> ideaTypeLabelsMenu;
    QPointer<QAction> selectAllIdeasAction;
    QPointer<QAction> selectAllLinksAction;
    QPointer<QAction> selectSubtreeIdeasAction;
    QPointer<QAction> selectSubtreeLinksAction;
    QPointer<QAction> selectConnectedIdeasAction;
    QPointer<QAction> selectSameLevelIdeasAction;
    QPointer<QAction> selectSameStatusIdeasAction;
    QPointer<QAction> selectSameTypeIdeasAction;
    QPointer<QAction> selectSameColorIdeasAction;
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

    void attachView(QObject* object);
    void detachView(QObject* object);
    void syncModeActions(MindmapViewManagerUI* ui, MindmapView* view);

    virtual void addPieMenuItems(MindmapView* view, QWidget* pie, bool readOnly);
    virtual void addContextMenuItems(MindmapView* view, QMenu* menu, bool readOnly);

    // Checks or unchecks the connect command; false when there is none.
    bool setCreateLinksChecked(bool checked);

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

    void addLinkPoint();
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

private:
    void connectStyle(DocLib::Doc* document);
    void disconnectStyle(DocLib::Doc* document);

    QPointer<QObject> m_currentMapView;
    QColor m_ageOldestColor;
    QColor m_ageYoungestColor;
    int m_ageUnit = 1;
    int m_ageSpan = 0;
    bool m_expandNextLevelEnabled = true;
    bool m_expandAllLevelsEnabled = true;
    std::unique_ptr<MindmapViewManagerUI> m_ui;
    bool m_updatingActions = false;
};

// Registers the creator of manager slot 15 with the window containers.
void registerMapViewLibrary();

} // namespace Orbel::MMView
