/*
 * Runs the ribbon of a document window: it builds the bars in numbered passes, fades them with the
 * showRibbon option and picks the pages that suit the focused view. A view that implements
 * RibbonView becomes m_currentRibbonView when it gains the focus, and its selectionChanged()
 * signal is then wired to showAppropriatePage(). releaseRibbonView() cuts that link when the view
 * loses the focus or another takes its place. The widgets live in m_widgets and may not exist yet,
 * so the methods test for the ribbon before they use it.
 */
#include "windows/ribbon/ribbonmanager.h"

#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "model/programoptions.h"
#include "widgets/anim/fadewidget.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbontoolbar.h"
#include "windows/ribbon/ribbonview.h"
#include "windows/windowslog.h"

#include <QMainWindow>
#include <QMetaMethod>
#include <QTabBar>

namespace Orbel::RibbonMan {

namespace {

// Without program options the ribbon counts as wanted.
bool showRibbonOption()
{
    auto* options = Document::programOptions();
    return options ? options->showRibbon() : true;
}

// Null and an object that is not a RibbonView both give null, so callers need a single test.
RibbonView* ribbonViewOf(QObject* object)
{
    return object ? dynamic_cast<RibbonView*>(object) : nullptr;
}

} // namespace

RibbonManager::RibbonManager(OrbelBase::Container* container)
    : Manager(managerId, container)
    , m_widgets(std::make_unique<RibbonWidgets>())
{
    setObjectName(QStringLiteral("RibbonManager"));
    if (auto* options = Document::programOptions()) {
        connect(options->signaller(), &OptionsUI::OptionsSignaller::showRibbonChanged, this,
                &RibbonManager::onShowRibbonChanged);
    }
}

RibbonManager::~RibbonManager()
{
    destroyActions();
}

QString RibbonManager::name() const
{
    return tr("Ribbon Manager");
}

void RibbonManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

void RibbonManager::afterDestroyActions() {}
void RibbonManager::start() {}
void RibbonManager::attachWindow(QObject*) {}
void RibbonManager::setMainWindow(QObject*) {}
void RibbonManager::doUpdateButtons() {}
void RibbonManager::minimizeRibbonToggle() {}
void RibbonManager::updateMinimizeRibbonAction(bool) {}

void RibbonManager::onViewChanged(QObject* view)
{
    if (view && view == m_currentRibbonView)
        updateButtons();
}

void RibbonManager::onViewRemoved(QObject* view)
{
    if (view && view == m_currentRibbonView)
        updateButtons();
}

// An entry may already be null, hence the test. Clearing the list lets the destructor call this
// again after an earlier call without deleting anything twice.
void RibbonManager::destroyActions()
{
    for (const auto& mirror : std::as_const(m_mirrorComboBoxes)) {
        if (mirror)
            delete mirror.data();
    }
    m_mirrorComboBoxes.clear();
}

// Runs once per pass, and each pass goes on to buildRibbon(). Pass 0 first registers this manager
// as the factory for both tool bars, so that createToolBar() can be reached while the ribbon is
// built. The fade is applied after every pass that finds a ribbon, to keep newly built bars in
// line with the option.
void RibbonManager::createActions(int pass, QMainWindow* window)
{
    if (!m_widgets || !window)
        return;
    if (pass == 0) {
        if (auto* dockManager = container() ? container()->dockWidgetManager() : nullptr) {
            dockManager->registerDockWidgetFactory(DockWidgetMan::RibbonQuickToolsKey, this);
            dockManager->registerDockWidgetFactory(DockWidgetMan::RibbonToolBarKey, this);
        }
    }
    buildRibbon(pass, window);
    if (m_widgets->ribbon)
        fadeRibbonBars(showRibbonOption());
    if (pass == 3) {
        // The unique connections keep a further pass 3 from making each font change update the
        // ribbon twice.
        if (auto* options = Document::programOptions()) {
            connect(options->signaller(), &OptionsUI::OptionsSignaller::appFontChanged, this,
                    &RibbonManager::onAppFontChanged, Qt::UniqueConnection);
            connect(options->signaller(), &OptionsUI::OptionsSignaller::useAppFontChanged, this,
                    &RibbonManager::onUseAppFontChanged, Qt::UniqueConnection);
        }
    }
}

// Makes the bar for one of the two keys registered in pass 0; another key gives null.
QToolBar* RibbonManager::createToolBar(int key, QWidget* parent)
{
    if (key == DockWidgetMan::RibbonQuickToolsKey)
        return new RibbonLib::RibbonQuickToolbar(parent, qobject_cast<QMainWindow*>(parent));
    if (key == DockWidgetMan::RibbonToolBarKey) {
        // Stays null when there is no container or registry, or when the key does not name a
        // QAction; the bar is made all the same.
        QAction* customize = nullptr;
        if (container() && container()->uiWidgetRegistry())
            customize = qobject_cast<QAction*>(
                container()->uiWidgetRegistry()->widgetByKey(QStringLiteral("optionscustomizeribbon")));
        auto* bar = new RibbonLib::RibbonToolBar(parent, customize);
        bar->setMovable(false);
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        bar->setMouseTracking(true);
        return bar;
    }
    return nullptr;
}

void RibbonManager::fadeRibbonBars(bool visible)
{
    if (!m_widgets->ribbon)
        return;
    // The ribbon sits in its tool bar, whose layout shows it again when it is
    // hidden alone: the tool bar that carries it fades instead.
    QWidget* ribbonBar = m_widgets->ribbonToolBar ? static_cast<QWidget*>(m_widgets->ribbonToolBar.data())
                                                  : static_cast<QWidget*>(m_widgets->ribbon.data());
    UIUtil::fadeWidget(ribbonBar, visible, FadeMilliseconds);
    if (m_widgets->quickToolbar)
        UIUtil::fadeWidget(m_widgets->quickToolbar, visible, FadeMilliseconds);
}

QString RibbonManager::currentPageName() const
{
    return m_widgets->ribbon ? m_widgets->ribbon->currentPageName() : QString();
}

// Switches at once, unlike fadeRibbonBars(). With visible true and the option off, both bars are
// shown while the ribbon itself stays hidden.
void RibbonManager::setRibbonBarsVisible(bool visible)
{
    // The ribbon itself only comes back when the user wants it shown.
    if (m_widgets->ribbon)
        m_widgets->ribbon->setVisible(visible && showRibbonOption());
    if (m_widgets->quickToolbar)
        m_widgets->quickToolbar->setVisible(visible);
    if (m_widgets->ribbonToolBar)
        m_widgets->ribbonToolBar->setVisible(visible);
}

void RibbonManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    if (!ribbonViewOf(view))
        return;
    // Regaining the focus changes nothing, so the page the user has chosen stays.
    if (view == m_currentRibbonView)
        return;
    if (m_currentRibbonView)
        releaseRibbonView();
    // The views' signal is found by its signature: the view classes live in
    // libraries above this one.
    const QMetaObject* meta = view->metaObject();
    const int signalIndex = meta->indexOfSignal("selectionChanged()");
    // Such a view still becomes the current one; its pages are then chosen when it gains the
    // focus, but not when its selection changes.
    if (signalIndex < 0) {
        qCWarning(lcWindows, "%s has no selectionChanged() signal", meta->className());
    } else {
        // The slot is looked up by its text, so renaming showAppropriatePage() or no longer
        // declaring it as a slot would compile and fail only at run time.
        const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("showAppropriatePage()"));
        connect(view, meta->method(signalIndex), this, slot, Qt::UniqueConnection);
    }
    // Has to be set before showAppropriatePage(), which takes the view from this member.
    m_currentRibbonView = view;
    showAppropriatePage();
}

void RibbonManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (ribbonViewOf(view) && view == m_currentRibbonView)
        releaseRibbonView();
}

// Drops every connection from the view to this manager, not just the one for the selection. The
// pages stay as they are until another view asks for its own.
void RibbonManager::releaseRibbonView()
{
    if (m_currentRibbonView)
        disconnect(m_currentRibbonView, nullptr, this, nullptr);
    m_currentRibbonView = nullptr;
}

// Works in three steps: show the pages the view asks for, hide the other view pages, then decide
// whether the current page changes. Pages not marked viewPage in the table are never hidden here.
// With view pages X and Y and a view that asks for X, X is shown and Y hidden.
void RibbonManager::showAppropriatePage()
{
    RibbonView* view = ribbonViewOf(m_currentRibbonView);
    RibbonLib::Ribbon* ribbon = m_widgets->ribbon;
    if (!view || !ribbon)
        return;
    QStringList wanted = view->ribbonPages();
    // A view that names no page at all keeps the pages as they are: hiding
    // every view page would take tabs away from under the user's pointer
    // whenever such a view gains the focus.
    if (wanted.isEmpty())
        return;
    // Starts with every view page; the loop below strikes out the wanted ones, and what remains is
    // hidden.
    QStringList candidates;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        if (page->viewPage)
            candidates.append(QString::fromLatin1(page->key));
    }
    // Views that want no page made current may say so with an empty first
    // key as well as with "Nothing".
    if (wanted.first().isEmpty())
        wanted.first() = QStringLiteral("Nothing");
    const auto shownInTabBar = [ribbon](RibbonLib::RibbonPage* page) {
        const int index = ribbon->indexOf(page);
        return index >= 0 && ribbon->isTabEnabled(index) && ribbon->isTabVisible(index);
    };
    // Becomes true only when a contextual page is newly shown by this call. One that was already
    // in the tab bar does not count, so a mere change of selection does not pull the user off the
    // home page.
    bool contextualShown = false;
    for (const QString& key : std::as_const(wanted)) {
        candidates.removeAll(key);
        RibbonLib::RibbonPage* page = ribbon->pageByName(key);
        if (!page || shownInTabBar(page))
            continue;
        contextualShown = contextualShown || page->isContextual();
        ribbon->showPage(key);
    }
    for (const QString& key : std::as_const(candidates)) {
        RibbonLib::RibbonPage* page = ribbon->pageByName(key);
        if (page && shownInTabBar(page))
            ribbon->hidePage(key, contextualShown);
    }
    RibbonLib::RibbonPage* current = ribbon->currentPage();
    // The current page is kept unless it is no longer enabled, for instance because it has just
    // been hidden; then the home page takes over.
    if (wanted.first() == QLatin1String("Nothing")) {
        if (current && !ribbon->isTabEnabled(ribbon->indexOf(current))) {
            if (RibbonLib::RibbonPage* home = ribbon->pageByName(QStringLiteral("home")))
                ribbon->setCurrentPage(ribbon->indexOf(home));
        }
        return;
    }
    // A user on the home page stays there, unless a contextual page has just appeared.
    if (ribbon->currentPageName() == QLatin1String("home") && !contextualShown)
        return;
    if (RibbonLib::RibbonPage* first = ribbon->pageByName(wanted.first())) {
        const int index = ribbon->indexOf(first);
        if (index >= 0 && ribbon->isTabEnabled(index))
            ribbon->setCurrentPage(index);
    }
}

void RibbonManager::openHomePage()
{
    QWidget* home = container() ? container()->homePageWindow() : nullptr;
    if (!home)
        return;
    // Shown first, because a hidden window cannot be brought to the front or made active.
    home->show();
    home->raise();
    home->activateWindow();
}

void RibbonManager::onShowRibbonChanged(bool visible)
{
    if (m_widgets->ribbon)
        fadeRibbonBars(visible);
}

void RibbonManager::onAppFontChanged(const QFont&)
{
    forceUpdate();
}

void RibbonManager::onUseAppFontChanged(bool)
{
    forceUpdate();
}

// Both font signals end here; their arguments are ignored, as the ribbon is updated whatever the
// new value.
void RibbonManager::forceUpdate()
{
    if (m_widgets->ribbon)
        m_widgets->ribbon->forceUpdate();
}

} // namespace Orbel::RibbonMan
