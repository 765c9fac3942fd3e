// The Edit commands on the idea map of a real document window, as a user
// meets them on the Home page: Cut, Copy and Delete follow the selection,
// their keys act once with one undo step, and an open title editor keeps
// its own editing keys.
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/editman/editmanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/buttonfor.h"
#include "tests/support/mapviewof.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbonbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::EditMan::EditManager;
using Orbel::EditMan::EditManagerUI;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::EditWindowFixture;

namespace {

// Creation and title both happen while the operation handle is alive, so they belong to one named
// operation. A failed creation is handed back as null, which init() checks before any test uses
// the idea.
IdeaNode* addIdea(Orbel::Document::DocumentObj* document, const QString& title, double x)
{
    const Orbel::OrbelUtil::OperationHandle operation = document->documentNode()->startOperation(QStringLiteral("add idea"));
    IdeaNode* idea = Orbel::Document::createIdeaUndoable(1, document->documentNode(), 0, Orbel::UIUtil::Vec2D(x, 0.0));
    if (idea)
        idea->setTitle(title);
    return idea;
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so a test starts
// with a new window holding Alpha and Beta and nothing carried over. The raw pointers are set
// again by each init(); the fixture is the one object the class owns.
class TestEditMap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void homeCommandsFollowSelection();
    void oneNoticePerSelection_data();
    void oneNoticePerSelection();
    void deleteKeyActsOnce_data();
    void deleteKeyActsOnce();
    void titleEditorKeepsItsKeys_data();
    void titleEditorKeepsItsKeys();

private:
    QAction* command(const char* key) const;

    std::unique_ptr<EditWindowFixture> m_fixture;
    Orbel::DocWindowMan::DocWindow* m_window = nullptr;
    Orbel::Document::DocumentObj* m_document = nullptr;
    MindmapViewImpl* m_map = nullptr;
    EditManager* m_manager = nullptr;
    IdeaNode* m_alpha = nullptr;
    IdeaNode* m_beta = nullptr;
};

void TestEditMap::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    // The clipboard outlives a single window, so it is emptied before and after each run.
    // Otherwise the "Typed" copied by one row could satisfy or disturb a later one.
    QApplication::clipboard()->clear();
    m_window = EditWindowFixture::openWindow();
    // A failed check in init() makes QtTest skip the test function, so the tests use these
    // pointers without checking them again.
    QVERIFY(m_window);
    m_document = EditWindowFixture::documentOf(m_window);
    m_manager = EditWindowFixture::editManagerOf(m_window);
    m_map = Orbel::Test::mapViewOf(m_window);
    QVERIFY(m_document && m_manager && m_map);
    m_alpha = addIdea(m_document, QStringLiteral("Alpha"), 0.0);
    m_beta = addIdea(m_document, QStringLiteral("Beta"), 300.0);
    QVERIFY(m_alpha && m_beta);
    m_window->show();
    m_window->activateWindow();
    // Focus set on a child takes effect only in the active window, so activation is waited for
    // before the canvas view is given the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_map->canvas()->setMode(Orbel::MMView::CanvasStateRoot::NormalMode);
    m_map->canvasView()->setFocus(Qt::OtherFocusReason);
    // The commands act on the view the manager tracks. Until that is the map, their enabled state
    // says nothing about the map's selection.
    QTRY_COMPARE(m_manager->trackedViewObject(), m_map);
    // The canvas takes no keys while its zoom-to-fit animation runs.
    QTRY_VERIFY(!m_map->canvas()->isAnimating());
    // This comes last so that adding Alpha and Beta is no longer in the history: an undo in a test
    // can reach only what the test did.
    m_document->undoStack()->clear();
}

void TestEditMap::cleanup()
{
    QApplication::clipboard()->clear();
    m_fixture.reset();
}

// Three keys are matched by name and whatever else is passed yields Select All, so a new command
// needs its own branch here before a test can ask for it.
QAction* TestEditMap::command(const char* key) const
{
    EditManagerUI* ui = m_manager->ui();
    const QString name = QString::fromLatin1(key);
    if (name == QLatin1String("cut"))
        return ui->cut;
    if (name == QLatin1String("copy"))
        return ui->copy;
    if (name == QLatin1String("delete"))
        return ui->deleteAction;
    return ui->selectAll;
}

void TestEditMap::homeCommandsFollowSelection()
{
    using Orbel::RibbonLib::RibbonButton;
    // Each pass ends with Alpha selected, so from the second pass on the deselection also checks
    // that an enabled command is switched off again, not just that it starts off.
    for (const char* key : {"cut", "copy", "delete"}) {
        QAction* action = command(key);
        QVERIFY2(action, key);
        // The Home page shows the command.
        RibbonButton* button = Orbel::Test::buttonFor<RibbonButton>(m_window, action);
        QVERIFY2(button, key);
        m_alpha->setSelected(false, true);
        m_beta->setSelected(false, false);
        // The action is polled because its refresh may need the event loop. The button is then
        // checked without waiting, so it must already show the same state as its action.
        QTRY_VERIFY2(!action->isEnabled(), key);
        QVERIFY2(!button->isEnabled(), key);
        m_alpha->setSelected(true, true);
        QTRY_VERIFY2(action->isEnabled(), key);
        QVERIFY2(button->isEnabled(), key);
    }
    // The loop leaves Alpha alone selected, so Beta being selected afterwards can only come from
    // Select All.
    QVERIFY(command("selectall")->isEnabled());
    command("selectall")->trigger();
    QVERIFY(m_alpha->isSelected() && m_beta->isSelected());
}

void TestEditMap::oneNoticePerSelection_data()
{
    // The rows reach the same end state by three routes: the mouse, the idea's own setter and the
    // document node's selection by id. The last is the else branch of the test, so a new row needs
    // a branch of its own.
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("exclusive selection") << "exclusive";
    QTest::newRow("selection by ids") << "ids";
}

// Alpha selected, then Beta alone: the managers refresh on each of the
// map's selection notices, and one change of the selection is one notice.
void TestEditMap::oneNoticePerSelection()
{
    QFETCH(QString, how);
    m_alpha->setSelected(true, true);
    QTRY_VERIFY(command("delete")->isEnabled());
    // The spy starts only after Alpha's selection has reached the commands, which keeps that
    // earlier notice out of the count.
    QSignalSpy notices(m_map, &MindmapViewImpl::selectionChanged);
    if (how == QLatin1String("click")) {
        Orbel::MMView::CanvasItem* item = m_map->canvas()->canvasItemForId(m_beta);
        QVERIFY(item);
        // mapFromScene() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the view around it.
        const QPoint at = m_map->canvasView()->mapFromScene(item->sceneBoundingRect().center());
        QTest::mouseClick(m_map->canvasView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (how == QLatin1String("exclusive")) {
        m_beta->setSelected(true, true);
    } else {
        m_document->documentNode()->selectNodesById({ m_beta->id() }, true);
    }
    QTRY_VERIFY(m_beta->isSelected());
    QVERIFY(!m_alpha->isSelected());
    QCOMPARE(m_document->documentNode()->selectionCount(), 1);
    // Two ideas change state here, Alpha off and Beta on. A notice for each would give 2; the
    // change as a whole has to give 1.
    QCOMPARE(notices.count(), 1);
    QVERIFY(command("delete")->isEnabled());
}

void TestEditMap::deleteKeyActsOnce_data()
{
    // Key and modifiers travel as plain ints and are cast back to their Qt types where the key is
    // sent. The undo text is compared exactly, including its capital or small first letter.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("undoText");

    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "delete" << "Delete items";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "cut" << "cut items";
}

void TestEditMap::deleteKeyActsOnce()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    QFETCH(QString, undoText);

    // The id is taken while Alpha is still in the document. From the key press on, Alpha is looked
    // up by this id and not through the pointer.
    const QUuid alphaId = m_alpha->id();
    m_alpha->setSelected(true, true);
    // The fetched string named command hides the member function, hence the explicit this. The
    // temporary byte array lives until the call has returned, so its constData() stays valid for
    // the lookup.
    QAction* action = this->command(command.toLatin1().constData());
    QTRY_VERIFY(action->isEnabled());
    QSignalSpy triggered(action, &QAction::triggered);
    // Counted after the selection, so that only steps made by the key itself show up as the
    // difference.
    const int steps = m_document->undoStack()->count();
    QTest::keyClick(m_map->canvasView()->viewport(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!m_document->documentNode()->childById(alphaId));
    // The window's command took the key; the map did not act a second time.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(m_document->undoStack()->count(), steps + 1);
    QCOMPARE(m_document->undoStack()->undoText(), undoText);
    QVERIFY(m_document->documentNode()->childById(m_beta->id()));
    // A single undo must bring Alpha back, which shows that the one added step holds the whole
    // removal.
    m_document->undoStack()->undo();
    QVERIFY(m_document->documentNode()->childById(alphaId));
}

void TestEditMap::titleEditorKeepsItsKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clipboard");

    // The cursor stands after "Typ|ed": Delete takes the "e".
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "Typd" << "";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "Typed" << "Typed";
}

void TestEditMap::titleEditorKeepsItsKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, title);
    QFETCH(QString, clipboard);

    m_alpha->setSelected(true, true);
    QTRY_VERIFY(command("delete")->isEnabled());
    Orbel::MMView::Canvas* canvas = m_map->canvas();
    Orbel::MMView::CanvasItem* item = canvas->canvasItemForId(m_alpha);
    QVERIFY(item);
    item->showTitleEdit();
    QVERIFY(item->isTitleEditOpen());
    // Keys sent to the viewport reach the scene's focus item, so typing has to wait until that is
    // the title editor. The cast gives both sides of the comparison the same pointer type.
    QTRY_COMPARE(canvas->focusItem(), static_cast<QGraphicsItem*>(item->titleEdit()));
    QWidget* viewport = m_map->canvasView()->viewport();
    // Selecting the whole title first makes the typed text replace "Alpha" instead of adding to
    // it.
    QTest::keyClick(viewport, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(viewport, QStringLiteral("Typed"));
    QTRY_COMPARE(item->titleEdit()->text(), QStringLiteral("Typed"));
    // The expected clipboard text also picks the preparation. Without one, two Left keys move the
    // cursor from position 5 to 3, so Delete turns "Typed" into "Typd"; with one, the whole title
    // is selected for copying.
    if (clipboard.isEmpty()) {
        QTest::keyClick(viewport, Qt::Key_Left);
        QTest::keyClick(viewport, Qt::Key_Left);
    } else {
        QTest::keyClick(viewport, Qt::Key_A, Qt::ControlModifier);
    }
    // Steps and spies are set up after the typing, so the checks below concern only the one key
    // under test.
    const int steps = m_document->undoStack()->count();
    QSignalSpy deleted(command("delete"), &QAction::triggered);
    QSignalSpy copied(command("copy"), &QAction::triggered);
    QTest::keyClick(viewport, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(item->titleEdit()->text(), title);
    if (!clipboard.isEmpty())
        QTRY_COMPARE(QApplication::clipboard()->text(), clipboard);
    // The map kept its ideas and its history.
    QCOMPARE(deleted.count(), 0);
    // The clipboard text alone could also have come from the window's Copy command; a count of 0
    // shows that the editor did the copying.
    QCOMPARE(copied.count(), 0);
    QVERIFY(m_document->documentNode()->childById(m_alpha->id()));
    QCOMPARE(m_document->undoStack()->count(), steps);
}

QTEST_MAIN(TestEditMap)
#include "tst_editmap.moc"
