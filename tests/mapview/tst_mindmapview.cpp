// The map view in a real document window: taking up its document, the keys
// the canvas passes on, focus tracking by the window's managers and the
// document guard.
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "app/appregistration.h"
#include "app/opman/operationmanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/docguard.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasStateRoot;
using Orbel::MMView::MindmapViewImpl;
using Orbel::MMView::MindmapViewManager;
using Orbel::Test::MapWindowFixture;

namespace {

// Shows the window and puts the keyboard focus on its canvas view, which
// makes the map view the current view of every manager it registered with.
void focusMap(DocWindow* window, MindmapViewImpl* view)
{
    // The order matters: a widget gets the keyboard focus only inside an active window, so the
    // window is shown and activated before setFocus().
    window->show();
    window->activateWindow();
    // activateWindow() is only a request to the window system; this call makes the window active
    // for Qt itself, so the focus change does not depend on the platform's answer.
    QApplication::setActiveWindow(window);
    view->canvasView()->setFocus(Qt::OtherFocusReason);
    // The canvas takes no keys while its zoom-to-fit animation runs.
    QTRY_VERIFY(!view->canvas() || !view->canvas()->isAnimating());
}

// Sends a press and a release to the viewport inside the canvas view. Tests call focusMap() first,
// so that the managers already know the view when the key arrives.
void sendKey(MindmapViewImpl* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(view->canvasView()->viewport(), key, modifiers);
}

} // namespace

// The tests reach windows and documents through static functions of MapWindowFixture, while
// m_fixture only holds the surroundings alive for the length of one test or data row.
class TestMindmapView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowShowsMapView();
    void takingUpDocument_data();
    void takingUpDocument();
    void badDocumentIsRefused_data();
    void badDocumentIsRefused();
    void showDocumentPicksMode_data();
    void showDocumentPicksMode();

    void undoAndRedoKeysReachOperationManager();
    void deleteAndCopyKeysReachView();
    void keysWithoutOperationManager();

    void focusFollowsWindows();
    void lockByOtherManagerRefusesCommands();
    void createLinkedIdeasMode();

private:
    // Held by pointer so that init() can build it anew and cleanup() can end it at a fixed moment;
    // the test object itself lives through all the tests.
    std::unique_ptr<MapWindowFixture> m_fixture;
};

void TestMindmapView::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
}

void TestMindmapView::cleanup()
{
    m_fixture.reset();
    // The clipboard is shared by the whole process, so text copied in one test would still be
    // there in the next.
    QApplication::clipboard()->clear();
}

void TestMindmapView::windowShowsMapView()
{
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    // Whatever key the window passes as its name.
    QCOMPARE(view->objectName(), QStringLiteral("MindmapViewImpl"));
    QVERIFY(view->canvas());
    QCOMPARE(view->doc(), window->doc());
    QCOMPARE(view->scrollArea(), view->canvasView());
    // Looks the manager up by its id and compares it with the typed accessor below: both ways must
    // lead to the same object.
    auto* manager = qobject_cast<MindmapViewManager*>(window->container()->manager(MindmapViewManager::managerId));
    QVERIFY(manager);
    QCOMPARE(window->container()->mindmapViewManager(), manager);
    QCOMPARE(manager->objectName(), QStringLiteral("MindmapViewManager"));
    // The view answers the command interface by its interface name too.
    QVERIFY(view->qt_metacast("MMView::MindmapView"));
    // Going through QObject makes this a real run-time cross-cast to the interface. A cast
    // straight from MindmapViewImpl would be settled by the compiler and prove nothing.
    QVERIFY(dynamic_cast<Orbel::MMView::MindmapView*>(static_cast<QObject*>(view)));
}

void TestMindmapView::takingUpDocument_data()
{
    QTest::addColumn<int>("ideas");
    QTest::newRow("empty map") << 0;
    QTest::newRow("three ideas") << 3;
}

// Fills the document before any view exists, then checks that taking it up shows every idea,
// forgets the steps that built it and does not mark it as changed.
void TestMindmapView::takingUpDocument()
{
    QFETCH(int, ideas);
    DocumentObj* document = MapWindowFixture::newDocument();
    for (int i = 0; i < ideas; ++i)
        MapWindowFixture::addIdea(document, QStringLiteral("Idea %1").arg(i), 150.0 * i, 0.0);
    // Makes sure there is a history to lose; otherwise the count of 0 further down would hold
    // without the view doing anything. The empty map has none, so it is exempt.
    QVERIFY(ideas == 0 || document->undoStack()->count() > 0);
    // Cleared by hand because adding ideas is an edit. If the document is dirty after the window
    // opens, opening it was the cause.
    document->setDirty(false);

    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    QCOMPARE(view->documentNode(), document->documentNode());
    QCOMPARE(view->canvasNode(), document->canvasNode());
    QVERIFY(view->ideaMapStyle());
    QCOMPARE(view->canvas()->ideaItemCount(), ideas);
    // A fresh view starts with an empty history and a clean document.
    QCOMPARE(document->undoStack()->count(), 0);
    QVERIFY(!document->isDirty());
    // The zoom to fit is left pending for the next show instead of being done while the document
    // is taken up.
    QVERIFY(view->canvasView()->fitOnNextShow());
}

// Two degrees of incomplete document: one without a document node, and one that has it but has
// lost its canvas node.
void TestMindmapView::badDocumentIsRefused_data()
{
    QTest::addColumn<bool>("defaultNodes");
    QTest::newRow("no nodes at all") << false;
    QTest::newRow("no canvas node") << true;
}

void TestMindmapView::badDocumentIsRefused()
{
    QFETCH(bool, defaultNodes);
    DocWindow* window = MapWindowFixture::openWindow();
    MindmapViewImpl* shown = MapWindowFixture::mapViewOf(window);
    QVERIFY(shown);

    // A QPointer turns null when its object is deleted, so the later check on it shows that a
    // refusal leaves the document alive.
    QPointer<DocumentObj> bad = new DocumentObj();
    if (defaultNodes) {
        bad->createDefaultNodes();
        bad->setState(Orbel::Document::Node::Active);
        // Takes away only the canvas node. The flush carries out pending deletions, so the two
        // checks after it see the final state.
        delete bad->canvasNode();
        Orbel::Test::flushDeletes();
        QVERIFY(bad->documentNode());
        QVERIFY(!bad->canvasNode());
    }
    // -1 means there is no document node at all, which keeps that case apart from a node with 0
    // children when the value is compared again below.
    const int childCount = bad->documentNode() ? bad->documentNode()->childNodes().size() : -1;
    // Counted after the bad document was created, so a different number later could only come from
    // the attempt to show it.
    const int registered = Orbel::DocLib::DocRegistrySingleton::Instance()->count();

    // Made the way the window's creator makes it.
    auto* container = window->container();
    QSignalSpy taken(container, &QObject::destroyed);
    auto view = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), container, bad.data());
    // A refused document still leaves a usable view: the canvas exists but is empty, and no nodes
    // are held.
    QVERIFY(view->canvas());
    QVERIFY(!view->documentNode());
    QVERIFY(!view->canvasNode());
    QCOMPARE(view->canvas()->ideaItemCount(), 0);
    QVERIFY(bad);
    // Refusing must not repair either. The node count, the dirty flag and the registry all have to
    // stay as they were before the view was made.
    QCOMPARE(bad->documentNode() ? bad->documentNode()->childNodes().size() : -1, childCount);
    QVERIFY(!bad->isDirty());
    QCOMPARE(Orbel::DocLib::DocRegistrySingleton::Instance()->count(), registered);

    // A bad document given to a view that shows a good one: refused before
    // the view announces it, and the good one stays shown.
    QSignalSpy newDocument(shown, &MindmapViewImpl::hasNewDocument);
    // Remembered so that the check at the end compares the very same node, not merely some valid
    // one.
    Orbel::Document::LayeredNode* goodNode = shown->documentNode();
    shown->onDocPtrChanged(window->doc(), bad.data());
    QCOMPARE(newDocument.count(), 0);
    QCOMPARE(shown->documentNode(), goodNode);
}

void TestMindmapView::showDocumentPicksMode_data()
{
    QTest::addColumn<int>("ideas");
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<int>("modeAfter");
    // An empty map goes to brainstorming and a map with ideas to normal editing, but a canvas
    // already brainstorming stays there even when it has ideas.
    QTest::newRow("empty map brainstorms") << 0 << 0 << int(CanvasStateRoot::BrainstormMode);
    QTest::newRow("map with ideas edits") << 2 << 0 << int(CanvasStateRoot::NormalMode);
    QTest::newRow("brainstorm kept") << 2 << int(CanvasStateRoot::BrainstormMode)
                                     << int(CanvasStateRoot::BrainstormMode);
}

void TestMindmapView::showDocumentPicksMode()
{
    QFETCH(int, ideas);
    QFETCH(int, modeBefore);
    QFETCH(int, modeAfter);
    DocumentObj* document = MapWindowFixture::newDocument();
    for (int i = 0; i < ideas; ++i)
        MapWindowFixture::addIdea(document, QStringLiteral("Idea %1").arg(i), 200.0 * i, 0.0);
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    window->show();
    // Overrides whatever mode opening the window left behind, so that showDocument() decides from
    // the row's starting point.
    view->canvas()->setMode(modeBefore);
    view->showDocument();
    QCOMPARE(view->canvas()->mode(), modeAfter);
    // While the canvas is brainstorming the view reports that it accepts no input; in the other
    // mode it does.
    QCOMPARE(view->acceptsInput(), modeAfter != CanvasStateRoot::BrainstormMode);
}

void TestMindmapView::undoAndRedoKeysReachOperationManager()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    focusMap(window, view);
    Orbel::OpMan::OperationManager* operations = window->container()->operationManager();
    QVERIFY(operations);
    // The manager learns of the focus change through events, so wait for it: the undo key has an
    // effect only once this view is the one to undo in.
    QTRY_COMPARE(operations->currentUndoViewObject(), static_cast<QObject*>(view));

    // Added after the window opened, because taking up a document empties its history. An idea
    // added earlier would leave Ctrl+Z nothing to undo.
    IdeaNode* idea = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
    // Undo takes the node out of the document, so from here on the test looks it up by id and
    // leaves the pointer alone.
    const QUuid id = idea->id();
    QCOMPARE(view->canvas()->ideaItemCount(), 1);

    sendKey(view, Qt::Key_Z, Qt::ControlModifier);
    // The canvas item and the document node are checked separately, since undo has to reach both
    // the model and what is shown.
    QTRY_COMPARE(view->canvas()->ideaItemCount(), 0);
    QVERIFY(!document->documentNode()->childById(id));

    sendKey(view, Qt::Key_Y, Qt::ControlModifier);
    QTRY_COMPARE(view->canvas()->ideaItemCount(), 1);
    QVERIFY(document->documentNode()->childById(id));
}

void TestMindmapView::deleteAndCopyKeysReachView()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    focusMap(window, view);
    IdeaNode* alpha = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
    IdeaNode* beta = MapWindowFixture::addIdea(document, QStringLiteral("Beta"), 300.0, 0.0);
    const QUuid betaId = beta->id();
    // The map was empty when it was shown, which puts the canvas in brainstorm mode, where the
    // view accepts no input. Normal mode lets the copy and delete keys through.
    view->canvas()->setMode(CanvasStateRoot::NormalMode);
    alpha->setSelected(true, true);

    sendKey(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QVERIFY(copied->text().contains(QStringLiteral("Alpha")));

    // Must also drop the selection of Alpha: one idea is expected to be left after the delete, so
    // the key may act on Beta alone.
    beta->setSelected(true, true);
    sendKey(view, Qt::Key_Delete);
    QTRY_VERIFY(!document->documentNode()->childById(betaId));
    QCOMPARE(view->canvas()->ideaItemCount(), 1);
}

void TestMindmapView::keysWithoutOperationManager()
{
    // A window whose container has no operation manager.
    Orbel::OrbelApp::ContainerImpl::registerManagerCreator(Orbel::OpMan::OperationManager::managerId, nullptr);
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    // Confirms that registering a null creator took effect; with a manager present, the keys below
    // would undo the new idea.
    QVERIFY(!window->container()->operationManager());
    focusMap(window, view);
    MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
    // There is a step on the stack that could be undone, so the count of 1 further down shows that
    // the key was let go without effect. The direct call to handleUndoKeyPressed() covers the same
    // case without any key routing.
    sendKey(view, Qt::Key_Z, Qt::ControlModifier);
    sendKey(view, Qt::Key_Y, Qt::ControlModifier);
    view->handleUndoKeyPressed();
    QCOMPARE(view->canvas()->ideaItemCount(), 1);

    // A view without container or document has nothing to act on.
    MindmapViewImpl bare(nullptr, "mmview", Qt::WindowFlags(), nullptr, nullptr);
    QVERIFY(!bare.canvas());
    QVERIFY(bare.isReadOnly());
    // These calls have no result to compare; the point is that they return quietly when there is
    // no canvas, container or document.
    bare.handleUndoKeyPressed();
    bare.handleRedoKeyPressed();
    bare.handleWheelDelta(-120, Qt::NoModifier);
    QCOMPARE(bare.selectedIdeaCount(), 0);
    // Magenta is the answer of a view that has no canvas to take a colour from.
    QCOMPARE(bare.fillColor(), QColor(Qt::magenta));
}

// Each window has a container with managers of its own. Moving the focus from the first window to
// the second must give the second window's managers their own view as the current one.
void TestMindmapView::focusFollowsWindows()
{
    DocWindow* first = MapWindowFixture::openWindow();
    DocWindow* second = MapWindowFixture::openWindow();
    MindmapViewImpl* firstView = MapWindowFixture::mapViewOf(first);
    MindmapViewImpl* secondView = MapWindowFixture::mapViewOf(second);
    QVERIFY(firstView && secondView);
    auto* secondManager = second->container()->mindmapViewManager();
    auto* secondOperations = second->container()->operationManager();
    QVERIFY(secondManager && secondOperations);

    focusMap(first, firstView);
    // Waits until the first view is current, so that focusing the second window afterwards is a
    // true change of focus.
    QTRY_COMPARE(first->container()->mindmapViewManager()->currentMindmapViewObject(),
                 static_cast<QObject*>(firstView));
    focusMap(second, secondView);
    // Registered as (view, widget): the manager sees the view itself.
    QTRY_COMPARE(secondManager->currentMindmapViewObject(), static_cast<QObject*>(secondView));
    // The manager hands out the view both as a QObject and as an interface; the two pointers must
    // belong to the same view.
    QCOMPARE(secondManager->currentMindmapView(), static_cast<Orbel::MMView::MindmapView*>(secondView));
    QTRY_COMPARE(secondOperations->currentUndoViewObject(), static_cast<QObject*>(secondView));

    // The Undo action follows the second window's stack.
    auto* secondDocument = static_cast<DocumentObj*>(secondView->documentObj());
    QAction* undo = secondOperations->undoAction();
    // The action may be missing, in which case only the comparison of stacks below is made. When
    // present, it starts disabled because a view just opened has an empty history, and the added
    // idea enables it.
    if (undo) {
        QVERIFY(!undo->isEnabled());
        MapWindowFixture::addIdea(secondDocument, QStringLiteral("Second"), 0.0, 0.0);
        secondOperations->updateButtons();
        QTRY_VERIFY(undo->isEnabled());
    }
    QCOMPARE(secondOperations->currentStack(), secondDocument->undoStack());
}

void TestMindmapView::lockByOtherManagerRefusesCommands()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    IdeaNode* idea = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    idea->setSelected(true, true);
    // The state before the lock, so that each answer below can be seen to flip and the last one to
    // flip back.
    QVERIFY(!view->isReadOnly());
    QVERIFY(view->commandAllowed());
    QCOMPARE(view->ideasLocked(), 0);

    // Another manager of the window takes the document; its guard finds the
    // document only through the window layer's resolver.
    Orbel::DocLib::DocGuard other(window->container(), QStringLiteral("OtherManager"));
    QCOMPARE(other.currentDoc(), static_cast<Orbel::DocLib::Doc*>(document));
    QVERIFY(other.lockDoc());
    // The view was not set read-only itself; it answers so because the lock on its document
    // belongs to another manager.
    QVERIFY(view->isReadOnly());
    QVERIFY(!view->commandAllowed());
    // Goes from 0 to 1 although the idea itself was not locked: a locked document counts for its
    // ideas too.
    QCOMPARE(view->ideasLocked(), 1);
    // The command is simply dropped, so the mode is still off when it is read back.
    view->setCreateLinkedIdeas(true);
    QVERIFY(!view->createLinkedIdeas());

    // Releasing the lock is enough for commands to be allowed again; the view needs no call of its
    // own.
    QVERIFY(other.unlockDoc());
    QVERIFY(view->commandAllowed());
}

void TestMindmapView::createLinkedIdeasMode()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    IdeaNode* idea = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    // Sets a known starting mode, since switching linked ideas off is expected to lead back to
    // normal mode.
    view->canvas()->setMode(CanvasStateRoot::NormalMode);
    idea->setSelected(true, true);
    view->setCreateLinkedIdeas(true);
    // The setting shows up as a canvas mode of its own, so both the mode and the view's answer are
    // checked.
    QCOMPARE(view->canvas()->mode(), int(CanvasStateRoot::LinkedBrainstormMode));
    QVERIFY(view->createLinkedIdeas());
    view->setCreateLinkedIdeas(false);
    QCOMPARE(view->canvas()->mode(), int(CanvasStateRoot::NormalMode));

    // Set while the canvas is back in normal mode, so an unchanged mode afterwards shows that a
    // read-only view ignores the command.
    view->setReadOnly(true);
    view->setCreateLinkedIdeas(true);
    QCOMPARE(view->canvas()->mode(), int(CanvasStateRoot::NormalMode));
}

ORBEL_TEST_MAIN(TestMindmapView)
#include "tst_mindmapview.moc"
