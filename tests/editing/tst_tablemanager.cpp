// The table commands of a window over a test table view: each follows its
// query and reaches its operation, all are off without a view and under
// another holder's lock, Table Style Settings stays available, and the
// table feature turned off leaves no command.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "editing/tableman/tablemanager.h"
#include "model/document/docguard.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/editing/helper_testviews.h"
#include "windows/docwindow.h"

#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::TableMan::TableManager;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::TestDocumentView;

// Each test and each data row gets its own window with two child widgets: m_view, a test view that
// holds preset answers and records calls, and m_plain, an ordinary widget to take the focus away.
// The tests steer the manager by moving focus between the two, then compare the state of the
// actions with what the view answers.
class TestTableManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandFollowsView_data();
    void commandFollowsView();
    void offWithoutViewOrUnderLock();
    void withoutTableFeature();

private:
    // Made anew in init() and dropped in cleanup(), so no table state carries over from one data
    // row to the next.
    std::unique_ptr<EditWindowFixture> m_fixture;
    // The QPointers here own nothing. Each turns null when its object is deleted, so none dangles
    // after the fixture goes.
    QPointer<Orbel::DocWindowMan::DocWindow> m_window;
    QPointer<TableManager> m_manager;
    QPointer<TestDocumentView> m_view;
    QPointer<QWidget> m_plain;
};

// A QVERIFY that fails here makes QTest skip the test body, which is why the tests use m_window
// and m_manager without checking them again.
void TestTableManager::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_manager = m_window->container()->tableManager();
    QVERIFY(m_manager);
    m_view = new TestDocumentView(m_window->container(), EditWindowFixture::documentOf(m_window), m_window);
    m_view->setGeometry(0, 0, 20, 20);
    m_plain = new QWidget(m_window);
    m_plain->setFocusPolicy(Qt::StrongFocus);
    m_plain->setGeometry(30, 0, 20, 20);
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus takes effect in an active window. Without this wait, the later setFocus()
    // calls could leave the manager unconnected.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestTableManager::cleanup()
{
    m_fixture.reset();
}

// key is the registry key without its "tableman" ending, query the index into tableAnswers, and
// call the name the view must record. For "insert row" the looked-up key is "tablerowaddtableman",
// answer 0 is set, and the recorded calls must be just "addRow".
void TestTableManager::commandFollowsView_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("query");
    QTest::addColumn<QString>("call");

    QTest::newRow("insert row") << "tablerowadd" << 0 << "addRow";
    QTest::newRow("remove row") << "tablerowremove" << 1 << "removeRow";
    QTest::newRow("row up") << "tablerowmoveup" << 2 << "moveRowUp";
    QTest::newRow("row down") << "tablerowmovedown" << 3 << "moveRowDown";
    QTest::newRow("insert column") << "tablecolumnadd" << 4 << "addColumn";
    QTest::newRow("remove column") << "tablecolumnremove" << 5 << "removeColumn";
    QTest::newRow("column left") << "tablecolumnmoveleft" << 6 << "moveColumnLeft";
    QTest::newRow("column right") << "tablecolumnmoveright" << 7 << "moveColumnRight";
    QTest::newRow("format cells") << "tablecellproperties" << 8 << "cellProperties";
    QTest::newRow("properties") << "tableproperties" << 9 << "tableProperties";
}

void TestTableManager::commandFollowsView()
{
    QFETCH(QString, key);
    QFETCH(int, query);
    QFETCH(QString, call);

    // The cast gives null both for an unknown key and for a widget that is no action, so the one
    // check below covers both.
    auto* command = qobject_cast<QAction*>(
        m_window->container()->uiWidgetRegistry()->widgetByKey(key + QLatin1String("tableman")));
    QVERIFY(command);
    m_view->tableAnswers[query] = true;
    // Focusing the view takes its answers at once.
    m_view->setFocus(Qt::OtherFocusReason);
    // Polls, because the focus change may need a turn of the event loop to reach the manager.
    QTRY_COMPARE(m_manager->connectedViewObject(), m_view.data());
    QVERIFY(command->isEnabled());
    // With a single answer set, exactly one command may be on. A command tied to a wrong query
    // fails here, either by being on or by staying off.
    for (const QPointer<QAction>& other : m_manager->ui()->tableCommands)
        QCOMPARE(other->isEnabled(), other == command);
    command->trigger();
    // Comparing the whole list also catches an operation that runs twice or sets off a second one.
    QCOMPARE(m_view->calls, QStringList{call});
    // Writing the answer sends no signal, so announce() has to follow before the command can
    // change.
    m_view->tableAnswers[query] = false;
    m_view->announce();
    QVERIFY(!command->isEnabled());
}

// The stages build on each other: no view yet, view focused, locked by another holder, unlocked,
// focus gone. Moving one breaks the state that the next expects.
void TestTableManager::offWithoutViewOrUnderLock()
{
    const auto* ui = m_manager->ui();
    QVERIFY(ui->tableStyleSettings && ui->tableStyleSettings->isEnabled());
    for (const QPointer<QAction>& command : ui->tableCommands)
        QVERIFY(command && !command->isEnabled());

    // One true answer for each query index, 0 to 9, as used in commandFollowsView_data().
    m_view->tableAnswers = QList<bool>(10, true);
    m_view->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(m_manager->connectedViewObject(), m_view.data());
    for (const QPointer<QAction>& command : ui->tableCommands)
        QVERIFY(command->isEnabled());

    Orbel::DocLib::DocGuard foreign(m_window->container(), QStringLiteral("OtherManager"));
    QVERIFY(foreign.lockDoc());
    // The test calls the manager's slot itself, after the lock is taken and with the guard's
    // holder name, so the notice and the real lock state agree. The unlocking below keeps the same
    // order.
    m_manager->onDocLocked(0, QStringLiteral("OtherManager"));
    for (const QPointer<QAction>& command : ui->tableCommands)
        QVERIFY(!command->isEnabled());
    QVERIFY(foreign.unlockDoc());
    m_manager->onDocUnlocked(0, QStringLiteral("OtherManager"));
    QVERIFY(ui->tableCommands[0]->isEnabled());

    // Focus leaving for another widget disables them at once.
    m_plain->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(m_manager->connectedViewObject(), nullptr);
    for (const QPointer<QAction>& command : ui->tableCommands)
        QVERIFY(!command->isEnabled());
    QVERIFY(ui->tableStyleSettings->isEnabled());
    // A disabled QAction ignores trigger(), so the list of calls must still be empty after all
    // stages.
    ui->tableCommands[0]->trigger();
    QCOMPARE(m_view->calls, QStringList());
}

void TestTableManager::withoutTableFeature()
{
    // Collects what is enabled now, minus the table feature, so that its absence is the one
    // difference from the normal set.
    QList<int> enabled;
    for (int id = 0; id < Orbel::FeatureMan::Features::BitCount; ++id) {
        if (id != Orbel::FeatureMan::Features::ViewTableIdeas && Orbel::FeatureMan::FeatureManager::isEnabled(id))
            enabled.append(id);
    }
    Orbel::FeatureMan::FeatureManager::readjust(enabled, {});
    // The window from init() was built with the feature still on, so a new one is needed to see
    // the change. The manager still exists there; its action and the registry entry do not.
    Orbel::DocWindowMan::DocWindow* window = EditWindowFixture::openWindow();
    TableManager* manager = window->container()->tableManager();
    QVERIFY(manager);
    QVERIFY(!manager->ui()->tableStyleSettings);
    QVERIFY(!window->container()->uiWidgetRegistry()->widgetByKey(QStringLiteral("tablerowaddtableman")));
}

QTEST_MAIN(TestTableManager)
#include "tst_tablemanager.moc"
