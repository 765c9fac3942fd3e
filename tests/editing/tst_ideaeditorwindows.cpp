// Idea editor windows over real document windows with the real map: opening
// from the map by kind and raising an open window, idea links back to the
// map, the layout each document window remembers per idea (place, size,
// title, cursor), and the text idea window over the idea's text (typing,
// undo, locking, word count and status).
#include "app/base/container.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/docuisubwindowwidget.h"
#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditsubwindowwidget.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/ideastatusman/ideastatustoolbuttonmenu.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "core/global/ideanodetypes.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/deferredstep.h"
#include "model/ops/documentundostack.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/mapviewof.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QLCDNumber>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include <memory>

using Orbel::DocUI::DocUIFactory;
using Orbel::DocUI::DocUISubWindowWidget;
using Orbel::DocUI::IdeaTextEditMainWidget;
using Orbel::DocUI::IdeaTextEditSubWindowWidget;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Test::EditWindowFixture;

namespace {

// Null when the window has no map view, when the idea is null, or when the canvas has no item
// under the idea's id. The item belongs to this one window's canvas: the same idea seen in a
// second document window has another item with its own editor window.
Orbel::MMView::CanvasIdeaNode* itemOf(DocWindow* window, const IdeaNode* idea)
{
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(window);
    return map && idea ? map->canvas()->findCanvasIdea(idea->id()) : nullptr;
}

// Asks the idea's editor the way a double click on the window's map does.
void editFromMap(DocWindow* window, IdeaNode* idea)
{
    // The second argument says which view asks. It has to be the container id of this window's own
    // canvas; with a foreign id no editor opens, as requestFromAnotherViewOpensNothing() shows.
    idea->editAction(0, Orbel::Test::mapViewOf(window)->canvas()->containerId());
}

// Editor windows are direct children of the document window they were opened from, so counting
// them tells an open window that was raised from a second one that was made.
QList<DocUISubWindowWidget*> editorWindowsOf(const DocWindow* window)
{
    return window->findChildren<DocUISubWindowWidget*>(Qt::FindDirectChildrenOnly);
}

// Null in three cases: the idea has no item on this map, the item has no editor window, or that
// window edits another kind of idea. The cast takes a null pointer and gives null back.
IdeaTextEditSubWindowWidget* textWindowOf(DocWindow* window, const IdeaNode* idea)
{
    Orbel::MMView::CanvasIdeaNode* item = itemOf(window, idea);
    return item ? qobject_cast<IdeaTextEditSubWindowWidget*>(item->editWindow()) : nullptr;
}

} // namespace

// QtTest calls init() and cleanup() around every test function and around every row of its data,
// so no test sees another's document, idea or windows. A slot ending in _data fills the table for
// the test that has the rest of its name.
class TestIdeaEditorWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingByKind_data();
    void openingByKind();
    void secondRequestRaisesTheOpenWindow();
    void requestFromAnotherViewOpensNothing();
    void anchorClickSelectsThatIdeaAlone();
    void anchorDoubleClickOpensThatIdeasEditor();
    void reopeningRestoresLayoutTitleAndCursor();
    void eachDocumentWindowRemembersItsOwnLayout();
    void unreachablePlaceOpensAtTheOwner();
    void initialSizeIsSettingGrownToHint_data();
    void initialSizeIsSettingGrownToHint();
    void ownerWindowCommitsAndShowsItsWindows();
    void typingReachesIdeaAndOneUndoTakesItBack();
    void heldBackTypingShowsInTheBodyAtOnce();
    void lockingMakesWindowReadOnly();
    void lockedIdeaOpensReadOnly();
    void wordCountFollows();
    void statusButtonSetsStatusInOneStep();
    void titleFollowsIdea();

private:
    // Opens the editor through m_window's map, not through the factory, and reads it back from the
    // map item. The result is null unless a text editor window is there afterwards.
    IdeaTextEditSubWindowWidget* openTextWindow(IdeaNode* idea);

    std::unique_ptr<EditWindowFixture> m_fixture;
    // Guarded because ownerWindowCommitsAndShowsItsWindows() closes the window within the test;
    // the pointer then turns null when the window is deleted. The plain pointers below are not
    // owned here.
    QPointer<DocWindow> m_window;
    Orbel::Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_idea = nullptr;
};

void TestIdeaEditorWindows::init()
{
    // The text editor options join the environment the fixture makes.
    Orbel::TextEditOptionsUI::registerTextEditSettingsModule();
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    // Size and place are set before the window is shown, as the layout tests measure the editor
    // windows' places from m_window->pos().
    m_window->resize(900, 700);
    m_window->move(40, 30);
    m_window->show();
    m_document = EditWindowFixture::documentOf(m_window);
    m_idea = Orbel::Test::addIdea(m_document, QStringLiteral("Roots"), 0.0);
    QVERIFY(m_idea);
    // The map may show a new idea only after some events have run. Tests call itemOf(m_window,
    // m_idea)->editWindow() without a null check, so they rely on this wait.
    QTRY_VERIFY(itemOf(m_window, m_idea));
}

void TestIdeaEditorWindows::cleanup()
{
    // The other members keep their old values until the next init() sets them anew, so nothing may
    // read them in between.
    m_fixture.reset();
}

IdeaTextEditSubWindowWidget* TestIdeaEditorWindows::openTextWindow(IdeaNode* idea)
{
    editFromMap(m_window, idea);
    return textWindowOf(m_window, idea);
}

void TestIdeaEditorWindows::openingByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("text") << int(Orbel::Document::IdeaNodeTypes::Text) << true;
    QTest::newRow("hyperlink") << int(Orbel::Document::IdeaNodeTypes::Hyperlink) << true;
    QTest::newRow("table of contents") << int(Orbel::Document::IdeaNodeTypes::TOC) << true;
    QTest::newRow("reference list") << int(Orbel::Document::IdeaNodeTypes::Bib) << true;
    QTest::newRow("reference") << int(Orbel::Document::IdeaNodeTypes::BibRef) << true;
    QTest::newRow("list of tables") << int(Orbel::Document::IdeaNodeTypes::LOT) << true;
    QTest::newRow("image") << int(Orbel::Document::IdeaNodeTypes::Image) << true;
    QTest::newRow("list of images") << int(Orbel::Document::IdeaNodeTypes::LOI) << true;
}

void TestIdeaEditorWindows::openingByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, opens);
    // A new idea may already be of the kind asked for; the comparison after this holds the type to
    // the row either way.
    if (kind != m_idea->ideaType())
        m_idea->setIdeaType(kind);
    QCOMPARE(m_idea->ideaType(), kind);
    editFromMap(m_window, m_idea);
    QWidget* window = itemOf(m_window, m_idea)->editWindow();
    QCOMPARE(window != nullptr, opens);
    // One editor window for the one request; a row with opens false would demand a null window and
    // a count of 0.
    QCOMPARE(editorWindowsOf(m_window).size(), opens ? 1 : 0);
    if (opens) {
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Roots"));
        // The window is a child of the document window by ownership, which is how
        // editorWindowsOf() finds it, yet it must still be a top-level window and not be embedded
        // in its parent.
        QVERIFY(window->isWindow());
    }
}

void TestIdeaEditorWindows::secondRequestRaisesTheOpenWindow()
{
    IdeaTextEditSubWindowWidget* first = openTextWindow(m_idea);
    QVERIFY(first);
    // Hidden, not closed: the map item keeps its editor window, so the next request has one to
    // bring back. The same pointer and a count of 1 prove that no second window was made.
    first->hide();
    editFromMap(m_window, m_idea);
    QCOMPARE(textWindowOf(m_window, m_idea), first);
    QVERIFY(first->isVisible());
    QCOMPARE(editorWindowsOf(m_window).size(), 1);
}

void TestIdeaEditorWindows::requestFromAnotherViewOpensNothing()
{
    // A fresh random id matches no canvas, so both ways of asking, editAction() and doAction(),
    // have to pass this window by.
    m_idea->editAction(0, QUuid::createUuid());
    m_idea->doAction(0, QUuid::createUuid());
    QVERIFY(!itemOf(m_window, m_idea)->editWindow());
    QVERIFY(editorWindowsOf(m_window).isEmpty());
}

void TestIdeaEditorWindows::anchorClickSelectsThatIdeaAlone()
{
    IdeaNode* target = Orbel::Test::addIdea(m_document, QStringLiteral("Leaves"), 300.0);
    IdeaNode* bystander = Orbel::Test::addIdea(m_document, QStringLiteral("Stem"), 600.0);
    // Selected beforehand so that the click has a selection to clear; without this the check on
    // the bystander would pass even if the click merely added the target to the selection.
    bystander->setSelected(true, false);
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // Emitting the signal stands in for a mouse click on a link in the text. What is tested is the
    // way from the editor's signal to the selection in the document.
    emit window->mainWidget()->anchorClicked(target->id());
    QVERIFY(target->isSelected());
    QVERIFY(!bystander->isSelected());
    QVERIFY(!m_idea->isSelected());
}

void TestIdeaEditorWindows::anchorDoubleClickOpensThatIdeasEditor()
{
    IdeaNode* target = Orbel::Test::addIdea(m_document, QStringLiteral("Leaves"), 300.0);
    // textWindowOf() reads the editor from the target's map item, so the item has to exist before
    // the link is followed.
    QTRY_VERIFY(itemOf(m_window, target));
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // The link as the editor reports a double click on it.
    window->mainWidget()->onAnchorDoubleClicked(QStringLiteral("#") + target->id().toString());
    IdeaTextEditSubWindowWidget* opened = textWindowOf(m_window, target);
    QVERIFY(opened);
    QCOMPARE(opened->windowTitle(), QStringLiteral("Leaves"));
    // The window of the idea holding the link stays open beside the new one, hence two.
    QCOMPARE(editorWindowsOf(m_window).size(), 2);
}

void TestIdeaEditorWindows::reopeningRestoresLayoutTitleAndCursor()
{
    QTextCursor(m_idea->textDocument()).insertText(QStringLiteral("Roots hold the plant and drink water."));
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // The place is remembered relative to the document window. With that window at (40, 30) the
    // editor stands at (140, 80); once the document window has moved on by (20, 10) to (60, 40),
    // the editor must come back at (160, 90).
    window->move(m_window->pos() + QPoint(100, 50));
    window->resize(640, 480);
    QTextCursor cursor = window->mainWidget()->textEdit()->textCursor();
    // Position 12 lies inside the word "the", after "Roots hold t". It is neither 0 nor the end of
    // the text at 37, so a cursor left at a default place cannot pass for a restored one.
    cursor.setPosition(12);
    window->mainWidget()->textEdit()->setTextCursor(cursor);
    QVERIFY(window->close());
    // Waits until the map item has let go of the closed window. Asked too early, the item could
    // still answer with the old window, and the test would not see one built from the remembered
    // layout.
    QTRY_VERIFY(!itemOf(m_window, m_idea)->editWindow());

    // The document window moves and the idea is renamed meanwhile.
    m_window->move(m_window->pos() + QPoint(20, 10));
    m_idea->setTitle(QStringLiteral("Root system"));
    IdeaTextEditSubWindowWidget* again = openTextWindow(m_idea);
    QVERIFY(again);
    QVERIFY(again != window);
    QCOMPARE(again->pos(), m_window->pos() + QPoint(100, 50));
    QCOMPARE(again->size(), QSize(640, 480));
    // The title is part of the remembered layout: it reads as it did at closing, not as the idea
    // was renamed while no window was open. An open window does follow a renaming, see
    // titleFollowsIdea().
    QCOMPARE(again->windowTitle(), QStringLiteral("Roots"));
    QCOMPARE(again->mainWidget()->textEdit()->textCursor().position(), 12);
}

void TestIdeaEditorWindows::eachDocumentWindowRemembersItsOwnLayout()
{
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // The two windows get different sizes, 500x420 here and 520x440 below, so that a record shared
    // or swapped between them shows in the comparison at the end.
    window->resize(500, 420);
    QVERIFY(window->close());
    // A second window over the same document: the idea and its id are the same, and just the
    // window's id can keep the two layouts apart.
    QPointer<DocWindow> second = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(
        m_document, QStringLiteral("second"), QRect(), false);
    QVERIFY(second);
    second->show();
    QVERIFY(second->id() != m_window->id());
    QTRY_VERIFY(itemOf(second, m_idea));
    editFromMap(second, m_idea);
    IdeaTextEditSubWindowWidget* other = textWindowOf(second, m_idea);
    QVERIFY(other);
    // The second window has no layout for this idea yet and must not borrow the one the first
    // window left behind.
    QVERIFY(other->size() != QSize(500, 420));
    other->resize(520, 440);
    QVERIFY(other->close());

    // Records are found by the pair of window id and idea id, and are read after both editors have
    // closed, as closing is what brings them up to date here. A pair without a record gives null,
    // which is why both are checked before use.
    const DocUIFactory::SubWindowRecord* first = DocUIFactory::Instance()->record({ m_window->id(), m_idea->id() });
    const DocUIFactory::SubWindowRecord* next = DocUIFactory::Instance()->record({ second->id(), m_idea->id() });
    QVERIFY(first && next);
    QCOMPARE(first->size, QSize(500, 420));
    QCOMPARE(next->size, QSize(520, 440));
}

void TestIdeaEditorWindows::unreachablePlaceOpensAtTheOwner()
{
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // Far beyond the screen, so the remembered place cannot be used as it stands. The window must
    // then open exactly at the document window's position, with the remembered offset dropped
    // altogether.
    window->move(m_window->pos() + QPoint(50000, 40000));
    QVERIFY(window->close());
    QTRY_VERIFY(!itemOf(m_window, m_idea)->editWindow());
    IdeaTextEditSubWindowWidget* again = openTextWindow(m_idea);
    QVERIFY(again);
    QCOMPARE(again->pos(), m_window->pos());
}

void TestIdeaEditorWindows::initialSizeIsSettingGrownToHint_data()
{
    // One row on either side of the hint: at 1000x900 the setting decides the size, at 20x20 the
    // window's own needs do.
    QTest::addColumn<QSize>("setting");
    QTest::newRow("larger than the hint") << QSize(1000, 900);
    QTest::newRow("smaller than the hint") << QSize(20, 20);
}

void TestIdeaEditorWindows::initialSizeIsSettingGrownToHint()
{
    QFETCH(QSize, setting);
    Orbel::TextEditOptionsUI::TextEditSettingsContainer* settings = Orbel::TextEditOptionsUI::textEditSettings();
    QVERIFY(settings);
    // Has to be set before the window opens. The idea has no remembered layout in this test, so
    // the setting is what its size starts from.
    settings->setInitialSize(setting);
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // Never smaller than the setting nor than what the window needs.
    const QSize hint = window->sizeHint();
    QVERIFY(window->width() >= setting.width() && window->height() >= setting.height());
    QVERIFY2(window->width() >= hint.width() && window->height() >= hint.height(),
             qPrintable(QStringLiteral("%1x%2 below the hint %3x%4")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(hint.width())
                            .arg(hint.height())));
    // The exact size is known just when the setting covers the hint both ways. Otherwise the lower
    // bounds above must do, since the hint varies with font and style.
    if (setting.width() >= hint.width() && setting.height() >= hint.height())
        QCOMPARE(window->size(), setting);
}

void TestIdeaEditorWindows::ownerWindowCommitsAndShowsItsWindows()
{
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // Hidden by hand while the document window stays up, so that the document window's own showing
    // is what has to bring it back.
    window->hide();
    // The document window shown again brings its editor windows along.
    m_window->hide();
    m_window->show();
    QVERIFY(window->isVisible());
    // Closing the document window takes its editor windows with it.
    const QPointer<IdeaTextEditSubWindowWidget> guard(window);
    m_window->forceClose();
    // Either end counts: the window deleted, which turns the QPointer null, or merely hidden. The
    // null test stands first so that a deleted window is not asked whether it is visible.
    QTRY_VERIFY(m_window.isNull() || !m_window->isVisible());
    EditWindowFixture::flushDeletes();
    QTRY_VERIFY(guard.isNull() || !guard->isVisible());
}

void TestIdeaEditorWindows::typingReachesIdeaAndOneUndoTakesItBack()
{
    // Written straight into the idea's text before the window opens. The editor must start with
    // it, and the later undo must stop at it and not take it away too.
    QTextCursor(m_idea->textDocument()).insertText(QStringLiteral("Roots"));
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    QTextEdit* editor = window->mainWidget()->textEdit();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Roots"));
    Orbel::Document::DocumentUndoStack* stack = m_document->undoStack();
    // Another step first, so that the typing is a step of its own.
    m_idea->setStatus(1);
    // Counted after the status change, so that the difference is the typing alone: six keys have
    // to raise the index by one, not by six.
    const int steps = stack->index();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" drink"));
    // Polled, because typing is held back for a while and need not be on the undo stack as soon as
    // the keys are sent.
    QTRY_COMPARE(m_idea->plainText(), QStringLiteral("Roots drink"));
    QTRY_COMPARE(stack->index(), steps + 1);
    stack->undo();
    QTRY_COMPARE(m_idea->plainText(), QStringLiteral("Roots"));
    QTRY_COMPARE(editor->toPlainText(), QStringLiteral("Roots"));
}

// Typing on in the window is held back from the undo stack, yet every key
// shows at once in the idea's body as the text view edits it; undo, redo
// and writing the document take the held typing as one step.
void TestIdeaEditorWindows::heldBackTypingShowsInTheBodyAtOnce()
{
    QTextCursor(m_idea->textDocument()).insertText(QStringLiteral("Roots"));
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    QTextEdit* editor = window->mainWidget()->textEdit();
    // A plain host for a second editor over the same idea. It is not shown; its text is read and
    // typed into directly, and it goes with the host when the test returns.
    QWidget host;
    auto* body = new Orbel::DocUI::IdeaTextEditWidget(nullptr, m_document, m_idea, nullptr, 0, &host, m_document,
                                                      true);
    Orbel::Document::DocumentUndoStack* stack = m_document->undoStack();
    m_idea->setStatus(1);
    const int steps = stack->index();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // Compared after every single key and without waiting, so a body lagging even one character
    // behind the window fails.
    for (const QChar key : QStringLiteral(" drink water")) {
        QTest::keyClick(editor, key.toLatin1());
        QCOMPARE(body->toPlainText(), editor->toPlainText());
    }
    QCOMPARE(body->toPlainText(), QStringLiteral("Roots drink water"));
    QVERIFY(Orbel::OpMan::DeferredStep::isHeld(stack));
    // Twelve keys count as one step: index() gives steps + 1, though the step was still held the
    // moment before.
    QCOMPARE(stack->index(), steps + 1);

    stack->undo();
    QCOMPARE(body->toPlainText(), QStringLiteral("Roots"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Roots"));
    stack->redo();
    QCOMPARE(body->toPlainText(), QStringLiteral("Roots drink water"));

    // Typed on in the body after the redo, then the document written: the
    // step is made, joined with the typing it continues.
    QTest::keyClicks(body, QStringLiteral("!!"));
    // Typing after a redo is held again, even though it comes from the other editor this time.
    QVERIFY(Orbel::OpMan::DeferredStep::isHeld(stack));
    m_document->setSafe();
    QVERIFY(!Orbel::OpMan::DeferredStep::isHeld(stack));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Roots drink water!!"));
    // Still steps + 1: the two exclamation marks joined the step of " drink water" instead of
    // adding one. That is why the single undo below goes all the way back to "Roots".
    QCOMPARE(stack->index(), steps + 1);
    stack->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Roots"));
    stack->redo();
    QCOMPARE(body->toPlainText(), QStringLiteral("Roots drink water!!"));
}

void TestIdeaEditorWindows::lockingMakesWindowReadOnly()
{
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    IdeaTextEditMainWidget* body = window->mainWidget();
    QVERIFY(body->extraToolBar());
    // isHidden() tells whether the bar itself was hidden, whatever its parents do. Checked before
    // locking as well, so that the later check proves the lock hid it.
    QVERIFY(!body->extraToolBar()->isHidden());
    m_idea->setLocked(true);
    QVERIFY(body->isReadOnly());
    QVERIFY(body->extraToolBar()->isHidden());
    for (QToolBar* bar : body->commandToolBars())
        QVERIFY2(bar->isHidden(), qPrintable(bar->windowTitle()));
    // The idea's text is empty from the start, so any key that gets through the lock shows in
    // plainText().
    QTest::keyClicks(body->textEdit(), QStringLiteral("no"));
    QCOMPARE(m_idea->plainText(), QString());
    m_idea->setLocked(false);
    QVERIFY(!body->isReadOnly());
    QVERIFY(!body->extraToolBar()->isHidden());
}

void TestIdeaEditorWindows::lockedIdeaOpensReadOnly()
{
    // Locked before there is a window, so the editor has to read the state while it is built; no
    // change of the lock follows that could tell it later.
    m_idea->setLocked(true);
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    QVERIFY(window->mainWidget()->isReadOnly());
    QVERIFY(window->mainWidget()->extraToolBar()->isHidden());
    for (QToolBar* bar : window->mainWidget()->commandToolBars())
        QVERIFY2(bar->isHidden(), qPrintable(bar->windowTitle()));
}

void TestIdeaEditorWindows::wordCountFollows()
{
    QTextCursor(m_idea->textDocument()).insertText(QStringLiteral("one two three"));
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    // The display can lag behind the text, hence the polling below. The space before "four"
    // matters: without it "threefour" would be one word and the count 4, not 5.
    QLCDNumber* count = window->mainWidget()->wordCountDisplay();
    QVERIFY(count);
    QTRY_COMPARE(count->intValue(), 3);
    QTextEdit* editor = window->mainWidget()->textEdit();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" four five"));
    QTRY_COMPARE(count->intValue(), 5);
}

void TestIdeaEditorWindows::statusButtonSetsStatusInOneStep()
{
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    Orbel::IdeaStatusMan::IdeaStatusToolButtonMenu* button = window->mainWidget()->ideaStatusButton();
    QVERIFY(button);
    Orbel::Document::DocumentUndoStack* stack = m_document->undoStack();
    const int steps = stack->index();
    // Taken before the click, so that the undo is held to whatever status a new idea has and not
    // to a fixed number.
    const int before = m_idea->status();
    // Stands in for picking an entry of the button's menu. The status is compared right after it,
    // without waiting, so the change must be made within the signal.
    emit button->clicked(2);
    QCOMPARE(m_idea->status(), 2);
    QCOMPARE(stack->index(), steps + 1);
    stack->undo();
    QCOMPARE(m_idea->status(), before);
}

void TestIdeaEditorWindows::titleFollowsIdea()
{
    IdeaTextEditSubWindowWidget* window = openTextWindow(m_idea);
    QVERIFY(window);
    m_idea->setTitle(QStringLiteral("Root hairs"));
    // No waiting here: the open window takes the new title at once, unlike a window opened again,
    // which starts from its remembered one.
    QCOMPARE(window->windowTitle(), QStringLiteral("Root hairs"));
}

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it, as the line below does.
QTEST_MAIN(TestIdeaEditorWindows)
#include "tst_ideaeditorwindows.moc"
