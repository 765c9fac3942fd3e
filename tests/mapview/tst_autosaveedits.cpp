// An autosave beside the editing on the map: it writes what the document
// holds and leaves open title editors, the brainstorm, the focus and the undo
// steps as they are. The first idea of a new map outlasts the idle close of
// title editors, and taking it back with its brainstorm changes nothing. The
// window title's " *" and the close prompt tell the same story.
#include "app/appenv.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasItem;
using Orbel::MMView::CanvasStateRoot;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;

namespace {

// What is being edited when a test acts. The values travel through the test tables as int; Nothing
// means that no title editor is opened.
enum Open { FirstIdea, TypedTitle, LinkTitle, Nothing };

// Finds the manager through the window's container by its id; the result is null if there is none
// of that type, so callers check it.
DocumentManager* documentManagerOf(const DocWindow* window)
{
    return qobject_cast<DocumentManager*>(window->container()->manager(DocumentManager::managerId));
}

// Whether closing the window asks about its document; the question is
// answered with Cancel, so the window stays.
bool closeAsks(DocWindow* window)
{
    // A true answer from queryClose means that the window may close without a question. A missing
    // manager also counts as not asking, so a test expecting the question fails rather than
    // crashes.
    DocumentManager* manager = documentManagerOf(window);
    if (!manager || manager->queryClose(window))
        return false;
    // A refused close without a message box on show is not a question either.
    QMessageBox* box = Orbel::Test::shownMessageBox();
    if (!box)
        return false;
    box->button(QMessageBox::Cancel)->click();
    // The box is deleted here so that a later call cannot find this one and take it for its own
    // question.
    delete box;
    return true;
}

// What the user sees of the undo history.
QStringList history(const DocumentObj* document)
{
    const Orbel::Document::DocumentUndoStack* stack = document->undoStack();
    // The step count comes first because a test reads it back as a number; a dash stands for a
    // direction in which there is nothing to undo or redo.
    return { QString::number(stack->count()), QString::number(stack->index()),
             stack->canUndo() ? stack->undoText() : QStringLiteral("-"),
             stack->canRedo() ? stack->redoText() : QStringLiteral("-") };
}

bool titleStarred(const DocWindow* window)
{
    return window->windowTitle().endsWith(QStringLiteral(" *"));
}

} // namespace

// A test builds a document, shows it with showWindow, opens an editor where the map has not done
// so itself, and then compares the state before and after an event. The fixture is made anew for
// every data row, and anything set statically has to be put back in cleanup.
class TestAutosaveEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void autosaveLeavesEditingAlone_data();
    void autosaveLeavesEditingAlone();
    void firstIdeaOutlastsTheIdleClose();
    void endedFirstBrainstormLeavesNoChange();
    void leavingTheWindowKeepsWhatWasTyped_data();
    void leavingTheWindowKeepsWhatWasTyped();
    void typedTitleIsSavedAndAskedAbout_data();
    void typedTitleIsSavedAndAskedAbout();

private:
    // A shown window for the document, brought up as the program brings a
    // document window up (an empty map starts its brainstorm).
    DocWindow* showWindow(DocumentObj* document) const;

    std::unique_ptr<MapWindowFixture> m_fixture;
};

void TestAutosaveEdits::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
    // The setting is on before a test makes its document and window.
    Orbel::OrbelBase::AppEnv::Instance()->setAutoSaveFiles(true);
    DocumentManagerSingleton::create()->setDocumentExtension(QStringLiteral("vlod"));
}

void TestAutosaveEdits::cleanup()
{
    // The idle times are set on the class and outlast the fixture, so the short ones of
    // firstIdeaOutlastsTheIdleClose would otherwise close editors in the tests after it.
    CanvasItem::setTitleEditIdleTimes(30000, 20000);
    // A check that fails midway can leave a message box open. The loop runs over a returned list,
    // so deleting a box does not disturb it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget))
            delete widget;
    }
    m_fixture.reset();
}

// Opens the window, has the window manager show it by the document's id, and waits until it is
// active, because the tests look at the keyboard focus. A window that stays inactive gives a
// warning here and leaves the failure to the checks that follow.
DocWindow* TestAutosaveEdits::showWindow(DocumentObj* document) const
{
    DocWindow* window = MapWindowFixture::openWindow(document);
    DocWindowManagerSingleton::Instance()->showWindowForDocument(document->uuid());
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the document window did not become active");
    return window;
}

void TestAutosaveEdits::autosaveLeavesEditingAlone_data()
{
    QTest::addColumn<int>("open");
    QTest::newRow("first idea's editor") << int(FirstIdea);
    QTest::newRow("title editor with typed text") << int(TypedTitle);
    QTest::newRow("link title editor") << int(LinkTitle);
    QTest::newRow("nothing open") << int(Nothing);
}

void TestAutosaveEdits::autosaveLeavesEditingAlone()
{
    QFETCH(int, open);
    DocumentObj* document = MapWindowFixture::newDocument();
    IdeaNode* alpha = nullptr;
    IdeaNode* beta = nullptr;
    // The first idea's row leaves the map empty, since only then does showing the window start a
    // brainstorm with an idea of its own. The other rows share one map of two linked ideas.
    if (open != FirstIdea) {
        alpha = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
        beta = MapWindowFixture::addIdea(document, QStringLiteral("Beta"), 300.0, 0.0);
        QVERIFY(Orbel::Document::addLinkBetween(document->documentNode(), 0, alpha->id(), beta->id(),
                                                Orbel::UIUtil::Vec2DList(), alpha->id()));
    }
    DocWindow* window = showWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view && view->canvas());
    Canvas* canvas = view->canvas();

    // A guarded pointer: should the item be deleted along the way, it turns null and the later
    // checks fail instead of reading freed memory.
    QPointer<CanvasItem> editing;
    QString typed;
    switch (open) {
    case FirstIdea:
        // Showing the empty map has already made this idea and opened its editor, so nothing is
        // opened here and typed stays empty.
        QCOMPARE(canvas->ideaItemCount(), 1);
        editing = canvas->ideaItems().first();
        break;
    case TypedTitle:
        // The mode is set before the editor opens, so that the change of mode cannot affect the
        // open editor.
        canvas->setMode(CanvasStateRoot::NormalMode);
        editing = canvas->canvasItemForId(alpha);
        editing->showTitleEdit();
        typed = QStringLiteral("Typed, not yet a title");
        break;
    case LinkTitle:
        canvas->setMode(CanvasStateRoot::NormalMode);
        QCOMPARE(canvas->linkItemCount(), 1);
        editing = canvas->linkItems().first();
        editing->showTitleEdit();
        typed = QStringLiteral("Typed along the link");
        break;
    default:
        canvas->setMode(CanvasStateRoot::NormalMode);
        break;
    }
    if (open != Nothing) {
        QVERIFY(editing && editing->isTitleEditOpen());
        // The editor has taken the focus, as it does 100 ms after opening.
        QTRY_COMPARE(canvas->focusItem(), static_cast<QGraphicsItem*>(editing->titleEdit()));
        // The text goes in after the focus has settled and before the state is recorded below.
        if (!typed.isEmpty())
            editing->titleEdit()->setText(typed);
    }
    // Everything the autosave must leave alone is recorded right before the tick, so that a
    // difference afterwards comes from the autosave.
    const int mode = canvas->mode();
    QGraphicsItem* focusItem = canvas->focusItem();
    QWidget* focusWidget = QApplication::focusWidget();
    const QStringList steps = history(document);
    const bool dirty = document->isDirty();
    // Adding Alpha, Beta and the link changed the document, while the idea that the brainstorm
    // made does not count as a change.
    QCOMPARE(dirty, open != FirstIdea);

    // The timer's tick.
    document->callAutoSave();

    // A changed document was written as it stands, without what is still
    // being typed.
    const QString copy = document->autoSaveFileName();
    // An unchanged document gets no autosave file, which shows as an empty name.
    QCOMPARE(!copy.isEmpty(), dirty);
    if (dirty) {
        QFile file(copy);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(copy));
        const QByteArray written = file.readAll();
        // Finding the stored title shows that the file has the map in it, so the absence of the
        // typed text below means something.
        QVERIFY(written.contains("Alpha"));
        if (!typed.isEmpty())
            QVERIFY(!written.contains(typed.toUtf8()));
    }
    QCOMPARE(canvas->mode(), mode);
    QCOMPARE(canvas->ideaItemCount(), open == FirstIdea ? 1 : 2);
    if (open != Nothing) {
        QVERIFY(editing && editing->isTitleEditOpen());
        // For the first idea typed is empty, so this also checks that its editor is still blank.
        QCOMPARE(editing->titleEdit()->text(), typed);
    }
    QCOMPARE(canvas->focusItem(), focusItem);
    QCOMPARE(QApplication::focusWidget(), focusWidget);
    QCOMPARE(history(document), steps);
    // The autosave writes a copy and must not mark the document as saved: a changed one stays
    // changed.
    QCOMPARE(document->isDirty(), dirty);
    QCOMPARE(titleStarred(window), window->isModified());
    QCOMPARE(window->isModified(), dirty);
    // This comes last because asking about the close can itself store an open editor's text as the
    // title, as typedTitleIsSavedAndAskedAbout shows.
    QCOMPARE(closeAsks(window), dirty);
}

void TestAutosaveEdits::firstIdeaOutlastsTheIdleClose()
{
    // Set before either window is shown, so that both editors open under the short times.
    CanvasItem::setTitleEditIdleTimes(50, 50);
    DocumentObj* fresh = MapWindowFixture::newDocument();
    DocWindow* first = showWindow(fresh);
    Canvas* freshCanvas = MapWindowFixture::mapViewOf(first)->canvas();
    QCOMPARE(freshCanvas->ideaItemCount(), 1);
    const QPointer<CanvasItem> firstIdea = freshCanvas->ideaItems().first();
    QVERIFY(firstIdea->isTitleEditOpen());

    // Opened later on a map of two ideas, an idle editor closes by itself.
    DocumentObj* other = MapWindowFixture::newDocument();
    IdeaNode* alpha = MapWindowFixture::addIdea(other, QStringLiteral("Alpha"), 0.0, 0.0);
    MapWindowFixture::addIdea(other, QStringLiteral("Beta"), 300.0, 0.0);
    DocWindow* second = showWindow(other);
    Canvas* otherCanvas = MapWindowFixture::mapViewOf(second)->canvas();
    otherCanvas->setMode(CanvasStateRoot::NormalMode);
    const QPointer<CanvasItem> idle = otherCanvas->canvasItemForId(alpha);
    idle->showTitleEdit();
    QVERIFY(idle->isTitleEditOpen());
    // Keeps the event loop running until the editor closes, and fails if that takes longer than Qt
    // Test's default wait of five seconds.
    QTRY_VERIFY(!idle->isTitleEditOpen());

    // The only idea of the new map still waits for its title, in its
    // brainstorm, and nothing has changed.
    QVERIFY(firstIdea && firstIdea->isTitleEditOpen());
    QCOMPARE(freshCanvas->ideaItemCount(), 1);
    QCOMPARE(freshCanvas->mode(), int(CanvasStateRoot::BrainstormMode));
    QVERIFY(!fresh->isDirty());
    QVERIFY(!titleStarred(first));
}

void TestAutosaveEdits::endedFirstBrainstormLeavesNoChange()
{
    DocumentObj* document = MapWindowFixture::newDocument();
    DocWindow* window = showWindow(document);
    Canvas* canvas = MapWindowFixture::mapViewOf(window)->canvas();
    QCOMPARE(canvas->ideaItemCount(), 1);
    QVERIFY(!document->isDirty());

    // Leaving the brainstorm takes its empty idea back.
    canvas->setMode(CanvasStateRoot::NormalMode);
    // The idea may go only after control returns to the event loop, so the count is polled.
    QTRY_COMPARE(canvas->ideaItemCount(), 0);
    QVERIFY(!document->isDirty());
    const Orbel::Document::DocumentUndoStack* stack = document->undoStack();
    // Both directions have to be empty: had the idea been removed by undoing an ordinary step,
    // that step would still be there to redo.
    QVERIFY2(!stack->canUndo(), qPrintable(stack->undoText()));
    QVERIFY2(!stack->canRedo(), qPrintable(stack->redoText()));
    QVERIFY(!titleStarred(window));
    QVERIFY(!closeAsks(window));
}

// The columns tell whether the map starts empty and what is typed; the untouched row leaves the
// text empty, and its editor must still be open and blank afterwards.
void TestAutosaveEdits::leavingTheWindowKeepsWhatWasTyped_data()
{
    QTest::addColumn<bool>("freshMap");
    QTest::addColumn<QString>("typed");
    QTest::newRow("selected idea of a map of two") << false << QStringLiteral("Typed before leaving");
    QTest::newRow("first idea of a new map, typed") << true << QStringLiteral("First words");
    QTest::newRow("first idea of a new map, untouched") << true << QString();
}

// The focus leaves the map for another window: an editor that closes when
// idle closes with its text as the title, in one step; the only idea of a
// new map goes on waiting for its title with what was typed, and nothing
// changes.
void TestAutosaveEdits::leavingTheWindowKeepsWhatWasTyped()
{
    QFETCH(bool, freshMap);
    QFETCH(QString, typed);
    DocumentObj* document = MapWindowFixture::newDocument();
    IdeaNode* alpha = nullptr;
    if (!freshMap) {
        alpha = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
        MapWindowFixture::addIdea(document, QStringLiteral("Beta"), 300.0, 0.0);
    }
    DocWindow* window = showWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    Canvas* canvas = view->canvas();
    QPointer<CanvasItem> editing;
    if (freshMap) {
        QCOMPARE(canvas->ideaItemCount(), 1);
        editing = canvas->ideaItems().first();
    } else {
        canvas->setMode(CanvasStateRoot::NormalMode);
        // The idea is selected as well as edited, as it would be when a user leaves the window in
        // the middle of typing.
        document->documentNode()->selectNodesById({ alpha->id() }, true);
        editing = canvas->canvasItemForId(alpha);
        editing->showTitleEdit();
    }
    QVERIFY(editing && editing->isTitleEditOpen());
    QTRY_COMPARE(canvas->focusItem(), static_cast<QGraphicsItem*>(editing->titleEdit()));
    if (!typed.isEmpty())
        editing->titleEdit()->setText(typed);
    // Without this check, a view that was never active would satisfy the wait for it to become
    // inactive at once, and the test would prove nothing.
    QVERIFY(view->isActive());
    // Recorded after the typing, so a step found later was made by leaving the window and not by
    // the text going in.
    const QStringList steps = history(document);
    const bool dirty = document->isDirty();

    DocumentObj* other = MapWindowFixture::newDocument();
    // The other map gets an idea so that it is not empty and starts no brainstorm of its own.
    MapWindowFixture::addIdea(other, QStringLiteral("Elsewhere"), 0.0, 0.0);
    showWindow(other);
    // The change of focus arrives through events, and the checks below hold only once the view has
    // heard of it.
    QTRY_VERIFY(!view->isActive());

    QVERIFY(editing);
    if (freshMap) {
        QVERIFY(editing->isTitleEditOpen());
        QCOMPARE(editing->titleEdit()->text(), typed);
        QCOMPARE(canvas->ideaItemCount(), 1);
        QCOMPARE(canvas->mode(), int(CanvasStateRoot::BrainstormMode));
        QCOMPARE(history(document), steps);
        QCOMPARE(document->isDirty(), dirty);
    } else {
        QVERIFY(!editing->isTitleEditOpen());
        QCOMPARE(alpha->title(), typed);
        Orbel::Document::DocumentUndoStack* stack = document->undoStack();
        // One step more than before: a count of 3 must have become 4. Undoing that single step has
        // to bring back the whole old title.
        QCOMPARE(stack->count(), steps.first().toInt() + 1);
        stack->undo();
        QCOMPARE(alpha->title(), QStringLiteral("Alpha"));
    }
}

// Nothing has no row here, because the test needs an open editor to type into.
void TestAutosaveEdits::typedTitleIsSavedAndAskedAbout_data()
{
    QTest::addColumn<int>("open");
    QTest::newRow("first idea of a new map") << int(FirstIdea);
    QTest::newRow("idea of a saved map") << int(TypedTitle);
    QTest::newRow("link of a saved map") << int(LinkTitle);
}

// Typed into an open title editor and not yet ended: closing the window asks
// about it, and saving writes it. The editor stays open with its cursor
// where it was, so the user types on.
void TestAutosaveEdits::typedTitleIsSavedAndAskedAbout()
{
    QFETCH(int, open);
    // The folder removes itself with its files when the test returns, also when a check fails.
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DocumentObj* document = MapWindowFixture::newDocument();
    Orbel::Document::DrawableNode* titled = nullptr;
    if (open != FirstIdea) {
        IdeaNode* alpha = MapWindowFixture::addIdea(document, QStringLiteral("Alpha"), 0.0, 0.0);
        IdeaNode* beta = MapWindowFixture::addIdea(document, QStringLiteral("Beta"), 300.0, 0.0);
        QVERIFY(Orbel::Document::addLinkBetween(document->documentNode(), 0, alpha->id(), beta->id(),
                                                Orbel::UIUtil::Vec2DList(), alpha->id()));
        // A name and a clean state make the map look saved without writing it. Left changed by the
        // added ideas, it would bring up the close question whatever was typed.
        document->setFileName(folder.filePath(QStringLiteral("saved.vlod")));
        document->setClean();
        titled = alpha;
    }
    DocWindow* window = showWindow(document);
    Canvas* canvas = MapWindowFixture::mapViewOf(window)->canvas();
    QPointer<CanvasItem> editing;
    if (open == FirstIdea) {
        QCOMPARE(canvas->ideaItemCount(), 1);
        editing = canvas->ideaItems().first();
    } else {
        canvas->setMode(CanvasStateRoot::NormalMode);
        if (open == LinkTitle)
            editing = canvas->linkItems().first();
        else
            editing = canvas->canvasItemForId(titled);
        editing->showTitleEdit();
    }
    QVERIFY(editing && editing->isTitleEditOpen());
    QTRY_COMPARE(canvas->focusItem(), static_cast<QGraphicsItem*>(editing->titleEdit()));
    // The text edit inside the editor is used directly because its cursor position is checked too.
    auto* text = qobject_cast<QTextEdit*>(editing->titleEdit()->widget());
    QVERIFY(text);
    const QString typed = QStringLiteral("Typed and not yet ended");
    text->setPlainText(typed);
    // Setting the text leaves the cursor at the start. Moving it to the end puts it at position
    // 23, the length of the text, so a cursor that was reset would show.
    text->moveCursor(QTextCursor::End);
    // Text in an open editor does not by itself change the document; the question about closing
    // has to take it into account.
    QVERIFY(!document->isDirty());
    QVERIFY(!titleStarred(window));

    // Asked about; Cancel keeps the window, the editor and what it holds.
    QVERIFY(closeAsks(window));
    // Asking has stored the typed text as the title, which makes the document changed and stars
    // the window even though the answer was Cancel.
    QVERIFY(document->isDirty());
    QVERIFY(titleStarred(window));
    QCOMPARE(editing->node()->title(), typed);
    QVERIFY(editing && editing->isTitleEditOpen());
    QCOMPARE(text->toPlainText(), typed);
    // An editor closed and opened again, or filled anew, could hold the same text with the cursor
    // elsewhere.
    QCOMPARE(text->textCursor().position(), int(typed.size()));

    // The new map has had no file name so far, and the save below needs one to write to; the other
    // rows were given theirs at the start.
    if (open == FirstIdea)
        document->setFileName(folder.filePath(QStringLiteral("first.vlod")));
    QVERIFY(DocumentManagerSingleton::Instance()->saveWindowDocument(window));
    QFile file(document->fileName());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(document->fileName()));
    QVERIFY(file.readAll().contains(typed.toUtf8()));
    QVERIFY(!document->isDirty());
    QVERIFY(editing->isTitleEditOpen());
    // The editor is still open, but its text now equals the saved title, so there is nothing left
    // to ask about.
    QVERIFY(!closeAsks(window));
}

ORBEL_TEST_MAIN(TestAutosaveEdits)

#include "tst_autosaveedits.moc"
