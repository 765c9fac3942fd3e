/*
 * Checks how the undo and redo actions of an operation manager follow the current view, that
 * view's stack and the document lock. Each test runs with a real container and a window holding
 * two views on two documents, so a change of view shows as a change of target stack. The commands
 * only move a shared counter, which tells whether an undo or redo really ran. Tests push commands
 * first, then make a view current, either directly through setCurrentView() or by real keyboard
 * focus, and read the state of the actions.
 */
#include "app/appregistration.h"
#include "app/base/uiwidgetregistry.h"
#include "app/containerimpl.h"
#include "app/opman/operationmanager.h"
#include "app/opman/undoview.h"
#include "core/features/featuremanager.h"
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "model/document/docguard.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::OpMan::OperationManager;

namespace {

// Adds one to a counter; undoing takes it away, or throws when asked.
class CountingCommand : public QUndoCommand
{
public:
    // The counter is borrowed and must outlive the command.
    CountingCommand(const QString& text, int* value, bool throwOnUndo = false)
        : QUndoCommand(text)
        , m_value(value)
        , m_throwOnUndo(throwOnUndo)
    {
    }
    // Pushing a command onto the stack already runs this, so the counter reads 1 after the first
    // push.
    void redo() override { ++*m_value; }
    void undo() override
    {
        // Throws before the counter is touched, so a failed undo leaves its value as it was.
        if (m_throwOnUndo)
            throw Orbel::Util::Exception(QStringLiteral("the operation broke"));
        --*m_value;
    }

private:
    int* m_value;
    bool m_throwOnUndo;
};

// A view that edits one document and takes part in undo.
class TestUndoView : public QWidget, public Orbel::OpMan::UndoView
{
    Q_OBJECT

public:
    TestUndoView(QObject* container, DocumentObj* document, QWidget* parent)
        : QWidget(parent)
        , UndoView(container)
        , m_document(document)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(50, 50);
        registerFocusWidget(this, this, true);
    }

    // Asks the document each time instead of keeping the stack, so setDocument() changes the
    // answer at once and a destroyed document yields null.
    Orbel::OrbelUtil::OperationStack* operationStack() const override
    {
        return m_document ? m_document->undoStack() : nullptr;
    }
    void undoViewHook() override {}
    void repairDocument(bool) override {}
    void clearUndoHistory() override {}
    bool undoesItself() const override { return selfUndo; }
    void undoInView() override { ++undoInViewCount; }

    void setDocument(DocumentObj* document) { m_document = document; }

    // When set, the manager must call undoInView() and leave the stack alone; the counter below
    // records those calls.
    bool selfUndo = false;
    int undoInViewCount = 0;

private:
    QPointer<DocumentObj> m_document;
};

std::unique_ptr<DocumentObj> activeDocument(QObject* container)
{
    auto document = std::make_unique<DocumentObj>(container);
    document->createDefaultNodes();
    document->setState(Orbel::Document::Node::Active);
    return document;
}

// The resolver is a free function without access to the test object, so the document it returns is
// kept at file scope. init() sets it and cleanup() clears it.
Orbel::DocLib::Doc* guardedDocument = nullptr;
Orbel::DocLib::Doc* resolveGuardedDocument(QObject*)
{
    return guardedDocument;
}

} // namespace

class TestOperationManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void actionsAreRegistered();
    void anotherManagersLockDisablesBoth();
    void focusRetargetsUndo();
    void noViewDisablesBothWithEmptyTips();
    void viewThatUndoesItself();
    void emptyMacroIsNoStep();
    void exceptionDuringUndoReachesCaller();
    void redoFollowsUndo();
    void contextMenuSeparators_data();
    void contextMenuSeparators();
    void replacedStackIsFollowed();

private:
    OperationManager* manager() const { return m_container->operationManager(); }
    void addCommand(DocumentObj* document, const QString& text, bool throwOnUndo = false);

    std::unique_ptr<Orbel::OrbelApp::ContainerSDIImpl> m_container;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<DocumentObj> m_first;
    std::unique_ptr<DocumentObj> m_second;
    // The views belong to the window through their Qt parents; these pointers turn null when
    // m_window is reset.
    QPointer<TestUndoView> m_firstView;
    QPointer<TestUndoView> m_secondView;
    // Shared by the commands of both documents, so it holds the number of steps currently done in
    // total.
    int m_value = 0;
};

void TestOperationManager::init()
{
    // QTest runs all test functions on one object, so the count would otherwise carry over.
    m_value = 0;
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::UIUtil::WidgetActivationSwitcherQueue::create();
    // Registration comes before the container sets up its managers, since those are made by
    // registered creators.
    Orbel::OrbelApp::registerAppLibrary();
    m_container = std::make_unique<Orbel::OrbelApp::ContainerSDIImpl>(nullptr);
    m_container->setupManagers();
    QVERIFY(manager());
    m_window = std::make_unique<QMainWindow>();
    m_container->createManagerUI(m_window.get());

    m_first = activeDocument(m_container.get());
    m_second = activeDocument(m_container.get());
    auto* central = new QWidget(m_window.get());
    auto* layout = new QHBoxLayout(central);
    m_firstView = new TestUndoView(m_container.get(), m_first.get(), central);
    m_secondView = new TestUndoView(m_container.get(), m_second.get(), central);
    layout->addWidget(m_firstView);
    layout->addWidget(m_secondView);
    // The window takes ownership of the central widget and with it of both views.
    m_window->setCentralWidget(central);
    guardedDocument = m_first.get();
    Orbel::DocLib::DocGuard::setCurrentDocResolver(&resolveGuardedDocument);
}

void TestOperationManager::cleanup()
{
    // The resolver goes first, so that nothing can be handed a document that is being torn down.
    Orbel::DocLib::DocGuard::setCurrentDocResolver(nullptr);
    guardedDocument = nullptr;
    // The order matters: the window takes the views with it, then the container goes, and the
    // documents, whose stacks the views and the manager refer to, go last.
    m_window.reset();
    m_container.reset();
    m_first.reset();
    m_second.reset();
    // Puts a null creator in place of the one registered in init(), so that the registration does
    // not outlast the test.
    Orbel::OrbelApp::ContainerImpl::registerManagerCreator(OperationManager::managerId, nullptr);
    Orbel::Util::Singleton::destroyAll();
}

void TestOperationManager::addCommand(DocumentObj* document, const QString& text, bool throwOnUndo)
{
    // The stack owns the command from here on, and the push runs redo() at once, which adds one to
    // m_value.
    document->undoStack()->push(new CountingCommand(text, &m_value, throwOnUndo));
}

void TestOperationManager::actionsAreRegistered()
{
    auto* registry = m_container->uiWidgetRegistry();
    QCOMPARE(registry->widgetByKey(QStringLiteral("undoactionopman")), manager()->undoAction());
    QCOMPARE(registry->widgetByKey(QStringLiteral("redoactionopman")), manager()->redoAction());
    QCOMPARE(registry->recordByKey(QStringLiteral("undoactionopman"))->requiredFeatures, QList<int>{99});
    QCOMPARE(manager()->undoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
    QCOMPARE(manager()->undoAction()->objectName(), QStringLiteral("undoaction"));
    QCOMPARE(manager()->redoAction()->text(), QStringLiteral("&Redo"));
    // Taken before the UI is destroyed: the QPointer turning null is what proves that the action
    // was deleted and not merely unregistered.
    QPointer<QAction> undo = manager()->undoAction();
    m_container->destroyManagerUI();
    QVERIFY(!undo);
    QCOMPARE(registry->kindByKey(QStringLiteral("undoactionopman")), 0);
}

void TestOperationManager::anotherManagersLockDisablesBoth()
{
    // Two steps pushed and one undone leave the index at 1 of 2, so both undo and redo are
    // possible before the lock comes in.
    addCommand(m_first.get(), QStringLiteral("first"));
    addCommand(m_first.get(), QStringLiteral("second"));
    m_first->undoStack()->undo();
    manager()->setCurrentView(m_firstView);
    QVERIFY(manager()->undoAction()->isEnabled());
    QVERIFY(manager()->redoAction()->isEnabled());

    QVERIFY(m_first->lockWithKey(QStringLiteral("EditManager")));
    // Called directly with the other manager's key, so the check does not depend on how the lock
    // is announced.
    manager()->onDocLocked(0, QStringLiteral("EditManager"));
    QVERIFY(!manager()->undoAction()->isEnabled());
    QVERIFY(!manager()->redoAction()->isEnabled());
    QVERIFY(m_first->unlockWithKey(QStringLiteral("EditManager")));

    // The manager's own lock is the counter-case: with it held, both actions must stay available.
    // updateButtons() makes the manager judge them again now that the other lock is gone.
    QVERIFY(manager()->lockDoc());
    manager()->updateButtons();
    QVERIFY(manager()->undoAction()->isEnabled());
    QVERIFY(manager()->redoAction()->isEnabled());
    QVERIFY(manager()->unlockDoc());
}

void TestOperationManager::focusRetargetsUndo()
{
    addCommand(m_first.get(), QStringLiteral("in the first"));
    addCommand(m_second.get(), QStringLiteral("in the second"));
    m_window->show();
    // Keyboard focus takes effect only in an active window, so setFocus() has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    m_firstView->setFocus();
    // Polls instead of checking once, as the focus change may need the event loop to run.
    QTRY_COMPARE(manager()->currentStack(), m_first->undoStack());
    QCOMPARE(manager()->undoAction()->toolTip(), QStringLiteral("Undo in the first."));
    m_secondView->setFocus();
    QTRY_COMPARE(manager()->currentStack(), m_second->undoStack());
    QCOMPARE(manager()->undoAction()->toolTip(), QStringLiteral("Undo in the second."));
    manager()->undoAction()->trigger();
    // Only the second stack moves, from 1 to 0; the first stays at 1, which shows that the trigger
    // followed the focus.
    QCOMPARE(m_second->undoStack()->index(), 0);
    QCOMPARE(m_first->undoStack()->index(), 1);
}

void TestOperationManager::noViewDisablesBothWithEmptyTips()
{
    addCommand(m_first.get(), QStringLiteral("first"));
    manager()->setCurrentView(m_firstView);
    QVERIFY(manager()->undoAction()->isEnabled());
    // Reports the loss of focus by a direct call, so no visible window is needed.
    manager()->onObjectFocusDeactivated(m_firstView);
    QVERIFY(!manager()->currentStack());
    for (QAction* action : {manager()->undoAction(), manager()->redoAction()}) {
        QVERIFY(!action->isEnabled());
        // An empty tool tip: Qt then shows the action's own text.
        QCOMPARE(action->toolTip(), QAction(action->text()).toolTip());
        QVERIFY(action->whatsThis().isEmpty());
    }
    // Undo without a view does nothing.
    manager()->undo();
    // The 1 comes from the push; an undo that had run would have made it 0.
    QCOMPARE(m_value, 1);
}

void TestOperationManager::viewThatUndoesItself()
{
    addCommand(m_first.get(), QStringLiteral("first"));
    manager()->setCurrentView(m_firstView);
    m_firstView->selfUndo = true;
    manager()->undo();
    QCOMPARE(m_firstView->undoInViewCount, 1);
    // The counter and the index both stay at 1, so the manager did not also undo on the stack
    // after handing over to the view.
    QCOMPARE(m_value, 1);
    QCOMPARE(m_first->undoStack()->index(), 1);
}

void TestOperationManager::emptyMacroIsNoStep()
{
    addCommand(m_first.get(), QStringLiteral("before"));
    manager()->setCurrentView(m_firstView);
    Orbel::OpMan::UndoStack* stack = m_first->undoStack();
    // In Qt's own QUndoStack a macro without commands still counts as a step. Here it must
    // disappear, or the user would press undo once without any effect.
    stack->beginMacro(QStringLiteral("empty"));
    stack->endMacro();
    QCOMPARE(stack->undoText(), QStringLiteral("before"));
    QCOMPARE(manager()->undoAction()->toolTip(), QStringLiteral("Undo before."));
    manager()->undo();
    // A single undo takes the count from 1 to 0, so it reached the command before the macro.
    QCOMPARE(m_value, 0);
}

void TestOperationManager::exceptionDuringUndoReachesCaller()
{
    addCommand(m_first.get(), QStringLiteral("broken"), true);
    manager()->setCurrentView(m_firstView);
    QSignalSpy done(manager(), &OperationManager::operationDone);
    // Set only in the handler, so the test also fails if undo() swallows the exception and returns
    // normally.
    bool thrown = false;
    try {
        manager()->undo();
    } catch (const Orbel::Util::Exception& error) {
        thrown = true;
        QCOMPARE(error.message(), QStringLiteral("the operation broke"));
    }
    QVERIFY(thrown);
    Orbel::OpMan::UndoStack* stack = m_first->undoStack();
    // The clean-up must run on the failing path too: the stack is no longer busy or undoing,
    // operationDone comes once, and no update remains open. A flag left set here would outlast the
    // failed undo.
    QVERIFY(!stack->isBusy());
    QVERIFY(!stack->isUndoing());
    QCOMPARE(done.count(), 1);
    QCOMPARE(manager()->updateDepth(), 0);
    // The buttons were updated after the failure and still answer.
    QCOMPARE(manager()->undoAction()->isEnabled(), stack->canUndo());
}

void TestOperationManager::redoFollowsUndo()
{
    addCommand(m_first.get(), QStringLiteral("step"));
    manager()->setCurrentView(m_firstView);
    QSignalSpy done(manager(), &OperationManager::operationDone);
    manager()->undo();
    QCOMPARE(m_value, 0);
    QVERIFY(!m_first->undoStack()->isBusy());
    QVERIFY(manager()->redoAction()->isEnabled());
    QCOMPARE(manager()->redoAction()->toolTip(), QStringLiteral("Redo step."));
    // The only step has been undone, so there is no command to name and the general tip appears.
    QCOMPARE(manager()->undoAction()->toolTip(), QStringLiteral("Click this button to undo the operation."));
    manager()->redoAction()->trigger();
    QCOMPARE(m_value, 1);
    // One signal for the undo and one for the redo, though the redo came through the action
    // instead of a method call.
    QCOMPARE(done.count(), 2);
}

void TestOperationManager::contextMenuSeparators_data()
{
    QTest::addColumn<bool>("menuHasEntry");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    // Lists the menu from top to bottom, joined by bars, with a minus sign for a separator.
    QTest::addColumn<QString>("expected");
    // An empty menu gets its separator between undo and redo. A menu with entries gets it before
    // the pair instead, and a single entry in an empty menu gets none.
    QTest::newRow("empty menu, both") << false << true << true << "&Undo|-|&Redo";
    QTest::newRow("menu with entries, both") << true << true << true << "Entry|-|&Undo|&Redo";
    QTest::newRow("only undo") << false << true << false << "&Undo";
    QTest::newRow("only redo") << false << false << true << "&Redo";
    QTest::newRow("entries, only redo") << true << false << true << "Entry|-|&Redo";
    QTest::newRow("nothing") << true << false << false << "Entry";
}

void TestOperationManager::contextMenuSeparators()
{
    QFETCH(bool, menuHasEntry);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);
    QFETCH(QString, expected);
    // Builds the wanted state: for both, two pushes and one undo give index 1 of 2; for redo
    // alone, one push and one undo give 0 of 1; for undo alone, one push gives 1 of 1.
    if (canUndo || canRedo)
        addCommand(m_first.get(), QStringLiteral("one"));
    if (canUndo && canRedo)
        addCommand(m_first.get(), QStringLiteral("two"));
    if (canRedo)
        m_first->undoStack()->undo();
    manager()->setCurrentView(m_firstView);
    QMenu menu;
    if (menuHasEntry)
        menu.addAction(QStringLiteral("Entry"));
    m_firstView->fillContextMenu(&menu, false);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts.join(QLatin1Char('|')), expected);
    // The flag suppresses the entries.
    QMenu flagged;
    m_firstView->fillContextMenu(&flagged, true);
    QVERIFY(flagged.actions().isEmpty());
}

void TestOperationManager::replacedStackIsFollowed()
{
    manager()->setCurrentView(m_firstView);
    QCOMPARE(manager()->currentStack(), m_first->undoStack());
    // The view stays current while its document changes, so no change of focus tells the manager
    // about the new stack. handleOperationStackReplaced() makes it ask the view again.
    m_firstView->setDocument(m_second.get());
    addCommand(m_second.get(), QStringLiteral("on the new document"));
    manager()->handleOperationStackReplaced();
    QCOMPARE(manager()->currentStack(), m_second->undoStack());
    QCOMPARE(manager()->undoAction()->toolTip(), QStringLiteral("Undo on the new document."));
}

// The moc include below is needed because classes with Q_OBJECT, TestUndoView among them, are
// defined in this source file and not in a header.
ORBEL_TEST_MAIN(TestOperationManager)
#include "tst_operationmanager.moc"
