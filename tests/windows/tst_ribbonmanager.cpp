// The ribbon of a document window as the ribbon manager builds it from the
// tables and the window's registry, and how it follows the focused view and
// the "showribbon" option.
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "tests/support/testenvironment.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/ribbonservices.h"
#include "tests/windows/helper_ribbonsheet.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbonsection.h"
#include "windows/ribbon/ribbontoolbar.h"
#include "windows/ribbon/ribbonview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QWidgetAction>

#include <memory>

using namespace Orbel::RibbonMan;
using Orbel::OrbelBase::UIWidgetRegistry;
using Orbel::RibbonLib::Ribbon;
using Orbel::RibbonLib::RibbonButton;
using Orbel::RibbonLib::RibbonSection;

namespace {

// A view that asks for the pages a test gives it.
class TestView : public QWidget, public RibbonView
{
    Q_OBJECT

public:
    // No parent goes to QWidget, so the tests own the view themselves: they keep it on the stack,
    // or hand it to the window as its central widget, which then deletes it.
    explicit TestView(Orbel::OrbelBase::Container* container)
        : RibbonView(container)
    {
    }
    QStringList ribbonPages() override
    {
        // Each query is counted, so a test can tell from `asked` whether a focus change or a
        // signal made the manager read the pages again.
        ++asked;
        return pages;
    }

    // An empty list and a list that begins with an empty string are different answers to the
    // manager; showAppropriatePage_data has a row for each.
    QStringList pages;
    int asked = 0;

signals:
    // While the view has the focus the manager listens to this signal and asks for the pages again
    // on every emission.
    void selectionChanged();
};

// The registry kinds of the keys that are not plain actions.
int kindOfKey(const QString& key)
{
    // A key that is not listed falls back to PlainAction below. A new table key that needs a
    // widget must be added here, or Window registers a QAction under it.
    static const QHash<QString, int> kinds = {
        {"fontselectionedit", UIWidgetRegistry::FontComboBox},
        {"fontsizesedit", UIWidgetRegistry::ComboBox},
        {"datemodifiedcomboboxmindmapview", UIWidgetRegistry::ComboBox},
        {"currentlayerlayerman", UIWidgetRegistry::ComboBox},
        {"datemodifiedspinboxmindmapview", UIWidgetRegistry::SpinBox},
        {"gridlinewidthmindmapview", UIWidgetRegistry::SpinBox},
        {"gridlinedistancemindmapview", UIWidgetRegistry::SpinBox},
        {"highlighterpenedit", UIWidgetRegistry::HighlighterPenButton},
        {"liststylemenuedit", UIWidgetRegistry::ListStyleButton},
        {"textcoloredit", UIWidgetRegistry::TextColorAction},
        {"ideafillcoloractionmindmapview", UIWidgetRegistry::ColorAction},
        {"continousspellcheckerenabledspellman", UIWidgetRegistry::CheckableAction},
    };
    return kinds.value(key, UIWidgetRegistry::PlainAction);
}

// Collects the keys from the item, quick tool and launcher tables. Each table is walked until the
// entry whose first pointer is null, so the list follows the tables without a count to keep up to
// date.
QStringList everyTableKey()
{
    QStringList keys;
    const auto add = [&keys](const RibbonSpec& spec) {
        // The head of a spec is a registry key in its own right when it is not empty, so it is
        // collected beside the tokens.
        if (!spec.head.isEmpty())
            keys.append(spec.head);
        // "nextrow", "nextcol" and "home" stand among the tokens without being registry keys. The
        // home button, for one, is there even with an empty registry.
        for (const QString& token : spec.tokens) {
            if (!token.isEmpty() && token != QLatin1String("nextrow") && token != QLatin1String("nextcol")
                && token != QLatin1String("home"))
                keys.append(token);
        }
    };
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item)
        add(parseRibbonSpec(QString::fromLatin1(item->spec)));
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool)
        add(parseRibbonSpec(QString::fromLatin1(tool->spec)));
    for (const RibbonSectionDef* section = ribbonSectionDefs; section->section; ++section) {
        // The launcher is tested for an empty string, not for null, so a section without one must
        // hold "" in the table.
        if (section->launcher[0])
            keys.append(QString::fromLatin1(section->launcher));
    }
    // One key can stand in several places. Without this, Window would make and register a second
    // object under the same key.
    keys.removeDuplicates();
    return keys;
}

// A document window with the two managers of the ribbon and, when asked,
// one registered object of its kind for every key the tables name.
struct Window
{
    // Registers the objects but builds no ribbon; that is left to build(). A test can therefore
    // set shortcuts or fetch the registered boxes in between. Keys in leaveOut stay unregistered
    // even when registerEveryKey is true.
    explicit Window(bool registerEveryKey, const QStringList& leaveOut = {})
        : container(std::make_unique<Orbel::Test::RibbonTestContainer>())
        , window(std::make_unique<Orbel::Test::PlainMainWindow>())
        , holder(new QWidget(window.get()))
    {
        // The registered boxes and tool buttons are children of this widget. A child hidden
        // explicitly is not shown along with its parent, so they stay out of the window's look
        // when build() shows it.
        holder->hide();
        container->setMainWindow(window.get());
        dockManager = new Orbel::DockWidgetMan::DockWidgetManager(container.get());
        container->setDockWidgetManager(dockManager, dockManager);
        container->putManager(0, dockManager);
        manager = new RibbonManager(container.get());
        container->setRibbonManager(manager, manager);
        container->putManager(26, manager);
        if (registerEveryKey) {
            for (const QString& key : everyTableKey()) {
                if (!leaveOut.contains(key))
                    registerKey(key, kindOfKey(key));
            }
        }
    }
    ~Window()
    {
        // The managers take down their UI while window and container both still live. The members
        // then go in reverse order of declaration, the window before the container. fontRows has
        // already made this call itself, so it must bear being made twice.
        container->destroyManagerUI();
    }

    // Makes the object that fits the kind and enters it in the registry under the key. Widgets
    // belong to the hidden holder and actions to the window, so the caller must not delete what is
    // returned.
    QObject* registerKey(const QString& key, int kind)
    {
        QObject* object = nullptr;
        switch (kind) {
        case UIWidgetRegistry::FontComboBox:
            object = new QFontComboBox(holder);
            break;
        case UIWidgetRegistry::ComboBox: {
            auto* combo = new QComboBox(holder);
            // Three entries, because fontRows picks index 2 in a mirror and index 1 in the
            // registered box.
            combo->addItems({"8", "10", "12"});
            combo->setToolTip(key);
            object = combo;
            break;
        }
        case UIWidgetRegistry::SpinBox: {
            auto* spin = new QSpinBox(holder);
            spin->setRange(1, 50);
            spin->setToolTip(key);
            object = spin;
            break;
        }
        // Both kinds of button are stood for by a bare QToolButton; only the kind given to the
        // registry tells them apart.
        case UIWidgetRegistry::HighlighterPenButton:
        case UIWidgetRegistry::ListStyleButton:
            object = new QToolButton(holder);
            break;
        // Plain, checkable, color and text color actions all end here, and only the checkable kind
        // gets a check state. The leading "&" is there to be lost: "&starlayoutmindmapview" must
        // read "starlayoutmindmapview" once the action is a menu entry.
        default: {
            auto* action = new QAction(QStringLiteral("&") + key, window.get());
            // describePage() prints this name for a button's action, so equal lines from two
            // windows mean the same command although the actions are different objects.
            action->setObjectName(key);
            action->setCheckable(kind == UIWidgetRegistry::CheckableAction);
            object = action;
        }
        }
        container->uiWidgetRegistry()->registerWidget(kind, object, QString(), key, key, QString(), QString(),
                                                      QKeySequence());
        return object;
    }
    // Gives null for a key that is not registered and also for one whose object is a widget, such
    // as a combo box. Callers that walk all the keys rely on that to skip the widgets.
    QAction* action(const QString& key) const
    {
        return qobject_cast<QAction*>(container->uiWidgetRegistry()->widgetByKey(key));
    }

    void build()
    {
        // Every window gets the same size before its UI is made. Tests that compare two windows
        // pixel by pixel need this, since images of different sizes are never equal.
        window->resize(1200, 800);
        container->createManagerUI(window.get());
        window->show();
    }
    // Null until build() has run, which otherPassesChangeNothing checks.
    Ribbon* ribbon() const { return manager->ribbonWidgets().ribbon; }
    Orbel::RibbonLib::RibbonQuickToolbar* quick() const { return manager->ribbonWidgets().quickToolbar; }
    Orbel::RibbonLib::RibbonToolBar* ribbonBar() const { return manager->ribbonWidgets().ribbonToolBar; }

    // Shown, and done fading in.
    void settle() const
    {
        // A failing QVERIFY returns from settle() alone, not from the test. A caller that cannot
        // go on without a shown window checks QTest::currentTestFailed() afterwards.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A bar carries a graphics effect for as long as it fades. Waiting until both effects are
        // gone keeps half-transparent pixels out of the grabs.
        QTRY_VERIFY_WITH_TIMEOUT(!ribbonBar()->graphicsEffect() && !quick()->graphicsEffect(), 5000);
        // Layout requests posted during the fade are delivered here, so sizes read after settle()
        // are final.
        QCoreApplication::processEvents();
    }

    // The order of these members matters: holder is made with window as its parent, so window must
    // be initialized before it, and on destruction the window goes before the container.
    std::unique_ptr<Orbel::Test::RibbonTestContainer> container;
    std::unique_ptr<Orbel::Test::PlainMainWindow> window;
    QWidget* holder;
    // Window does not delete the managers. The guarded pointers turn null if a manager is
    // destroyed elsewhere, instead of dangling.
    QPointer<Orbel::DockWidgetMan::DockWidgetManager> dockManager;
    QPointer<RibbonManager> manager;
};

// Everything below a page a user or a caller can tell apart, child by child
// in creation order: kind, name, texts, state, size hints and, where shown,
// place and size.
// With popups false, the widgets of hidden popup windows (a combo box's
// list) are left out.
QStringList describePage(QWidget* page, bool popups = true)
{
    QStringList lines;
    const auto widgets = page->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // A combo box's list lives in a window of its own, so its window() differs from the
        // page's. Only hidden ones are skipped; an open popup would still be described.
        if (!popups && widget->window() != page->window() && !widget->window()->isVisible())
            continue;
        QString line = QString::fromLatin1(widget->metaObject()->className());
        // Generated button names count the process's buttons.
        if (!widget->objectName().startsWith(QLatin1String("qribbonbut_")))
            line += QLatin1Char(' ') + widget->objectName();
        // isHidden() gives the widget's own flag, while isVisible() further down also needs every
        // ancestor to be shown. A line for a page out of sight therefore has its state and hints
        // but no place.
        line += QStringLiteral(" hidden=%1 enabled=%2 hint=%3x%4 min=%5x%6 tip=%7")
                    .arg(widget->isHidden())
                    .arg(widget->isEnabled())
                    .arg(widget->sizeHint().width())
                    .arg(widget->sizeHint().height())
                    .arg(widget->minimumSizeHint().width())
                    .arg(widget->minimumSizeHint().height())
                    .arg(widget->toolTip());
        // A widget out of sight may keep the place of its last layout.
        if (widget->isVisible())
            line += QStringLiteral(" at %1,%2 %3x%4")
                        .arg(widget->x())
                        .arg(widget->y())
                        .arg(widget->width())
                        .arg(widget->height());
        // A button's check state, style and command do not show in the generic part of the line.
        // The action's object name is its registry key, and a button without an action gives an
        // empty last field.
        if (auto* button = qobject_cast<RibbonButton*>(widget)) {
            line += QStringLiteral(" [%1|%2|%3|%4|%5|%6]")
                        .arg(button->text(), button->keyText(), button->accessibleName())
                        .arg(button->toolButtonStyle())
                        .arg(button->isChecked())
                        .arg(button->action() ? button->action()->objectName() : QString());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            line += QLatin1Char(' ') + label->text();
        }
        lines.append(line);
    }
    // Menu entries are actions and not child widgets, so the loop above does not give their texts.
    // They are added here, one line for each section.
    if (auto* ribbonPage = qobject_cast<Orbel::RibbonLib::RibbonPage*>(page)) {
        for (const auto& section : ribbonPage->sections()) {
            // The list can hold null entries, which are passed over.
            if (!section)
                continue;
            QStringList entries;
            for (QAction* action : section->sectionMenu()->actions())
                entries.append(action->text());
            lines.append(section->objectName() + QStringLiteral(" menu: ") + entries.join(QLatin1Char('|')));
        }
    }
    return lines;
}

// Compares the action pointers, so a button that merely bears the same text does not count. A null
// action would match the buttons that have none, which is why everyRegisteredCommandIsPlaced
// checks the action first.
QList<RibbonButton*> buttonsFor(QWidget* root, QAction* action)
{
    QList<RibbonButton*> found;
    const auto buttons = root->findChildren<RibbonButton*>();
    for (RibbonButton* button : buttons) {
        if (button->action() == action)
            found.append(button);
    }
    return found;
}

// The tabs a user sees in the bar, by their texts.
QStringList tabsInSight(const Ribbon* ribbon)
{
    QStringList tabs;
    const QTabBar* bar = ribbon->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        // A tab can be visible and enabled by its flags and still take up no room, so its
        // rectangle must not be empty either.
        if (bar->isTabVisible(i) && bar->isTabEnabled(i) && !bar->tabRect(i).isEmpty())
            tabs.append(bar->tabText(i));
    }
    return tabs;
}

} // namespace

// Each slot builds its own windows and takes them down before it returns. A slot ending in _data
// supplies the rows for the slot of the same name, which Qt Test then runs once for each row.
class TestRibbonManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row. The
    // services are thus new each time, and an option set by one test does not reach the next.
    void init() { m_services = std::make_unique<Orbel::Test::RibbonServices>(); }
    void cleanup() { m_services.reset(); }

    void emptyRegistryGivesEveryPageAndNoEmptySection();
    void everyRegisteredCommandIsPlaced();
    void aSectionShowsOnlyWithACommand_data();
    void aSectionShowsOnlyWithACommand();
    void shortcutsReachTheRegisteredActions();
    void quickToolMenus();
    void fontRows_data();
    void fontRows();
    void triangleRows_data();
    void triangleRows();
    void onlyTheLayoutHandlerIsKnown();
    void otherPassesChangeNothing();
    void showAppropriatePage_data();
    void showAppropriatePage();
    void tabsStayWhileClickingTabsAndTheView();
    void focusingTwiceConnectsOnce();
    void showRibbonOptionFadesBothBars();
    void toolBarFactoryKeys();
    void pagesFilledLateEqualPagesFilledAtOnce_data();
    void pagesFilledLateEqualPagesFilledAtOnce();
    void sectionsKnowTheirExpandedWidthInEitherForm();
    void everyPageLooksAsWithTheRibbonsSheet_data();
    void everyPageLooksAsWithTheRibbonsSheet();
    void everyPageFollowsTheApplicationPalette_data();
    void everyPageFollowsTheApplicationPalette();

private:
    // The tests' windows are locals, so they are gone before cleanup() resets the services.
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
};

void TestRibbonManager::emptyRegistryGivesEveryPageAndNoEmptySection()
{
    Window w(false);
    w.build();
    Ribbon* ribbon = w.ribbon();
    QVERIFY(ribbon);
    // All 15 pages exist from the start, but only 12 are tabs. The other three are the contextual
    // pages "image", "table" and "text", which become tabs when they are shown.
    QCOMPARE(ribbon->pages().size(), 15);
    QCOMPARE(ribbon->count(), 12);
    int sections = 0;
    for (const RibbonSectionDef* def = ribbonSectionDefs; def->section; ++def) {
        // A section whose features are all off is missing for another reason than an empty
        // registry, so it proves nothing here.
        if (!anyFeatureEnabled(def->features))
            continue;
        // Looking up a section by name also fills the pages that still wait, so the check covers
        // pages that have not been shown.
        RibbonSection* section = ribbon->sectionByName(QString::fromLatin1(def->section));
        // With nothing to use, a section would be a bare title: only the
        // fillers that take each page's rest are made.
        if (qstrcmp(def->section, "expanding") != 0) {
            QVERIFY2(!section, def->section);
            continue;
        }
        QVERIFY2(section, def->section);
        QVERIFY(section->buttons().isEmpty());
        // The lookup goes by name alone, so this counts table entries called "expanding" and not
        // distinct sections.
        ++sections;
    }
    // Keeps the loop from passing without having checked a filler, for instance if the feature
    // test above skipped everything.
    QVERIFY(sections > 10);
    Orbel::RibbonLib::RibbonQuickToolbar* quick = w.quick();
    QVERIFY(quick);
    const auto buttons = quick->findChildren<RibbonButton*>();
    // Only the home and the help button need no registered command. With every key registered,
    // quickToolMenus finds nine.
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.first()->toolTip(), QStringLiteral("Go to the homepage"));
    // No home page window yet: the home button waits for one.
    QVERIFY(!buttons.first()->isEnabled());
    QCOMPARE(quick->helpButton(), buttons.last());
}

void TestRibbonManager::everyRegisteredCommandIsPlaced()
{
    Window w(true);
    w.build();
    Ribbon* ribbon = w.ribbon();
    QVERIFY(ribbon);
    // Every action of a single-key item is on a button of its page.
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
        const RibbonSpec spec = parseRibbonSpec(QString::fromLatin1(item->spec));
        // Only an item made of a single key promises a button for its action. fontRows and
        // triangleRows check two of the other forms.
        if (spec.form != RibbonSpec::SingleKey || !allFeaturesEnabled(item->features))
            continue;
        RibbonSection* section = ribbon->sectionByName(QString::fromLatin1(item->section));
        // A missing section is passed over and not reported here; aSectionShowsOnlyWithACommand is
        // the test for which sections exist.
        if (!section)
            continue;
        QAction* action = w.action(spec.tokens.first());
        // The action is null where the key belongs to a widget, such as a combo box, and then
        // there is no button to look for.
        if (action)
            QVERIFY2(!buttonsFor(section, action).isEmpty(), item->spec);
    }
    // Menu entries lost their "&".
    QAction* layoutEntry = w.action(QStringLiteral("starlayoutmindmapview"));
    // The registered action itself is changed, not a copy of it, so the text is read back through
    // the registry.
    QCOMPARE(layoutEntry->text(), QStringLiteral("starlayoutmindmapview"));
    // The launcher opens from its section's options button.
    RibbonSection* write = ribbon->sectionByName(QStringLiteral("write"));
    // The options button is looked for in the section's expanded form, so the section is opened
    // whatever width the window left it.
    write->setCollapsed(false);
    QVERIFY(!write->optionsButton()->isHidden());
    // One click must trigger the launcher's action exactly once; a count of 2 would mean that the
    // button was connected twice.
    QSignalSpy launched(w.action(QStringLiteral("spellcheckeroptionsspellman")), &QAction::triggered);
    write->optionsButton()->click();
    QCOMPARE(launched.count(), 1);
    // The quick tools sit on their own line above the ribbon.
    QToolBar* quick = w.quick();
    QToolBar* ribbonBar = w.manager->ribbonWidgets().ribbonToolBar;
    QCOMPARE(w.window->toolBarArea(ribbonBar), Qt::TopToolBarArea);
    // toolBarBreak() tells whether a break comes before the given bar, so this line alone proves
    // that the ribbon starts a new line.
    QVERIFY(w.window->toolBarBreak(ribbonBar));
    // QRect::bottom() is top + height - 1. A quick bar 30 pixels high at the top of the window
    // ends at 29, and a ribbon bar right below starts at 30, so bars that touch pass.
    QVERIFY(quick->geometry().bottom() <= ribbonBar->geometry().top());
}

void TestRibbonManager::aSectionShowsOnlyWithACommand_data()
{
    // The keys in `leftOut` stay unregistered while every other table key is there, so each row
    // shows the effect of exactly those keys on one section.
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("shown");
    QTest::newRow("preview with its command") << QStringList() << "preview" << true;
    QTest::newRow("preview without") << QStringList{"printpreviewprintman"} << "preview" << false;
    // All five grid actions are gone and the two spin boxes remain. A section thus counts a
    // registered widget as something to use, just like an action.
    QTest::newRow("grid with its spin boxes alone")
        << QStringList{"snaptogridactionmindmapview", "hidegridmindmapview", "gridvisible3donlymindmapview",
                       "gridalwaysvisiblemindmapview", "gridcolordialogmindmapview"}
        << "gridsettings" << true;
    // The same five keys plus both spin boxes: with the last usable entry gone the section is not
    // made at all.
    QTest::newRow("grid with none") << QStringList{"snaptogridactionmindmapview", "hidegridmindmapview",
                                                   "gridvisible3donlymindmapview", "gridalwaysvisiblemindmapview",
                                                   "gridcolordialogmindmapview", "gridlinewidthmindmapview",
                                                   "gridlinedistancemindmapview"}
                                    << "gridsettings" << false;
}

void TestRibbonManager::aSectionShowsOnlyWithACommand()
{
    QFETCH(QStringList, leftOut);
    QFETCH(QString, section);
    QFETCH(bool, shown);
    Window w(true, leftOut);
    w.build();
    RibbonSection* made = w.ribbon()->sectionByName(section);
    QCOMPARE(made != nullptr, shown);
    // A section that exists must also hold something, or it would be the bare title that the rule
    // is there to prevent.
    if (made)
        QVERIFY(!made->items().isEmpty());
}

void TestRibbonManager::shortcutsReachTheRegisteredActions()
{
    Window w(true);
    QAction* undo = w.action(QStringLiteral("undoactionopman"));
    QAction* save = w.action(QStringLiteral("filesavequicktoolbardocman"));
    // The shortcuts are set on the registered actions before the ribbon exists, so the ribbon has
    // to work with the actions as it finds them.
    undo->setShortcut(QKeySequence::Undo);
    save->setShortcut(QKeySequence::Save);
    w.build();
    // Shortcuts with the default window context fire only in the active window, so being shown is
    // not enough for the key clicks below.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QSignalSpy undone(undo, &QAction::triggered);
    QSignalSpy saved(save, &QAction::triggered);
    // The keys for undo differ between platforms, so the first binding that Qt lists here is taken
    // apart into key and modifiers for keyClick().
    const QKeyCombination undoKey = QKeySequence::keyBindings(QKeySequence::Undo).first()[0];
    QTest::keyClick(w.window.get(), undoKey.key(), undoKey.keyboardModifiers());
    QTest::keyClick(w.window.get(), Qt::Key_S, Qt::ControlModifier);
    // A count of 1 also rules out a second holder of the same shortcut in the window: Qt reports
    // such a shortcut as ambiguous and does not trigger the action.
    QCOMPARE(undone.count(), 1);
    QCOMPARE(saved.count(), 1);
}

void TestRibbonManager::quickToolMenus()
{
    Window w(true);
    w.build();
    Orbel::RibbonLib::RibbonQuickToolbar* quick = w.quick();
    const auto saveButtons = buttonsFor(quick, w.action(QStringLiteral("filesavequicktoolbardocman")));
    QCOMPARE(saveButtons.size(), 1);
    // With MenuButtonPopup a click on the button saves and only its arrow opens the menu. The
    // print button below uses InstantPopup, where any click opens the menu.
    QCOMPARE(saveButtons.first()->popupMode(), QToolButton::MenuButtonPopup);
    // actions() lists separators too, so they would count towards the five.
    QCOMPARE(saveButtons.first()->menu()->actions().size(), 5);
    const auto printButtons = buttonsFor(quick, w.action(QStringLiteral("printpreviewquickprintman")));
    QCOMPARE(printButtons.size(), 1);
    QCOMPARE(printButtons.first()->popupMode(), QToolButton::InstantPopup);
    // This action is an entry of a menu and has lost the "&" it was registered with.
    QCOMPARE(w.action(QStringLiteral("filesaveasdocman"))->text(), QStringLiteral("filesaveasdocman"));
    // Home, save, snapshot, autosave, undo, redo, print, properties, help.
    QCOMPARE(quick->findChildren<RibbonButton*>().size(), 9);
}

void TestRibbonManager::fontRows_data()
{
    // The three sections show the same two registered boxes. A widget can have only one parent, so
    // each section needs mirrors of its own.
    QTest::addColumn<QString>("section");
    QTest::newRow("idea title font") << "fontedit";
    QTest::newRow("link title font") << "linktitlesettings";
    QTest::newRow("text font") << "textfont";
}

void TestRibbonManager::fontRows()
{
    QFETCH(QString, section);
    Window w(true);
    // The registered boxes are fetched first, so the checks below can tell them from the mirrors
    // by pointer.
    auto* font = qobject_cast<QFontComboBox*>(w.container->uiWidgetRegistry()->widgetByKey("fontselectionedit"));
    auto* sizes = qobject_cast<QComboBox*>(w.container->uiWidgetRegistry()->widgetByKey("fontsizesedit"));
    w.build();
    RibbonSection* fontSection = w.ribbon()->sectionByName(section);
    QVERIFY(fontSection);
    // The row's order counts: the font box comes first and the size box second.
    const QList<QWidget*> items = fontSection->items();
    QVERIFY(items.size() >= 2);
    auto* fontMirror = qobject_cast<QFontComboBox*>(items[0]);
    auto* sizeMirror = qobject_cast<QComboBox*>(items[1]);
    QVERIFY(fontMirror && fontMirror != font);
    QVERIFY(sizeMirror && sizeMirror != sizes);
    // The mirrors share the registered boxes' models; a choice in a mirror
    // reaches the registered box's signals, which its manager listens to.
    QCOMPARE(sizeMirror->model(), sizes->model());
    // A box filled while empty stands on index 0, so choosing index 2 is a real change. The count
    // of 1 also shows that the choice does not echo back and forth between the two boxes.
    QSignalSpy chosen(sizes, &QComboBox::currentIndexChanged);
    sizeMirror->setCurrentIndex(2);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 2);
    // The other direction: a change made to the registered box must show in the mirror as well.
    sizes->setCurrentIndex(1);
    QCOMPARE(sizeMirror->currentIndex(), 1);
    // The second mirrors sit in the section's menu; the next row starts.
    int widgetActions = 0;
    // A widget can stand in a menu only inside a QWidgetAction, so counting those finds the second
    // pair of mirrors without reaching into the menu.
    for (QAction* action : fontSection->sectionMenu()->actions())
        widgetActions += qobject_cast<QWidgetAction*>(action) ? 1 : 0;
    QVERIFY(widgetActions >= 2);
    QCOMPARE(fontSection->row(), 1);
    // The manager's list holds guarded pointers, so the mirror is wrapped in one to be looked up.
    QVERIFY(w.manager->mirrorComboBoxes().contains(QPointer<QWidget>(sizeMirror)));
    // Closing the window's UI deletes the mirrors of plain rows.
    w.container->destroyManagerUI();
    // The list must be empty right after the UI is taken down, with no event loop run in between.
    QVERIFY(w.manager->mirrorComboBoxes().isEmpty());
}

void TestRibbonManager::triangleRows_data()
{
    // `missing` is the one key that stays unregistered; `withButton` tells whether the box then
    // still holds its button and spin box.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("withButton");
    QTest::newRow("all three") << "" << true;
    QTest::newRow("no spin box") << "datemodifiedspinboxmindmapview" << false;
    QTest::newRow("no action") << "showmodificationdatemindmapview" << false;
}

void TestRibbonManager::triangleRows()
{
    QFETCH(QString, missing);
    QFETCH(bool, withButton);
    Window w(true, {missing});
    w.build();
    RibbonSection* dates = w.ribbon()->sectionByName(QStringLiteral("datesettings"));
    QVERIFY(dates);
    // value(0) gives null for an empty list where items()[0] would assert, so a section without
    // items fails in the check below instead of ending the program.
    auto* box = qobject_cast<QGroupBox*>(dates->items().value(0));
    QVERIFY(box);
    // The parts come together or not at all. In the row "no action" the spin box is registered,
    // yet the group box must hold neither a button nor a spin box; the group box itself stays in
    // every row.
    QCOMPARE(!box->findChildren<RibbonButton*>().isEmpty(), withButton);
    QCOMPARE(box->findChild<QSpinBox*>() != nullptr, withButton);
}

void TestRibbonManager::onlyTheLayoutHandlerIsKnown()
{
    // A copy of the table entry, so changing its handler below leaves the table as it is for the
    // other tests. The next line guards the index: if the pages are reordered, it fails first.
    RibbonPageDef layout = ribbonPageDefs[3];
    QCOMPARE(QByteArray(layout.key), QByteArray("layout"));
    QCOMPARE(pageHandler(layout), PageHandler::LayoutTab);
    layout.handlerSlot = "handleRibbonHomeTabPressed";
    // A handler name that is not recognized is told apart from having no handler: the first gives
    // Unknown, and the first page of the table gives None.
    QCOMPARE(pageHandler(layout), PageHandler::Unknown);
    QCOMPARE(pageHandler(ribbonPageDefs[0]), PageHandler::None);
}

void TestRibbonManager::otherPassesChangeNothing()
{
    Window w(true);
    // buildRibbon() acts on pass 1 alone, and only with a window. Passes 0, 2 and 3 get a window
    // and pass 1 gets none, so neither condition is enough by itself.
    for (int pass : {0, 2, 3})
        w.manager->buildRibbon(pass, w.window.get());
    w.manager->buildRibbon(1, nullptr);
    QVERIFY(!w.ribbon());
    // Looks at the window itself and not just at the manager's pointers, so a bar made and then
    // forgotten would show up too.
    QVERIFY(w.window->findChildren<QToolBar*>().isEmpty());
}

void TestRibbonManager::showAppropriatePage_data()
{
    // `startPage` is current when the view gets the focus and `wanted` is the view's answer.
    // `shownViewPages` is in the order of the page table, not in that of `wanted`.
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("currentAfter");
    QTest::addColumn<QStringList>("shownViewPages");

    // The view pages that are in sight before any view has the focus. A view that names no page
    // must leave exactly these.
    const QStringList mapPages{"idea", "link", "layout", "map"};
    QTest::newRow("map on home stays on home") << "home" << QStringList{"idea", "link", "map"} << "home"
                                              << QStringList{"idea", "link", "map"};
    // The view asks for link before idea, so link becomes current, while the list of shown pages
    // still reads idea, link.
    QTest::newRow("map elsewhere goes to its first") << "tools" << QStringList{"link", "idea"} << "link"
                                                     << QStringList{"idea", "link"};
    QTest::newRow("table takes over from home") << "home" << QStringList{"table"} << "table"
                                                << QStringList{"table"};
    // "Nothing" takes all view pages out of sight without touching the current page, whereas the
    // empty list in the last row leaves them where they are.
    QTest::newRow("text view keeps the page") << "tools" << QStringList{"Nothing"} << "tools" << QStringList();
    QTest::newRow("empty first key is Nothing") << "tools" << QStringList{"", "idea"} << "tools"
                                                << QStringList{"idea"};
    QTest::newRow("no page named keeps the pages") << "tools" << QStringList() << "tools" << mapPages;
}

void TestRibbonManager::showAppropriatePage()
{
    QFETCH(QString, startPage);
    QFETCH(QStringList, wanted);
    QFETCH(QString, currentAfter);
    QFETCH(QStringList, shownViewPages);
    // The registry stays empty, since which pages show depends on the view's answer and not on
    // what the pages hold.
    Window w(false);
    w.build();
    Ribbon* ribbon = w.ribbon();
    ribbon->setCurrentWidget(ribbon->pageByName(startPage));
    TestView view(w.container.get());
    view.pages = wanted;
    // The slot is called directly, so the result does not depend on the window being active or on
    // real keyboard focus.
    w.manager->onObjectFocusActivated(&view);
    QCOMPARE(ribbon->currentPageName(), currentAfter);
    QStringList shown;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        if (!page->viewPage)
            continue;
        const int index = ribbon->indexOf(ribbon->pageByName(QString::fromLatin1(page->key)));
        // A page that is no tab has index -1 and counts as not shown, like a tab that is hidden.
        if (index >= 0 && ribbon->isTabVisible(index))
            shown.append(QString::fromLatin1(page->key));
    }
    QCOMPARE(shown, shownViewPages);
}

void TestRibbonManager::tabsStayWhileClickingTabsAndTheView()
{
    Window w(false);
    // The map's place: a view that names no ribbon page, focused by a click
    // as the map is.
    auto* view = new TestView(w.container.get());
    // A plain QWidget takes no focus from a click; with StrongFocus the mouse click further down
    // really moves the focus to the view.
    view->setFocusPolicy(Qt::StrongFocus);
    w.window->setCentralWidget(view);
    view->registerFocusWidget(view, view, true);
    w.build();
    w.settle();
    Ribbon* ribbon = w.ribbon();
    QTabBar* bar = ribbon->tabBar();
    // The tabs before any click or focus change are the measure for every comparison below.
    const QStringList tabs = tabsInSight(ribbon);
    for (const char* title : {"Idea", "Link", "Layout", "Map"})
        QVERIFY2(tabs.contains(QString::fromLatin1(title)), title);
    // The window's first activation hands the focus to the view.
    w.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QCOMPARE(tabsInSight(ribbon), tabs);

    const auto clickEveryTab = [&] {
        // Walks the bar by index but skips tabs that were not in sight at the start, since a click
        // in the middle of an empty rectangle would hit nothing.
        for (int i = 0; i < bar->count(); ++i) {
            if (!tabs.contains(bar->tabText(i)))
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            // A failing check returns from the lambda only. The test is marked as failed all the
            // same, but the code after the call still runs.
            QTRY_COMPARE(ribbon->currentIndex(), i);
            QCOMPARE(tabsInSight(ribbon), tabs);
        }
    };
    clickEveryTab();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    QTRY_COMPARE(w.manager->currentRibbonView(), static_cast<QObject*>(view));
    // Proves that the manager did ask the view, so the tabs stayed because of its answer and not
    // because nobody asked.
    QVERIFY(view->asked > 0);
    QCOMPARE(tabsInSight(ribbon), tabs);
    // A second round, now with the view as the current ribbon view, which need not have been so in
    // the first round.
    clickEveryTab();
    QCOMPARE(tabsInSight(ribbon), tabs);
}

void TestRibbonManager::focusingTwiceConnectsOnce()
{
    Window w(false);
    w.build();
    TestView view(w.container.get());
    view.pages = {"idea"};
    w.manager->onObjectFocusActivated(&view);
    w.manager->onObjectFocusActivated(&view);
    // The second activation of the view that is already current does not ask it again.
    QCOMPARE(view.asked, 1);
    emit view.selectionChanged();
    // One emission adds one query, from 1 to 2. Had the second activation connected again, the
    // count would be 3.
    QCOMPARE(view.asked, 2);
    w.manager->onObjectFocusDeactivated(&view);
    QVERIFY(!w.manager->currentRibbonView());
    // Once deactivated the view is disconnected: its signal no longer reaches the manager and the
    // count stays at 2.
    emit view.selectionChanged();
    QCOMPARE(view.asked, 2);
}

void TestRibbonManager::showRibbonOptionFadesBothBars()
{
    Orbel::OptionsUI::OptionsSettingsContainer& options = m_services->options();
    // Set before the window is made, so the bars start out shown whatever the default is.
    options.setShowRibbon(true);
    Window w(true);
    QAction* undo = w.action(QStringLiteral("undoactionopman"));
    undo->setShortcut(QKeySequence::Undo);
    w.build();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QVERIFY(w.ribbon()->isVisible());
    options.setShowRibbon(false);
    QToolBar* ribbonBar = w.manager->ribbonWidgets().ribbonToolBar;
    // The bars are hidden at the end of the fade and not when the option changes, hence the wait
    // for both.
    QTRY_VERIFY_WITH_TIMEOUT(ribbonBar->isHidden() && w.quick()->isHidden(), 5000);
    // Shortcuts of commands that only sit in hidden widgets do not fire.
    QSignalSpy undone(undo, &QAction::triggered);
    const QKeyCombination undoKey = QKeySequence::keyBindings(QKeySequence::Undo).first()[0];
    QTest::keyClick(w.window.get(), undoKey.key(), undoKey.keyboardModifiers());
    QCOMPARE(undone.count(), 0);
    options.setShowRibbon(true);
    // Besides being visible, the ribbon bar must have shed its effect, so the key below is pressed
    // after the fade has ended and not in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(w.ribbon()->isVisible() && w.quick()->isVisible() && !ribbonBar->graphicsEffect(),
                             5000);
    QTest::keyClick(w.window.get(), undoKey.key(), undoKey.keyboardModifiers());
    // The spy has been counting since before the bars came back, so 1 means that only the second
    // key press got through.
    QCOMPARE(undone.count(), 1);
}

void TestRibbonManager::toolBarFactoryKeys()
{
    Window w(false);
    QWidget parent;
    // Of the keys tried, only 39 and 40 give a bar, each of its own type; 5 and 41 give null.
    QVERIFY(!w.manager->createToolBar(5, &parent));
    QVERIFY(!w.manager->createToolBar(41, &parent));
    QVERIFY(qobject_cast<Orbel::RibbonLib::RibbonQuickToolbar*>(w.manager->createToolBar(39, &parent)));
    QVERIFY(qobject_cast<Orbel::RibbonLib::RibbonToolBar*>(w.manager->createToolBar(40, &parent)));
}

// Contextual pages that can wait are filled when first shown. The window
// must not tell: before, the same look and size hints (they are no tabs
// yet); once shown, the same page, child by child, and the same pixels.
void TestRibbonManager::pagesFilledLateEqualPagesFilledAtOnce_data()
{
    // `waiting` lists the contextual pages and `waitingPermanent` the others that must still be
    // unfilled after build(). `change` names what is altered in both windows before the pages are
    // shown.
    QTest::addColumn<bool>("registerEveryKey");
    QTest::addColumn<QStringList>("leaveOut");
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<QStringList>("waitingPermanent");
    QTest::addColumn<QString>("change");

    // The text and table pages place the same registered widgets: they
    // wait, to be filled together. Left out, those widgets and a menu's
    // shared action change nothing of that.
    const QStringList holders = {"fontselectionedit", "fontsizesedit", "highlighterpenedit", "liststylemenuedit",
                                 "textcoloredit"};
    // Permanent pages out of sight wait unless they hold a registered
    // widget (the second window finds their hints from the first).
    const QStringList always = {"export", "help", "import", "layout", "review", "tools", "view"};
    // With the registered widgets left out, the idea and link pages hold none either and can wait
    // like the rest.
    const QStringList withoutWidgets = always + QStringList{"idea", "link"};
    // With nothing registered at all, the layers and map pages have no combo or spin boxes left to
    // hold, so they wait as well.
    const QStringList empty = withoutWidgets + QStringList{"layers", "map"};
    // Four changes give four rows each for the first two registries and two for the empty one, ten
    // in all.
    for (const QString& change :
         { QString(), QStringLiteral("action text"), QStringLiteral("font"), QStringLiteral("action state") }) {
        const QByteArray suffix = change.isEmpty() ? QByteArray() : ", " + change.toLatin1() + " changed";
        QTest::newRow(("every key" + suffix).constData())
            << true << QStringList() << QStringList{"image", "table", "text"} << always << change;
        QTest::newRow(("without widgets and shared menus" + suffix).constData())
            << true << holders << QStringList{"image", "table", "text"} << withoutWidgets << change;
        // Only no change and a change of font make sense for an empty registry; the other two
        // changes need registered actions to work on.
        if (change.isEmpty() || change == QLatin1String("font"))
            QTest::newRow(("empty registry" + suffix).constData())
                << false << QStringList() << QStringList{"image", "table", "text"} << empty << change;
    }
}

void TestRibbonManager::pagesFilledLateEqualPagesFilledAtOnce()
{
    QFETCH(bool, registerEveryKey);
    QFETCH(QStringList, leaveOut);
    QFETCH(QStringList, waiting);
    QFETCH(QStringList, waitingPermanent);
    QFETCH(QString, change);

    // The window filled at once also tells later windows its pages' hints.
    RibbonManager::setFillPagesLate(false);
    // This window must be built before the late one, which takes the hints of its waiting pages
    // from it.
    Window atOnce(registerEveryKey, leaveOut);
    atOnce.build();
    // The switch belongs to the class and not to one manager, so it is set before each build and
    // not once for both windows.
    RibbonManager::setFillPagesLate(true);
    Window late(registerEveryKey, leaveOut);
    late.build();
    for (Window* w : { &atOnce, &late }) {
        QVERIFY(QTest::qWaitForWindowExposed(w->window.get()));
        QToolBar* ribbonBar = w->manager->ribbonWidgets().ribbonToolBar;
        QTRY_VERIFY_WITH_TIMEOUT(!ribbonBar->graphicsEffect() && !w->quick()->graphicsEffect(), 5000);
    }

    QStringList waited;
    QStringList permanentWaited;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        const QString key = QString::fromLatin1(page->key);
        // The first window must have no page waiting, or the comparison would set two late windows
        // against each other.
        QVERIFY(atOnce.ribbon()->isPageFilled(key));
        if (!late.ribbon()->isPageFilled(key))
            (page->contextual ? waited : permanentWaited).append(key);
    }
    // The pages come in table order while the rows list them by name, so both sides are sorted
    // before they are compared.
    waited.sort();
    QCOMPARE(waited, waiting);
    permanentWaited.sort();
    waitingPermanent.sort();
    QCOMPARE(permanentWaited, waitingPermanent);
    // A waiting page out of sight is styled only when it shows or fills.
    for (const QString& key : std::as_const(permanentWaited)) {
        QVERIFY2(late.ribbon()->pageByName(key)->isPolishDeferred(), qPrintable(key));
        // Qt sets this attribute once a widget has been polished, so it shows that the style has
        // really not reached the page yet.
        QVERIFY2(!late.ribbon()->pageByName(key)->testAttribute(Qt::WA_WState_Polished), qPrintable(key));
    }
    for (const QString& key : std::as_const(permanentWaited)) {
        // The page is still empty here, so its hints cannot come from its own layout; they must be
        // the same as those of the filled twin.
        QCOMPARE(late.ribbon()->pageByName(key)->sizeHint(), atOnce.ribbon()->pageByName(key)->sizeHint());
        QCOMPARE(late.ribbon()->pageByName(key)->minimumSizeHint(),
                 atOnce.ribbon()->pageByName(key)->minimumSizeHint());
    }

    QCOMPARE(late.window->sizeHint(), atOnce.window->sizeHint());
    QCOMPARE(late.window->minimumSizeHint(), atOnce.window->minimumSizeHint());
    QCOMPARE(late.ribbon()->sizeHint(), atOnce.ribbon()->sizeHint());
    // Compares the whole window pixel by pixel, with the waiting pages still unfilled.
    QVERIFY(late.window->grab().toImage() == atOnce.window->grab().toImage());

    // What a waiting page's hints follow changes in both windows alike: the
    // waiting pages concerned fill themselves and measure as the others.
    if (change == QLatin1String("action text")) {
        const QString key = QStringLiteral("helpabouthelp");
        // The page must still wait before the text changes, or the check after it would prove
        // nothing.
        QVERIFY(!late.ribbon()->isPageFilled(QStringLiteral("help")));
        for (Window* w : { &atOnce, &late })
            w->action(key)->setText(QStringLiteral("A much longer title of this command"));
        // The page fills during setText() itself, since no events are processed in between.
        QVERIFY(late.ribbon()->isPageFilled(QStringLiteral("help")));
    } else if (change == QLatin1String("action state")) {
        // Enabled and checked states do not change a hint: pages keep waiting.
        for (Window* w : { &atOnce, &late }) {
            for (const QString& key : everyTableKey()) {
                // Keys of widgets and keys left out give no action and are skipped.
                if (QAction* action = w->action(key)) {
                    action->setChecked(true);
                    action->setEnabled(false);
                }
            }
        }
        for (const QString& key : std::as_const(permanentWaited))
            QVERIFY(!late.ribbon()->isPageFilled(key));
    } else if (change == QLatin1String("font")) {
        // The pages keep the font the style sheet resolved for them when the
        // ribbon's changes, so each page is given its own.
        QFont bigger = atOnce.ribbon()->font();
        // QFont::pixelSize() is -1 for a font set in points, so QFontInfo supplies the size in
        // use. A font of 12 pixels becomes one of 16, large enough to change the hints.
        bigger.setPixelSize(QFontInfo(bigger).pixelSize() + 4);
        for (Window* w : { &atOnce, &late }) {
            for (Orbel::RibbonLib::RibbonPage* page : w->ribbon()->pages())
                page->setFont(bigger);
        }
        // Setting the font is enough to fill the page; it has not been shown yet.
        for (const QString& key : std::as_const(permanentWaited))
            QVERIFY(late.ribbon()->isPageFilled(key));
        // The font reaches the pages' widgets (no style sheet holds it back);
        // a page out of sight filled at once passes no layout request up and
        // keeps its old hints until it is laid out: every tab is shown once.
        for (Window* w : { &atOnce, &late }) {
            // The current tab is kept and set again after the round, so both windows go on from
            // the page they had. count() takes in the tabs alone, so the contextual pages are left
            // out.
            const int current = w->ribbon()->currentIndex();
            for (int i = 0; i < w->ribbon()->count(); ++i) {
                w->ribbon()->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
            w->ribbon()->setCurrentIndex(current);
        }
    }
    // Posted layout requests have to be delivered before the hints of the two windows are
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(late.window->sizeHint(), atOnce.window->sizeHint());
    QCOMPARE(late.ribbon()->sizeHint(), atOnce.ribbon()->sizeHint());
    QCOMPARE(late.ribbon()->minimumSizeHint(), atOnce.ribbon()->minimumSizeHint());

    // Each waiting page is now shown in both windows in turn, so the bars and the current page
    // stay in step and the whole windows can be compared.
    for (const QString& key : std::as_const(permanentWaited)) {
        for (Window* w : { &atOnce, &late })
            w->ribbon()->setCurrentPage(w->ribbon()->indexOf(w->ribbon()->pageByName(key)));
        // Showing the page fills and polishes it at once; all three checks come before any events
        // are processed.
        QVERIFY(late.ribbon()->isPageFilled(key));
        QVERIFY(!late.ribbon()->pageByName(key)->isPolishDeferred());
        QVERIFY(late.ribbon()->pageByName(key)->testAttribute(Qt::WA_WState_Polished));
        QCoreApplication::processEvents();
        // The lines name the first differing widget on failure, which the comparison of pixels
        // below cannot do. They also cover what is not painted, such as tool tips and menu texts.
        QCOMPARE(describePage(late.ribbon()->pageByName(key)), describePage(atOnce.ribbon()->pageByName(key)));
        QCOMPARE(late.ribbon()->sizeHint(), atOnce.ribbon()->sizeHint());
        QVERIFY2(late.window->grab().toImage() == atOnce.window->grab().toImage(), qPrintable(key));
    }

    // The contextual pages are no tabs yet, so they are brought up with showPage() and not by
    // their index.
    for (const QString& key : { QStringLiteral("image"), QStringLiteral("table"), QStringLiteral("text") }) {
        for (Window* w : { &atOnce, &late })
            w->ribbon()->showPage(key);
        QVERIFY(late.ribbon()->isPageFilled(key));
        // The pages placing the same widgets fill together.
        if (key == QLatin1String("table") && registerEveryKey && leaveOut.isEmpty())
            QVERIFY(late.ribbon()->isPageFilled(QStringLiteral("text")));
        QTRY_COMPARE(late.ribbon()->currentPageName(), key);
        QCoreApplication::processEvents();
        // A combo box keeps the minimum hint it had before a change of font
        // (Qt drops it only on a change of style), and its hidden list the
        // state of its last layout: one made after the change has the true
        // hint. After a change of font the page's boxes in both windows are
        // made to measure again, and their hidden lists are not compared.
        const bool fontChanged = change == QLatin1String("font");
        if (fontChanged) {
            for (Window* w : { &atOnce, &late }) {
                for (QComboBox* box : w->ribbon()->pageByName(key)->findChildren<QComboBox*>()) {
                    // The event is sent and not posted, so each box drops its old hint before the
                    // layouts are processed.
                    QEvent restyled(QEvent::StyleChange);
                    QApplication::sendEvent(box, &restyled);
                }
            }
            QCoreApplication::processEvents();
        }
        QCOMPARE(describePage(late.ribbon()->pageByName(key), !fontChanged),
                 describePage(atOnce.ribbon()->pageByName(key), !fontChanged));
        QCOMPARE(late.window->sizeHint(), atOnce.window->sizeHint());
        QVERIFY2(late.window->grab().toImage() == atOnce.window->grab().toImage(), qPrintable(key));
        // The page is taken away again in both windows, so the next one starts from the same set
        // of tabs.
        for (Window* w : { &atOnce, &late })
            w->ribbon()->hidePage(key, false);
    }
    // Looking a section up by name fills whatever still waits.
    QVERIFY(late.ribbon()->sectionByName(QStringLiteral("no such section")) == nullptr);
    // The name matched no section, so the search had to go through every page. None may be left
    // waiting, not even one that was never shown.
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page)
        QVERIFY(late.ribbon()->isPageFilled(QString::fromLatin1(page->key)));
}

void TestRibbonManager::sectionsKnowTheirExpandedWidthInEitherForm()
{
    // Every section of every page, the contextual ones too: the width the
    // fit measures a section with is its laid-out width when expanded, also
    // while the section is collapsed and before its layout has heard.
    Window w(true);
    w.build();
    // Wide enough for every page to show all its sections expanded.
    w.window->resize(8000, 300);
    Ribbon* ribbon = w.ribbon();
    int measured = 0;
    for (const RibbonPageDef* def = ribbonPageDefs; def->key; ++def) {
        const QString key = QString::fromLatin1(def->key);
        Orbel::RibbonLib::RibbonPage* page = ribbon->pageByName(key);
        QVERIFY(page);
        // showPage() makes a contextual page a tab, and the next call makes the page current, so
        // its sections get a real layout.
        ribbon->showPage(key);
        ribbon->setCurrentWidget(page);
        for (const auto& section : page->sections()) {
            if (section)
                section->setCollapsed(false);
        }
        // The expanded sections are laid out here. Without this the widths read below could still
        // be those of the collapsed form.
        QCoreApplication::processEvents();
        for (const auto& section : page->sections()) {
            // The filler takes whatever room the page has left, so it has no expanded width of its
            // own to check.
            if (!section || section->objectName() == QLatin1String("expanding"))
                continue;
            const QString name = key + QLatin1Char('/') + section->objectName();
            QVERIFY2(!section->isCollapsed(), qPrintable(name));
            // The reference is the section's own size hint in the expanded form, read after the
            // layout has run.
            const int expanded = section->sizeHint().width();
            QVERIFY2(section->expandedWidthHint() == expanded, qPrintable(name));
            // The hint is read straight after each switch and, when collapsed, once more after the
            // events. The first reading shows that it does not wait for the layout, the second
            // that the layout does not spoil it.
            section->setCollapsed(true);
            QVERIFY2(section->expandedWidthHint() == expanded, qPrintable(name));
            QCoreApplication::processEvents();
            QVERIFY2(section->expandedWidthHint() == expanded, qPrintable(name));
            section->setCollapsed(false);
            QVERIFY2(section->expandedWidthHint() == expanded, qPrintable(name));
            QCoreApplication::processEvents();
            // Back in the expanded form the real size hint must return to the first value, so
            // switching leaves nothing behind.
            QCOMPARE(section->sizeHint().width(), expanded);
            ++measured;
        }
        if (def->contextual)
            ribbon->hidePage(key, false);
    }
    // Keeps the loops from passing with hardly anything measured, for example if most sections
    // were missing.
    QVERIFY(measured > 40);
}

void TestRibbonManager::everyPageLooksAsWithTheRibbonsSheet_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("direction");
    // Two palettes and two directions give four rows, named for instance "dark, rtl".
    for (const bool dark : { false, true }) {
        for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft })
            QTest::addRow("%s, %s", dark ? "dark" : "light", direction == Qt::LeftToRight ? "ltr" : "rtl")
                << dark << int(direction);
    }
}

// The full ribbon, every page of it, drawn without the ribbon's sheet looks
// as under the old sheet: the whole window grabbed on each tab.
void TestRibbonManager::everyPageLooksAsWithTheRibbonsSheet()
{
    QFETCH(bool, dark);
    QFETCH(int, direction);
    const QPalette saved = QApplication::palette();
    // Only the window color and its text color are replaced. All other roles keep their values,
    // and the old palette is put back at the end of the test.
    if (dark) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, QColor(40, 40, 40));
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        QApplication::setPalette(palette);
    }
    RibbonManager::setFillPagesLate(false);
    {
        // The inner block ends the life of both windows before the fill switch and the palette are
        // set back.
        Window drawn(true);
        Window sheets(true);
        for (Window* w : { &drawn, &sheets }) {
            // The direction is set before the ribbon is built, so it is laid out that way from the
            // start and not turned around later.
            w->window->setLayoutDirection(Qt::LayoutDirection(direction));
            w->build();
        }
        // The first window has to draw the look itself and the second has to accept the old
        // sheets, or the test would compare two ribbons of the same kind.
        QVERIFY(drawn.ribbon()->drawsLook());
        QVERIFY(Orbel::Test::giveOldRibbonSheets(sheets.ribbon()));
        for (Window* w : { &drawn, &sheets }) {
            QVERIFY(QTest::qWaitForWindowExposed(w->window.get()));
            QToolBar* ribbonBar = w->manager->ribbonWidgets().ribbonToolBar;
            QTRY_VERIFY_WITH_TIMEOUT(!ribbonBar->graphicsEffect() && !w->quick()->graphicsEffect(), 5000);
        }
        QCoreApplication::processEvents();
        // Sizes are compared before the pictures: a shift in the layout is then reported as
        // numbers and not as a mere difference between images.
        QCOMPARE(drawn.ribbon()->sizeHint(), sheets.ribbon()->sizeHint());
        QCOMPARE(drawn.ribbon()->geometry(), sheets.ribbon()->geometry());
        int pagesSeen = 0;
        for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
            const QString key = QString::fromLatin1(page->key);
            for (Window* w : { &drawn, &sheets }) {
                if (page->contextual)
                    w->ribbon()->showPage(key);
                else
                    w->ribbon()->setCurrentPage(w->ribbon()->indexOf(w->ribbon()->pageByName(key)));
                QCoreApplication::processEvents();
            }
            // Both windows must be on the same page, or a difference in the grabs would say
            // nothing about the look.
            QCOMPARE(drawn.ribbon()->currentPageName(), sheets.ribbon()->currentPageName());
            QVERIFY2(drawn.window->grab().toImage() == sheets.window->grab().toImage(), qPrintable(key));
            ++pagesSeen;
        }
        // The table has 15 pages, so this holds only if the loop went through all of them.
        QVERIFY(pagesSeen >= 15);
    }
    RibbonManager::setFillPagesLate(true);
    QApplication::setPalette(saved);
}

namespace {

// "Class name" in "parent class name", to say which widget differs.
QString describeWidget(const QWidget* widget)
{
    // A widget without a parent gives an empty class name there and does not fail.
    const QWidget* parent = widget->parentWidget();
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             parent ? QString::fromLatin1(parent->metaObject()->className()) : QString());
}

} // namespace

void TestRibbonManager::everyPageFollowsTheApplicationPalette_data()
{
    // The first name is the palette that the window is built under; the others are applied in turn
    // while it shows.
    QTest::addColumn<QStringList>("palettes");
    QTest::newRow("light to dark") << QStringList{ "light", "dark" };
    QTest::newRow("dark to light") << QStringList{ "dark", "light" };
    QTest::newRow("light to dark to custom") << QStringList{ "light", "dark", "custom" };
}

// After the application palette changes while a window shows, every page
// (also those filled only when first shown, and the contextual ones) looks
// as in a window made under the new palette.
void TestRibbonManager::everyPageFollowsTheApplicationPalette()
{
    QFETCH(QStringList, palettes);
    const QPalette start = QApplication::palette();
    // A failing check returns from the middle of the function. The guard puts the application's
    // palette back on every way out.
    const auto restore = qScopeGuard([&start] { QApplication::setPalette(start); });
    // Every named palette is derived from `start` and not from the current one, so a row does not
    // pile one change on another.
    QApplication::setPalette(Orbel::Test::namedTestPalette(start, palettes.first()));
    Window changed(true);
    changed.build();
    changed.settle();
    // The checks in settle() only leave settle(), so the test has to stop here itself if the
    // window never got ready.
    if (QTest::currentTestFailed())
        return;
    // Starts at 1 because the first palette is already in force. Events are processed after each
    // step, so the window takes in every change on the way and not just the last.
    for (qsizetype i = 1; i < palettes.size(); ++i) {
        QApplication::setPalette(Orbel::Test::namedTestPalette(start, palettes.at(i)));
        QCoreApplication::processEvents();
    }
    // Made after the last change, so this window has never seen another palette and serves as the
    // reference.
    Window fresh(true);
    fresh.build();
    fresh.settle();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(changed.ribbon()->drawsLook());
    int pagesSeen = 0;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        const QString key = QString::fromLatin1(page->key);
        for (Window* w : { &changed, &fresh }) {
            if (page->contextual)
                w->ribbon()->showPage(key);
            else
                w->ribbon()->setCurrentPage(w->ribbon()->indexOf(w->ribbon()->pageByName(key)));
            QCoreApplication::processEvents();
        }
        // Only the ribbon's bar is compared; the quick toolbar gets its own comparison at the end.
        QVERIFY2(changed.ribbonBar()->grab().toImage() == fresh.ribbonBar()->grab().toImage(), qPrintable(key));
        ++pagesSeen;
    }
    QVERIFY(pagesSeen >= 15);
    // Every page is filled now: each widget of the ribbon has the palette of
    // its twin.
    QList<QWidget*> changedWidgets = changed.ribbon()->findChildren<QWidget*>();
    // Both ribbons are built the same way from the same tables, so findChildren() lists their
    // widgets in the same order and the index pairs each widget with its twin.
    QList<QWidget*> freshWidgets = fresh.ribbon()->findChildren<QWidget*>();
    // findChildren() does not return the widget it is called on, so the ribbons themselves are
    // added at the front of both lists.
    changedWidgets.prepend(changed.ribbon());
    freshWidgets.prepend(fresh.ribbon());
    // Needed before the loop, which uses one index for both lists and would otherwise run past the
    // end of a shorter second one.
    QCOMPARE(changedWidgets.size(), freshWidgets.size());
    for (qsizetype i = 0; i < changedWidgets.size(); ++i) {
        // Checks the palettes themselves, which also catches a stale color that no page happens to
        // paint. The message names the widget and the class of its parent.
        QVERIFY2(changedWidgets[i]->palette() == freshWidgets[i]->palette(),
                 qPrintable(describeWidget(changedWidgets[i])));
    }
    QCOMPARE(changed.quick()->grab().toImage(), fresh.quick()->grab().toImage());
}

ORBEL_TEST_MAIN(TestRibbonManager)

#include "tst_ribbonmanager.moc"
