/*
 * Builds the commands for closing, quitting, sizing and splitting document windows, and carries
 * most of them out. createActions works in passes: 0 makes the commands and stores them by name, 1
 * puts buttons for the view commands on the status bar, and 2 listens for a new document window in
 * focus. Focus changes lead to setMainWindow, which keeps the window in m_window and refreshes the
 * buttons. The view slots act on m_window, while close, refresh, full screen, resize and new
 * window ask the container for its main window at the moment of use.
 */
#include "windows/docwindowmanager.h"

#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"
#include "windows/docviewframe.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QMainWindow>
#include <QMenu>

namespace Orbel::DocWindowMan {

namespace {
// The group under which the commands are registered. In pass 1 of createActions a local widget
// pointer of the same name hides it.
const QString group = QStringLiteral("docwindowman");
}

DocWindowManager::DocWindowManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
{
    setObjectName(QStringLiteral("DocWindowManager"));
}

// The commands are created without a parent, so no other object deletes them through Qt's
// ownership.
DocWindowManager::~DocWindowManager()
{
    destroyActions();
}

QString DocWindowManager::name() const
{
    return tr("DocWindowManager");
}

void DocWindowManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

void DocWindowManager::afterDestroyActions() {}
void DocWindowManager::start() {}
void DocWindowManager::attachWindow(QObject*) {}

// An empty name or an absent icon database gives a null icon, and the command then shows its text
// alone. The resize command relies on this by passing an empty name.
QIcon DocWindowManager::iconFor(const QString& name) const
{
    if (name.isEmpty() || !IconDB::IconDatabase::hasInstance())
        return QIcon();
    return IconDB::IconDatabase::Instance()->icon(name);
}

// Makes a command without a shortcut. As registration happens in here, a shortcut set on the
// returned action would come too late for the registry; this is why Close and Quit are built by
// hand in createActions.
QAction* DocWindowManager::makeCommand(const QString& name, const QString& text, const QString& iconName,
                                       const QString& toolTip, const QString& title, const QString& description,
                                       bool checkable, int feature)
{
    auto* action = new OrbelWidgets::Action(iconFor(iconName), text, nullptr);
    action->setObjectName(name);
    action->setToolTip(toolTip);
    if (!title.isEmpty())
        action->setTitle(title);
    if (!description.isEmpty())
        action->setDescription(description);
    action->setCheckable(checkable);
    // The name is the key as well as the object name, so it must be unique: inserting it again
    // would replace the pointer and leave the earlier action with nothing here to delete it.
    m_commands.insert(name, action);
    if (container())
        container()->uiWidgetRegistry()->registerAction(action, group, name, feature);
    return action;
}

// Null for an unknown name and also for a command deleted elsewhere, since the map holds guarded
// pointers. Callers test the result for both reasons.
QAction* DocWindowManager::command(const QString& name) const
{
    return m_commands.value(name).data();
}

// Pass 1 looks up commands made in pass 0, so 0 comes first. Pass 0 may be repeated, as it begins
// by destroying the old commands; their status bar buttons go with them, and pass 1 has to run
// again to bring those back.
void DocWindowManager::createActions(int pass, QMainWindow* window)
{
    if (!window)
        return;
    if (pass == 0) {
        destroyActions();
        QAction* a = nullptr;
        // The registry reads the shortcut at registration: set it first.
        a = new OrbelWidgets::Action(iconFor(QStringLiteral("close")), tr("&Close"), nullptr);
        a->setObjectName(QStringLiteral("fileclose"));
        a->setShortcut(QKeySequence(tr("Ctrl+W", "File|Close")));
        a->setToolTip(tr("Closes the window"));
        static_cast<OrbelWidgets::Action*>(a)->setTitle(tr("Close Window", "AT"));
        static_cast<OrbelWidgets::Action*>(a)->setDescription(tr("Closes the window", "AD"));
        m_commands.insert(a->objectName(), a);
        if (container())
            container()->uiWidgetRegistry()->registerAction(a, group, a->objectName());
        connect(a, &QAction::triggered, this, &DocWindowManager::closeWindow);
        // A shortcut works only on an action some widget of the window holds;
        // no bar places Close or Quit, so the window itself holds them.
        window->addAction(a);

        a = makeCommand(QStringLiteral("textview"), tr("&Text"), QStringLiteral("textview"),
                        tr("Click to show the text for the active document."), tr("Show Text", "AT"),
                        tr("shows text view for the active document.", "AD"), true);
        connect(a, &QAction::triggered, this, &DocWindowManager::showTextView);
        a = makeCommand(QStringLiteral("mindmapview"), tr("&Map"), QStringLiteral("mindmapview"),
                        tr("Click to show the idea map for the active document."), tr("Map View", "AT"),
                        tr("Shows the idea map for the active document.", "AD"), true);
        connect(a, &QAction::triggered, this, &DocWindowManager::showMindmapView);
        a = makeCommand(QStringLiteral("splitviewhormt"), tr("Map|&Text"), QStringLiteral("splitviewhormt"),
                        tr("Click to show split view with idea map on the left and the text view on the right."),
                        tr("Map|Text", "AT"),
                        tr("Shows split view with idea map on the left and the text view on the right.", "AD"),
                        true);
        connect(a, &QAction::triggered, this, &DocWindowManager::showSplitViewHorMT);
        a = makeCommand(QStringLiteral("splitviewhortm"), tr("Text|&Map"), QStringLiteral("splitviewhortm"),
                        tr("Click to show split view with text view on the left and the idea map on the right."),
                        tr("Text|Map", "AT"),
                        tr("Shows split view with text view on the left and the idea map on the right.", "AD"),
                        true);
        connect(a, &QAction::triggered, this, &DocWindowManager::showSplitViewHorTM);
        a = makeCommand(QStringLiteral("splitviewvermt"), tr("M&ap/Text"), QStringLiteral("splitviewvermt"),
                        tr(" Click to show split view with idea map above the text view."), tr("Map/Text", "AT"),
                        tr(" Shows split view with idea map above the text view. ", "AD"), true);
        connect(a, &QAction::triggered, this, &DocWindowManager::showSplitViewVerMT);
        a = makeCommand(QStringLiteral("splitviewvertm"), tr("T&ext/Map"), QStringLiteral("splitviewvertm"),
                        tr("Click to show split view with text view above the idea map."), tr("Text/Map", "AT"),
                        tr("Shows split view with text view above the idea map.", "AD"), true);
        connect(a, &QAction::triggered, this, &DocWindowManager::showSplitViewVerTM);
        // Shares its icon and its slot with "splitviewhormt" but is not checkable, so it never
        // shows which split is in force.
        a = makeCommand(QStringLiteral("viewmenu"), tr("&Map|Text"), QStringLiteral("splitviewhormt"),
                        tr("Change Map and text view"), tr("Map and Text View", "AT"),
                        tr("Changes the position of map and text view", "AD"), false);
        connect(a, &QAction::triggered, this, &DocWindowManager::showSplitViewHorMT);

        const QString menuText = tr("Split Views Menu");
        a = makeCommand(QStringLiteral("splitviewmenu"), menuText, QStringLiteral("splitviewhormt"),
                        tr("Click to show the various split view options."), QString(), QString(), false);
        // An action is no widget and so cannot be the menu's parent, and setMenu does not take
        // ownership either; the lifetime has to be tied by hand.
        auto* menu = new QMenu(menuText);
        // The menu goes with its command.
        connect(a, &QObject::destroyed, menu, &QObject::deleteLater);
        // The menu receives the same action objects that the status bar buttons use, so one change
        // of enabled or checked state shows in both. They must all have been made by this point.
        for (const char* key : {"mindmapview", "textview", "splitviewhormt", "splitviewhortm", "splitviewvermt",
                                "splitviewvertm"})
            menu->addAction(command(QString::fromLatin1(key)));
        a->setMenu(menu);
        m_splitMenu = menu;

        a = new OrbelWidgets::Action(iconFor(QStringLiteral("quit")), tr("&Quit"), nullptr);
        a->setObjectName(QStringLiteral("quit"));
        a->setShortcut(QKeySequence(tr("Ctrl+Q", "File|Quit")));
        // On macOS, Qt moves an action with this role into the application menu.
        a->setMenuRole(QAction::QuitRole);
        a->setToolTip(tr("Quit the program."));
        static_cast<OrbelWidgets::Action*>(a)->setTitle(tr("Quit", "AT"));
        static_cast<OrbelWidgets::Action*>(a)->setDescription(tr("Quit the program.", "AD"));
        m_commands.insert(a->objectName(), a);
        if (container())
            container()->uiWidgetRegistry()->registerAction(a, group, a->objectName());
        // Quitting concerns the whole program, so it goes to the singleton and not to a slot here.
        // The singleton must exist before pass 0 for this connection to be made.
        if (DocWindowManagerSingleton::hasInstance())
            connect(a, &QAction::triggered, DocWindowManagerSingleton::Instance(),
                    &DocWindowManagerSingleton::handleQuit);
        window->addAction(a);

        // With the feature off the command is not created at all, and command("newwindow") gives
        // null.
        if (FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(multipleWindowsFeature)) {
            a = makeCommand(QStringLiteral("newwindow"), tr("New &Window"), QStringLiteral("newwindow"),
                            tr("Create another window on the same document."), tr("Create Window", "AT"),
                            tr("Create another window on the same document.", "AD"), false, multipleWindowsFeature);
            connect(a, &QAction::triggered, this, &DocWindowManager::addWindow);
        }
        a = makeCommand(QStringLiteral("maximizewindow"), tr("Maximize &Window"),
                        QStringLiteral("monomaximizewindow"), tr("Maximize the current document"),
                        tr("Maximize Window", "AT"), tr("Maximize the current document", "AD"), false);
        connect(a, &QAction::triggered, this, &DocWindowManager::toggleMaximizeMainWindow);
        a = makeCommand(QStringLiteral("minimizewindow"), tr("Minimize &Window"),
                        QStringLiteral("monominimizewindow"), tr("Minimize the current document"),
                        tr("Minimize Window", "AT"), tr("Minimize the current document", "AD"), false);
        connect(a, &QAction::triggered, this, &DocWindowManager::minimizeMainWindow);
        a = makeCommand(QStringLiteral("resizewindow"), tr("&Resize to 1024x768"), QString(),
                        tr("Resize the current document to 1024x768"), tr("Resize Window to 1024x768", "AT"),
                        tr("Resize the current document to 1024x768", "AD"), false);
        connect(a, &QAction::triggered, this, &DocWindowManager::resizeTo1024x768);

        // Needs the two split commands whose icons it copies, so it comes after them. The window's
        // shape decides the icon until doUpdateButtons chooses it from the split style.
        updateSplitMenuIcon(window);
    } else if (pass == 1) {
        // A window of another class, or one without a grouped status bar, gets no view buttons;
        // its commands remain usable from the menu.
        auto* mainWindow = qobject_cast<OrbelWidgets::MainWindow*>(window);
        UIUtil::StatusBarWithGroupedWidgets* statusBar = mainWindow ? mainWindow->groupedStatusBar() : nullptr;
        if (!statusBar)
            return;
        for (const char* key :
             {"mindmapview", "textview", "splitviewhormt", "splitviewhortm", "splitviewvermt", "splitviewvertm"}) {
            if (QAction* action = command(QString::fromLatin1(key))) {
                // Made in its group: moved there later, its own sheet would
                // style it once more.
                QWidget* group = statusBar->group(statusBarGroup);
                auto* button = new UIUtil::ActionStatusBarButton(action, group ? group : statusBar);
                // The buttons mirror commands that go with destroyActions.
                connect(action, &QObject::destroyed, button, &QObject::deleteLater);
                statusBar->addWidgetToGroup(button, statusBarGroup);
            }
        }
    } else if (pass == 2) {
        // The unique connection keeps a repeated pass 2 from adding a second one, which would run
        // the slot twice for each signal. It works because the slot is a member function; Qt
        // cannot compare lambdas this way.
        if (DocWindowManagerSingleton::hasInstance())
            connect(DocWindowManagerSingleton::Instance(), &DocWindowManagerSingleton::newDocWindowInFocus, this,
                    &DocWindowManager::onNewDocWindowInFocus, Qt::UniqueConnection);
    }
}

// The map is emptied before anything is deleted, so code that runs on a destroyed signal finds no
// command instead of one half torn down. Commands already deleted elsewhere are null in the copy,
// and deleting null does nothing. The menu may have a deleteLater pending from its command;
// deleting it directly cancels that.
void DocWindowManager::destroyActions()
{
    const auto commands = m_commands;
    m_commands.clear();
    for (const QPointer<QAction>& action : commands)
        delete action.data();
    delete m_splitMenu.data();
}

// An object that is no widget counts as null, and an unchanged widget ends the call before any
// connection is touched. A widget that is no DocWindow is still stored: the singleton is then told
// null and the view slots do nothing, but minimising and maximising still work on it.
void DocWindowManager::setMainWindow(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == m_window)
        return;
    // Cuts every connection from the old window to this manager, so moving a splitter in a window
    // left behind no longer refreshes the buttons. A window already destroyed reads as null here.
    if (m_window)
        disconnect(m_window.data(), nullptr, this, nullptr);
    m_window = widget;
    if (DocWindowManagerSingleton::hasInstance())
        DocWindowManagerSingleton::Instance()->setActiveWindow(qobject_cast<DocWindow*>(widget));
    if (DocWindow* docWindow = window()) {
        connect(docWindow, &DocWindow::splitterMoved, this, &DocWindowManager::updateButtons, Qt::UniqueConnection);
        connect(docWindow, &DocWindow::updateButtons, this, &DocWindowManager::updateButtons, Qt::UniqueConnection);
    }
    updateButtons();
}

DocWindow* DocWindowManager::window() const
{
    return qobject_cast<DocWindow*>(m_window.data());
}

// Asks the container each time, so the answer can differ from m_window, which changes only in
// setMainWindow.
QWidget* DocWindowManager::mainWindow() const
{
    return container() ? container()->mainWindow() : nullptr;
}

DocViewFrame* DocWindowManager::activeViewFrame() const
{
    DocWindow* docWindow = qobject_cast<DocWindow*>(mainWindow());
    return docWindow ? docWindow->activeViewFrame() : nullptr;
}

bool DocWindowManager::isTextViewShown() const
{
    DocWindow* docWindow = window();
    return docWindow && docWindow->isTextViewShown();
}

int DocWindowManager::documentWindowCount() const
{
    return DocWindowManagerSingleton::hasInstance() ? DocWindowManagerSingleton::Instance()->windowCount() : 0;
}

// The result of close() is ignored: if a window stays open, the loop still goes on to the next.
void DocWindowManager::closeAllWindows()
{
    if (!DocWindowManagerSingleton::hasInstance())
        return;
    for (DocWindow* docWindow : DocWindowManagerSingleton::Instance()->windows())
        docWindow->close();
}

void DocWindowManager::addContextMenuEntries(DocViewFrame*, QMenu*, bool) {}

// Only the pointer is stored. A second creator under the same key replaces the first, which is not
// deleted here.
void DocWindowManager::registerViewCreator(const QString& key, DocViewFrameCreator* creator)
{
    m_creators.insert(key, creator);
}

DocViewFrameCreator* DocWindowManager::viewCreator(const QString& key) const
{
    return m_creators.value(key, nullptr);
}

// A window taller than wide suggests views on top of each other: 800 by 1000 takes the
// "splitviewvermt" icon, while 1000 by 800 and a square window take "splitviewhormt".
void DocWindowManager::updateSplitMenuIcon(QWidget* widget)
{
    QAction* menuCommand = command(QStringLiteral("splitviewmenu"));
    if (!widget || !menuCommand)
        return;
    const QString source = widget->height() > widget->width() ? QStringLiteral("splitviewvermt")
                                                               : QStringLiteral("splitviewhormt");
    if (QAction* model = command(source))
        menuCommand->setIcon(model->icon());
    menuCommand->setProperty("iconName", source);
}

void DocWindowManager::doUpdateButtons()
{
    DocWindow* w = window();
    QAction* menuCommand = command(QStringLiteral("splitviewmenu"));
    if (w && menuCommand) {
        // Indexed by the split style, so the order must follow the style numbers: 2 picks
        // "splitviewvermt", 4 the text view alone and 5 the map view alone. The last agrees with
        // MapAloneSplitStyle, which presentations use.
        static const char* const iconByStyle[] = {"splitviewhormt", "splitviewhortm", "splitviewvermt",
                                                  "splitviewvertm", "textview",       "mindmapview"};
        const int style = w->currentSplitStyle();
        // A style outside the table leaves the icon and its name as they were.
        if (style >= 0 && style <= 5) {
            const QString source = QString::fromLatin1(iconByStyle[style]);
            if (QAction* model = command(source))
                menuCommand->setIcon(model->icon());
            menuCommand->setProperty("iconName", source);
        }
    }
    const bool hasWindow = w != nullptr;
    for (const char* key : {"textview", "mindmapview", "splitviewmenu", "splitviewhormt", "splitviewhortm",
                            "splitviewvermt", "splitviewvertm", "fileclose"})
        if (QAction* action = command(QString::fromLatin1(key)))
            action->setEnabled(hasWindow);
    // Without a text view there is nothing to show or split with; Home's
    // "Map|Text" button splits like "splitviewhormt".
    const bool hasTextView = w && w->textViewFrame();
    // Has to follow the loop above, which enables five of these commands for any window. With a
    // window but no text view, those five are switched off again, while the map view, the split
    // menu and Close stay enabled.
    for (const char* key :
         {"textview", "splitviewhormt", "splitviewhortm", "splitviewvermt", "splitviewvertm", "viewmenu"})
        if (QAction* action = command(QString::fromLatin1(key)))
            action->setEnabled(hasWindow && hasTextView);

    // The marks are set from the window's real state, as a click on a checkable action flips its
    // mark by itself. setChecked does not emit triggered, so no view slot runs again from here.
    // Without a second view the marks are left alone.
    if (w && w->otherViewFrame()) {
        auto check = [this](const char* key, bool on) {
            if (QAction* action = command(QString::fromLatin1(key)))
                action->setChecked(on);
        };
        check("mindmapview", w->isMindmapViewMaximised());
        check("textview", w->isTextViewMaximised());
        check("splitviewhormt", w->isSplitHorMT());
        check("splitviewhortm", w->isSplitHorTM());
        check("splitviewvermt", w->isSplitVerMT());
        check("splitviewvertm", w->isSplitVerTM());
    }
}

// The signal serves only as a prompt; the window itself is asked of the container.
void DocWindowManager::onNewDocWindowInFocus()
{
    setMainWindow(mainWindow());
}

// Focus on anything but a document window leaves m_window alone, so the view commands keep their
// target while the user works in another part of the program.
void DocWindowManager::onObjectFocusActivated(QObject* object)
{
    Manager::onObjectFocusActivated(object);
    if (qobject_cast<DocWindow*>(object))
        setMainWindow(object);
}

// Losing focus does not clear the target: the document window that lost it is passed on as the
// current one, so the commands still have a window to act on.
void DocWindowManager::onObjectFocusDeactivated(QObject* object)
{
    Manager::onObjectFocusDeactivated(object);
    if (qobject_cast<DocWindow*>(object))
        setMainWindow(object);
}

// The layout is changed before updateButtons is called, so that the refresh reads the new split
// style. The view slots below keep the same order, and without a document window they do nothing.
void DocWindowManager::showMindmapView()
{
    if (DocWindow* w = window()) {
        w->maximiseMindmapView();
        updateButtons();
    }
}

void DocWindowManager::showTextView()
{
    if (DocWindow* w = window()) {
        w->maximiseTextView();
        updateButtons();
    }
}

void DocWindowManager::showSplitViewHorMT()
{
    if (DocWindow* w = window()) {
        w->setSplitStyleHorMT();
        updateButtons();
    }
}

void DocWindowManager::showSplitViewHorTM()
{
    if (DocWindow* w = window()) {
        w->setSplitStyleHorTM();
        updateButtons();
    }
}

void DocWindowManager::showSplitViewVerMT()
{
    if (DocWindow* w = window()) {
        w->setSplitStyleVerMT();
        updateButtons();
    }
}

void DocWindowManager::showSplitViewVerTM()
{
    if (DocWindow* w = window()) {
        w->setSplitStyleVerTM();
        updateButtons();
    }
}

// Names no split style, unlike the slots above; which arrangement appears is left to the window.
void DocWindowManager::showSplitView()
{
    if (DocWindow* w = window()) {
        w->showBothViews();
        updateButtons();
    }
}

void DocWindowManager::refreshCurrentView()
{
    if (auto* w = qobject_cast<DocWindow*>(mainWindow()))
        w->refresh();
}

void DocWindowManager::setFullScreen(bool on)
{
    if (auto* w = qobject_cast<DocWindow*>(mainWindow()))
        w->setFullScreen(on);
}

void DocWindowManager::closeWindow()
{
    if (auto* w = qobject_cast<DocWindow*>(mainWindow()))
        w->close();
}

void DocWindowManager::resizeTo1024x768()
{
    if (auto* w = qobject_cast<DocWindow*>(mainWindow()))
        w->resizeTo1024x768();
}

// A visible home page goes before the document window. Otherwise m_window is returned as a plain
// widget, so it need not be a DocWindow, and it may be null.
QWidget* DocWindowManager::windowToMinimiseOrMaximise() const
{
    QWidget* homePage = container() ? container()->homePageWindow() : nullptr;
    if (homePage && homePage->isVisible())
        return homePage;
    return m_window.data();
}

void DocWindowManager::minimizeMainWindow()
{
    if (QWidget* target = windowToMinimiseOrMaximise())
        target->showMinimized();
}

void DocWindowManager::toggleMaximizeMainWindow()
{
    QWidget* target = windowToMinimiseOrMaximise();
    if (!target)
        return;
    if (target->isMaximized())
        target->showNormal();
    else
        target->showMaximized();
}

// The new window is given the current window's document, so both show the same one. The empty name
// and rectangle pass on no choice of title or position. createWindow may return null, and then
// nothing is shown.
void DocWindowManager::addWindow()
{
    auto* w = qobject_cast<DocWindow*>(mainWindow());
    if (!w || !w->doc() || !DocWindowManagerSingleton::hasInstance())
        return;
    if (DocWindow* added = DocWindowManagerSingleton::Instance()->createWindow(w->doc(), QString(), QRect(), false))
        added->show();
}

} // namespace Orbel::DocWindowMan
