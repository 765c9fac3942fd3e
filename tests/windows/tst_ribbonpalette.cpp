// The program's whole ribbon, as the ribbon manager builds it, follows the
// application palette: after the palette changes while a window shows, every
// page (also those filled only when first shown, and the contextual ones)
// looks as in a window made under the new palette.
#include "app/base/uiwidgetregistry.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/ribbonservices.h"
#include "tests/support/testenvironment.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbontoolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QPalette>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

using Orbel::OrbelBase::UIWidgetRegistry;
using namespace Orbel::RibbonMan;

namespace {

// The registry kinds of the keys that are not plain actions.
int kindOfKey(const QString& key)
{
    // Built once, on the first call. A key that is missing here counts as PlainAction, so a new
    // key that stands for a combo box or another widget needs an entry, or registerKey() makes a
    // QAction for it.
    static const QHash<QString, int> kinds = {
        { "fontselectionedit", UIWidgetRegistry::FontComboBox },
        { "fontsizesedit", UIWidgetRegistry::ComboBox },
        { "datemodifiedcomboboxmindmapview", UIWidgetRegistry::ComboBox },
        { "currentlayerlayerman", UIWidgetRegistry::ComboBox },
        { "datemodifiedspinboxmindmapview", UIWidgetRegistry::SpinBox },
        { "gridlinewidthmindmapview", UIWidgetRegistry::SpinBox },
        { "gridlinedistancemindmapview", UIWidgetRegistry::SpinBox },
        { "highlighterpenedit", UIWidgetRegistry::HighlighterPenButton },
        { "liststylemenuedit", UIWidgetRegistry::ListStyleButton },
        { "textcoloredit", UIWidgetRegistry::TextColorAction },
        { "ideafillcoloractionmindmapview", UIWidgetRegistry::ColorAction },
        { "continousspellcheckerenabledspellman", UIWidgetRegistry::CheckableAction },
    };
    return kinds.value(key, UIWidgetRegistry::PlainAction);
}

// Reads the three definition tables, each closed by an entry whose first pointer is null, and
// collects the keys that need a registered object.
QStringList everyTableKey()
{
    QStringList keys;
    const auto add = [&keys](const RibbonSpec& spec) {
        if (!spec.head.isEmpty())
            keys.append(spec.head);
        for (const QString& token : spec.tokens) {
            // These three words and empty tokens get no registered object; the remaining tokens of
            // a spec are taken as keys.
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
        // Tests for an empty string, not for null: a section entry without a launcher must hold ""
        // here.
        if (section->launcher[0])
            keys.append(QString::fromLatin1(section->launcher));
    }
    // One key may stand in several specs. Left in twice, it would have two objects registered
    // under the same name.
    keys.removeDuplicates();
    return keys;
}

// A document window with the ribbon manager and one registered object of its
// kind for every key the tables name.
struct Window
{
    // The members are initialised in the order of their declaration below, and holder is a child
    // of window, so window has to stay declared before it.
    Window()
        : container(std::make_unique<Orbel::Test::RibbonTestContainer>())
        , window(std::make_unique<Orbel::Test::PlainMainWindow>())
        , holder(new QWidget(window.get()))
    {
        // The registered widgets are children of holder. Hiding it keeps them out of the window
        // and so out of the compared pictures.
        holder->hide();
        container->setMainWindow(window.get());
        auto* dockManager = new Orbel::DockWidgetMan::DockWidgetManager(container.get());
        container->setDockWidgetManager(dockManager, dockManager);
        container->putManager(0, dockManager);
        manager = new RibbonManager(container.get());
        container->setRibbonManager(manager, manager);
        container->putManager(26, manager);
        // The keys are registered before createManagerUI() below, so the objects are there when
        // the ribbon is built from the tables.
        for (const QString& key : everyTableKey())
            registerKey(key, kindOfKey(key));
        window->resize(1200, 800);
        container->createManagerUI(window.get());
        window->show();
    }
    // The destructor body runs before the members go, so the UI is taken down while window,
    // manager and container still exist. After it the window is destroyed before the container.
    ~Window() { container->destroyManagerUI(); }

    void registerKey(const QString& key, int kind)
    {
        QObject* object = nullptr;
        switch (kind) {
        case UIWidgetRegistry::FontComboBox:
            object = new QFontComboBox(holder);
            break;
        case UIWidgetRegistry::ComboBox: {
            auto* combo = new QComboBox(holder);
            combo->addItems({ "8", "10", "12" });
            object = combo;
            break;
        }
        case UIWidgetRegistry::SpinBox:
            object = new QSpinBox(holder);
            break;
        case UIWidgetRegistry::HighlighterPenButton:
        case UIWidgetRegistry::ListStyleButton:
            object = new QToolButton(holder);
            break;
        // Takes PlainAction, CheckableAction and both colour kinds: for this test a plain QAction
        // stands in for the colour actions, and only CheckableAction becomes checkable.
        default: {
            auto* action = new QAction(QStringLiteral("&") + key, window.get());
            action->setObjectName(key);
            action->setCheckable(kind == UIWidgetRegistry::CheckableAction);
            object = action;
        }
        }
        container->uiWidgetRegistry()->registerWidget(kind, object, QString(), key, key, QString(), QString(),
                                                      QKeySequence());
    }

    Orbel::RibbonLib::Ribbon* ribbon() const { return manager->ribbonWidgets().ribbon; }
    Orbel::RibbonLib::RibbonToolBar* ribbonBar() const { return manager->ribbonWidgets().ribbonToolBar; }
    Orbel::RibbonLib::RibbonQuickToolbar* quick() const { return manager->ribbonWidgets().quickToolbar; }

    // Shown, and done fading in.
    void settle() const
    {
        // A failing QVERIFY returns from settle() alone, not from the test, so callers ask
        // QTest::currentTestFailed() afterwards.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // While a graphics effect is still set on a bar, a grab would catch it half faded and the
        // image comparison would depend on timing.
        QTRY_VERIFY_WITH_TIMEOUT(!ribbonBar()->graphicsEffect() && !quick()->graphicsEffect(), 5000);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Orbel::Test::RibbonTestContainer> container;
    std::unique_ptr<Orbel::Test::PlainMainWindow> window;
    QWidget* holder;
    QPointer<RibbonManager> manager;
};

// The start palette ("light"), a dark one, and a light one of other colours.
QPalette namedPalette(const QPalette& light, const QString& name)
{
    // An unknown name, "light" included, meets neither branch below and returns the start palette
    // unchanged.
    QPalette palette = light;
    const auto set = [&palette](const QColor& window, const QColor& text, const QColor& button) {
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::ButtonText, text);
        // Base is derived from the button colour, 20 percent brighter: the dark (90, 20, 20)
        // becomes about (108, 24, 24).
        palette.setColor(QPalette::Base, button.lighter(120));
    };
    if (name == QLatin1String("dark"))
        set(QColor(40, 40, 40), QColor(230, 230, 230), QColor(90, 20, 20));
    else if (name == QLatin1String("custom"))
        set(QColor(200, 225, 250), QColor(20, 20, 120), QColor(250, 230, 200));
    return palette;
}

// "Class name" in "parent class name", to say which widget differs.
QString describe(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             parent ? QString::fromLatin1(parent->metaObject()->className()) : QString());
}

} // namespace

class TestRibbonPalette : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so a row starts with services of its own.
    void init() { m_services = std::make_unique<Orbel::Test::RibbonServices>(); }
    void cleanup()
    {
        m_services.reset();
        QApplication::setPalette(m_startPalette);
    }
    // Runs once, before the first init() and before a row has set a palette. The named palettes
    // derive from this one and cleanup() goes back to it.
    void initTestCase() { m_startPalette = QApplication::palette(); }

    void everyPageFollowsTheApplicationPalette_data()
    {
        QTest::addColumn<QStringList>("palettes");
        QTest::newRow("light to dark") << QStringList{ "light", "dark" };
        QTest::newRow("dark to light") << QStringList{ "dark", "light" };
        QTest::newRow("light to dark to custom") << QStringList{ "light", "dark", "custom" };
    }
    void everyPageFollowsTheApplicationPalette()
    {
        QFETCH(QStringList, palettes);
        // Set before the first window exists, so that window is built under the first palette and
        // meets the others only as changes.
        QApplication::setPalette(namedPalette(m_startPalette, palettes.first()));
        Window changed;
        changed.settle();
        if (QTest::currentTestFailed())
            return;
        // Starts at 1 because the first palette is already in force. With three palettes the shown
        // window goes through two changes in a row, and processEvents() lets each one arrive
        // before the next.
        for (qsizetype i = 1; i < palettes.size(); ++i) {
            QApplication::setPalette(namedPalette(m_startPalette, palettes.at(i)));
            QCoreApplication::processEvents();
        }
        // Made after the last change, this window has known only the final palette and serves as
        // the reference.
        Window fresh;
        fresh.settle();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(changed.ribbon()->drawsLook());
        int pagesSeen = 0;
        for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page) {
            const QString key = QString::fromLatin1(page->key);
            for (Window* w : { &changed, &fresh }) {
                // A contextual page is brought in by name with showPage(); the others are in the
                // tab widget already and are selected by index.
                if (page->contextual)
                    w->ribbon()->showPage(key);
                else
                    w->ribbon()->setCurrentPage(w->ribbon()->indexOf(w->ribbon()->pageByName(key)));
                QCoreApplication::processEvents();
            }
            // Both windows have the same size and show the same page, so one differing pixel means
            // a colour that did not follow. The message names the page.
            QVERIFY2(changed.ribbonBar()->grab().toImage() == fresh.ribbonBar()->grab().toImage(), qPrintable(key));
            ++pagesSeen;
        }
        // Keeps the test from passing on a page table that is empty or cut short.
        QVERIFY(pagesSeen >= 15);
        // Every page is filled now: each widget of the ribbon has the palette
        // of its twin.
        QList<QWidget*> changedWidgets = changed.ribbon()->findChildren<QWidget*>();
        // Twins are paired by index. That holds only while both ribbons create their children in
        // the same order; the size comparison below catches a missing or extra widget.
        QList<QWidget*> freshWidgets = fresh.ribbon()->findChildren<QWidget*>();
        // findChildren() leaves out the object it is called on, so the ribbon itself is added by
        // hand.
        changedWidgets.prepend(changed.ribbon());
        freshWidgets.prepend(fresh.ribbon());
        QCOMPARE(changedWidgets.size(), freshWidgets.size());
        for (qsizetype i = 0; i < changedWidgets.size(); ++i) {
            QVERIFY2(changedWidgets[i]->palette() == freshWidgets[i]->palette(),
                     qPrintable(describe(changedWidgets[i])));
        }
        QCOMPARE(changed.quick()->grab().toImage(), fresh.quick()->grab().toImage());
    }

private:
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
    QPalette m_startPalette;
};

ORBEL_TEST_MAIN(TestRibbonPalette)
#include "tst_ribbonpalette.moc"
