// The ribbon builder: turns the definition tables into the live ribbon of
// one window, placing every registered object by its kind.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/uiutil/themecolors.h"
#include "media/icons/icondatabase.h"
#include "widgets/windows/mainwindow.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbonsection.h"
#include "windows/ribbon/ribbontext.h"
#include "windows/ribbon/ribbontoolbar.h"
#include "windows/windowslog.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>
#include <memory>

namespace Orbel::RibbonMan {

namespace {

using Kind = OrbelBase::UIWidgetRegistry::Kind;

// Slot of the idea-map view manager in the container.
constexpr int MindmapViewManagerSlot = 15;

bool s_fillPagesLate = true;

QIcon namedIcon(const char* name)
{
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

void ignoreFocus(QWidget* widget)
{
    if (UIUtil::WidgetActivationSwitcherQueue::hasInstance())
        UIUtil::WidgetActivationSwitcherQueue::Instance()->addIgnoredWidget(widget, true);
}

void forwardComboSignals(QComboBox* mirror, QComboBox* combo)
{
    QObject::connect(mirror, &QComboBox::activated, combo, &QComboBox::activated);
    QObject::connect(mirror, &QComboBox::currentIndexChanged, combo, &QComboBox::currentIndexChanged);
    QObject::connect(mirror, &QComboBox::currentTextChanged, combo, &QComboBox::currentTextChanged);
    QObject::connect(mirror, &QComboBox::editTextChanged, combo, &QComboBox::editTextChanged);
    QObject::connect(mirror, &QComboBox::highlighted, combo, &QComboBox::highlighted);
}

// The mirror follows the registered box with its own signals blocked: a
// choice made in one mirror then reaches the registered box's signals once,
// not once more for every other mirror that follows it.
void followQuietly(QComboBox* combo, QComboBox* mirror, bool withText)
{
    const QPointer<QComboBox> guarded(mirror);
    QObject::connect(combo, &QComboBox::currentIndexChanged, mirror, [guarded](int index) {
        const QSignalBlocker blocker(guarded.data());
        guarded->setCurrentIndex(index);
    });
    if (withText) {
        QObject::connect(combo, &QComboBox::currentTextChanged, mirror, [guarded](const QString& text) {
            const QSignalBlocker blocker(guarded.data());
            guarded->setCurrentText(text);
        });
    }
}

void copyAccessibility(QWidget* from, QWidget* to)
{
    if (!from->accessibleName().isEmpty())
        to->setAccessibleName(from->accessibleName());
    to->setAccessibleDescription(from->accessibleDescription());
    if (to->accessibleDescription().isEmpty())
        to->setAccessibleDescription(to->whatsThis().isEmpty() ? to->toolTip() : to->whatsThis());
}

// The mirror shows and drives the registered combo box through their one
// model and forwarded signals.
void fullMirror(QComboBox* combo, QComboBox* mirror)
{
    mirror->setDuplicatesEnabled(combo->duplicatesEnabled());
    mirror->setWhatsThis(combo->whatsThis());
    mirror->setToolTip(combo->toolTip());
    mirror->setModel(combo->model());
    mirror->setEditable(combo->isEditable());
    copyAccessibility(combo, mirror);
    forwardComboSignals(mirror, combo);
    followQuietly(combo, mirror, true);
    const QSignalBlocker blocker(mirror);
    mirror->setCurrentIndex(combo->currentIndex());
}

void fontMirror(QFontComboBox* combo, QFontComboBox* mirror)
{
    fullMirror(combo, mirror);
    QObject::connect(mirror, &QFontComboBox::currentFontChanged, combo, &QFontComboBox::currentFontChanged);
}

void shortMirror(QComboBox* combo, QComboBox* mirror)
{
    mirror->setDuplicatesEnabled(combo->duplicatesEnabled());
    mirror->setWhatsThis(combo->whatsThis());
    mirror->setToolTip(combo->toolTip());
    mirror->setModel(combo->model());
    mirror->setEditable(combo->isEditable());
    forwardComboSignals(mirror, combo);
    followQuietly(combo, mirror, false);
}

QSpinBox* spinMirror(QSpinBox* spin)
{
    auto* mirror = new QSpinBox(spin->parentWidget());
    mirror->setRange(spin->minimum(), spin->maximum());
    mirror->setSingleStep(spin->singleStep());
    mirror->setValue(spin->value());
    QObject::connect(mirror, &QSpinBox::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, mirror, &QSpinBox::setValue);
    return mirror;
}

QWidgetAction* widgetAction(QWidget* widget, QObject* parent)
{
    auto* action = new QWidgetAction(parent);
    action->setDefaultWidget(widget);
    return action;
}

bool isActionKind(int kind)
{
    return kind == Kind::PlainAction || kind == Kind::ColorAction || kind == Kind::TextColorAction;
}

// Puts a widget made inside a tool bar into that bar without moving it (the
// bar asks the action for its widget; a widget of another parent is not
// given). Owned by the action from then on, as addWidget's widget is.
class WidgetInPlaceAction : public QWidgetAction
{
public:
    WidgetInPlaceAction(QWidget* widget, QObject* parent)
        : QWidgetAction(parent)
        , m_widget(widget)
    {
    }

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        if (!m_widget || m_widget->parentWidget() != parent)
            return nullptr;
        QWidget* widget = m_widget;
        m_widget = nullptr;
        return widget;
    }

private:
    QPointer<QWidget> m_widget;
};

// The hints of filled permanent pages by the text of their inputs
// (RibbonManager::pageInputs), for the pages of later windows that wait.
// A text that once gave two different hints never lets a page wait.
struct KnownHints
{
    QSize hint;
    QSize minimum;
    bool steady = true;
};

QHash<QString, KnownHints>& knownPageHints()
{
    static QHash<QString, KnownHints> known;
    return known;
}

constexpr qsizetype KnownHintsCap = 256;

void rememberPageHints(const QString& inputs, const RibbonLib::RibbonPage* page)
{
    QHash<QString, KnownHints>& known = knownPageHints();
    // Measured polished, as the window measures it once shown.
    page->ensurePolished();
    const QSize hint = page->sizeHint();
    const QSize minimum = page->minimumSizeHint();
    const auto it = known.find(inputs);
    if (it != known.end()) {
        if (it->hint != hint || it->minimum != minimum)
            it->steady = false;
        return;
    }
    if (known.size() >= KnownHintsCap)
        known.clear();
    // A page whose height follows its width cannot answer for it.
    known.insert(inputs, KnownHints{hint, minimum, !page->hasHeightForWidth()});
}

// The tables' names as strings and their parsed item specs, made once: each
// build reads them many times over.
struct TableNames
{
    QStringList sectionPage;
    QStringList sectionName;
    QStringList sectionLauncher;
    QStringList itemSection;
    QList<RibbonSpec> specs;
    // By page, in the tables' order: its sections, the items of those
    // sections (by section key, as the builder finds them), and every key
    // they name (launchers, menu heads, tokens), each once.
    QHash<QString, QList<qsizetype>> sectionsOfPage;
    QHash<QString, QList<qsizetype>> itemsOfPage;
    QHash<QString, QStringList> keysOfPage;
    // Each item's part of its page's inputs (RibbonManager::pageInputs).
    QStringList itemInputs;
};

const TableNames& tableNames()
{
    static const TableNames names = [] {
        TableNames made;
        for (const RibbonSectionDef* def = ribbonSectionDefs; def->section; ++def) {
            made.sectionPage.append(QString::fromLatin1(def->page));
            made.sectionName.append(QString::fromLatin1(def->section));
            made.sectionLauncher.append(QString::fromLatin1(def->launcher));
        }
        for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
            made.itemSection.append(QString::fromLatin1(item->section));
            made.specs.append(parseRibbonSpec(QString::fromLatin1(item->spec)));
            made.itemInputs.append(QLatin1String("|i:") + QLatin1String(item->section)
                                   + QLatin1Char(item->large ? 'L' : 'S') + QLatin1String(item->spec));
        }
        QHash<QString, QSet<QString>> sectionNamesOfPage;
        for (qsizetype i = 0; i < made.sectionPage.size(); ++i) {
            const QString& page = made.sectionPage.at(i);
            made.sectionsOfPage[page].append(i);
            sectionNamesOfPage[page].insert(made.sectionName.at(i));
        }
        for (auto page = sectionNamesOfPage.cbegin(); page != sectionNamesOfPage.cend(); ++page) {
            QList<qsizetype>& items = made.itemsOfPage[page.key()];
            QStringList& keys = made.keysOfPage[page.key()];
            QSet<QString> seen;
            const auto take = [&keys, &seen](const QString& key) {
                if (!key.isEmpty() && !seen.contains(key)) {
                    seen.insert(key);
                    keys.append(key);
                }
            };
            for (const qsizetype section : made.sectionsOfPage.value(page.key()))
                take(made.sectionLauncher.at(section));
            for (qsizetype i = 0; i < made.itemSection.size(); ++i) {
                if (!page->contains(made.itemSection.at(i)))
                    continue;
                items.append(i);
                take(made.specs.at(i).head);
                for (const QString& token : made.specs.at(i).tokens)
                    take(token);
            }
        }
        return made;
    }();
    return names;
}

// A page filled later than the ribbon: its buttons keep the key texts their
// actions had at the page's place in the tables when the ribbon was built
// (a menu button renames its entries, and an action may change its text
// before the page is shown), as in a page filled at once. The collapsed form
// takes its section's title.
void keepKeyTexts(const RibbonLib::RibbonPage* page, const QHash<const QAction*, QString>& texts)
{
    if (!page)
        return;
    QSet<const RibbonLib::RibbonButton*> collapsed;
    for (const auto& section : page->sections()) {
        if (section)
            collapsed.insert(section->collapsedButton());
    }
    const auto buttons = page->findChildren<RibbonLib::RibbonButton*>();
    for (RibbonLib::RibbonButton* button : buttons) {
        const QAction* action = button->action();
        const auto it = action ? texts.find(action) : texts.cend();
        if (it != texts.cend() && !collapsed.contains(button) && button->keyText() == action->text())
            button->setKeyText(it.value());
    }
}

// The buttons of a page filled later take what a change of their action
// since the ribbon was built would have given them.
void followChanges(const RibbonLib::RibbonPage* page, const QSet<const QAction*>& changed)
{
    if (!page || changed.isEmpty())
        return;
    const auto buttons = page->findChildren<RibbonLib::RibbonButton*>();
    for (RibbonLib::RibbonButton* button : buttons) {
        if (button->action() && changed.contains(button->action()))
            button->handleActionChanged();
    }
}

} // namespace

void RibbonManager::buildRibbon(int pass, QMainWindow* window)
{
    if (pass != 1 || !window || !m_widgets || !container())
        return;
    OrbelBase::UIWidgetRegistry* registry = container()->uiWidgetRegistry();
    DockWidgetMan::DockWidgetManager* dockManager = container()->dockWidgetManager();
    if (!registry || !dockManager) {
        qCWarning(lcWindows, "No registry or dock widget manager: the window gets no ribbon");
        return;
    }

    // 1-3: the style and the two tool bars.
    m_widgets->quickToolbar =
        qobject_cast<RibbonLib::RibbonQuickToolbar*>(dockManager->findOrCreateToolBar(DockWidgetMan::RibbonQuickToolsKey, window));
    // The bar and its buttons are drawn as their sheet drew them, without
    // the sheet (see RibbonLookStyle). Given once the bar is shown, as the
    // bar's own rule always was: its margins stay those the window's style
    // gave it then.
    if (m_widgets->quickToolbar)
        m_widgets->quickToolbar->giveLook();
    m_widgets->ribbonToolBar =
        qobject_cast<RibbonLib::RibbonToolBar*>(dockManager->findOrCreateToolBar(DockWidgetMan::RibbonToolBarKey, window));

    // 4: the ribbon.
    // Made in the tool bar that takes it, and taken as it is: the bar's
    // addWidget would take it out of the bar and put it back, and each move
    // styles a widget with a sheet of its own again, children included.
    RibbonLib::RibbonToolBar* ribbonBar = m_widgets->ribbonToolBar;
    // The bar's look first (once the bar is shown, as always: its margins
    // stay the window style's), so the ribbon is not styled again for it.
    if (ribbonBar)
        ribbonBar->giveLook();
    auto* ribbon = new RibbonLib::Ribbon(namedIcon("monodarkribboncollapse"), namedIcon("monodarkribbonexpand"),
                                         namedIcon("monoribbonsectionsettings"),
                                         ribbonBar ? static_cast<QWidget*>(ribbonBar) : window);
    m_widgets->ribbon = ribbon;
    if (ribbonBar) {
        // As addWidget leaves it: hidden until the bar lays it out.
        ribbon->hide();
        ribbonBar->addAction(new WidgetInPlaceAction(ribbon, ribbonBar));
    }
    if (auto* programWindow = qobject_cast<OrbelWidgets::MainWindow*>(window)) {
        connect(programWindow, &OrbelWidgets::MainWindow::paletteChanged, ribbon,
                &RibbonLib::Ribbon::handlePaletteChanged, Qt::UniqueConnection);
    }

    // 5: the ribbon goes above the other tool bars of the top area.
    if (ribbonBar) {
        const auto toolBars = window->findChildren<QToolBar*>();
        for (QToolBar* bar : toolBars) {
            if (bar != ribbonBar && window->toolBarArea(bar) == Qt::TopToolBarArea) {
                window->insertToolBar(bar, ribbonBar);
                window->insertToolBarBreak(bar);
                break;
            }
        }
        if (QLayout* layout = ribbonBar->layout())
            layout->setContentsMargins(0, 0, 0, 0);
    }

    // 6-7: the quick tools.
    if (RibbonLib::RibbonQuickToolbar* quick = m_widgets->quickToolbar) {
        for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool) {
            if (!anyFeatureEnabled(tool->features))
                continue;
            const QString spec = QString::fromLatin1(tool->spec);
            const QString iconName = QString::fromLatin1(tool->icon);
            bool added = false;
            if (!spec.contains(QLatin1Char(';'))) {
                if (auto* action = qobject_cast<QAction*>(registry->widgetByKey(spec)))
                    added = quick->addActionButton(action, iconName) != nullptr;
            } else {
                QStringList tokens = spec.split(QLatin1Char(';'));
                if (tokens.takeFirst() == QLatin1String("menu") && !tokens.isEmpty()) {
                    const QString headKey = tokens.takeFirst();
                    auto* head = qobject_cast<QAction*>(registry->widgetByKey(headKey));
                    if (head && registry->kindByKey(headKey) == Kind::PlainAction) {
                        // The quick tool bar's buttons do not own their menus.
                        auto* menu = new QMenu(RibbonLib::withoutAmpersands(head->text()), quick);
                        for (const QString& key : std::as_const(tokens)) {
                            auto* entry = qobject_cast<QAction*>(registry->widgetByKey(key));
                            if (!entry || registry->kindByKey(key) != Kind::PlainAction)
                                continue;
                            menu->addAction(entry);
                            entry->setText(RibbonLib::withoutAmpersands(entry->text()));
                        }
                        const bool split = !tokens.value(0).contains(QLatin1String("print"));
                        quick->addMenuButton(menu, head, iconName, head->text(), split);
                    }
                }
            }
            if (!added && spec == QLatin1String("home")) {
                RibbonLib::RibbonButton* home = quick->addHomeButton(this, [this] { openHomePage(); });
                // Until there is a home page to show the button stays off.
                if (home && home->action())
                    home->action()->setEnabled(container()->homePageWindow() != nullptr);
            }
        }
        quick->addSpacerAndHelpButton();
        ribbon->setQuickToolbar(quick);
    }

    // 8-9: the pages, their tabs measured once at the end.
    ribbon->holdTabLayout(true);
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        if (!anyFeatureEnabled(page->features))
            continue;
        const QString key = QString::fromLatin1(page->key);
        const QString title = QCoreApplication::translate("Orbel::RibbonMan::RibbonManager", page->title);
        switch (pageHandler(*page)) {
        case PageHandler::None:
            ribbon->addPage(key, title, page->contextual);
            break;
        case PageHandler::LayoutTab: {
            // The map view manager lives in a library above this one, so its
            // slot is called by name; a missing slot is reported.
            QObject* receiver = container()->manager(MindmapViewManagerSlot);
            ribbon->addPage(key, title, page->contextual, receiver, [receiver] {
                if (receiver && !QMetaObject::invokeMethod(receiver, "handleRibbonLayoutTabPressed"))
                    qCWarning(lcWindows, "%s cannot handle the layout tab", receiver->metaObject()->className());
            });
            break;
        }
        case PageHandler::Unknown:
            break;
        }
    }
    ribbon->holdTabLayout(false);
    ribbon->createHideShowButton();

    // 10-12: the sections and their items. Contextual pages that can wait
    // are filled when first shown: until then they are no tabs.
    const ItemSpecs& specs = tableNames().specs;
    QHash<QString, QStringList> fillTogether;
    const QSet<QString> late = pagesToFillLate(specs, &fillTogether);
    // Permanent pages out of sight wait too where a page filled from the
    // same inputs told their hints before (most of a window's cost is
    // styling and measuring the widgets of pages nobody looks at yet).
    QHash<QString, QString> inputsOfPage;
    QHash<QString, QString> environmentOfPage;
    QHash<QString, KnownHints> waiting;
    // What the registry holds for every key of the tables, read once; the
    // pages filled later take theirs from it when they fill.
    const auto sharedKeys =
        std::make_shared<const KeyTable>(keyTable([](const QString&) { return true; }, specs));
    const KeyTable& allKeys = *sharedKeys;

    // The pages sit side by side in the tab widget: one whose environment
    // is that of the page read before takes its text.
    const RibbonLib::RibbonPage* readPage = nullptr;
    QString readEnvironment;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        const QString key = QString::fromLatin1(page->key);
        const RibbonLib::RibbonPage* widget = ribbon->pageByName(key);
        if (page->contextual || !widget || widget == ribbon->currentPage())
            continue;
        if (!widget->hasEnvironmentOf(readPage)) {
            readEnvironment = widget->lookEnvironment();
            readPage = widget;
        }
        const QString pageEnvironment = readEnvironment;
        const QString inputs = pageInputs(key, pageEnvironment, specs, allKeys);
        if (inputs.isEmpty())
            continue;
        inputsOfPage.insert(key, inputs);
        environmentOfPage.insert(key, pageEnvironment);
        const KnownHints known = knownPageHints().value(inputs, KnownHints{{}, {}, false});
        if (s_fillPagesLate && known.steady)
            waiting.insert(key, known);
    }
    const PageTest now = [&late, &waiting](const QString& page) {
        return !late.contains(page) && !waiting.contains(page);
    };
    const PageTest waits = [&waiting](const QString& page) { return waiting.contains(page); };
    TextsOfPages madeTexts;
    // The table of all keys serves as the pages' own: this build looks up
    // only keys of the pages it fills or renames for.
    buildSections(ribbon, now, allKeys, specs, waits, true, &madeTexts);
    for (auto it = inputsOfPage.cbegin(); it != inputsOfPage.cend(); ++it) {
        if (!waiting.contains(it.key()))
            rememberPageHints(it.value(), ribbon->pageByName(it.key()));
    }
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        const QString page = it.key();
        const PageTest only = [page](const QString& other) { return other == page; };
        const QPointer<RibbonManager> guard(this);
        const QPointer<RibbonLib::Ribbon> guardedRibbon(ribbon);
        // The actions that changed while the page waited: a button made at
        // once would have followed each change.
        const auto changed = std::make_shared<QSet<const QAction*>>();
        // The menu entries were renamed above, at their place in the order.
        ribbon->setWaitingPage(
            page, it->hint, it->minimum,
            [guard, guardedRibbon, only, specs, sharedKeys, page, texts = madeTexts.value(page), changed] {
                if (!guard || !guardedRibbon)
                    return;
                guard->buildSections(guardedRibbon, only, guard->keyTable(only, specs, sharedKeys.get()), specs, {},
                                     false);
                RibbonLib::RibbonPage* filled = guardedRibbon->pageByName(page);
                keepKeyTexts(filled, texts);
                followChanges(filled, *changed);
            },
            environmentOfPage.value(page));
        fillOnActionChange(ribbon, page, allKeys, changed, true);
    }
    for (const QString& page : late) {
        if (fillTogether.contains(page) && fillTogether.value(page).first() != page)
            continue;
        const QStringList group = fillTogether.value(page, QStringList{page});
        const PageTest only = [group](const QString& other) { return group.contains(other); };
        const QPointer<RibbonManager> guard(this);
        const QPointer<RibbonLib::Ribbon> guardedRibbon(ribbon);
        const auto changed = std::make_shared<QSet<const QAction*>>();
        const auto filled = std::make_shared<bool>(false);
        // The first of a group's pages asked for fills them all, as one
        // build in the tables' order.
        const auto filler = [guard, guardedRibbon, only, specs, sharedKeys, group, changed, filled] {
            if (!guard || !guardedRibbon || *filled)
                return;
            *filled = true;
            for (const QString& other : group)
                guardedRibbon->fillPage(other);
            guard->buildSections(guardedRibbon, only, guard->keyTable(only, specs, sharedKeys.get()), specs);
            for (const QString& other : group)
                followChanges(guardedRibbon->pageByName(other), *changed);
        };
        for (const QString& member : group) {
            ribbon->setPageFiller(member, filler);
            // Out of the tab bar until filled, so its hints do not count yet.
            fillOnActionChange(ribbon, member, allKeys, changed, false);
        }
    }
}

void RibbonManager::setFillPagesLate(bool late)
{
    s_fillPagesLate = late;
}

RibbonManager::KeyTable RibbonManager::keyTable(const PageTest& takesPage, const ItemSpecs& specs,
                                                const KeyTable* from) const
{
    OrbelBase::UIWidgetRegistry* registry = container()->uiWidgetRegistry();
    KeyTable keys;
    const auto take = [&keys, registry, from](const QString& key) {
        if (key.isEmpty() || keys.contains(key))
            return;
        keys.insert(key, from ? from->value(key) : KeyEntry{registry->kindByKey(key), registry->widgetByKey(key)});
    };
    // The specs are the tables' own (tableNames().specs), whose keys are
    // listed by page once per process.
    Q_UNUSED(specs);
    const TableNames& names = tableNames();
    for (auto page = names.keysOfPage.cbegin(); page != names.keysOfPage.cend(); ++page) {
        if (!takesPage(page.key()))
            continue;
        for (const QString& key : page.value())
            take(key);
    }
    return keys;
}

QSet<QString> RibbonManager::pagesToFillLate(const ItemSpecs& specs, QHash<QString, QStringList>* together) const
{
    QSet<QString> late;
    if (!s_fillPagesLate)
        return late;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        if (page->contextual)
            late.insert(QString::fromLatin1(page->key));
    }
    // A page waits only when filling it later gives what filling it now
    // would. A registered widget placed itself (not shown through copies of
    // it) has one place, the last page to take it: the pages placing one
    // fill together, in the tables' order, or all at once. A menu button
    // renames its actions, which changes the key texts of the buttons made
    // after it: a page with the menu fills at once, and so does a page with
    // one of its actions made before a menu that renames it.
    OrbelBase::UIWidgetRegistry* registry = container()->uiWidgetRegistry();
    const TableNames& names = tableNames();
    QHash<QString, QString> pageOfSection;
    for (qsizetype i = 0; i < names.sectionPage.size(); ++i)
        pageOfSection.insert(names.sectionName.at(i), names.sectionPage.at(i));
    struct Use
    {
        qsizetype item;
        QString page;
        bool menu;
    };
    QHash<QString, QList<Use>> actionUses;
    QHash<QString, QSet<QString>> placingPages;
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
        const qsizetype index = item - ribbonItemDefs;
        const QString page = pageOfSection.value(names.itemSection.at(index));
        const RibbonSpec& spec = specs.at(index);
        QStringList keys = spec.tokens;
        keys.append(spec.head);
        for (const QString& key : std::as_const(keys)) {
            if (key.isEmpty())
                continue;
            const int kind = registry->kindByKey(key);
            if (kind == Kind::None)
                continue;
            if (isActionKind(kind) || kind == Kind::CheckableAction) {
                actionUses[key].append(Use{index, page, spec.form == RibbonSpec::Menu});
                continue;
            }
            // Combo boxes in a plain row show as copies sharing their model.
            const bool copied = spec.form == RibbonSpec::Row && !spec.group
                && (kind == Kind::ComboBox || kind == Kind::FontComboBox);
            if (!copied)
                placingPages[key].insert(page);
        }
    }
    for (const QList<Use>& uses : std::as_const(actionUses)) {
        qsizetype lastMenu = -1;
        QSet<QString> pages;
        for (const Use& use : uses) {
            pages.insert(use.page);
            if (use.menu)
                lastMenu = std::max(lastMenu, use.item);
        }
        if (lastMenu < 0 || pages.size() < 2)
            continue;
        for (const Use& use : uses) {
            if (use.menu || use.item < lastMenu)
                late.remove(use.page);
        }
    }

    // The pages joined by placed widgets, each group by its first page.
    QHash<QString, QString> groupOf;
    const auto find = [&groupOf](QString page) {
        while (groupOf.contains(page) && groupOf.value(page) != page)
            page = groupOf.value(page);
        return page;
    };
    for (const QSet<QString>& pages : std::as_const(placingPages)) {
        QString first;
        for (const QString& page : pages) {
            if (!groupOf.contains(page))
                groupOf.insert(page, page);
            const QString root = find(page);
            if (first.isEmpty())
                first = root;
            else if (root != first)
                groupOf.insert(root, first);
        }
    }
    QHash<QString, QStringList> members;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
        const QString key = QString::fromLatin1(page->key);
        if (groupOf.contains(key))
            members[find(key)].append(key);
    }
    for (const QStringList& group : std::as_const(members)) {
        const bool allLate =
            std::all_of(group.cbegin(), group.cend(), [&late](const QString& page) { return late.contains(page); });
        for (const QString& page : group) {
            if (!allLate)
                late.remove(page);
            else if (together && group.size() > 1)
                together->insert(page, group);
        }
    }
    return late;
}

QString RibbonManager::pageInputs(const QString& page, const QString& environment, const ItemSpecs& specs,
                                  const KeyTable& keys) const
{
    // Appended piece by piece into one buffer: the text is long and built
    // for every page a window may let wait.
    QString inputs;
    inputs.reserve(environment.size() + 8192);
    inputs += environment;
    const auto addKey = [&inputs, &keys](const QString& key) {
        const auto found = keys.constFind(key);
        const int kind = found == keys.cend() ? 0 : found->kind;
        QObject* object = found == keys.cend() ? nullptr : found->object.data();
        inputs += QLatin1String("|k:");
        inputs += key;
        inputs += QLatin1Char(':');
        inputs += QString::number(kind);
        if (!object)
            return true;
        auto* action = qobject_cast<QAction*>(object);
        if (!action)
            return false;
        inputs += QLatin1Char(':');
        inputs += action->text();
        inputs += QLatin1Char(action->icon().isNull() ? '0' : '1');
        inputs += QLatin1Char(action->isCheckable() ? '1' : '0');
        return true;
    };
    const TableNames& names = tableNames();
    QSet<QString> sections;
    for (const qsizetype index : names.sectionsOfPage.value(page)) {
        const RibbonSectionDef* def = ribbonSectionDefs + index;
        if (!anyFeatureEnabled(def->features))
            continue;
        sections.insert(names.sectionName.at(index));
        inputs += QLatin1String("|s:");
        inputs += names.sectionName.at(index);
        inputs += QLatin1Char(':');
        if (def->title[0])
            inputs += QCoreApplication::translate("Orbel::RibbonMan::RibbonManager", def->title);
        if (def->launcher[0] && !addKey(names.sectionLauncher.at(index)))
            return {};
    }
    for (const qsizetype index : names.itemsOfPage.value(page)) {
        const RibbonItemDef* item = ribbonItemDefs + index;
        if (!sections.contains(names.itemSection.at(index)) || !allFeaturesEnabled(item->features))
            continue;
        const RibbonSpec& spec = specs.at(index);
        inputs += names.itemInputs.at(index);
        // A menu's head first, then the tokens.
        if (spec.form == RibbonSpec::Menu && !addKey(spec.head))
            return {};
        for (const QString& key : spec.tokens) {
            if (!addKey(key))
                return {};
        }
    }
    return inputs;
}

void RibbonManager::fillOnActionChange(RibbonLib::Ribbon* ribbon, const QString& page, const KeyTable& allKeys,
                                       const std::shared_ptr<QSet<const QAction*>>& changed,
                                       bool fillOnHintChange) const
{
    RibbonLib::RibbonPage* widget = ribbon->pageByName(page);
    // The page's own keys, as keyTable would take them for this page alone.
    for (const QString& key : tableNames().keysOfPage.value(page)) {
        auto* action = qobject_cast<QAction*>(allKeys.value(key).object);
        if (!action)
            continue;
        const QString text = action->text();
        const bool noIcon = action->icon().isNull();
        const bool checkable = action->isCheckable();
        const QPointer<RibbonLib::Ribbon> guardedRibbon(ribbon);
        connect(action, &QAction::changed, widget,
                [guardedRibbon, page, action, text, noIcon, checkable, changed, fillOnHintChange] {
                    if (!guardedRibbon || guardedRibbon->isPageFilled(page))
                        return;
                    changed->insert(action);
                    if (fillOnHintChange
                        && (action->text() != text || action->icon().isNull() != noIcon
                            || action->isCheckable() != checkable))
                        guardedRibbon->fillPage(page);
                });
    }
}

// Steps 10-12 for the pages the test takes, each in the tables' order.
void RibbonManager::buildSections(RibbonLib::Ribbon* ribbon, const PageTest& takesPage, const KeyTable& keys,
                                  const ItemSpecs& specs, const PageTest& renamesOnly, bool renameEntries,
                                  TextsOfPages* madeTexts)
{
    // 10: the sections.
    const TableNames& names = tableNames();
    QHash<QString, RibbonLib::RibbonSection*> sections;
    // The sections with a command this window registered: the head of a
    // menu, a key of a row or single key, or the launcher.
    QSet<QString> withCommand;
    const auto namesACommand = [&keys](const RibbonSpec& spec) {
        if (spec.form == RibbonSpec::Menu)
            return keys.value(spec.head).object && isActionKind(keys.value(spec.head).kind);
        return std::any_of(spec.tokens.cbegin(), spec.tokens.cend(),
                           [&keys](const QString& key) { return !key.isEmpty() && keys.value(key).object; });
    };
    QHash<QString, QString> renamingSections;
    for (const RibbonSectionDef* def = ribbonSectionDefs; def->section; ++def) {
        const qsizetype index = def - ribbonSectionDefs;
        const QString& page = names.sectionPage.at(index);
        if (!anyFeatureEnabled(def->features))
            continue;
        if (renamesOnly && renamesOnly(page) && ribbon->pageByName(page))
            renamingSections.insert(names.sectionName.at(index), page);
        if (!takesPage(page))
            continue;
        const QString title =
            def->title[0] ? QCoreApplication::translate("Orbel::RibbonMan::RibbonManager", def->title) : QString();
        const QString& key = names.sectionName.at(index);
        RibbonLib::RibbonSection* section = ribbon->addSection(page, key, title);
        if (!section)
            continue;
        sections.insert(key, section);
        if (def->launcher[0]) {
            if (auto* launcher = qobject_cast<QAction*>(keys.value(names.sectionLauncher.at(index)).object)) {
                section->setOptionsAction(launcher);
                withCommand.insert(key);
            }
        }
    }

    // 11: the items.
    QMap<QString, int> itemCount;
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
        if (!allFeaturesEnabled(item->features))
            continue;
        const QString& sectionKey = names.itemSection.at(item - ribbonItemDefs);
        RibbonLib::RibbonSection* section = sections.value(sectionKey);
        if (!section) {
            const auto renaming = renamingSections.constFind(sectionKey);
            if (renaming == renamingSections.cend())
                continue;
            const RibbonSpec& spec = specs.at(item - ribbonItemDefs);
            renameMenuEntries(spec, keys);
            if (!madeTexts)
                continue;
            // The texts this item's buttons would be made with now.
            QHash<const QAction*, QString>& texts = (*madeTexts)[renaming.value()];
            const QStringList buttonKeys = spec.form == RibbonSpec::Menu ? QStringList{spec.head} : spec.tokens;
            for (const QString& key : buttonKeys) {
                if (auto* action = qobject_cast<QAction*>(keys.value(key).object.data()); action && !texts.contains(action))
                    texts.insert(action, action->text());
            }
            continue;
        }
        ++itemCount[sectionKey];
        const RibbonSpec& spec = specs.at(item - ribbonItemDefs);
        if (namesACommand(spec))
            withCommand.insert(sectionKey);
        placeItem(spec, item->large, section, keys, renameEntries);
    }

    // 12: collapsed forms of the sections that received rows.
    for (auto it = itemCount.cbegin(); it != itemCount.cend(); ++it) {
        if (RibbonLib::RibbonSection* section = sections.value(it.key()))
            section->createCollapsedButton();
    }
    // 13: a section none of whose commands this window registered would
    // show a bare title: it goes (the filler section is meant to be empty).
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (it.key() != QLatin1String("expanding") && !withCommand.contains(it.key()))
            delete it.value();
    }
}

void RibbonManager::placeItem(const RibbonSpec& spec, bool large, RibbonLib::RibbonSection* section,
                              const KeyTable& keys, bool renameEntries)
{
    const auto kindOf = [&keys](const QString& key) { return keys.value(key).kind; };
    const auto objectOf = [&keys](const QString& key) -> QObject* { return keys.value(key).object; };

    if (spec.form == RibbonSpec::SingleKey) {
        const QString& key = spec.tokens.first();
        const int kind = kindOf(key);
        QObject* object = objectOf(key);
        if (kind == Kind::PlainAction || kind == Kind::ColorAction || kind == Kind::CheckableAction
            || kind == Kind::TextColorAction) {
            auto* action = qobject_cast<QAction*>(object);
            if (!action)
                return;
            if (large) {
                section->addLargeButton(action, true, QString());
                if (kind == Kind::TextColorAction)
                    section->nextRow();
            } else {
                section->addButton(action, true, QString());
            }
        } else if (kind == Kind::ComboBox || kind == Kind::FontComboBox) {
            auto* combo = qobject_cast<QComboBox*>(object);
            if (!combo)
                return;
            auto* mirror = new QComboBox(combo->parentWidget());
            shortMirror(combo, mirror);
            section->addMenuAction(widgetAction(mirror, section));
            section->addWidget(combo, QString(), 1);
        }
        return;
    }

    if (spec.form == RibbonSpec::Row) {
        if (spec.expanding)
            section->addSpacer();
        if (!spec.group) {
            for (const QString& token : spec.tokens) {
                if (token == QLatin1String("nextrow")) {
                    section->nextRow();
                    continue;
                }
                if (token == QLatin1String("nextcol")) {
                    section->nextColumn();
                    continue;
                }
                const int kind = kindOf(token);
                QObject* object = objectOf(token);
                if (kind == Kind::PlainAction || kind == Kind::TextColorAction) {
                    if (auto* action = qobject_cast<QAction*>(object))
                        section->addButton(action, false, QString());
                } else if (kind == Kind::ComboBox || kind == Kind::FontComboBox) {
                    auto* combo = qobject_cast<QComboBox*>(object);
                    if (!combo)
                        continue;
                    QComboBox* inSection = nullptr;
                    QComboBox* inMenu = nullptr;
                    if (kind == Kind::FontComboBox) {
                        auto* fontCombo = qobject_cast<QFontComboBox*>(combo);
                        if (!fontCombo)
                            continue;
                        auto* a = new QFontComboBox(combo->parentWidget());
                        auto* b = new QFontComboBox(combo->parentWidget());
                        fontMirror(fontCombo, a);
                        fontMirror(fontCombo, b);
                        inSection = a;
                        inMenu = b;
                    } else {
                        inSection = new QComboBox(combo->parentWidget());
                        inMenu = new QComboBox(combo->parentWidget());
                        fullMirror(combo, inSection);
                        fullMirror(combo, inMenu);
                    }
                    m_mirrorComboBoxes.append(inSection);
                    ignoreFocus(inSection);
                    ignoreFocus(inMenu);
                    section->addMenuAction(widgetAction(inMenu, section));
                    section->addWidget(inSection, kind == Kind::ComboBox ? QStringLiteral("Font") : QString(), 1);
                } else if (kind == Kind::SpinBox) {
                    auto* spin = qobject_cast<QSpinBox*>(object);
                    if (!spin)
                        continue;
                    section->addMenuAction(widgetAction(spinMirror(spin), section));
                    section->addLabelledWidget(spin, QStringLiteral("Spin"), 1);
                } else if (kind == Kind::HighlighterPenButton || kind == Kind::ListStyleButton) {
                    if (auto* widget = qobject_cast<QWidget*>(object))
                        section->addWidget(widget, QString(), 1);
                }
            }
            return;
        }

        int n = 0;
        QMap<int, QAction*> actionMembers;
        QMap<int, QWidget*> widgetMembers;
        QList<QWidget*> triangleWidgets;
        QList<QWidget*> radioMembers;
        for (const QString& token : spec.tokens) {
            const int kind = kindOf(token);
            QObject* object = objectOf(token);
            const auto radioStep = [&] {
                // Radio groups lay out widgets; actions have no place there.
                if (spec.radio && qobject_cast<QWidget*>(object)) {
                    radioMembers.append(qobject_cast<QWidget*>(object));
                    ++n;
                }
            };
            if (kind == Kind::ComboBox) {
                auto* combo = qobject_cast<QComboBox*>(object);
                if (!combo)
                    continue;
                auto* mirror = new QComboBox(combo->parentWidget());
                fullMirror(combo, mirror);
                ignoreFocus(mirror);
                section->addMenuAction(widgetAction(mirror, section));
                if (spec.triangle)
                    triangleWidgets.append(combo);
                else
                    widgetMembers.insert(n, combo);
                ++n;
            } else if (kind == Kind::SpinBox) {
                auto* spin = qobject_cast<QSpinBox*>(object);
                if (!spin)
                    continue;
                QSpinBox* mirror = spinMirror(spin);
                copyAccessibility(spin, mirror);
                if (spec.triangle)
                    triangleWidgets.append(spin);
                else
                    widgetMembers.insert(n, spin);
                section->addMenuAction(widgetAction(mirror, section));
                ++n;
                radioStep();
            } else if (isActionKind(kind)) {
                if (auto* action = qobject_cast<QAction*>(object)) {
                    actionMembers.insert(n, action);
                    ++n;
                }
                radioStep();
            }
        }
        if (spec.actions) {
            if (spec.multi)
                section->addButtonGrid(actionMembers, QString());
            else if (spec.horizontal)
                section->addButtonStrip(actionMembers, false, true, false, QString());
            else if (spec.vertical)
                section->addButtonStrip(actionMembers, true, false, false, QString());
        } else if (spec.radio) {
            section->addGroupBox(radioMembers);
        } else if (spec.triangle) {
            QPair<QList<QWidget*>, QMap<int, QAction*>> triangle;
            if (n == 3)
                triangle = {triangleWidgets, actionMembers};
            section->addButtonGroupBox(triangle, QString());
        } else if (spec.spin) {
            section->addLabelledWidgets(widgetMembers);
        } else {
            section->addWidgetColumn(widgetMembers);
        }
        return;
    }

    if (spec.form == RibbonSpec::Menu) {
        const int headKind = kindOf(spec.head);
        auto* head = qobject_cast<QAction*>(objectOf(spec.head));
        if (!head || !isActionKind(headKind))
            return;
        auto* menu = new QMenu(head->text(), section);
        if (renameEntries)
            renameMenuEntries(spec, keys);
        for (const QString& token : spec.tokens) {
            auto* entry = qobject_cast<QAction*>(objectOf(token));
            if (!entry || !isActionKind(kindOf(token)))
                continue;
            menu->addAction(entry);
        }
        section->addMenuButton(menu, head, head->icon(), head->text(), spec.defaultAction, spec.defaultMenu);
    }
}

void RibbonManager::renameMenuEntries(const RibbonSpec& spec, const KeyTable& keys) const
{
    // A menu button shows its entries without mnemonics.
    if (spec.form != RibbonSpec::Menu || !qobject_cast<QAction*>(keys.value(spec.head).object)
        || !isActionKind(keys.value(spec.head).kind))
        return;
    for (const QString& token : spec.tokens) {
        auto* entry = qobject_cast<QAction*>(keys.value(token).object);
        if (entry && isActionKind(keys.value(token).kind))
            entry->setText(RibbonLib::withoutAmpersands(entry->text()));
    }
}

} // namespace Orbel::RibbonMan
