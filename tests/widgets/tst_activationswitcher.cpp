/*
 * Checks which views count as active while the keyboard focus moves. A switcher watches a widget
 * and enters itself in the queue when it is made; the queue is told of a focus change and has the
 * switchers it lists go active or inactive, and their signals end up in the receiver's log. Most
 * tests call the queue's handler directly, so they need no shown window and no real focus; one
 * test goes through the application itself. The services, and with them the queue, are made anew
 * around each test, and the widgets a test makes must be gone before the queue is dropped.
 */
#include "model/node/node.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/windows/nodewidgetactivationselector.h"
#include "widgets/windows/widgetactivationswitcher.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using Orbel::Document::Node;
using Orbel::Document::NodeWidgetActivationSelector;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::WidgetActivationSwitcher;
using Orbel::UIUtil::WidgetActivationSwitcherQueue;

// Receives the switchers' signals through the slot texts callers pass, and
// writes down their order.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Both switchers write to this one list, so it also shows the order of their signals relative
    // to each other.
    QStringList log;

public slots:
    // Object mode passes the watched object along, and the log identifies it by its object name.
    void onObjectFocusActivated(QObject* object) { log.append(QStringLiteral("activated ") + object->objectName()); }
    void onObjectFocusDeactivated(QObject* object)
    {
        log.append(QStringLiteral("deactivated ") + object->objectName());
    }
    void onDocViewFrameActivated() { log.append(QStringLiteral("frame activated")); }
    void onDocViewFrameDeactivated() { log.append(QStringLiteral("frame deactivated")); }
};

namespace {

// A window with two view frames, A (watched in object mode for the view
// object "viewA") and B (plain signals), and the widgets focus must not
// switch the views for.
struct Views
{
    Views()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QFrame* frame : { frameA, frameB })
            layout->addWidget(frame);
        // A layout made with a frame as parent installs itself there. It must exist before
        // addEdit, which reaches it through frame->layout().
        new QVBoxLayout(frameA);
        new QVBoxLayout(frameB);
        editA = addEdit(frameA);
        innerA = addEdit(frameA);
        editB = addEdit(frameB);
        viewA.setObjectName(QStringLiteral("viewA"));
        // SLOT() puts a 1 before the signature. The second text is written out that way by hand,
        // with spaces inside the parentheses, and must connect just like the macro's.
        switcherA = new WidgetActivationSwitcher(&window, frameA, &receiver, SLOT(onObjectFocusActivated(QObject*)),
                                                 "1onObjectFocusDeactivated( QObject* )", true, &viewA, "switcherA");
        switcherB = new WidgetActivationSwitcher(&window, frameB, &receiver, SLOT(onDocViewFrameActivated()),
                                                 SLOT(onDocViewFrameDeactivated()), true, nullptr, nullptr);
    }

    static QLineEdit* addEdit(QWidget* frame)
    {
        auto* edit = new QLineEdit(frame);
        frame->layout()->addWidget(edit);
        return edit;
    }

    // What the application reports when the focus moves.
    void focus(QWidget* widget) { WidgetActivationSwitcherQueue::Instance()->handleFocusChanged(nullptr, widget); }

    // Declared first because the frames below are made with its address. It is therefore destroyed
    // last and takes the frames and their edits with it.
    QWidget window;
    QFrame* frameA = new QFrame(&window);
    QFrame* frameB = new QFrame(&window);
    QLineEdit* editA = nullptr;
    QLineEdit* innerA = nullptr;
    QLineEdit* editB = nullptr;
    QObject viewA;
    Receiver receiver;
    WidgetActivationSwitcher* switcherA = nullptr;
    WidgetActivationSwitcher* switcherB = nullptr;
};

} // namespace

class TestActivationSwitcher : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so no switcher
    // or ignored widget is carried over. The test's own locals are already destroyed when cleanup
    // drops the queue.
    void init() { m_services = std::make_unique<WidgetServices>(); }
    void cleanup() { m_services.reset(); }

    void focusThatMustNotSwitchLeavesTheViewActive_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : { "tool button", "tree view", "list widget", "dock widget", "modal dialog",
                                  "ignored tool bar", "not covered", "no focus" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    // View A is made active first, then the focus goes to a widget that must be passed over. The
    // log has to stay at its single entry: B does not come on, and A is not switched off either.
    void focusThatMustNotSwitchLeavesTheViewActive()
    {
        QFETCH(QString, kind);
        Views views;
        views.focus(views.editA);
        QVERIFY(views.switcherA->isActive());
        QCOMPARE(views.receiver.log, QStringList{ QStringLiteral("activated viewA") });

        // Every candidate sits inside frame B, so that only the rule that
        // ignores it keeps B from taking over.
        QWidget* target = nullptr;
        // Declared after the views, so it is destroyed before its parent frame, which would
        // otherwise try to delete an object on the stack.
        QDialog dialog(views.frameB);
        if (kind == QLatin1String("tool button")) {
            target = new QToolButton(views.frameB);
        } else if (kind == QLatin1String("tree view")) {
            target = new QTreeView(views.frameB);
        } else if (kind == QLatin1String("list widget")) {
            target = new QListWidget(views.frameB);
        } else if (kind == QLatin1String("dock widget")) {
            target = new QDockWidget(views.frameB);
            // A dock widget takes no focus by default. Giving it a policy leaves its being a dock
            // widget as the only reason to ignore it.
            target->setFocusPolicy(Qt::StrongFocus);
        } else if (kind == QLatin1String("modal dialog")) {
            // The modality is only set and the dialog never shown; the edit inside it must be
            // ignored for the window it belongs to.
            dialog.setWindowModality(Qt::ApplicationModal);
            target = new QLineEdit(&dialog);
        } else if (kind == QLatin1String("ignored tool bar")) {
            auto* toolBar = new QToolBar(views.frameB);
            target = new QLineEdit(toolBar);
            // Registered after the edit was made, because only children present at this moment are
            // ignored with the tool bar.
            WidgetActivationSwitcherQueue::Instance()->addIgnoredWidget(toolBar, true);
        } else if (kind == QLatin1String("not covered")) {
            // A direct child of the window, inside neither frame, so no switcher watches it.
            target = new QLineEdit(&views.window);
        } else {
            target = new QLineEdit(views.frameB);
            // A line edit accepts focus by default, so the policy has to be taken away.
            target->setFocusPolicy(Qt::NoFocus);
        }
        views.focus(target);

        QCOMPARE(views.receiver.log, QStringList{ QStringLiteral("activated viewA") });
        QVERIFY(views.switcherA->isActive());
        QVERIFY(!views.switcherB->isActive());
        // A null focus widget is ignored as well.
        views.focus(nullptr);
        QVERIFY(views.switcherA->isActive());
    }

    // Four moves give five entries. The move within frame A logs nothing, and each move to the
    // other frame logs the deactivation before the activation.
    void focusMovingBetweenFramesDeactivatesFirst()
    {
        Views views;
        views.focus(views.editA);
        views.focus(views.innerA);
        views.focus(views.editB);
        views.focus(views.innerA);
        QCOMPARE(views.receiver.log,
                 (QStringList{ QStringLiteral("activated viewA"), QStringLiteral("deactivated viewA"),
                               QStringLiteral("frame activated"), QStringLiteral("frame deactivated"),
                               QStringLiteral("activated viewA") }));
        QCOMPARE(views.switcherA->objectName(), QStringLiteral("switcherA"));
    }

    // The edit has a switcher of its own and also lies inside frame A. Focus on it must turn on
    // both, without the inner one pushing out the outer.
    void nestedSwitchersAreActiveTogether()
    {
        Views views;
        // Receiver and slots may be null; the switcher still emits its signals, and the spy
        // listens to them directly.
        QSignalSpy inner(new WidgetActivationSwitcher(&views.window, views.innerA, nullptr, nullptr, nullptr, false,
                                                      nullptr, nullptr),
                         qOverload<>(&WidgetActivationSwitcher::activated));
        views.focus(views.innerA);
        QCOMPARE(inner.size(), 1);
        QVERIFY(views.switcherA->isActive());
    }

    // Two object mode switchers watch frame A, one with a living object and one whose object is
    // deleted. Both change their state, but the second sends neither kind of signal, not even the
    // plain one in place of the other.
    void aSwitcherWhoseObjectIsGoneSwitchesSilently()
    {
        Views views;
        QSignalSpy objectSignals(views.switcherA, qOverload<QObject*>(&WidgetActivationSwitcher::activated));
        QSignalSpy plainSignals(views.switcherA, qOverload<>(&WidgetActivationSwitcher::activated));
        auto* object = new QObject;
        auto* switcher = new WidgetActivationSwitcher(&views.window, views.frameA, nullptr, nullptr, nullptr, true,
                                                      object, nullptr);
        QSignalSpy gone(switcher, qOverload<QObject*>(&WidgetActivationSwitcher::activated));
        QSignalSpy goneDeactivated(switcher, qOverload<QObject*>(&WidgetActivationSwitcher::deactivated));
        QSignalSpy gonePlain(switcher, qOverload<>(&WidgetActivationSwitcher::activated));
        // Deleted before the first focus change, so the switcher must notice the loss by itself
        // and not use the old pointer.
        delete object;

        views.focus(views.editA);
        QVERIFY(switcher->isActive());
        QCOMPARE(gone.size(), 0);
        QCOMPARE(gonePlain.size(), 0);
        QCOMPARE(objectSignals.size(), 1);
        // Object mode replaces the plain signal and does not add to it.
        QCOMPARE(plainSignals.size(), 0);
        views.focus(views.editB);
        QVERIFY(!switcher->isActive());
        QCOMPARE(goneDeactivated.size(), 0);
    }

    void ignoredChildrenAreThoseOfTheMomentOfRegistering()
    {
        Views views;
        auto* toolBar = new QToolBar(views.frameB);
        auto* early = new QLineEdit(toolBar);
        WidgetActivationSwitcherQueue* queue = WidgetActivationSwitcherQueue::Instance();
        queue->addIgnoredWidget(toolBar, true);
        // The size after the first registration is the reference: a repeated tool bar, a child
        // already listed and a null pointer must not make the list grow.
        const qsizetype listed = queue->ignoredWidgets().size();
        QVERIFY(queue->ignoredWidgets().contains(early));
        queue->addIgnoredWidget(toolBar, true);
        queue->addIgnoredWidget(early, false);
        queue->addIgnoredWidget(nullptr, true);
        QCOMPARE(queue->ignoredWidgets().size(), listed);
        // Made after the registration and so not ignored, although it sits in the same tool bar as
        // the early one.
        auto* late = new QLineEdit(toolBar);

        views.focus(views.editA);
        views.focus(early);
        QVERIFY(views.switcherA->isActive());
        // The late edit lies inside frame B, so focusing it hands the activation from A to B.
        views.focus(late);
        QVERIFY(!views.switcherA->isActive());
        QVERIFY(views.switcherB->isActive());

        // A dead entry is used again.
        delete early;
        auto* other = new QLineEdit(&views.window);
        queue->addIgnoredWidget(other, false);
        // The size is unchanged although a new widget was added, since it took the entry of the
        // deleted edit.
        QCOMPARE(queue->ignoredWidgets().size(), listed);
    }

    void aDestroyedSwitcherLeavesTheQueue()
    {
        Views views;
        WidgetActivationSwitcherQueue* queue = WidgetActivationSwitcherQueue::Instance();
        QCOMPARE(queue->switcherCount(), 2);
        // The pointer in views dangles from here on and must not be used again in this test.
        delete views.switcherB;
        QCOMPARE(queue->switcherCount(), 1);
        // With its switcher gone, focus in frame B logs nothing; the one entry comes from the move
        // to A after it.
        views.focus(views.editB);
        views.focus(views.editA);
        QCOMPARE(views.receiver.log, QStringList{ QStringLiteral("activated viewA") });
    }

    void aSwitcherIsListedOnceAndItsEntryIsUsedAgain()
    {
        Views views;
        WidgetActivationSwitcherQueue* queue = WidgetActivationSwitcherQueue::Instance();
        // The constructor has already listed this switcher, so adding it again must not count
        // twice. Null is ignored in both directions, and the count stays at 2.
        queue->addSwitcher(views.switcherA);
        queue->addSwitcher(nullptr);
        queue->removeSwitcher(nullptr);
        QCOMPARE(queue->switcherCount(), 2);
        queue->removeSwitcher(views.switcherA);
        // The second removal finds nothing and must not lower the count further.
        queue->removeSwitcher(views.switcherA);
        QCOMPARE(queue->switcherCount(), 1);
        views.focus(views.editA);
        // The switcher still exists but is no longer listed, so focus in its frame does not reach
        // it.
        QVERIFY(views.receiver.log.isEmpty());

        // Listed again, in its old entry: it switches as before, and a
        // switcher made after it still comes on too.
        queue->addSwitcher(views.switcherA);
        auto* frameC = new QFrame(&views.window);
        auto* editC = new QLineEdit(frameC);
        auto* switcherC = new WidgetActivationSwitcher(&views.window, frameC, &views.receiver,
                                                       SLOT(onDocViewFrameActivated()),
                                                       SLOT(onDocViewFrameDeactivated()), true, nullptr, nullptr);
        QCOMPARE(queue->switcherCount(), 3);
        views.focus(views.editA);
        QCOMPARE(views.receiver.log, QStringList{ QStringLiteral("activated viewA") });
        views.focus(editC);
        QVERIFY(switcherC->isActive());
        QVERIFY(!views.switcherA->isActive());
        delete switcherC;
        QCOMPARE(queue->switcherCount(), 2);
    }

    // Here the focus really moves and the handler is not called by hand, which shows that the
    // queue listens to the application.
    void theApplicationsFocusChangesDriveTheSwitchers()
    {
        Views views;
        views.window.show();
        QApplication::setActiveWindow(&views.window);
        // A widget gets the keyboard focus only in an active window, so the test has to wait for
        // this before it calls setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&views.window));
        views.editA->setFocus();
        QTRY_VERIFY(views.switcherA->isActive());
        views.editB->setFocus();
        QTRY_VERIFY(views.switcherB->isActive());
        QVERIFY(!views.switcherA->isActive());
    }

    // Focus inside a node's editor selects that node and unselects its siblings. The selector must
    // also survive the deletion of its node.
    void nodeEditorFocusSelectsItsNode()
    {
        Node parent;
        QList<Node*> children;
        for (int i = 0; i < 3; ++i) {
            const QUuid id = QUuid::createUuid();
            parent.createChild_p(Node::PlainNodeType, id);
            children.append(parent.childById(id));
        }
        Node* edited = children.at(1);
        // Both siblings start selected and the edited node does not, so the focus change has to
        // turn all three states round.
        children.at(0)->setSelected(true, false);
        children.at(2)->setSelected(true, false);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* editor = new QFrame(&window);
        layout->addWidget(editor);
        auto* line = new QLineEdit(editor);
        auto* elsewhere = new QLineEdit(&window);
        auto* selector = new NodeWidgetActivationSelector(editor, edited, editor, true);
        QCOMPARE(selector->idea(), edited);
        QVERIFY(selector->includeChildren());
        QVERIFY(!selector->objectMode());

        // The focused line is a child of the editor, which the selector covers because it was made
        // to include children.
        WidgetActivationSwitcherQueue::Instance()->handleFocusChanged(nullptr, line);
        QVERIFY(edited->isSelected());
        QVERIFY(!children.at(0)->isSelected());
        QVERIFY(!children.at(2)->isSelected());

        // Leaving changes nothing.
        auto* otherEditor = new NodeWidgetActivationSelector(elsewhere, children.at(0), elsewhere, false);
        // The other editor's selector now selects child 0, and the edited node stays selected
        // beside it.
        WidgetActivationSwitcherQueue::Instance()->handleFocusChanged(line, elsewhere);
        QVERIFY(!selector->isActive());
        QVERIFY(edited->isSelected());
        QVERIFY(children.at(0)->isSelected());
        delete otherEditor;

        // A deleted node is ignored.
        parent.deleteChild_p(edited);
        // Carries out pending deferred deletions at once, as the test does not return to the event
        // loop. After this the pointer to the edited node must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!selector->idea());
        WidgetActivationSwitcherQueue::Instance()->handleFocusChanged(elsewhere, line);
        // The selector still becomes active; it merely has no node left to select.
        QVERIFY(selector->isActive());
    }

private:
    // Held by pointer so that init and cleanup decide when the services live; it is null between
    // two tests.
    std::unique_ptr<WidgetServices> m_services;
};

ORBEL_TEST_MAIN(TestActivationSwitcher)
#include "tst_activationswitcher.moc"
