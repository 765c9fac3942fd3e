/*
 * Tests the container that holds the application's managers in numbered slots, mostly with
 * recording managers in their place. Creators are registered before each test, setupManagers()
 * fills the slots from them, and the recorders write their calls into one shared log that is
 * compared with the expected order. Slot 19 stays empty throughout, and the operation manager in
 * slot 4 is the real one unless a test registers a recorder for it too. The last tests turn from
 * the container to a single manager and its update guard, current view and focus tracking.
 */
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/base/manager.h"
#include "app/containerimpl.h"
#include "app/opman/operationmanager.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentmanagerdocif.h"
#include "model/document/documentobj.h"
#include "tests/app/helper_testmanagers.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using Orbel::OrbelApp::ContainerImpl;
using Orbel::OrbelApp::ContainerSDIImpl;
using Orbel::Test::RecordingManager;

namespace {

// Stands in for the application log window: it has the slot the container
// connects to by name.
class LogReceiver : public QObject
{
    Q_OBJECT

public:
    QStringList lines;

public slots:
    // The connection is made by name, so changing the name or the parameters breaks it at run time
    // and not when compiling.
    void logMessage(int flags, const QString& text)
    {
        // Keeps only messages with exactly this flags value; others are dropped, so the lists
        // compared below hold set-up lines alone.
        if (flags == 6148)
            lines.append(text);
    }
};

// A bare source of the updateButtons() signal for connectUpdateButtons().
class Sender : public QObject
{
    Q_OBJECT
signals:
    void updateButtons();
};

// Returns null for an empty slot and for a manager of another class, such as the real operation
// manager. The tests use the result unchecked, so they must ask only for slots that hold a
// recorder.
RecordingManager* recording(Orbel::OrbelBase::Container* container, int slot)
{
    return qobject_cast<RecordingManager*>(container->manager(slot));
}

} // namespace

class TestContainer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySlotButNineteenIsFilled();
    void setupLinesFollowTheTableOnce();
    void slotsWithoutCreatorStayEmpty();
    void createManagerUIRunsFourPassesThenUpdates();
    void createManagerUIWithoutWindowDoesNothing();
    void connectUpdateButtonsTwiceConnectsOnce();
    void managerDeletedFromOutsideIsSkipped();
    void occupiedSlotWarnsAndIsOverwritten();
    void documentReportsLocksToSlotOne();
    void factoryMakesStartedSDIContainer();

    void nestedUpdateIsDropped();
    void deletedCurrentViewReadsNone();
    void deactivationWithAnotherObjectEmptiesCurrentView();
    void focusOnChildLineEditMakesViewCurrent();

private:
    // The recorders hold a pointer to this list. It outlives them because the containers are local
    // to the tests and take their managers with them.
    QStringList m_log;
};

void TestContainer::init()
{
    m_log.clear();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::UIUtil::WidgetActivationSwitcherQueue::create();
    Orbel::OrbelApp::registerAppLibrary();
    // Runs after registerAppLibrary() so that the recorders replace the creators registered there,
    // such as the one for slot 13. The id passed in is left out, which keeps the real operation
    // manager in slot 4.
    Orbel::Test::registerRecordingManagers(&m_log, {Orbel::OpMan::OperationManager::managerId});
}

void TestContainer::cleanup()
{
    // Empties the creator table, so the next init() starts without leftovers from a test that
    // registered its own set.
    Orbel::Test::clearManagerCreators();
    Orbel::Util::Singleton::destroyAll();
}

void TestContainer::everySlotButNineteenIsFilled()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    for (int slot = 0; slot < ContainerImpl::slotCount; ++slot) {
        if (slot == 19) {
            QVERIFY(!container.manager(19));
            continue;
        }
        QVERIFY2(container.manager(slot), qPrintable(QStringLiteral("slot %1 empty").arg(slot)));
        // Every manager is a direct child: the model finds the document
        // manager's part that way.
        QCOMPARE(container.manager(slot)->parent(), &container);
        // The slot number inside the recorder shows that no two creators were mixed up. The
        // operation manager is left out because recording() gives null for it.
        if (slot != Orbel::OpMan::OperationManager::managerId)
            QCOMPARE(recording(&container, slot)->slotNumber(), slot);
    }
    QCOMPARE(static_cast<QObject*>(container.operationManager()), container.manager(4));
    QCOMPARE(container.documentManagerDocIF(),
             dynamic_cast<Orbel::DocLib::DocumentManagerDocIF*>(container.manager(1)));
    QCOMPARE(container.objectName(), QStringLiteral("ContainerSDI"));
}

void TestContainer::setupLinesFollowTheTableOnce()
{
    // Declared before the container so that it outlives it.
    LogReceiver logWindow;
    ContainerSDIImpl container(&logWindow);
    container.setupManagers();
    QStringList expected;
    // The expected lines come from the set-up table, whose order decides which manager is made
    // first; it is not assumed to be the order of slot numbers.
    for (const ContainerImpl::SetupEntry& entry : ContainerImpl::setupTable())
        expected.append(QString::fromLatin1(entry.logLine));
    QCOMPARE(logWindow.lines, expected);
    QCOMPARE(logWindow.lines.first(), QStringLiteral("Setting up DockWidget Manager..."));
    QCOMPARE(logWindow.lines.last(), QStringLiteral("Setting up View Manager..."));
    // A second set-up makes nothing new and logs nothing.
    container.setupManagers();
    QCOMPARE(logWindow.lines, expected);
}

void TestContainer::slotsWithoutCreatorStayEmpty()
{
    // Drops the recorders and registers the application library alone, leaving creators for slots
    // 4 and 13 only. Slots without a creator also log nothing, which is why two lines are
    // expected.
    Orbel::Test::clearManagerCreators();
    Orbel::OrbelApp::registerAppLibrary();
    LogReceiver logWindow;
    ContainerSDIImpl container(&logWindow);
    container.setupManagers();
    // The application library registers the undo and the Help managers.
    QCOMPARE(logWindow.lines, (QStringList{QStringLiteral("Setting up Operation Manager..."),
                                           QStringLiteral("Setting up Help Manager...")}));
    for (int slot = 0; slot < ContainerImpl::slotCount; ++slot)
        QCOMPARE(container.manager(slot) != nullptr, slot == 4 || slot == 13);
    QVERIFY(!container.documentManagerDocIF());
    // Broadcasts over the empty slots do nothing.
    container.startManagers();
    container.viewChanged(&logWindow);
    container.destroyManagerUI();
}

void TestContainer::createManagerUIRunsFourPassesThenUpdates()
{
    // Registers again with nothing left out, so slot 4 has a recorder too; the real operation
    // manager would leave gaps in the log.
    Orbel::Test::registerRecordingManagers(&m_log);
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    // Removes what was recorded during set-up, so the log starts with the first pass.
    m_log.clear();
    QMainWindow window;
    container.createManagerUI(&window);

    QStringList expected;
    // The pass is the outer loop: every manager finishes pass 0 before one begins pass 1, so a
    // later pass can rely on what the others made earlier. The updates follow after the fourth
    // pass.
    for (int pass = 0; pass < 4; ++pass)
        for (int slot = 0; slot < ContainerImpl::slotCount; ++slot)
            if (slot != 19)
                expected.append(QStringLiteral("create%1:%2").arg(pass).arg(slot));
    for (int slot = 0; slot < ContainerImpl::slotCount; ++slot)
        if (slot != 19)
            expected.append(QStringLiteral("update:%1").arg(slot));
    // There are 27 slots and one is empty, so 26 managers take part: 104 create calls and 26
    // updates, 130 entries in total.
    QCOMPARE(m_log.size(), 4 * 26 + 26);
    QCOMPARE(m_log, expected);
    // The object name is the manager's name.
    QCOMPARE(container.manager(7)->objectName(), QStringLiteral("TestManager7"));
}

void TestContainer::createManagerUIWithoutWindowDoesNothing()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    m_log.clear();
    // A null window stops the call before the first pass, and the updates that normally follow are
    // left out too.
    container.createManagerUI(nullptr);
    QVERIFY(m_log.isEmpty());
}

void TestContainer::connectUpdateButtonsTwiceConnectsOnce()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    Sender sender;
    container.connectUpdateButtons(&sender);
    // A second plain connection would run each update twice for one signal and give a count of 2.
    container.connectUpdateButtons(&sender);
    emit sender.updateButtons();
    for (int slot : {0, 1, 2, 3, 25, 26})
        QCOMPARE(recording(&container, slot)->doUpdateCount, 1);
}

void TestContainer::managerDeletedFromOutsideIsSkipped()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    // The slot has to notice the deletion and read null; a plain pointer would dangle and the
    // broadcasts below would call into freed memory.
    delete container.manager(8);
    QVERIFY(!container.manager(8));
    m_log.clear();
    QMainWindow window;
    container.setMainWindow(&window);
    QCOMPARE(container.mainWindow(), &window);
    container.attachWindow(&window);
    container.destroyManagerUI();
    container.afterDestroyManagerUI();
    // For each kind of broadcast the missing manager is passed over, and its neighbour in slot 9
    // shows that the loop went on.
    QVERIFY(!m_log.contains(QStringLiteral("mainWindow:8")));
    QVERIFY(m_log.contains(QStringLiteral("mainWindow:9")));
    QVERIFY(!m_log.contains(QStringLiteral("destroy:8")));
    QCOMPARE(m_log.count(QStringLiteral("attach:9")), 1);
    QCOMPARE(m_log.count(QStringLiteral("afterDestroy:9")), 1);
}

void TestContainer::occupiedSlotWarnsAndIsOverwritten()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    QPointer<Orbel::OrbelBase::Manager> old = container.manager(9);
    // Made with the container as parent, like the manager it displaces, so both are freed with the
    // container though only one is in the slot.
    auto* replacement = new RecordingManager(9, &container, &m_log);
    QTest::ignoreMessage(QtWarningMsg, "ContainerImpl::setManager() manager 9 is not null");
    container.setManager(9, replacement);
    QCOMPARE(container.manager(9), replacement);
    QVERIFY(old); // not deleted
}

void TestContainer::documentReportsLocksToSlotOne()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    auto* documentManager = dynamic_cast<Orbel::Test::RecordingDocumentManager*>(container.manager(1));
    QVERIFY(documentManager);
    // The model reaches the document manager through this lookup, so it must find the very object
    // in slot 1.
    QCOMPARE(Orbel::DocLib::DocumentManagerDocIF::fromContainer(&container),
             static_cast<Orbel::DocLib::DocumentManagerDocIF*>(documentManager));
    // Declared after the container and so destroyed before it, while the manager it reports to
    // still exists.
    Orbel::Document::DocumentObj document(&container);
    QVERIFY(document.lockWithKey(QStringLiteral("EditManager")));
    QVERIFY(document.unlockWithKey(QStringLiteral("EditManager")));
    // One notice for each successful call, in order and with the key that was used.
    QCOMPARE(documentManager->lockNotices,
             (QStringList{QStringLiteral("locked:EditManager"), QStringLiteral("unlocked:EditManager")}));
}

void TestContainer::factoryMakesStartedSDIContainer()
{
    Orbel::OrbelApp::ContainerFactoryImpl factory;
    QVERIFY(!Orbel::OrbelBase::containerFactory());
    Orbel::OrbelBase::setContainerFactory(&factory);
    std::unique_ptr<Orbel::OrbelBase::Container> container(
        Orbel::OrbelBase::containerFactory()->createContainer(nullptr));
    // The factory is a local object, so the global pointer is reset as soon as the container is
    // made; otherwise it would dangle after the test.
    Orbel::OrbelBase::setContainerFactory(nullptr);
    QVERIFY(qobject_cast<ContainerSDIImpl*>(container.get()));
    // The factory returns a container that is already set up and started; the test itself calls
    // neither step.
    QCOMPARE(m_log.count(QStringLiteral("start:0")), 1);
    // Started in slot order.
    QVERIFY(m_log.indexOf(QStringLiteral("start:0")) < m_log.indexOf(QStringLiteral("start:26")));
    // The guarded pointer turns null when the manager is deleted, which shows that destroying the
    // container frees its managers.
    QPointer<Orbel::OrbelBase::Manager> manager = container->manager(3);
    container.reset();
    QVERIFY(!manager);
}

void TestContainer::nestedUpdateIsDropped()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    RecordingManager* manager = recording(&container, 8);
    // Calls back into updateButtons() while an update is running. The inner call is dropped, so
    // the count is 1 and there is no endless recursion.
    manager->duringUpdate = [manager] { manager->updateButtons(); };
    manager->updateButtons();
    QCOMPARE(manager->doUpdateCount, 1);
    // The depth must be back at 0 after the outer call; if it stayed up, the next update would be
    // dropped as nested and the count would not reach 2.
    QCOMPARE(manager->updateDepth(), 0);
    manager->updateButtons();
    QCOMPARE(manager->doUpdateCount, 2);
}

void TestContainer::deletedCurrentViewReadsNone()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    RecordingManager* manager = recording(&container, 8);
    auto view = std::make_unique<QObject>();
    manager->onObjectFocusActivated(view.get());
    QCOMPARE(manager->currentView(), view.get());
    // The manager is not told of the deletion, yet it must not go on returning the old address.
    view.reset();
    QCOMPARE(manager->currentView(), nullptr);
}

void TestContainer::deactivationWithAnotherObjectEmptiesCurrentView()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    RecordingManager* manager = recording(&container, 8);
    QObject view;
    QObject other;
    manager->onObjectFocusActivated(&view);
    // The object named here is not the current view, and the view is emptied all the same: the
    // argument is not compared with it.
    manager->onObjectFocusDeactivated(&other);
    QCOMPARE(manager->currentView(), nullptr);
}

void TestContainer::focusOnChildLineEditMakesViewCurrent()
{
    ContainerSDIImpl container(nullptr);
    container.setupManagers();
    RecordingManager* manager = recording(&container, 8);

    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* view = new QWidget(&top);
    auto* viewLayout = new QVBoxLayout(view);
    auto* edit = new QLineEdit(view);
    viewLayout->addWidget(edit);
    auto* outside = new QLineEdit(&top);
    layout->addWidget(view);
    layout->addWidget(outside);
    // The order is (view, focus widget, with children); the view object
    // here is not the widget, so a swapped order would track the wrong one.
    QObject viewObject;
    QObject outsideView;
    // With children included, focus on the line edit inside the widget counts for the view. The
    // second registration covers just the widget itself.
    manager->registerFocusWidget(&viewObject, view, true);
    manager->registerFocusWidget(&outsideView, outside, false);
    // Calls without a view or without a widget must be ignored and must leave the earlier
    // registration of the same widget or view in force.
    manager->registerFocusWidget(nullptr, view, true);
    manager->registerFocusWidget(&viewObject, nullptr, true);
    top.show();
    // Widgets get the keyboard focus only in an active window, so without this wait setFocus()
    // would have no visible effect yet.
    QVERIFY(QTest::qWaitForWindowActive(&top));

    outside->setFocus();
    // The focus change may arrive through the event loop, so the comparison is repeated until it
    // holds or times out.
    QTRY_COMPARE(manager->currentView(), &outsideView);
    edit->setFocus();
    QTRY_COMPARE(manager->currentView(), &viewObject);
    // Going back shows that leaving the child also ends the view's turn, not just that entering it
    // starts one.
    outside->setFocus();
    QTRY_COMPARE(manager->currentView(), &outsideView);
}

ORBEL_TEST_MAIN(TestContainer)
#include "tst_container.moc"
