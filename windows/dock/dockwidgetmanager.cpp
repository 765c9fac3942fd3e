/*
 * Makes the side panels and tool bars of a document window on request, from static tables of
 * titles, areas and defaults. A findOrCreate call looks the key up, builds and places the widget,
 * lets it restore its saved state and records it in a map by key; later calls find it there. The
 * maps hold guarded pointers, as a widget may be deleted elsewhere first. Notices from the docks
 * keep families of panels together, and destroyActions() saves each surviving widget before
 * deleting it.
 */
#include "windows/dock/dockwidgetmanager.h"

#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "core/util/variabledefcatalogue.h"
#include "model/programoptions.h"
#include "model/settings/documentoptionscontainer.h"
#include "widgets/windows/mainwindow.h"
#include "windows/dock/dockwidget.h"
#include "windows/dock/dockwidgetfactory.h"
#include "windows/dock/managedtoolbar.h"
#include "windows/windowslog.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

namespace Orbel::DockWidgetMan {

namespace {

using F = FeatureMan::Features;
using K = Global::Enums::ToolBarKey;

constexpr int Left = Qt::LeftToolBarArea;
constexpr int Top = Qt::TopToolBarArea;
constexpr int Bottom = Qt::BottomToolBarArea;

// Program log flags: a Detail line that is recorded.
constexpr int LogDetailRecorded = 2 | 0x1000;

QString translated(const char* title)
{
    // The context must be the one the tables mark their titles with; under another one no
    // translation would be found.
    return QCoreApplication::translate("Orbel::DockWidgetMan::DockWidgetManager", title);
}

DockWidgetDef dockDef(int key)
{
    for (const DockWidgetDef& def : dockWidgetDefs()) {
        if (def.key == key)
            return def;
    }
    // An unlisted key still gets a usable row: docked at the top and shown, with an empty title.
    return {key, "", Qt::TopDockWidgetArea, false, true};
}

ToolBarDef toolBarDef(int key)
{
    for (const ToolBarDef& def : toolBarDefs()) {
        if (def.key == key)
            return def;
    }
    return {key, "", -1, Top, Top | Bottom, false, true, true, false};
}

} // namespace

DockWidgetFactory::~DockWidgetFactory() = default;

const QList<DockWidgetDef>& dockWidgetDefs()
{
    // Titles stay in the source language here, as the list is built once; translated() turns them
    // into the user's language when a panel is made. Lookups go by key, so the rows need not be
    // sorted.
    static const QList<DockWidgetDef> defs = {
        {0, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Icons Viewer"), Qt::RightDockWidgetArea, false, true},
        {1, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Shapes Viewer"), Qt::RightDockWidgetArea, false, true},
        {2, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Used Icons Viewer"), Qt::RightDockWidgetArea, false, true},
        {7, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "PhraseBank Viewer"), Qt::RightDockWidgetArea, false, false},
        {8, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Reference Viewer"), Qt::RightDockWidgetArea, false, false},
        {9, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Bibliography Viewer"), Qt::RightDockWidgetArea, false, false},
        {10, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Images Viewer"), Qt::RightDockWidgetArea, false, false},
        {11, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Tables Viewer"), Qt::RightDockWidgetArea, false, false},
        {3, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Layers"), Qt::TopDockWidgetArea, false, false},
        {4, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Idea Visibility / Layer"), Qt::LeftDockWidgetArea, false, false},
        {5, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Zotero Viewer"), Qt::RightDockWidgetArea, false, true},
        {6, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Presentation Control"), Qt::NoDockWidgetArea, true, false},
        {12, QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", "Spelling"), Qt::RightDockWidgetArea, false, false},
    };
    return defs;
}

const QList<ToolBarDef>& toolBarDefs()
{
#define ORBEL_TB(text) QT_TRANSLATE_NOOP("Orbel::DockWidgetMan::DockWidgetManager", text)
    // Keys must stay between 0 and 99, because the menu stores a tool bar as key + 100 and takes
    // 200 and up for panels.
    static const QList<ToolBarDef> defs = {
        {K::MenuToolBar, ORBEL_TB("Menu Bar"), F::AnyFeatures, Top, Top | Bottom, false, true, true, false},
        {K::DummyToolBar, "", F::InitialTwoLinesOfToolBars, Top, Top, false, true, true, false},
        {K::FileToolBar, ORBEL_TB("File Actions"), F::SaveFile, Top, Top | Bottom, false, true, true, false},
        {K::EditToolBar, ORBEL_TB("Edit Actions"), F::EditDocument, Top, Top | Bottom, false, true, true, false},
        {K::OperationToolBar, ORBEL_TB("Undo/Redo Actions"), F::Undo, Top, Top | Bottom | Left, false, true, true, false},
        {K::FinderToolBar, ORBEL_TB("Find"), F::Find, Top, Top | Bottom, false, false, true, false},
        {K::ZoomToolBar, ORBEL_TB("Zoom Actions"), F::Zoom, Top, Top | Bottom, false, true, true, false},
        {K::ViewToolBar, ORBEL_TB("View Actions"), F::MapViewButton, Left, Left | Bottom, false, true, true, false},
        {K::LayerToolBar, ORBEL_TB("Layer Actions"), F::Layers, Top, Top | Bottom, false, true, true, false},
        {K::ToolsToolBar, ORBEL_TB("Tools"), F::AnyTools, Left, Left | Bottom, false, true, true, false},
        {K::HelpToolBar, ORBEL_TB("Help Actions"), F::HelpToolBar, Top, Top | Bottom, false, true, true, false},
        {CanvasToolBarKey, ORBEL_TB("Canvas Actions"), F::CanvasToolBar, Left, Left | Bottom, false, true, true, false},
        {K::EditResizeToolBar, ORBEL_TB("Edit Resize Actions"), F::EditIdeaMap, Top, Top | Bottom, false, true, true, false},
        {K::EditFontSettingsToolBar, ORBEL_TB("Font Actions"), F::EditTextView, Top, Top | Bottom, false, true, true, false},
        {K::EditStyleToolBar, ORBEL_TB("Edit Style Actions"), F::EditIdeaMap, Top, Top | Bottom, false, true, true, false},
        {K::TableToolBar, ORBEL_TB("Table Actions"), F::ViewTableIdeas, Top, Top | Bottom, false, true, true, false},
        {K::TextToolBar, ORBEL_TB("Text Actions"), F::EditTextView, Top, Top | Bottom, false, true, true, false},
        {K::ImageToolBar, ORBEL_TB("Image Actions"), F::EditTextView, Top, Top | Bottom, false, true, true, false},
        {K::BibRefToolBar, ORBEL_TB("Bibliographic Reference Actions"), F::EditTextView, Top, Top | Bottom, false, true, true, false},
        {K::MindmapToolBar, ORBEL_TB("Ideamap Actions"), F::EditIdeaMap, Left, Left | Bottom, false, true, true, false},
        {K::TextEditToolBar, ORBEL_TB("Text Actions"), F::EditTextView, Top, Top | Bottom, false, true, true, false},
        {K::IdeaShapeSettingsToolBar, ORBEL_TB("Idea Shape Actions"), F::IdeaStyleToolBar, Top, Top | Bottom, false, true, true, false},
        {K::LinkSettingsToolBar, ORBEL_TB("Link Style Actions"), F::LinkStyleToolBar, Top, Top | Bottom, false, true, true, false},
        {K::NotesToolBar, ORBEL_TB("Note Actions"), F::NotesInTextEdit, Top, Top | Bottom, false, false, true, false},
        {RibbonQuickToolsKey, ORBEL_TB("Ribbon Quick Tools"), F::Ribbon, Top, Top, true, true, false, false},
        {RibbonToolBarKey, ORBEL_TB("Ribbon"), F::Ribbon, Top, Top, true, true, false, false},
    };
#undef ORBEL_TB
    return defs;
}

const QList<int>& tabbedDockWidgetKeys()
{
    // Only membership counts, not the order: the stack forms around whichever of these keys is
    // made first.
    static const QList<int> keys = {0, 1, 2, 7, 8, 9, 10, 11, 5};
    return keys;
}

const QList<QList<int>>& dockGroups()
{
    // No key stands in two groups, which lets onDockWidgetClosed() stop at the first match. Key 12
    // stands in none, so showing or closing the spelling panel does not change the others through
    // these groups.
    static const QList<QList<int>> groups = {{8, 9, 10, 11}, {0, 1, 2}, {7}, {4, 3}, {5}, {6}};
    return groups;
}

const QList<int>& sidePanelKeys()
{
    static const QList<int> keys = {8, 0, 7, 6, 12};
    return keys;
}

std::optional<int> storedInt(const QSettings& settings, const QString& key)
{
    // A missing entry also fails the conversion, so callers can tell it from a stored 0.
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void logRefusedState(DockWidgetManager* manager, const QString& group, const QString& what, const QString& kind)
{
    const QString text =
        QStringLiteral("%1: the stored %2 is not usable; the %3 keeps its default").arg(group, what, kind);
    if (manager)
        manager->logDetail(text);
    else
        qCDebug(lcWindows, "%s", qUtf8Printable(text));
}

void registerVariableDefs()
{
    Util::VariableDefCatalogue::registerVariableDef(Document::DocumentOptionsContainer::initialCanvasHeightVariable);
    Util::VariableDefCatalogue::registerVariableDef(Document::DocumentOptionsContainer::initialCanvasWidthVariable);
    Util::VariableDefCatalogue::registerVariableDef(Document::DocumentOptionsContainer::defaultIdeaSizeVariable);
}

DockWidgetManager::DockWidgetManager(OrbelBase::Container* container)
    : Manager(managerId, container)
{
    setObjectName(QStringLiteral("DockWidgetManager"));
    // The movable setting is followed by signal: onToggleMoveToolBars() only changes the option
    // and relies on this connection to reach the bars.
    if (auto* options = Document::programOptions()) {
        connect(options->signaller(), &OptionsUI::OptionsSignaller::toolBarsMovableChanged, this,
                &DockWidgetManager::setToolBarsMovable);
    }
}

DockWidgetManager::~DockWidgetManager()
{
    destroyActions();
}

QString DockWidgetManager::name() const
{
    return tr("DockWidgetManager");
}

void DockWidgetManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

void DockWidgetManager::afterDestroyActions() {}
void DockWidgetManager::start() {}
void DockWidgetManager::attachWindow(QObject*) {}
void DockWidgetManager::setMainWindow(QObject*) {}
void DockWidgetManager::doUpdateButtons() {}
void DockWidgetManager::slotArrangeInPreferredArea() {}
void DockWidgetManager::slotArrangeInBottomArea() {}
void DockWidgetManager::slotArrangeInFrameArea() {}

void DockWidgetManager::logDetail(const QString& text)
{
    qCDebug(lcWindows, "%s", qUtf8Printable(text));
    emitLogMessage(LogDetailRecorded, text);
}

QMainWindow* DockWidgetManager::mainWindow() const
{
    return container() ? qobject_cast<QMainWindow*>(container()->mainWindow()) : nullptr;
}

void DockWidgetManager::createActions(int pass, QMainWindow* window)
{
    if (!window)
        return;
    // Pass 0 makes the tool bars whose row asks for it and whose feature is enabled; pass 2 orders
    // them, since a pair can only be arranged once both bars exist. Other passes do nothing.
    if (pass == 0) {
        for (const ToolBarDef& def : toolBarDefs()) {
            if (!def.createAtStart || !FeatureMan::FeatureManager::isEnabled(def.feature))
                continue;
            if (def.key == K::DummyToolBar)
                window->addToolBarBreak(Qt::TopToolBarArea);
            else
                findOrCreateToolBar(def.key, window);
        }
    } else if (pass == 2) {
        if (auto* programWindow = qobject_cast<OrbelWidgets::MainWindow*>(window))
            programWindow->setDockWidgetsMovable(false);
        // Works on the container's main window, not on the window passed in, and does nothing
        // while the container has none.
        arrangeToolBars();
    }
}

void DockWidgetManager::destroyActions()
{
    // State must be saved before the delete, while the widget still exists to be asked. A null
    // pointer belongs to a widget deleted earlier, whose state is not saved here.
    for (const auto& dock : std::as_const(m_dockWidgets)) {
        if (dock) {
            dock->saveState();
            delete dock.data();
        }
    }
    m_dockWidgets.clear();
    for (const auto& toolBar : std::as_const(m_toolBars)) {
        if (toolBar) {
            toolBar->saveState();
            delete toolBar.data();
        }
    }
    m_toolBars.clear();
}

DockWidget* DockWidgetManager::dockWidget(int key) const
{
    return m_dockWidgets.value(key);
}

DockWidget* DockWidgetManager::findOrCreateDockWidget(int key, QMainWindow* window)
{
    // An entry decides even when its dock has since been deleted: the result is then null and no
    // second dock is made.
    if (m_dockWidgets.contains(key))
        return m_dockWidgets.value(key);
    if (!window)
        return nullptr;
    const DockWidgetDef def = dockDef(key);
    const QString title = translated(def.title);
    auto* dock = new DockWidget(this, key, window, title);
    // A floating panel such as key 6 has no first area and is not added to one here; setFloating()
    // below detaches it if the restored state did not.
    if (def.initialArea != Qt::NoDockWidgetArea && !def.floating)
        window->addDockWidget(static_cast<Qt::DockWidgetArea>(def.initialArea), dock);
    dock->setTitle(title);
    // The saved state goes over the default placing, so this must follow addDockWidget(). The
    // hide() after it wins over a saved visibility: panels not shown by default start hidden
    // whenever they are made.
    dock->restoreState();
    if (!def.shownByDefault)
        dock->hide();
    if (def.floating && !dock->isFloating())
        dock->setFloating(true);
    m_dockWidgets.insert(key, dock);
    if (tabbedDockWidgetKeys().contains(key)) {
        const auto tabBars = window->findChildren<QTabBar*>();
        for (QTabBar* tabBar : tabBars)
            tabBar->setElideMode(Qt::ElideNone);
        // The first tabbed panel made becomes the anchor and later ones are stacked on it. If 8 is
        // made first and then 0 and 5, both are tabbed with 8. With the anchor deleted, a new dock
        // keeps its own place.
        if (m_firstTabbedKey == -1) {
            m_firstTabbedKey = key;
        } else if (DockWidget* first = m_dockWidgets.value(m_firstTabbedKey)) {
            window->tabifyDockWidget(first, dock);
        }
    }
    return dock;
}

void DockWidgetManager::hideOtherSidePanels(int key)
{
    // The key is the panel to keep. For 8, visible panels 0, 6, 7 and 12 are hidden, while 9 is
    // left alone as it is no side panel key. hide() sends no close event, so it does not set off
    // the closing of a family that way.
    for (auto it = m_dockWidgets.cbegin(); it != m_dockWidgets.cend(); ++it) {
        if (it.key() != key && sidePanelKeys().contains(it.key()) && it.value() && it.value()->isVisible())
            it.value()->hide();
    }
}

ManagedToolBar* DockWidgetManager::managedToolBar(int key) const
{
    return m_toolBars.value(key);
}

QToolBar* DockWidgetManager::toolBar(int key) const
{
    ManagedToolBar* managed = managedToolBar(key);
    return managed ? managed->toolBar() : nullptr;
}

ManagedToolBar* DockWidgetManager::findOrCreateManagedToolBar(int key, QMainWindow* window)
{
    // Unlike a dock, a tool bar that was deleted is made anew, since a null pointer counts as no
    // entry. The key is recorded only at the end, so a factory must not ask for the same key from
    // createToolBar(): the call would come back to the factory without end.
    if (ManagedToolBar* existing = managedToolBar(key))
        return existing;
    if (!window)
        return nullptr;
    const ToolBarDef def = toolBarDef(key);
    QToolBar* bar = nullptr;
    if (DockWidgetFactory* factory = dockWidgetFactory(key))
        bar = factory->createToolBar(key, window);
    // With no factory, or one that returns none, a plain bar takes its place, so the key still
    // gets a tool bar.
    if (!bar)
        bar = new QToolBar(window);
    bar->setAllowedAreas(static_cast<Qt::ToolBarAreas>(def.allowedAreas));
    const QString title = translated(def.title);
    bar->setWindowTitle(title);
    auto* managed = new ManagedToolBar(bar, this, key, def.persistent, window, title, Qt::Horizontal);
    managed->setTitle(title);
    QMargins margins = bar->contentsMargins();
    margins.setLeft(margins.left() + 3);
    margins.setRight(margins.right() + 3);
    bar->setContentsMargins(margins);
    const auto area = static_cast<Qt::ToolBarArea>(def.initialArea);
    window->addToolBar(area, bar);
    if (def.lineBreakAfter)
        window->addToolBarBreak(area);
    // The table decides whether the bar is on only when restoreState() reports false; otherwise
    // the default would overwrite the user's choice.
    if (!managed->restoreState())
        managed->setUserEnabled(def.userEnabledDefault);
    m_toolBars.insert(key, managed);
    return managed;
}

QToolBar* DockWidgetManager::findOrCreateToolBar(int key, QMainWindow* window)
{
    ManagedToolBar* managed = findOrCreateManagedToolBar(key, window);
    return managed ? managed->toolBar() : nullptr;
}

void DockWidgetManager::registerDockWidgetFactory(int key, DockWidgetFactory* factory)
{
    // The factory class is no QObject, so the pointer is kept as the QObject part of the same
    // object: QPointer then turns null when the factory is deleted. The manager does not own it,
    // and a second registration for a key replaces the first.
    auto* object = dynamic_cast<QObject*>(factory);
    if (!object)
        return;
    m_factories.insert(key, object);
}

DockWidgetFactory* DockWidgetManager::dockWidgetFactory(int key) const
{
    QObject* object = m_factories.value(key);
    return object ? dynamic_cast<DockWidgetFactory*>(object) : nullptr;
}

void DockWidgetManager::arrangeToolBars()
{
    QMainWindow* window = mainWindow();
    if (!window)
        return;
    // Puts the first bar directly before the second and, on request, starts a new line with the
    // second. Bars in different areas are left alone, so a bar the user moved away is not pulled
    // back. The check for an existing break keeps a repeated call from adding another.
    const auto pair = [this, window](int firstKey, int secondKey, bool withBreak) {
        QToolBar* first = toolBar(firstKey);
        QToolBar* second = toolBar(secondKey);
        if (!first || !second || window->toolBarArea(first) != window->toolBarArea(second))
            return;
        window->insertToolBar(second, first);
        if (withBreak && !window->toolBarBreak(second))
            window->insertToolBarBreak(second);
    };
    pair(K::MenuToolBar, K::FileToolBar, true);
    pair(K::FinderToolBar, K::OperationToolBar, false);
    pair(RibbonQuickToolsKey, RibbonToolBarKey, true);
}

void DockWidgetManager::onDockWidgetShown(int key)
{
    // Only these keys bring a family along, which also ends the chain: showing 8 shows 9, 10 and
    // 11, and their own notices return here.
    static const QList<int> leadingKeys = {0, 5, 6, 7, 8};
    if (!leadingKeys.contains(key))
        return;
    for (const QList<int>& group : dockGroups()) {
        if (group.contains(key)) {
            for (int member : group) {
                DockWidget* dock = m_dockWidgets.value(member);
                if (dock && !dock->isVisible())
                    dock->setVisible(true);
            }
        } else {
            // Closing one visible member is enough: its close notice leads to
            // onDockWidgetClosed(), which hides the rest of that family.
            for (int member : group) {
                DockWidget* dock = m_dockWidgets.value(member);
                if (dock && dock->isVisible()) {
                    dock->close();
                    break;
                }
            }
        }
    }
}

void DockWidgetManager::onDockWidgetClosed(int key)
{
    // Any member takes its family along: closing 9 hides 8, 10 and 11. setVisible(false) is used
    // rather than close(), because a close event would report here again for each member.
    for (const QList<int>& group : dockGroups()) {
        if (!group.contains(key))
            continue;
        for (int member : group) {
            DockWidget* dock = m_dockWidgets.value(member);
            if (dock && dock->isVisible())
                dock->setVisible(false);
        }
        return;
    }
}

void DockWidgetManager::fillDockWidgetMenu(QMenu* menu)
{
    if (!menu)
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    // The unique connection matters when a menu is filled again: a second one would run the slot
    // twice per click and undo the toggle.
    connect(menu, &QMenu::triggered, this, &DockWidgetManager::dockWidgetMenuActionTriggered, Qt::UniqueConnection);
    for (const ToolBarDef& def : toolBarDefs()) {
        ManagedToolBar* managed = managedToolBar(def.key);
        if (!managed || !managed->toolBar() || !managed->isEnabled() || managed->hasNoItems())
            continue;
        QAction* action = menu->addAction(managed->title());
        action->setCheckable(true);
        // Shows the user's switch, not whether the bar is on screen; for the panels below it is
        // the visibility itself.
        action->setChecked(!managed->isUserDisabled());
        // The offset tells the two kinds apart in one number: tool bar 40 becomes 140, panel 12
        // becomes 212.
        action->setData(def.key + 100);
    }
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    for (const DockWidgetDef& def : dockWidgetDefs()) {
        DockWidget* dock = m_dockWidgets.value(def.key);
        if (!dock || !dock->isEnabled())
            continue;
        QAction* action = menu->addAction(dock->title());
        action->setCheckable(true);
        action->setChecked(dock->isVisible());
        action->setData(def.key + 200);
    }
}

void DockWidgetManager::dockWidgetMenuActionTriggered(QAction* action)
{
    // The menu reports its other entries here too, so anything without an int is passed over.
    // Other entries must not carry ints that fall on these codes.
    if (!action || action->data().typeId() != QMetaType::Int)
        return;
    const int value = action->data().toInt();
    // 140 gives tool bar 40 and 212 gives panel 12. A key outside the tables is not switched, even
    // if a widget was made for it.
    if (value >= 100 && value < 200) {
        const int key = value - 100;
        const bool listed = std::any_of(toolBarDefs().cbegin(), toolBarDefs().cend(),
                                        [key](const ToolBarDef& def) { return def.key == key; });
        if (ManagedToolBar* managed = managedToolBar(key); listed && managed)
            managed->toggleUserEnabled();
    } else if (value >= 200) {
        const int key = value - 200;
        const bool listed = std::any_of(dockWidgetDefs().cbegin(), dockWidgetDefs().cend(),
                                        [key](const DockWidgetDef& def) { return def.key == key; });
        if (DockWidget* dock = m_dockWidgets.value(key); listed && dock)
            dock->setVisible(!dock->isVisible());
    }
}

void DockWidgetManager::setDockWidgetVisible(int key, bool visible)
{
    if (DockWidget* dock = m_dockWidgets.value(key))
        dock->setVisible(visible);
}

void DockWidgetManager::setToolBarVisible(int key, bool visible)
{
    if (ManagedToolBar* managed = managedToolBar(key))
        managed->setVisible(visible);
}

void DockWidgetManager::onAdvancedModeClicked()
{
    if (auto* options = Document::programOptions(); options && !options->showRibbon())
        options->setShowRibbon(true);
}

void DockWidgetManager::onToggleMoveToolBars()
{
    if (auto* options = Document::programOptions())
        options->setToolBarsMovable(!options->toolBarsMovable());
}

void DockWidgetManager::setToolBarsMovable(bool movable)
{
    for (const ToolBarDef& def : toolBarDefs()) {
        if (QToolBar* bar = toolBar(def.key))
            bar->setMovable(movable);
    }
}

void DockWidgetManager::restoreDefaultLayout()
{
    // Resets the switches and the visibility of what exists. It makes nothing and does not itself
    // move bars or docks back to their first areas.
    for (const ToolBarDef& def : toolBarDefs()) {
        if (ManagedToolBar* managed = managedToolBar(def.key))
            managed->setUserEnabled(def.userEnabledDefault);
    }
    for (const DockWidgetDef& def : dockWidgetDefs()) {
        if (DockWidget* dock = m_dockWidgets.value(def.key))
            dock->setVisible(def.shownByDefault);
    }
}

QStringList DockWidgetManager::userProfileEntries() const
{
    return {};
}

bool DockWidgetManager::readUserProfile(QDomDocument* document)
{
    return document != nullptr;
}

} // namespace Orbel::DockWidgetMan
