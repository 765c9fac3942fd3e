// Titles and bodies edited in place: one undo step per title, commits on
// leaving, saving and restyling, travel between blocks, Add Sub-Idea and the
// selection shared with the map.
#include "app/base/container.h"
#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/documentobj.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/support/mapviewof.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideatitleeditor.h"
#include "textview/blocks/texteditscrollarea.h"
#include "textview/manager/textviewmanager.h"
#include "textview/view/texteditimpl.h"
#include "widgets/actions/action.h"
#include "widgets/anim/smoothscrollareaanimation.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGesture>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <utility>

using namespace Orbel;
using Test::TextWindowFixture;

namespace {

struct Plan
{
    DocWindowMan::DocWindow* window = nullptr;
    Document::DocumentObj* document = nullptr;
    TView::TextEditImpl* view = nullptr;
    Document::IdeaNode* plan = nullptr;
    Document::IdeaNode* read = nullptr;
    Document::IdeaNode* write = nullptr;
    Document::IdeaNode* review = nullptr;

    TView::IdeaEditor* block(Document::IdeaNode* idea) const
    {
        TView::IdeaEditor* editor = view->findEditor(idea->id());
        if (editor)
            editor->ensureParts();
        return editor;
    }
    QTextEdit* title(Document::IdeaNode* idea) const { return block(idea)->titleTextEdit(); }
    QTextEdit* body(Document::IdeaNode* idea) const { return block(idea)->bodyTextEdit(); }
    int undoCount() const { return document->undoStack()->count(); }
};

// "Plan" with "Read", "Write" and "Review" in a shown, active window.
Plan openPlan()
{
    Plan plan;
    plan.document = TextWindowFixture::newDocument();
    plan.plan = Test::addIdea(plan.document, QStringLiteral("Plan"));
    plan.read = Test::addSubIdea(plan.plan, QStringLiteral("Read"));
    plan.write = Test::addSubIdea(plan.plan, QStringLiteral("Write"));
    plan.review = Test::addSubIdea(plan.plan, QStringLiteral("Review"));
    plan.window = TextWindowFixture::openWindow(plan.document);
    plan.view = TextWindowFixture::textViewOf(plan.window);
    plan.window->show();
    plan.window->activateWindow();
    if (!QTest::qWaitForWindowActive(plan.window))
        qWarning("the window did not become active");
    plan.view->orderedEditors();
    return plan;
}

} // namespace

class tst_TextEditing : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TextWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void titleTypedIsOneStepOnLeaving();
    void titleLeftUnchangedRecordsNothing();
    void emptiedTitleHidesTheMapTitle();
    void saveCommitsTheTitleBeingTyped();
    void restyleKeepsTheTyping();
    void titlesArePlainText();
    void returnAndArrowsTravel();
    void bodyTypingReachesTheIdea();
    void editBodyActionPutsTheCursorAtTheEnd();
    void editBodyRequestBeforeTheBodyExists_data();
    void editBodyRequestBeforeTheBodyExists();
    void clickSelectsTheIdeaAlone();
    void mapSelectionScrollsOrFocuses();
    void selectionsInOneTurnFocusTheLast();
    void selectionMadeWhilePaneClosedIsShownOnOpening();
    void selectionScrollOncePerTurn();
    void bodyMarkedAgainLeavesTheViewWhereItIs();
    void shownBodiesFollowALinkedRetitle();
    void addSubIdea_data();
    void addSubIdea();
    void includeTitlesIsOneStep();
    void wheelNotches_data();
    void wheelNotches();
    void panMovesTheViewNotTheBlocks();
    void managersSeeTheParts();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
};

void tst_TextEditing::titleTypedIsOneStepOnLeaving()
{
    Plan plan = openPlan();
    QTextEdit* title = plan.title(plan.write);
    plan.block(plan.write)->setFocusAt(0, false);
    QTRY_VERIFY(title->hasFocus());
    title->selectAll();
    const int before = plan.undoCount();
    QTest::keyClicks(title, QStringLiteral("Draft"));
    // Typing alone changes nothing in the map.
    QCOMPARE(plan.write->title(), QStringLiteral("Write"));
    plan.block(plan.review)->setFocusAt(0, false);
    QTRY_COMPARE(plan.write->title(), QStringLiteral("Draft"));
    QCOMPARE(plan.undoCount(), before + 1);
    plan.document->undoStack()->undo();
    QCOMPARE(plan.write->title(), QStringLiteral("Write"));
    QTRY_COMPARE(title->toPlainText(), QStringLiteral("Write"));
}

void tst_TextEditing::titleLeftUnchangedRecordsNothing()
{
    Plan plan = openPlan();
    plan.block(plan.write)->setFocusAt(0, false);
    QTRY_VERIFY(plan.title(plan.write)->hasFocus());
    const int before = plan.undoCount();
    plan.block(plan.review)->setFocusAt(0, false);
    QTRY_VERIFY(plan.title(plan.review)->hasFocus());
    QCOMPARE(plan.undoCount(), before);
}

void tst_TextEditing::emptiedTitleHidesTheMapTitle()
{
    Plan plan = openPlan();
    QTextEdit* title = plan.title(plan.write);
    plan.block(plan.write)->setFocusAt(0, false);
    QTRY_VERIFY(title->hasFocus());
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Delete);
    QVERIFY(title->toPlainText().isEmpty());
    plan.block(plan.review)->setFocusAt(0, false);
    QTRY_COMPARE(plan.write->titleLocation(), int(Global::Enums::TitleInvisible));
    QCOMPARE(plan.write->title(), QStringLiteral("Write"));
    QCOMPARE(title->toPlainText(), QStringLiteral("Write"));
}

void tst_TextEditing::saveCommitsTheTitleBeingTyped()
{
    Plan plan = openPlan();
    QTextEdit* title = plan.title(plan.read);
    plan.block(plan.read)->setFocusAt(0, false);
    QTRY_VERIFY(title->hasFocus());
    title->selectAll();
    const int before = plan.undoCount();
    QTest::keyClicks(title, QStringLiteral("Study"));
    // What a save runs first: every editor hands over what it holds.
    plan.document->setSafe();
    QCOMPARE(plan.read->title(), QStringLiteral("Study"));
    QCOMPARE(plan.undoCount(), before + 1);
    QVERIFY(title->hasFocus());
    // Leaving afterwards records nothing more.
    plan.block(plan.review)->setFocusAt(0, false);
    QTRY_VERIFY(!title->hasFocus());
    QCOMPARE(plan.undoCount(), before + 1);
}

void tst_TextEditing::restyleKeepsTheTyping()
{
    Plan plan = openPlan();
    QTextEdit* title = plan.title(plan.read);
    plan.block(plan.read)->setFocusAt(0, false);
    QTRY_VERIFY(title->hasFocus());
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Study"));
    plan.read->setFillColor(QColor(Qt::yellow));
    QCOMPARE(title->toPlainText(), QStringLiteral("Study"));
    QCOMPARE(plan.read->title(), QStringLiteral("Study"));
}

void tst_TextEditing::titlesArePlainText()
{
    Plan plan = openPlan();
    auto* titleEditor = plan.block(plan.read)->titleEditor();
    QTextEdit* title = plan.title(plan.read);
    QVERIFY(!title->acceptRichText());
    QMimeData rich;
    rich.setHtml(QStringLiteral("<b>Bold</b> words"));
    rich.setText(QStringLiteral("Bold words"));
    plan.block(plan.read)->setFocusAt(0, false);
    QTRY_VERIFY(title->hasFocus());
    title->selectAll();
    auto* copy = new QMimeData;
    copy->setHtml(rich.html());
    copy->setText(rich.text());
    QGuiApplication::clipboard()->setMimeData(copy);
    titleEditor->editPaste(&rich);
    QCOMPARE(title->toPlainText(), QStringLiteral("Bold words"));
    // One format for the whole title: the bold of the pasted HTML is gone.
    QTextCursor bold(title->document());
    bold.setPosition(2);
    QTextCursor plain(title->document());
    plain.setPosition(8);
    QCOMPARE(bold.charFormat().fontWeight(), plain.charFormat().fontWeight());
}

void tst_TextEditing::returnAndArrowsTravel()
{
    Plan plan = openPlan();
    QTextEdit* readTitle = plan.title(plan.read);
    QTextEdit* readBody = plan.body(plan.read);
    QVERIFY(readBody);
    plan.block(plan.read)->setFocusAt(0, false);
    QTRY_VERIFY(readTitle->hasFocus());
    // Return leaves the title for the body, the title unchanged.
    QTest::keyClick(readTitle, Qt::Key_Return);
    QTRY_VERIFY(readBody->hasFocus());
    QCOMPARE(readTitle->toPlainText(), QStringLiteral("Read"));
    // Down on the body's last line: the next block's title, same column.
    QTest::keyClicks(readBody, QStringLiteral("abc"));
    QTest::keyClick(readBody, Qt::Key_Down);
    QTextEdit* writeTitle = plan.title(plan.write);
    QTRY_VERIFY(writeTitle->hasFocus());
    QCOMPARE(writeTitle->textCursor().position(), 3);
    // Up on the title's first line: the previous block's body.
    QTest::keyClick(writeTitle, Qt::Key_Up);
    QTRY_VERIFY(readBody->hasFocus());
    QCOMPARE(readBody->textCursor().positionInBlock(), 3);
    // Up on the first block's title goes nowhere.
    QTextEdit* planTitle = plan.title(plan.plan);
    plan.block(plan.plan)->setFocusAt(0, false);
    QTRY_VERIFY(planTitle->hasFocus());
    QTest::keyClick(planTitle, Qt::Key_Up);
    QCoreApplication::processEvents();
    QVERIFY(planTitle->hasFocus());
}

void tst_TextEditing::bodyTypingReachesTheIdea()
{
    Plan plan = openPlan();
    QTextEdit* body = plan.body(plan.review);
    plan.block(plan.review)->setFocusAt(0, true);
    QTRY_VERIFY(body->hasFocus());
    const int before = plan.undoCount();
    QTest::keyClicks(body, QStringLiteral("Check the draft."));
    QTRY_COMPARE(plan.review->textDocument()->toPlainText(), QStringLiteral("Check the draft."));
    QVERIFY(plan.undoCount() > before);
    // Undo takes the typing back out of the body too.
    while (plan.undoCount() > before && plan.document->undoStack()->index() > before)
        plan.document->undoStack()->undo();
    QTRY_VERIFY(body->toPlainText().isEmpty());
}

void tst_TextEditing::editBodyActionPutsTheCursorAtTheEnd()
{
    Plan plan = openPlan();
    plan.read->textDocument()->setPlainText(QStringLiteral("Some words here"));
    QTextEdit* body = plan.body(plan.read);
    QTRY_COMPARE(body->toPlainText(), QStringLiteral("Some words here"));
    emit plan.read->editBodyTextActionSignal(plan.read->id(), 0);
    QTRY_VERIFY(body->hasFocus());
    QCOMPARE(body->textCursor().position(), body->toPlainText().size());
}

void tst_TextEditing::editBodyRequestBeforeTheBodyExists_data()
{
    // When the request comes: "shown" into a view that shows the text with
    // the idea's block far down, not made; "opened" right after the pane is
    // opened for it, as the map's opener does; "closed" while the pane is
    // still closed and the view has no blocks, the pane opened after.
    QTest::addColumn<QString>("when");
    QTest::newRow("view shown, the block far down") << QStringLiteral("shown");
    QTest::newRow("pane opened, then asked") << QStringLiteral("opened");
    QTest::newRow("asked, then pane opened") << QStringLiteral("closed");
}

void tst_TextEditing::editBodyRequestBeforeTheBodyExists()
{
    QFETCH(QString, when);
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    Document::IdeaNode* last = nullptr;
    for (int i = 0; i < 80; ++i)
        last = Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i));
    last->textDocument()->setPlainText(QStringLiteral("Some words here"));
    // The view opens at the top; the request comes with the selection of
    // the idea, in the same turn, as from a double click on the map.
    document->documentNode()->clearSelection();
    root->setSelected(true, false);
    DocWindowMan::DocWindow* window = TextWindowFixture::openWindow(document);
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(window);
    QVERIFY(view);
    if (when != QLatin1String("shown"))
        window->maximiseMindmapView();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();

    if (when == QLatin1String("shown")) {
        TView::IdeaEditor* block = view->findEditor(last->id());
        QVERIFY(block && !block->hasParts());
        last->setSelected(true, true);
        last->editBodyTextAction(0);
    } else if (when == QLatin1String("opened")) {
        QCOMPARE(view->createdEditorCount(), 0);
        last->setSelected(true, true);
        window->maximiseTextView();
        last->editBodyTextAction(0);
    } else {
        QCOMPARE(view->createdEditorCount(), 0);
        last->setSelected(true, true);
        last->editBodyTextAction(0);
        QCoreApplication::processEvents();
        QCOMPARE(view->createdEditorCount(), 0);
        window->maximiseTextView();
    }
    TView::IdeaEditor* block = nullptr;
    QTRY_VERIFY((block = view->findEditor(last->id())) && block->bodyTextEdit());
    QTextEdit* body = block->bodyTextEdit();
    QTRY_COMPARE(QApplication::focusWidget(), body);
    QCOMPARE(body->textCursor().position(), body->toPlainText().size());
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->value() > 0);
    QTRY_VERIFY(qAbs(bar->value() - block->y()) <= 2 || bar->value() == bar->maximum());
}

void tst_TextEditing::clickSelectsTheIdeaAlone()
{
    Plan plan = openPlan();
    plan.review->setSelected(true, false);
    QTextEdit* title = plan.title(plan.write);
    QTest::mouseClick(title->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(plan.write->isSelected());
    QVERIFY(!plan.review->isSelected());
    QCOMPARE(plan.document->documentNode()->selectionCount(), 1);
}

void tst_TextEditing::mapSelectionScrollsOrFocuses()
{
    // Many ideas, so that the last one's block is far down and not yet made.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    Document::IdeaNode* last = nullptr;
    for (int i = 0; i < 80; ++i)
        last = Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i));
    // The root selected: the view opens at the top, where the root is.
    document->documentNode()->clearSelection();
    root->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    view->setActive(false);
    TView::IdeaEditor* block = view->findEditor(last->id());
    QVERIFY(block);
    QVERIFY(!block->hasParts());
    document->documentNode()->clearSelection();
    last->setSelected(true, false);
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    QTRY_VERIFY(block->hasParts());
    // Its top meets the viewport's top (or the view is at its end).
    QTRY_VERIFY(qAbs(bar->value() - block->y()) <= 2 || bar->value() == bar->maximum());

    // In the active view the cursor goes into the title, "[Idea Title]"
    // selected whole.
    view->setActive(true);
    Document::IdeaNode* fresh = root->addSubSectionIdea(0, 1);
    QVERIFY(fresh);
    document->documentNode()->clearSelection();
    fresh->setSelected(true, false);
    TView::IdeaEditor* freshBlock = view->findEditor(fresh->id());
    QVERIFY(freshBlock);
    QTRY_VERIFY(freshBlock->titleTextEdit() && freshBlock->titleTextEdit()->hasFocus());
    QCOMPARE(freshBlock->titleTextEdit()->textCursor().selectedText(), fresh->title());
}

void tst_TextEditing::selectionsInOneTurnFocusTheLast()
{
    // A split selects each idea it makes in turn: the title of the one
    // selected last takes the cursor, and the blocks selected before it
    // make no parts for it.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    QList<Document::IdeaNode*> ideas;
    for (int i = 0; i < 80; ++i)
        ideas.append(Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i)));
    document->documentNode()->clearSelection();
    root->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    view->setActive(true);
    QTRY_VERIFY(view->findEditor(root->id())->hasParts());
    QCoreApplication::processEvents();

    const int parts = view->partsMadeCount();
    for (int i = 20; i < ideas.size(); ++i) {
        document->documentNode()->clearSelection();
        ideas.at(i)->setSelected(true, false);
    }
    TView::IdeaEditor* last = view->findEditor(ideas.last()->id());
    QVERIFY(last);
    QTRY_VERIFY(last->titleTextEdit() && last->titleTextEdit()->hasFocus());
    QVERIFY(!view->findEditor(ideas.at(40)->id())->hasParts());
    QVERIFY2(view->partsMadeCount() - parts < 30, qPrintable(QString::number(view->partsMadeCount() - parts)));
}

void tst_TextEditing::selectionMadeWhilePaneClosedIsShownOnOpening()
{
    // The map selects an idea far down while the text pane is closed (the
    // view has no blocks then): opening the pane shows that idea's block at
    // the top, not the top of the text.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    Document::IdeaNode* last = nullptr;
    for (int i = 0; i < 80; ++i)
        last = Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i));
    DocWindowMan::DocWindow* window = TextWindowFixture::openWindow(document);
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(window);
    window->maximiseMindmapView();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    document->documentNode()->clearSelection();
    last->setSelected(true, false);
    QCoreApplication::processEvents();
    QCOMPARE(view->createdEditorCount(), 0);

    window->setSplitStyleHorMT();
    QTRY_VERIFY(view->createdEditorCount() > 0);
    TView::IdeaEditor* block = view->findEditor(last->id());
    QVERIFY(block);
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->value() > 0);
    QTRY_VERIFY(block->hasParts());
    QTRY_VERIFY(qAbs(bar->value() - block->y()) <= 2 || bar->value() == bar->maximum());
}

void tst_TextEditing::selectionScrollOncePerTurn()
{
    // Numbering a long list anew reports a change for every idea it touches:
    // the view rebuilds its order and scrolls to the selected idea once, on
    // the next turn. A block shown on request in the meantime (a find hit,
    // an anchor) is not pulled away by that scroll.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    QList<Document::IdeaNode*> ideas;
    for (int i = 0; i < 60; ++i)
        ideas.append(Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i)));
    document->documentNode()->clearSelection();
    root->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    view->setActive(false);
    QTRY_VERIFY(view->findEditor(root->id())->hasParts());
    QCoreApplication::processEvents();

    const int scrolls = view->selectionScrollCount();
    const int rebuilds = view->rebuildCount();
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("priorities"));
        for (qsizetype i = 0; i < ideas.size(); ++i)
            ideas.at(i)->setPriority(0, int(ideas.size() - i));
    }
    QTRY_COMPARE(view->selectionScrollCount(), scrolls + 1);
    QCOMPARE(view->rebuildCount(), rebuilds + 1);
    // Nothing more comes on later turns.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(view->selectionScrollCount(), scrolls + 1);

    // The map selects the first idea, and in the same turn the view is asked
    // to show the last one: the last one stays in sight.
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    document->documentNode()->clearSelection();
    ideas.first()->setSelected(true, false);
    view->ensureVisible(ideas.at(30)->id());
    TView::IdeaEditor* shown = view->findEditor(ideas.at(30)->id());
    QTRY_VERIFY(qAbs(bar->value() - shown->y()) <= 2 || bar->value() == bar->maximum());
    QCOMPARE(view->selectionScrollCount(), scrolls + 1);
}

void tst_TextEditing::bodyMarkedAgainLeavesTheViewWhereItIs()
{
    // A change of the map's links marks every shown body again (a link to an
    // idea may break or mend); the text is the same. The selected idea's
    // body far down does not pull back the view the user scrolled to the
    // top; a change of that body's text does.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    QList<Document::IdeaNode*> ideas;
    for (int i = 0; i < 60; ++i)
        ideas.append(Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i)));
    Document::IdeaNode* far = ideas.at(50);
    far->setText(QStringLiteral("<p>A few words of the body.</p>"));
    document->documentNode()->clearSelection();
    far->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    view->setActive(false);
    TView::IdeaEditor* block = view->findEditor(far->id());
    QVERIFY(block);
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    auto* animation = view->findChild<UIUtil::SmoothScrollAreaAnimation*>();
    QVERIFY(animation);
    // No move under way and no block placed since the last look.
    auto still = [view, animation, last = qsizetype(-1)]() mutable {
        const qsizetype placed = view->blocksPlaced();
        return std::exchange(last, placed) == placed && !animation->isMoving();
    };
    QTRY_VERIFY(block->bodyTextEdit() && bar->value() > 0);
    QTRY_VERIFY(still());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QTRY_VERIFY(still());
    QCOMPARE(bar->value(), 0);
    QVERIFY(block->bodyTextEdit());
    const int scrolls = view->selectionScrollCount();

    // Two ideas of the tree linked on the map, far from the selected one.
    QVERIFY(Document::addLinkBetween(document->documentNode(), 0, ideas.at(1)->id(), ideas.at(2)->id(),
                                     UIUtil::Vec2DList(), ideas.at(1)->id()));
    QCOMPARE(view->selectionScrollCount(), scrolls);
    QTRY_VERIFY(still());
    QCOMPARE(bar->value(), 0);

    // The selected idea's text changed on the map: the view shows it.
    far->setText(QStringLiteral("<p>Other words of the body.</p>"));
    QTRY_VERIFY(bar->value() > 0);
}

void tst_TextEditing::shownBodiesFollowALinkedRetitle()
{
    // A body shown in the view that links to an idea takes its new title as
    // the link's text; a shown body with other links, or none, keeps its
    // text.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* target = Test::addSubIdea(plan, QStringLiteral("Target"));
    Document::IdeaNode* linking = Test::addSubIdea(plan, QStringLiteral("Linking"));
    Document::IdeaNode* other = Test::addSubIdea(plan, QStringLiteral("Other"));
    Document::IdeaNode* plain = Test::addSubIdea(plan, QStringLiteral("Plain"));
    linking->setText(QStringLiteral("<p>See <a href=\"#%1\">Target</a> first.</p>").arg(target->id().toString()));
    other->setText(QStringLiteral("<p>See <a href=\"#%1\">Plan</a> too.</p>").arg(plan->id().toString()));
    plain->setText(QStringLiteral("<p>No link here.</p>"));
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    for (Document::IdeaNode* idea : {linking, other, plain}) {
        TView::IdeaEditor* block = view->findEditor(idea->id());
        QVERIFY(block && block->ensureParts() && block->bodyTextEdit());
    }
    const QString otherText = other->plainText();
    const QString plainText = plain->plainText();

    target->setTitle(QStringLiteral("Renamed"));
    QCOMPARE(linking->plainText(), QStringLiteral("See Renamed first."));
    QTRY_COMPARE(view->findEditor(linking->id())->bodyTextEdit()->toPlainText(), QStringLiteral("See Renamed first."));
    QCOMPARE(other->plainText(), otherText);
    QCOMPARE(plain->plainText(), plainText);
    // A link added while the body is shown is followed too.
    QTextEdit* body = view->findEditor(other->id())->bodyTextEdit();
    QTextCursor cursor(body->document());
    cursor.movePosition(QTextCursor::End);
    body->setTextCursor(cursor);
    body->insertHtml(QStringLiteral(" <a href=\"#%1\">Renamed</a>").arg(target->id().toString()));
    QTRY_VERIFY(other->text().contains(target->id().toString(QUuid::WithoutBraces), Qt::CaseInsensitive));
    target->setTitle(QStringLiteral("Again"));
    QTRY_VERIFY(other->plainText().endsWith(QStringLiteral("Again")));
    QCOMPARE(linking->plainText(), QStringLiteral("See Again first."));
}

void tst_TextEditing::addSubIdea_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("lockKey");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no text view focused") << 1 << false << QString() << false;
    QTest::newRow("two selected") << 2 << true << QString() << false;
    QTest::newRow("one selected") << 1 << true << QString() << true;
    QTest::newRow("locked by another") << 1 << true << QStringLiteral("Someone") << false;
    QTest::newRow("locked by this") << 1 << true << QStringLiteral("TextViewManager") << true;
}

void tst_TextEditing::addSubIdea()
{
    QFETCH(int, selected);
    QFETCH(bool, focused);
    QFETCH(QString, lockKey);
    QFETCH(bool, enabled);
    Plan plan = openPlan();
    auto* manager = plan.window->container()->textViewManager();
    QVERIFY(manager);
    OrbelWidgets::Action* action = manager->actions().addSubIdeaAction;
    QVERIFY(action);
    if (focused) {
        plan.view->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(manager->trackedView(), static_cast<QObject*>(plan.view));
    } else {
        Test::mapViewOf(plan.window)->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(manager->trackedView(), nullptr);
    }
    plan.document->documentNode()->clearSelection();
    plan.write->setSelected(true, false);
    if (selected > 1)
        plan.read->setSelected(true, false);
    if (!lockKey.isEmpty())
        QVERIFY(plan.document->lockWithKey(lockKey));
    manager->updateButtons();
    QCOMPARE(action->isEnabled(), enabled);
    if (!enabled)
        return;
    const int blocks = plan.view->orderedEditors().size();
    action->trigger();
    QCOMPARE(plan.view->orderedEditors().size(), blocks + 1);
    QCOMPARE(Test::blockTexts(plan.view).at(3).left(5), QStringLiteral("2.1. "));
    // The cursor is in the new title, its placeholder selected whole.
    QTextEdit* title = plan.view->orderedEditors().at(3)->titleTextEdit();
    QTRY_VERIFY(title->hasFocus());
    QCOMPARE(title->textCursor().selectedText(), title->toPlainText());
}

void tst_TextEditing::includeTitlesIsOneStep()
{
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    QList<Document::IdeaNode*> ideas{root};
    for (int i = 0; i < 4; ++i)
        ideas.append(Test::addSubIdea(root, QStringLiteral("Sub %1").arg(i)));
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(document));
    QVERIFY(view);
    Document::TextViewStyle* style = document->documentSettings()->textViewStyle();
    const int before = document->undoStack()->count();
    style->setIncludeIdeaTitlesInText(false);
    for (Document::IdeaNode* idea : ideas)
        QVERIFY(!idea->showTitleInTextView(0));
    // The five flags are one step, the last: one undo restores them all.
    QVERIFY(document->undoStack()->count() > before);
    document->undoStack()->undo();
    for (Document::IdeaNode* idea : ideas)
        QVERIFY(idea->showTitleInTextView(0));
}

void tst_TextEditing::wheelNotches_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("a notch down") << QList<int>{-120} << QList<int>{-15};
    QTest::newRow("a notch up") << QList<int>{120} << QList<int>{15};
    QTest::newRow("a lone 7") << QList<int>{7} << QList<int>{};
    QList<int> touchpad;
    for (int i = 0; i < 16; ++i)
        touchpad.append(8);
    QTest::newRow("sixteen touchpad deltas of 8") << touchpad << QList<int>{15};
}

void tst_TextEditing::wheelNotches()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, expected);
    TView::TextEditScrollArea area(nullptr);
    QSignalSpy spy(&area, &TView::TextEditScrollArea::delta);
    for (int delta : deltas) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area.viewport(), &event);
    }
    QList<int> emitted;
    for (const QList<QVariant>& arguments : spy)
        emitted.append(arguments.first().toInt());
    QCOMPARE(emitted, expected);
}

void tst_TextEditing::panMovesTheViewNotTheBlocks()
{
    // A pan moves the view over the text as its scroll bar would; the
    // blocks stay where the column put them.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    for (int i = 0; i < 60; ++i)
        Test::addSubIdea(root, QStringLiteral("Idea %1").arg(i));
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 300);
    bar->setValue(0);
    TView::IdeaEditor* first = view->orderedEditors().constFirst();
    const QPoint firstPlace = first->pos();

    QPanGesture pan;
    pan.setLastOffset(QPointF(0, 0));
    pan.setOffset(QPointF(0, -120));
    QGestureEvent event({&pan});
    QCoreApplication::sendEvent(view, &event);
    QCOMPARE(bar->value(), 120);
    QCOMPARE(first->pos(), firstPlace);

    pan.setLastOffset(QPointF(0, -120));
    pan.setOffset(QPointF(0, -70));
    QGestureEvent back({&pan});
    QCoreApplication::sendEvent(view, &back);
    QCOMPARE(bar->value(), 70);
    QCOMPARE(first->pos(), firstPlace);
}

void tst_TextEditing::managersSeeTheParts()
{
    Plan plan = openPlan();
    OrbelBase::Container* container = plan.window->container();
    plan.block(plan.read)->setFocusAt(0, true);
    TView::IdeaBodyEditor* body = plan.block(plan.read)->bodyEditor();
    QTRY_VERIFY(plan.body(plan.read)->hasFocus());
    for (int slot : {4, 8, 26}) {
        OrbelBase::Manager* manager = container->manager(slot);
        if (manager)
            QTRY_COMPARE(manager->currentView(), static_cast<QObject*>(body));
    }
    plan.block(plan.read)->setFocusAt(0, false);
    TView::IdeaTitleEditor* title = plan.block(plan.read)->titleEditor();
    for (int slot : {4, 8, 26}) {
        OrbelBase::Manager* manager = container->manager(slot);
        if (manager)
            QTRY_COMPARE(manager->currentView(), static_cast<QObject*>(title));
    }
}

ORBEL_TEST_MAIN(tst_TextEditing)
#include "tst_textediting.moc"
