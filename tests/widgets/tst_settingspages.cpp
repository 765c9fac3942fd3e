#include "core/options/generalvariables.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "model/settings/documentsettings.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/settings/settingsbasedialog.h"
#include "widgets/settings/settingssubdialog.h"
#include "widgets/settings/settingssubdialogfactory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

using Orbel::Document::DocumentObj;
using Orbel::Document::DocumentSettings;
using Orbel::OptionsUI::OptionsSettingsContainer;
using Orbel::OrbelUtil::SettingsBaseDialog;
using Orbel::OrbelUtil::SettingsSubDialog;
using Orbel::OrbelUtil::SettingsSubDialogFactory;
using Orbel::Test::ModalDriver;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::SettingsContainer;
using Orbel::UIUtil::VariableDeclarationTable;
using Orbel::Util::VariableContainer;

namespace {

// What a test page was asked to do.
struct PageLog
{
    int loads = 0;
    int stores = 0;
    int imports = 0;
    int activations = 0;
    // Stays -1 until a page is asked for a real tab.
    int tab = -1;
};

// A page of a test module: a plain widget with the page interface mixed in.
class TestPage : public QWidget, public SettingsSubDialog
{
public:
    // The widget is created without a parent, which createPage and the host's stack supply later.
    // The log belongs to the factory; the page only writes to it.
    TestPage(DocumentObj* document, SettingsBaseDialog* host, QString help, int id, bool general,
             bool refuse, bool closeDown, PageLog* log)
        : SettingsSubDialog(document, host)
        , m_help(std::move(help))
        , m_id(id)
        , m_general(general)
        , m_refuse(refuse)
        , m_closeDown(closeDown)
        , m_log(log)
    {
    }

    void setSettingsContainer(SettingsContainer* container) override
    {
        // Gives null for a null container as well as for one of another type. Pages of the
        // document kind end up here with null, and canShow allows for that.
        m_options = dynamic_cast<OptionsSettingsContainer*>(container);
    }
    void loadFrom(const DocumentSettings&) override { ++m_log->imports; }
    void load() override { ++m_log->loads; }
    void store() override
    {
        ++m_log->stores;
        // The wish is voiced while storing, so a host that closes without having stored anything
        // finds none.
        if (m_closeDown)
            setCloseDownRequired(1);
    }
    // The host knows the page only as a SettingsSubDialog, which is not a widget; this gives it
    // the QWidget side without a cast.
    QWidget* widget() override { return this; }
    QString helpPage() const override { return m_help; }
    int pageId() const override { return m_id; }
    void setCurrentTab(int index) override
    {
        // A negative index means no particular tab and leaves the last one recorded.
        if (index >= 0)
            m_log->tab = index;
    }
    // The order matters, because mayShowGeneralOptions can open a password prompt: it is reached
    // only by a page that does not refuse anyway, is the general one and has options.
    bool canShow() override
    {
        if (m_refuse)
            return false;
        return !m_general || !m_options || mayShowGeneralOptions(*m_options);
    }
    void activated() override { ++m_log->activations; }

    OptionsSettingsContainer* options() const { return m_options; }

private:
    QString m_help;
    int m_id;
    bool m_general;
    bool m_refuse;
    bool m_closeDown;
    PageLog* m_log;
    OptionsSettingsContainer* m_options = nullptr;
};

// A factory of one test module.
class TestFactory : public SettingsSubDialogFactory
{
public:
    // The tests fill this by position, so the order of the fields is part of every call: {
    // "Speech", 11, true, 0, false } is a disabled options page with order 11. A field put in the
    // middle would silently shift the values after it.
    struct Kind
    {
        QString title;
        int order = 0;
        bool options = true;
        // One bit of the import mask. A page with 0 matches no mask and is never reloaded by an
        // import.
        int pageId = 0;
        bool enabled = true;
        bool general = false;
        bool refuse = false;
        bool closeDown = false;
    };

    explicit TestFactory(Kind kind)
        : m_kind(std::move(kind))
    {
    }

    QString title() const override { return m_kind.title; }
    QPixmap icon() const override { return QPixmap(); }
    bool isEnabled() const override { return m_kind.enabled; }
    SettingsSubDialog* createPage(SettingsContainer* container, DocumentObj* document, SettingsBaseDialog* host,
                                  QWidget* parent) override
    {
        // The help name follows from the title: "Ideamap View" becomes "ideamap view.html".
        auto* page = new TestPage(document, host, m_kind.title.toLower() + QStringLiteral(".html"), m_kind.pageId,
                                  m_kind.general, m_kind.refuse, m_kind.closeDown, &log);
        page->setParent(parent);
        // Done before the page is handed out, since canShow reads the options taken from the
        // container.
        page->setSettingsContainer(container);
        return page;
    }
    std::unique_ptr<SettingsContainer> createSettingsContainer(VariableContainer* store,
                                                               VariableDeclarationTable* declarations) override
    {
        // Document pages have no container of their own; the host keeps the null entry and passes
        // it on to the page.
        if (!m_kind.options)
            return nullptr;
        return std::make_unique<OptionsSettingsContainer>(store, declarations);
    }
    void dialogClosing() override { ++closings; }
    int order() const override { return m_kind.order; }
    bool isOptionsPage() const override { return m_kind.options; }

    // Kept in the factory because the tests hold on to the factories but not to the pages the host
    // creates.
    PageLog log;
    int closings = 0;

private:
    Kind m_kind;
};

// The smallest host: it does with the pages what the settings dialog does.
class Host : public QDialog, public SettingsBaseDialog
{
public:
    Host(bool optionsPages, VariableContainer* store, VariableDeclarationTable* declarations)
        : m_store(store)
        , m_declarations(declarations)
    {
        auto* layout = new QVBoxLayout(this);
        m_group = new QGroupBox(this);
        auto* groupLayout = new QVBoxLayout(m_group);
        m_stack = new QStackedWidget(m_group);
        groupLayout->addWidget(m_stack);
        layout->addWidget(m_group);

        m_factories = SettingsSubDialogFactory::factories(optionsPages);
        // Sorts by order(), lowest first. Being stable, the sort leaves factories of equal order
        // as the registry lists them.
        std::stable_sort(m_factories.begin(), m_factories.end(),
                         [](auto* a, auto* b) { return a->order() < b->order(); });
        QList<SettingsSubDialogFactory*> enabled;
        for (SettingsSubDialogFactory* factory : std::as_const(m_factories)) {
            if (!factory->isEnabled())
                continue;
            // The host owns the container and the page gets a bare pointer, so the container has
            // to be stored before the page is created. Growing the vector moves only the owning
            // pointers, not the containers they point to.
            m_containers.push_back(factory->createSettingsContainer(m_store, m_declarations));
            SettingsSubDialog* page = factory->createPage(m_containers.back().get(), nullptr, this, nullptr);
            page->load();
            // The page was created without a parent; the stack takes it over and deletes it with
            // the dialog.
            m_stack->addWidget(page->widget());
            m_pages.append(page);
            enabled.append(factory);
        }
        // From here on m_factories, m_pages and the stack share their indexes: entry i of each
        // belongs to the same page. The other methods rely on this.
        m_factories = enabled;
    }

    // Looks the page up by order(), not by index: openAt(3, 2) shows the page of order 3 and asks
    // for its tab 2. If no order matches, or the page refuses, the current page stays, at first
    // the one at index 0. A negative tab is not passed on.
    void openAt(int pageNumber, int tab)
    {
        for (int i = 0; i < m_factories.size(); ++i) {
            if (m_factories.at(i)->order() == pageNumber) {
                showPage(i);
                if (tab >= 0)
                    m_pages.at(i)->setCurrentTab(tab);
            }
        }
        show();
    }

    // A page becomes current only when it agrees.
    bool showPage(int index)
    {
        // The page is asked before anything changes, so after a refusal the stack and the title
        // still belong together. Asking may itself bring up the password prompt.
        SettingsSubDialog* page = m_pages.at(index);
        if (!page->canShow())
            return false;
        m_stack->setCurrentIndex(index);
        page->activated();
        page->widget()->show();
        m_group->setTitle(QStringLiteral("%1 Settings").arg(m_factories.at(index)->title()));
        return true;
    }

    void apply()
    {
        for (SettingsSubDialog* page : std::as_const(m_pages))
            page->store();
    }

    void ok()
    {
        // Stores even if the dialog then stays open; a keepOpen value other than 0 only prevents
        // the closing.
        apply();
        if (keepOpen() == 0)
            closeSettingsDialog();
    }

    void importSettings(int mask, const DocumentSettings& settings)
    {
        for (SettingsSubDialog* page : std::as_const(m_pages))
            if (page->pageId() & mask)
                page->loadFrom(settings);
    }

    QString help() const { return m_pages.at(m_stack->currentIndex())->helpPage(); }
    void closeSettingsDialog() override { close(); }

    int currentIndex() const { return m_stack->currentIndex(); }
    QString groupTitle() const { return m_group->title(); }
    QList<SettingsSubDialogFactory*> factories() const { return m_factories; }
    bool closeDownScheduled() const { return m_closeDownScheduled; }

protected:
    // Reached through close(). The factories are told first, then the pages are searched for a
    // close-down wish; one page is enough to set the flag. Disabled factories were dropped in the
    // constructor and hear nothing.
    void closeEvent(QCloseEvent* event) override
    {
        for (SettingsSubDialogFactory* factory : std::as_const(m_factories))
            factory->dialogClosing();
        for (SettingsSubDialog* page : std::as_const(m_pages))
            if (page->closeDownRequired() != 0)
                m_closeDownScheduled = true;
        QDialog::closeEvent(event);
    }

private:
    VariableContainer* m_store;
    VariableDeclarationTable* m_declarations;
    QGroupBox* m_group = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<SettingsSubDialogFactory*> m_factories;
    QList<SettingsSubDialog*> m_pages;
    // Members are destroyed before QDialog deletes its child widgets, so the containers are gone
    // when the pages' destructors run. A page must not use its options there.
    std::vector<std::unique_ptr<SettingsContainer>> m_containers;
    bool m_closeDownScheduled = false;
};

QStringList titles(const QList<SettingsSubDialogFactory*>& factories)
{
    QStringList result;
    for (SettingsSubDialogFactory* factory : factories)
        result << factory->title();
    return result;
}

} // namespace

class TestSettingsPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WidgetServices> m_services;

    // The one variable store behind the tests. It also supplies the declaration table, so host and
    // containers work on the same variables.
    static Orbel::UIUtil::SettingsVariableContainerSingleton* store()
    {
        return Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
    }

private slots:
    // Runs before each data row as well as each test, and cleanup() after it. The tests count on a
    // registry that holds nothing but their own factories.
    void init() { m_services = std::make_unique<WidgetServices>(); }
    void cleanup() { m_services.reset(); }

    void registryReusesFreedSlotsAndSplitsByKind()
    {
        // These three take the slots 0, 1 and 2. factories(true) lists the options pages and
        // factories(false) the document pages, both in slot order.
        auto* general = new TestFactory({ QStringLiteral("General"), 0, true });
        auto* textView = new TestFactory({ QStringLiteral("Text View"), 4, false, 2 });
        auto* homePage = new TestFactory({ QStringLiteral("Home Page"), 1, true });
        QCOMPARE(titles(SettingsSubDialogFactory::factories(true)), QStringList({ "General", "Home Page" }));
        QCOMPARE(titles(SettingsSubDialogFactory::factories(false)), QStringList({ "Text View" }));

        // The freed first slot takes the next factory: the list follows the
        // slots, not the order of creation.
        delete general;
        QCOMPARE(titles(SettingsSubDialogFactory::factories(true)), QStringList({ "Home Page" }));
        auto* spelling = new TestFactory({ QStringLiteral("Spellchecker"), 10, true });
        QCOMPARE(titles(SettingsSubDialogFactory::factories(true)), QStringList({ "Spellchecker", "Home Page" }));
        // Slot 0 is taken again by now, so this one comes after Text View.
        auto* toc = new TestFactory({ QStringLiteral("Table of Contents"), 7, false, 16 });
        QCOMPARE(titles(SettingsSubDialogFactory::factories(false)), QStringList({ "Text View", "Table of Contents" }));

        // The host's sort makes the shown order independent of the slots.
        Host host(true, store(), store()->declarationTable());
        // The slots hold Spellchecker before Home Page, but their orders are 10 and 1.
        QCOMPARE(titles(host.factories()), QStringList({ "Home Page", "Spellchecker" }));
        delete spelling;
        delete homePage;
        delete textView;
        delete toc;
        QVERIFY(SettingsSubDialogFactory::factories(true).isEmpty());
        QVERIFY(SettingsSubDialogFactory::factories(false).isEmpty());
    }

    void hostShowsStoresAndClosesThePages()
    {
        // Created out of order on purpose: the orders are 0, 3, 11, 14 and 1, with 11 disabled and
        // 14 refusing to be shown.
        auto* general = new TestFactory({ QStringLiteral("General Program"), 0, true, 0, true, true });
        auto* map = new TestFactory({ QStringLiteral("Ideamap View"), 3, true, 0, true, false, false, true });
        auto* hidden = new TestFactory({ QStringLiteral("Speech"), 11, true, 0, false });
        auto* refusing = new TestFactory({ QStringLiteral("Icons Viewer"), 14, true, 0, true, false, true });
        auto* home = new TestFactory({ QStringLiteral("Home Page"), 1, true });

        Host host(true, store(), store()->declarationTable());
        // Ordered, the disabled page left out; every page loaded once.
        QCOMPARE(titles(host.factories()),
                 QStringList({ "General Program", "Home Page", "Ideamap View", "Icons Viewer" }));
        QCOMPARE(map->log.loads, 1);
        QCOMPARE(hidden->log.loads, 0);

        host.openAt(3, 2);
        // Without the disabled page the orders 0, 1, 3 and 14 sit at the indexes 0 to 3, so order
        // 3 is index 2.
        QCOMPARE(host.currentIndex(), 2);
        QCOMPARE(map->log.tab, 2);
        QCOMPARE(map->log.activations, 1);
        QCOMPARE(host.groupTitle(), QStringLiteral("Ideamap View Settings"));
        QCOMPARE(host.help(), QStringLiteral("ideamap view.html"));

        // A page that refuses keeps the current one.
        QVERIFY(!host.showPage(3));
        // Index 3 is the page that refuses.
        QCOMPARE(host.currentIndex(), 2);
        QCOMPARE(host.groupTitle(), QStringLiteral("Ideamap View Settings"));

        // Apply stores every page and leaves the host open.
        host.apply();
        // Storing does not depend on having been shown: this page was never current, and the
        // refusing one below is stored too.
        QCOMPARE(general->log.stores, 1);
        QCOMPARE(map->log.stores, 1);
        QCOMPARE(refusing->log.stores, 1);
        QVERIFY(host.isVisible());

        // OK stays open while the host is kept open, then closes; a page's
        // close-down wish is taken up when it closes.
        host.setKeepOpen(1);
        host.ok();
        QVERIFY(host.isVisible());
        host.setKeepOpen(0);
        host.ok();
        QVERIFY(!host.isVisible());
        // One store from apply() and one from each ok(), including the one that left the dialog
        // open.
        QCOMPARE(map->log.stores, 3);
        QCOMPARE(home->closings, 1);
        QCOMPARE(hidden->closings, 0);
        QVERIFY(host.closeDownScheduled());
    }

    // The general page prompts only if it alone is protected. If the whole dialog is protected
    // too, the password counts as asked for already, and the page opens without a prompt.
    void generalPageAsksForThePasswordWhenProtectedAlone_data()
    {
        QTest::addColumn<bool>("protectGeneral");
        QTest::addColumn<bool>("protectAll");
        QTest::addColumn<QString>("answer"); // empty: no prompt expected
        QTest::addColumn<bool>("shown");

        QTest::newRow("not protected") << false << false << QString() << true;
        QTest::newRow("whole dialog protected: asked when it opened") << true << true << QString() << true;
        QTest::newRow("password given") << true << false << QStringLiteral("secret") << true;
        QTest::newRow("prompt cancelled") << true << false << QStringLiteral("cancel") << false;
    }

    void generalPageAsksForThePasswordWhenProtectedAlone()
    {
        QFETCH(bool, protectGeneral);
        QFETCH(bool, protectAll);
        QFETCH(QString, answer);
        QFETCH(bool, shown);

        m_services->options().setPassword(QStringLiteral("secret"));
        store()->setVariable(Orbel::OptionsUI::GeneralVariables::protectToolsOptionsGeneral, protectGeneral);
        store()->setVariable(Orbel::OptionsUI::GeneralVariables::protectToolsOptions, protectAll);
        new TestFactory({ QStringLiteral("General Program"), 0, true, 0, true, true });
        new TestFactory({ QStringLiteral("Home Page"), 1, true });
        Host host(true, store(), store()->declarationTable());
        // Starts on Home Page, so that nothing has asked the general page before the driver is in
        // place.
        host.openAt(1, -1);
        QCOMPARE(host.currentIndex(), 1);

        QList<ModalDriver::Step> steps;
        if (answer == QLatin1String("cancel"))
            steps << ModalDriver::reject();
        else if (!answer.isEmpty())
            steps << ModalDriver::enterText(answer);
        // Has to exist before showPage, because the prompt opens inside that call, by way of
        // canShow.
        ModalDriver driver(steps);
        QCOMPARE(host.showPage(0), shown);
        QCOMPARE(host.currentIndex(), shown ? 0 : 1);
        // For an empty answer there are no steps, so the two zero counts show that no prompt came
        // up.
        QCOMPARE(driver.handledCount(), int(steps.size()));
        QCOMPARE(driver.unexpectedCount(), 0);
    }

    void importReloadsThePagesOfTheMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("reloaded");
        QTest::newRow("table of contents") << 16 << QStringList({ "Table of Contents" });
        // The mask is 6, which matches the ids 2 and 4; Presenter with id 8 is left alone.
        QTest::newRow("text view and bibliography") << (2 + 4) << QStringList({ "Text View", "Bibliography" });
        QTest::newRow("nothing") << 0 << QStringList();
    }

    void importReloadsThePagesOfTheMask()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, reloaded);
        QList<TestFactory*> factories = {
            new TestFactory({ QStringLiteral("Text View"), 4, false, 2 }),
            new TestFactory({ QStringLiteral("Presenter"), 6, false, 8 }),
            new TestFactory({ QStringLiteral("Table of Contents"), 7, false, 16 }),
            new TestFactory({ QStringLiteral("Bibliography"), 18, false, 4 }),
            new TestFactory({ QStringLiteral("General Program"), 0, true }),
        };
        Host host(false, store(), store()->declarationTable());
        // Five factories are registered, but General Program is an options page and does not
        // belong to a document host.
        QCOMPARE(host.factories().size(), 4);
        DocumentSettings imported(nullptr, nullptr, nullptr);
        host.importSettings(mask, imported);
        QStringList seen;
        for (TestFactory* factory : std::as_const(factories))
            if (factory->log.imports > 0)
                seen << factory->title();
        QCOMPARE(seen, reloaded);
    }
};

ORBEL_TEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
