#include "mapview/manager/mindmapviewmanager.h"

#include "app/base/container.h"
#include "app/containerimpl.h"
#include "docmanager/documentmanager.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "widgets/controls/piemenu.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"

#include <QMainWindow>

namespace Orbel::MMView {

namespace {

MindmapView* asMindmapView(QObject* object)
{
    return dynamic_cast<MindmapView*>(object);
}

Document::IdeaMapStyle* styleOf(DocLib::Doc* document)
{
    Document::DocumentObj* documentObj = Document::DocumentObj::toDocumentObj(document);
    Document::DocumentSettings* settings = documentObj ? documentObj->documentSettings() : nullptr;
    return settings ? settings->ideaMapStyle() : nullptr;
}

} // namespace

MindmapViewManager::MindmapViewManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("IdeamapViewManager"))
    , m_ui(std::make_unique<MindmapViewManagerUI>())
{
    setObjectName(QStringLiteral("MindmapViewManager"));
}

MindmapViewManager::~MindmapViewManager()
{
    destroyActions();
}

// --- Life cycle ---

void MindmapViewManager::createActions(int pass, QMainWindow* window)
{
    // The container names each manager after name() before each pass; the
    // ribbon finds this one by its class name.
    setObjectName(QStringLiteral("MindmapViewManager"));
    OrbelBase::Container* owner = Manager::container();
    if (!owner || !owner->uiWidgetRegistry() || !owner->dockWidgetManager() || !window)
        return;
    if (pass == 0 && owner->docWindowManager())
        owner->docWindowManager()->registerViewCreator(QStringLiteral("mmview"), this);
    // The map commands join the window with their own command tables; no
    // command object is built before them.
}

void MindmapViewManager::afterDestroyActions() {}

void MindmapViewManager::start()
{
    OrbelBase::Container* owner = Manager::container();
    DocMan::DocumentManager* documents = owner ? owner->documentManager() : nullptr;
    if (!documents)
        return;
    connect(documents, &DocMan::DocumentManager::docLocked, this, &MindmapViewManager::onDocLocked,
            Qt::UniqueConnection);
    connect(documents, &DocMan::DocumentManager::docUnlocked, this, &MindmapViewManager::onDocUnlocked,
            Qt::UniqueConnection);
}

void MindmapViewManager::attachWindow(QObject* window)
{
    auto* docWindow = qobject_cast<DocWindowMan::DocWindow*>(window);
    if (!docWindow)
        return;
    connect(docWindow, &DocWindowMan::DocWindow::docPtrChanged, this, &MindmapViewManager::handleDocPtrChanged,
            Qt::UniqueConnection);
    if (!m_updatingActions)
        connectStyle(docWindow->doc());
}

void MindmapViewManager::setMainWindow(QObject*) {}

void MindmapViewManager::destroyActions()
{
    // Every command object the manager built; none yet beyond the record.
    if (m_ui)
        *m_ui = MindmapViewManagerUI();
}

void MindmapViewManager::logStarting() {}

QString MindmapViewManager::name() const
{
    return tr("IdeamapViewManager");
}

void MindmapViewManager::doUpdateButtons()
{
    // The command states are read from the focused view; the commands that
    // have states arrive with their tables.
    m_updatingActions = true;
    syncModeActions(m_ui.get(), currentMindmapView());
    m_updatingActions = false;
}

void MindmapViewManager::onViewChanged(QObject* view)
{
    if (!m_updatingActions && view && view == m_currentMapView.data())
        updateButtons();
}

void MindmapViewManager::onViewRemoved(QObject* view)
{
    if (view == m_currentMapView.data())
        updateButtons();
}

// --- View frames ---

DocWindowMan::DocViewFrame* MindmapViewManager::createFrame(QWidget* parent, const char* name,
                                                            Qt::WindowFlags flags, QObject* container,
                                                            DocLib::Doc* const& document, int layer)
{
    Q_UNUSED(layer);
    return new MindmapViewImpl(parent, name, flags, qobject_cast<OrbelBase::Container*>(container), document);
}

// --- The focused map view ---

MindmapView* MindmapViewManager::currentMindmapView() const
{
    return asMindmapView(m_currentMapView.data());
}

void MindmapViewManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    if (asMindmapView(view))
        attachView(view);
}

void MindmapViewManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (asMindmapView(view))
        detachView(view);
}

void MindmapViewManager::attachView(QObject* object)
{
    if (!object || object == m_currentMapView.data() || !asMindmapView(object))
        return;
    if (m_currentMapView)
        detachView(m_currentMapView.data());
    // Connected by signature: every map view declares these signals.
    connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
    connect(object, SIGNAL(mindmapChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
    connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
    connect(object, SIGNAL(selectedIsCentralChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
    connect(object, SIGNAL(threeDEnabledChanged(bool)), this, SLOT(handleThreeDEnabledChanged(bool)));
    m_currentMapView = object;
    updateButtons();
}

void MindmapViewManager::detachView(QObject* object)
{
    if (!object || !asMindmapView(object))
        return;
    disconnect(object, nullptr, this, nullptr);
    m_currentMapView = nullptr;
    updateButtons();
}

void MindmapViewManager::syncModeActions(MindmapViewManagerUI* ui, MindmapView* view)
{
    if (!ui || !view)
        return;
    if (ui->createLinkedIdeasAction)
        ui->createLinkedIdeasAction->setChecked(view->createLinkedIdeas());
}

bool MindmapViewManager::setCreateLinksChecked(bool checked)
{
    if (!m_ui || !m_ui->createLinksAction)
        return false;
    m_ui->createLinksAction->setChecked(checked);
    return true;
}

// --- Menus ---

void MindmapViewManager::addPieMenuItems(MindmapView* view, QWidget* pie, bool readOnly)
{
    auto* pieMenu = qobject_cast<UIUtil::PieMenu*>(pie);
    if (readOnly || !view || !pieMenu || !m_ui)
        return;
    if (m_ui->showNumberLabelsAction)
        pieMenu->insertAction(m_ui->showNumberLabelsAction, QIcon(), tr("Sequence"), -1);
    if (m_ui->showWordCountAction)
        pieMenu->insertAction(m_ui->showWordCountAction, QIcon(), tr("Word count"), -1);
    if (m_ui->showLocksAction)
        pieMenu->insertAction(m_ui->showLocksAction, QIcon(), tr("Locks"), -1);
}

void MindmapViewManager::addContextMenuItems(MindmapView* view, QMenu* menu, bool readOnly)
{
    if (readOnly || !view || !menu || !m_ui)
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    if (m_ui->ideaTypeLabelsMenu)
        menu->addMenu(m_ui->ideaTypeLabelsMenu);
    auto* selectMenu = new QMenu(tr("&Select"), menu);
    const QList<QPointer<QAction>> selectActions = {
        m_ui->selectAllIdeasAction,       m_ui->selectAllLinksAction,       m_ui->selectSubtreeIdeasAction,
        m_ui->selectSubtreeLinksAction,   m_ui->selectConnectedIdeasAction, m_ui->selectSameLevelIdeasAction,
        m_ui->selectSameStatusIdeasAction, m_ui->selectSameTypeIdeasAction, m_ui->selectSameColorIdeasAction,
    };
    for (const QPointer<QAction>& action : selectActions) {
        if (action && action->isEnabled())
            selectMenu->addAction(action);
    }
    if (selectMenu->actions().isEmpty())
        delete selectMenu;
    else
        menu->addMenu(selectMenu);
}

// --- Branch commands: every map view of the window follows the signals ---

void MindmapViewManager::collapseEverythingButSubtreeIdeas()
{
    if (!m_updatingActions)
        emit collapseEverythingButSubtreeIdeasSignal();
}

void MindmapViewManager::collapseEverythingButNextSubtreeIdeas()
{
    if (!m_updatingActions)
        emit collapseEverythingButNextSubtreeIdeasSignal();
}

void MindmapViewManager::collapseEverythingButPreviousSubtreeIdeas()
{
    if (!m_updatingActions)
        emit collapseEverythingButPreviousSubtreeIdeasSignal();
}

void MindmapViewManager::expandSubtreeIdeas()
{
    if (m_updatingActions)
        return;
    emit expandSubtreeIdeasSignal();
    m_expandNextLevelEnabled = false;
}

void MindmapViewManager::expandEntireSubtreeIdeas()
{
    if (m_updatingActions)
        return;
    emit expandEntireSubtreeIdeasSignal();
    m_expandAllLevelsEnabled = false;
}

// --- Command slots ---

void MindmapViewManager::addLinkPoint()
{
    if (m_updatingActions)
        return;
    if (MindmapView* view = currentMindmapView())
        view->addLinkPoint();
    updateButtons();
}

void MindmapViewManager::handleRibbonLayoutTabPressed()
{
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    if (view->visibleIdeaCount() >= 1 && view->selectedIdeaCount() == 0 && view->selectedLinkCount() == 0
        && view->selectedCentralIdeaCount() == 0)
        view->selectMainCentralIdea();
}

// --- Document hook-up ---

void MindmapViewManager::connectStyle(DocLib::Doc* document)
{
    Document::IdeaMapStyle* style = styleOf(document);
    if (!style)
        return;
    connect(style, &Document::IdeaMapStyle::defaultIdeaFillColorChanged, this,
            &MindmapViewManager::handleDefaultIdeaFillColorChanged, Qt::UniqueConnection);
    connect(style, &Document::IdeaMapStyle::defaultIdeaLineColorChanged, this,
            &MindmapViewManager::handleDefaultIdeaLineColorChanged, Qt::UniqueConnection);
    connect(style, &Document::IdeaMapStyle::defaultLinkLineColorChanged, this,
            &MindmapViewManager::handleDefaultLinkLineColorChanged, Qt::UniqueConnection);
    connect(style, &Document::IdeaMapStyle::defaultLinkLineWidthChanged, this,
            &MindmapViewManager::handleDefaultLinkLineWidthChanged, Qt::UniqueConnection);
}

void MindmapViewManager::disconnectStyle(DocLib::Doc* document)
{
    if (Document::IdeaMapStyle* style = styleOf(document))
        disconnect(style, nullptr, this, nullptr);
}

void MindmapViewManager::handleDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
    if (m_updatingActions)
        return;
    disconnectStyle(oldDoc);
    connectStyle(newDoc);
}

void MindmapViewManager::handleDefaultIdeaFillColorChanged(const QColor&)
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleDefaultIdeaLineColorChanged(const QColor&)
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleDefaultLinkLineColorChanged(const QColor&)
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleDefaultLinkLineWidthChanged(int)
{
    // The link width command's icon follows the width once that command
    // exists.
}

void MindmapViewManager::handlePaletteChanged()
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleThreeDEnabledChanged(bool enabled)
{
    if (m_updatingActions || !m_ui || !m_ui->rotateAndTiltAction)
        return;
    m_ui->rotateAndTiltAction->setEnabled(enabled);
}

void MindmapViewManager::onDocLocked(int, const QString& key)
{
    if (!m_updatingActions && key != name())
        updateButtons();
}

void MindmapViewManager::onDocUnlocked(int, const QString& key)
{
    if (!m_updatingActions && key != name())
        updateButtons();
}

// --- Registration ---

void registerMapViewLibrary()
{
    OrbelApp::ContainerImpl::registerManagerCreator(MindmapViewManager::managerId,
                                                    [](OrbelApp::ContainerImpl* container) {
                                                        auto* manager = new MindmapViewManager(container);
                                                        container->setMindmapViewManager(manager, manager);
                                                        return static_cast<OrbelBase::Manager*>(manager);
                                                    });
}

} // namespace Orbel::MMView
