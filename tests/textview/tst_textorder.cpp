// The text view reads the map in order: each tree depth-first with its
// heading numbers, then the lone central ideas by title, one block per idea
// in every window of the document.
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2dlist.h"
#include "media/markup/texteditstyle.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/documentobj.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/ops/documentundostack.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/blocks/ideatitleeditor.h"
#include "textview/view/blockcolumn.h"
#include "textview/view/texteditimpl.h"
#include "widgets/fit/texteditautoresizer.h"
#include "windows/docwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>

#include <utility>

using namespace Orbel;
using Test::TextWindowFixture;

namespace {

// The ids of the heading anchors in the model's text of the layer, in order.
QList<QUuid> anchorOrder(Document::DocumentObj* document)
{
    using D = Document::DocumentObj;
    const QString html = document->textViewHtml(0, D::LinkAnchors | D::ParagraphHeadings);
    static const QRegularExpression anchor(QStringLiteral("name=\"(\\{[0-9a-fA-F-]{36}\\})\""));
    QList<QUuid> ids;
    for (auto match = anchor.globalMatch(html); match.hasNext();) {
        const QUuid id = QUuid::fromString(match.next().captured(1));
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// True once the blocks stopped moving: parts fit their heights over a few
// turns of the event loop.
auto placingSettled(TView::TextEditImpl* view)
{
    return [view, last = qsizetype(-1)]() mutable {
        const qsizetype now = view->blocksPlaced();
        return std::exchange(last, now) == now;
    };
}

// The document's text view opened at the top, with only the idea selected,
// once its blocks stopped moving; null when it did not show or settle.
TView::TextEditImpl* settledViewAtTop(Document::DocumentObj* document, Document::IdeaNode* top)
{
    document->documentNode()->clearSelection();
    top->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    if (!view)
        return nullptr;
    auto settled = placingSettled(view);
    return QTest::qWaitFor([&settled] { return settled(); }) ? view : nullptr;
}

// How a test lets the events after a window's show run.
enum class Settling { Polled, WaitedFor, None };

QList<QUuid> blockOrder(TView::TextEditImpl* view)
{
    QList<QUuid> ids;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        ids.append(editor->ideaId());
    return ids;
}

// Where each block and its parts lie in the column, and the number shown;
// a number or title whose size a fit to its text now would change is
// marked "unfitted".
QStringList blockGeometries(TView::TextEditImpl* view)
{
    auto where = [](const QWidget* part, const QWidget* block) {
        if (!part || !part->isVisibleTo(block))
            return QStringLiteral("-");
        QString fit;
        if (auto* edits = qobject_cast<const TView::IdeaEditorWidget*>(part); edits && edits->textEdit()) {
            auto* resizer = edits->textEdit()->findChild<UIUtil::TextEditAutoResizer*>();
            const QSize minimum = part->minimumSize();
            const QSize maximum = part->maximumSize();
            if (resizer)
                resizer->textEditChanged();
            fit = part->minimumSize() == minimum && part->maximumSize() == maximum ? QStringLiteral(" fitted")
                                                                                    : QStringLiteral(" unfitted");
        }
        const QRect r = part->geometry();
        return QStringLiteral("%1,%2 %3x%4%5").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(fit);
    };
    QStringList lines;
    for (TView::IdeaEditor* editor : view->orderedEditors()) {
        const QString title = editor->idea() ? editor->idea()->title() : QString();
        if (editor->isHidden()) {
            lines.append(title + QStringLiteral(" hidden"));
            continue;
        }
        TView::IdeaHeadingIdView* number = editor->headingIdView();
        lines.append(QStringLiteral("%1 %2 | number '%3' %4 | title %5 | body %6")
                         .arg(title, where(editor, editor->parentWidget()), number ? number->numberText() : QString(),
                              where(number, editor), where(editor->titleEditor(), editor),
                              where(editor->bodyEditor(), editor)));
    }
    return lines;
}

} // namespace

class tst_TextOrder : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TextWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void readingOrder_data();
    void readingOrder();
    void treesFollowTheModelsOrder();
    void numbers_data();
    void numbers();
    void shownNumbersFollowTheModel();
    void hiddenNumberShowsAsItIsNow();
    void secondWindowGetsEveryBlock();
    void mapChangesReachTheBlocks();
    void blockFollowsItsIdeasNewId();
    void retitleInsideTreeRebuildsNothing();
    void unseenViewMakesBlocksWhenSeen();
    void blocksLieOneBelowTheOther();
    void layerSwitchLaysOutAsANewView_data();
    void layerSwitchLaysOutAsANewView();
    void farBlocksWaitForTheirPlace();
    void estimatesFollowARefresh();
    void estimatesMeasureEachFont();
    void farBlockFollowsItsIdea();
    void bodyIsLaidOutForItsWidthOnce_data();
    void bodyIsLaidOutForItsWidthOnce();
    void shownAgainKeepsItsLayout_data();
    void shownAgainKeepsItsLayout();
    void longMoveMakesTheBlocksInSight();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
};

void tst_TextOrder::readingOrder_data()
{
    // Each row: lone central ideas in the order they are added (a title
    // followed by ">" and sub-ideas makes a tree), links added after them
    // ("a-b" a link, "a=b" a reference link) and the expected titles.
    QTest::addColumn<QStringList>("ideas");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one central idea") << QStringList{QStringLiteral("Only")} << QStringList()
                                      << QStringList{QStringLiteral("Only")};
    QTest::newRow("trees, then Alpha, alpha, beta")
        << QStringList{QStringLiteral("beta"), QStringLiteral("T1>a,b"), QStringLiteral("Alpha"),
                       QStringLiteral("T2>c"), QStringLiteral("alpha")}
        << QStringList()
        << QStringList{QStringLiteral("T1"),    QStringLiteral("a"),     QStringLiteral("b"),
                       QStringLiteral("T2"),    QStringLiteral("c"),     QStringLiteral("Alpha"),
                       QStringLiteral("alpha"), QStringLiteral("beta")};
    QTest::newRow("nested tree depth-first")
        << QStringList{QStringLiteral("Plan>Read,Write,Review")} << QStringList()
        << QStringList{QStringLiteral("Plan"), QStringLiteral("Read"), QStringLiteral("Write"),
                       QStringLiteral("Review")};
    // A reference link joins no tree: the idea it reaches stays a lone one,
    // placed by its title after the trees.
    QTest::newRow("reference link to a lone idea")
        << QStringList{QStringLiteral("Lone"), QStringLiteral("T1>a,b")} << QStringList{QStringLiteral("b=Lone")}
        << QStringList{QStringLiteral("T1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Lone")};
    QTest::newRow("reference links only")
        << QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")} << QStringList{QStringLiteral("Beta=Alpha")}
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    // A link joins two lone ideas into one tree.
    QTest::newRow("linked lone ideas make a tree")
        << QStringList{QStringLiteral("Zed"), QStringLiteral("Ann")} << QStringList{QStringLiteral("Zed-Ann")}
        << QStringList{QStringLiteral("Zed"), QStringLiteral("Ann")};
    // A link between two siblings closes a cycle: each idea is listed once.
    QTest::newRow("cycle") << QStringList{QStringLiteral("T1>a,b")} << QStringList{QStringLiteral("b-a")}
                           << QStringList{QStringLiteral("T1"), QStringLiteral("a"), QStringLiteral("b")};
}

void tst_TextOrder::readingOrder()
{
    QFETCH(QStringList, ideas);
    QFETCH(QStringList, links);
    QFETCH(QStringList, expected);
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    QHash<QString, Document::IdeaNode*> byTitle;
    double x = 0;
    for (const QString& entry : ideas) {
        const QStringList parts = entry.split(QLatin1Char('>'));
        Document::IdeaNode* central = Test::addIdea(document, parts.first(), x += 400);
        byTitle.insert(parts.first(), central);
        if (parts.size() > 1)
            for (const QString& child : parts.at(1).split(QLatin1Char(',')))
                byTitle.insert(child, Test::addSubIdea(central, child));
    }
    for (const QString& entry : links) {
        const bool reference = entry.contains(QLatin1Char('='));
        const QStringList ends = entry.split(reference ? QLatin1Char('=') : QLatin1Char('-'));
        Document::IdeaNode* from = byTitle.value(ends.first());
        Document::IdeaNode* to = byTitle.value(ends.last());
        QVERIFY(from && to);
        Document::LinkNode* link = Document::addLinkBetween(document->documentNode(), 0, from->id(), to->id(),
                                                            UIUtil::Vec2DList(), from->id());
        QVERIFY(link);
        if (reference)
            link->setReference(true);
    }
    DocWindowMan::DocWindow* window = TextWindowFixture::openWindow(document);
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(window);
    QVERIFY(view);
    QStringList titles;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        titles.append(editor->idea()->title());
    QCOMPARE(titles, expected);
}

void tst_TextOrder::treesFollowTheModelsOrder()
{
    // Without lone central ideas the blocks follow the heading anchors of
    // the model's own text.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* first = Test::addIdea(document, QStringLiteral("First"), 0);
    Document::IdeaNode* one = Test::addSubIdea(first, QStringLiteral("One"));
    Test::addSubIdea(one, QStringLiteral("One deep"));
    Test::addSubIdea(first, QStringLiteral("Two"));
    Document::IdeaNode* second = Test::addIdea(document, QStringLiteral("Second"), 900);
    Test::addSubIdea(second, QStringLiteral("Three"));
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(document));
    QVERIFY(view);
    QCOMPARE(blockOrder(view), anchorOrder(document));
}

void tst_TextOrder::numbers_data()
{
    QTest::addColumn<QString>("headingStyle");
    QTest::addColumn<QStringList>("expected");
    // The model numbers the sections below a central idea; the central idea
    // itself is the document's title and carries none.
    QTest::newRow("all levels") << QString()
                                << QStringList{QStringLiteral("Plan"), QStringLiteral("1. Read"),
                                               QStringLiteral("2. Write"), QStringLiteral("2.1. Draft")};
    QTest::newRow("last level only") << QStringLiteral("drop,1.1.1.1.1.1.1.1.1")
                                     << QStringList{QStringLiteral("Plan"), QStringLiteral("1. Read"),
                                                    QStringLiteral("2. Write"), QStringLiteral("1. Draft")};
}

void tst_TextOrder::numbers()
{
    QFETCH(QString, headingStyle);
    QFETCH(QStringList, expected);
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    Test::addSubIdea(write, QStringLiteral("Draft"));
    Document::TextViewStyle* style = document->documentSettings()->textViewStyle();
    QVERIFY(style);
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(document));
    QVERIFY(view);
    if (!headingStyle.isEmpty())
        style->setTextViewHeadingStyle(headingStyle);
    QCOMPARE(Test::blockTexts(view), expected);

    // Label numbers off hides every number; hiding a title hides its number.
    style->setIncludeLabelNumbersInText(false);
    QCOMPARE(Test::blockTexts(view), (QStringList{QStringLiteral("Plan"), QStringLiteral("Read"),
                                                  QStringLiteral("Write"), QStringLiteral("Draft")}));
    style->setIncludeLabelNumbersInText(true);
    style->setTextViewHeadingStyle(QStringLiteral("all,1.1.1.1.1.1.1.1.1"));
    QCOMPARE(Test::blockText(view->findEditor(write->id())), QStringLiteral("2. Write"));
    write->setShowTitleInTextView(0, false);
    QVERIFY(!view->findEditor(write->id())->headingIdView()->isVisibleTo(view));
    QVERIFY(!view->findEditor(write->id())->titleEditor()->isVisibleTo(view));
}

void tst_TextOrder::shownNumbersFollowTheModel()
{
    // The number each block shows, as its edit holds it, against the
    // model's number of its idea on the view's layer; "-" for a number
    // hidden in the view, or none in the model.
    auto shown = [](TView::TextEditImpl* view) {
        QStringList numbers;
        for (TView::IdeaEditor* editor : view->orderedEditors()) {
            const bool made = editor->ensureParts();
            TView::IdeaHeadingIdView* number = made ? editor->headingIdView() : nullptr;
            const bool visible = number && editor->isVisibleTo(view) && number->isVisibleTo(view);
            numbers.append(visible ? number->textEdit()->toPlainText() : QStringLiteral("-"));
        }
        return numbers;
    };
    auto model = [](TView::TextEditImpl* view) {
        QStringList numbers;
        for (TView::IdeaEditor* editor : view->orderedEditors()) {
            const Document::IdeaNode* idea = editor->idea();
            const int layer = view->currentLayer();
            const QString number = idea->headingIdString(layer);
            const bool visible = idea->isVisible(layer) && idea->showsLabelNumber(layer) && !number.isEmpty();
            numbers.append(visible ? number : QStringLiteral("-"));
        }
        return numbers;
    };
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    Document::IdeaNode* draft = Test::addSubIdea(write, QStringLiteral("Draft"));
    Test::addSubIdea(plan, QStringLiteral("Review"));
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    QTRY_COMPARE(shown(view), model(view));
    QCOMPARE(shown(view), (QStringList{"-", "1.", "2.", "2.1.", "3."}));

    // Ten sub-ideas in one step, then Read deleted and the tree numbered
    // again: every later number moves. Whatever reads a number in the same
    // turn reads the new one.
    {
        const OrbelUtil::OperationHandle operation = document->documentNode()->startOperation(QStringLiteral("ten"));
        for (int i = 0; i < 10; ++i)
            QVERIFY(Test::addSubIdea(write, QStringLiteral("Part %1").arg(i)));
    }
    QTRY_COMPARE(shown(view), model(view));
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        Document::deleteLayeredNode(read->upLink(0));
        Document::deleteLayeredNode(read);
        plan->updateNeighbourSequence(0, false, false);
    }
    QCOMPARE(Test::blockText(view->findEditor(write->id())), QStringLiteral("1. Write"));
    QTRY_COMPARE(shown(view), model(view));
    QCOMPARE(shown(view).mid(1, 3), (QStringList{"1.", "1.1.", "1.2."}));

    // Undone: the tree's old places come back, and with them the numbers
    // below Write, whose ideas hear nothing of it.
    document->undoStack()->undo();
    QTRY_COMPARE(shown(view), model(view));
    QCOMPARE(Test::blockText(view->findEditor(write->id())), QStringLiteral("2. Write"));
    QCOMPARE(Test::blockText(view->findEditor(draft->id())), QStringLiteral("2.1. Draft"));

    // A layer where Write is hidden and Plan has a sub-idea of its own,
    // and back.
    auto* layered = qobject_cast<Document::LayeredNode*>(document->documentNode());
    QVERIFY(layered);
    layered->addLayer(0, false, true);
    write->setVisible(1, false);
    Document::IdeaNode* own = plan->addSubSectionIdea(1, 1);
    QVERIFY(own);
    view->setCurrentLayer(1);
    QTRY_COMPARE(shown(view), model(view));
    QVERIFY(shown(view).contains(QStringLiteral("1.")));
    view->setCurrentLayer(0);
    QTRY_COMPARE(shown(view), model(view));
    QCOMPARE(Test::blockText(view->findEditor(draft->id())), QStringLiteral("2.1. Draft"));
}

void tst_TextOrder::hiddenNumberShowsAsItIsNow()
{
    // A number that does not show is left as it was. Shown again, also
    // before any refresh (a title shown again shows its number at once), it
    // shows the font and number it has now.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    TView::TextEditImpl* view = settledViewAtTop(document, plan);
    QVERIFY(view);
    TView::IdeaEditor* block = view->findEditor(write->id());
    QVERIFY(block && block->ensureParts());
    TView::IdeaHeadingIdView* number = block->headingIdView();
    QTRY_COMPARE(number->numberText(), QStringLiteral("2."));
    QTextEdit* edit = number->textEdit();

    write->setShowTitleInTextView(0, false);
    QTRY_VERIFY(number->isHidden() && !number->refreshPending());
    // While it is hidden its level's heading font grows and it is numbered
    // anew.
    Document::TextViewStyle* style = document->documentSettings()->textViewStyle();
    const int level = write->level(0) - 1;
    QFont larger = style->textViewHeadingFont(level);
    larger.setPointSize(larger.pointSize() * 2);
    style->setTextViewHeadingFont(level, larger);
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        Document::deleteLayeredNode(read->upLink(0));
        Document::deleteLayeredNode(read);
        plan->updateNeighbourSequence(0, false, false);
    }
    QTRY_VERIFY(!number->refreshPending());
    QVERIFY(number->isHidden());

    write->setShowTitleInTextView(0, true);
    QVERIFY(number->isVisible());
    QCOMPARE(edit->font().pointSize(), larger.pointSize());
    QCOMPARE(edit->toPlainText(), QStringLiteral("1."));
    auto settled = placingSettled(view);
    QVERIFY(QTest::qWaitFor([&settled] { return settled(); }));
    QCOMPARE(number->numberText(), QStringLiteral("1."));
    QCOMPARE(edit->font().pointSize(), larger.pointSize());
}

void tst_TextOrder::secondWindowGetsEveryBlock()
{
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Test::addSubIdea(plan, QStringLiteral("Read"));
    DocWindowMan::DocWindow* first = TextWindowFixture::openWindow(document);
    TView::TextEditImpl* firstView = TextWindowFixture::textViewOf(first);
    // A second window on the same document, as New Window makes it.
    auto* second = TextWindowFixture::openWindow(document);
    TView::TextEditImpl* secondView = TextWindowFixture::textViewOf(second);
    QVERIFY(firstView && secondView && firstView != secondView);
    QCOMPARE(firstView->orderedEditors().size(), 2);
    QCOMPARE(secondView->orderedEditors().size(), 2);
    // A new idea reaches both.
    Test::addSubIdea(plan, QStringLiteral("Write"));
    QCOMPARE(firstView->orderedEditors().size(), 3);
    QCOMPARE(secondView->orderedEditors().size(), 3);
    // Binding the document again rebuilds every block.
    secondView->onDocPtrChanged(document, document);
    QCOMPARE(secondView->orderedEditors().size(), 3);
}

void tst_TextOrder::mapChangesReachTheBlocks()
{
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    Document::IdeaNode* review = Test::addSubIdea(plan, QStringLiteral("Review"));
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(document));
    QVERIFY(view);
    const QUuid writeId = write->id();

    // Renamed on the map: renamed in the text.
    review->setTitle(QStringLiteral("Check"));
    QCOMPARE(Test::blockTexts(view).last(), QStringLiteral("3. Check"));

    // Deleted on the map: the block goes, and travel and find before any
    // rebuild reach no freed block.
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        Document::deleteLayeredNode(write->upLink(0));
        Document::deleteLayeredNode(write);
    }
    QCOMPARE(view->findEditor(writeId), nullptr);
    TView::IdeaEditor* first = view->orderedEditors().first();
    view->handleNextIdeaEditor(first->ideaId(), 0);
    view->handleNextIdeaEditor(view->orderedEditors().at(1)->ideaId(), 0);
    QStringList titles;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        titles.append(editor->titleTextEdit()->toPlainText());
    QCOMPARE(titles, (QStringList{QStringLiteral("Plan"), QStringLiteral("Read"), QStringLiteral("Check")}));

    // Undone: the block comes back under the same id.
    document->undoStack()->undo();
    QVERIFY(view->findEditor(writeId));
    QVERIFY(view->orderedEditors().contains(view->findEditor(writeId)));
    QVERIFY(Test::blockText(view->findEditor(writeId)).endsWith(QLatin1String("Write")));
}

void tst_TextOrder::blockFollowsItsIdeasNewId()
{
    // An idea given another id keeps its block, found by the new id alone;
    // deleted under that id, the block goes from every list, and an undo
    // brings it back under it.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(document));
    QVERIFY(view);
    TView::IdeaEditor* block = view->findEditor(write->id());
    QVERIFY(block);
    const QUuid oldId = write->id();
    const QUuid newId = QUuid::createUuid();
    write->setId(newId);
    QCOMPARE(view->findEditor(newId), block);
    QCOMPARE(view->findEditor(oldId), nullptr);
    QCOMPARE(block->ideaId(), newId);

    // Active, the view drops a block only when its idea's deletion is told.
    view->setActive(true);
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        Document::deleteLayeredNode(write->upLink(0));
        Document::deleteLayeredNode(write);
    }
    QCOMPARE(view->findEditor(newId), nullptr);
    QVERIFY(!view->editors().contains(block));
    QVERIFY(!view->orderedEditors().contains(block));
    QCOMPARE(Test::blockTexts(view), (QStringList{QStringLiteral("Plan"), QStringLiteral("1. Read")}));

    document->undoStack()->undo();
    TView::IdeaEditor* back = view->findEditor(newId);
    QVERIFY(back);
    QVERIFY(view->orderedEditors().contains(back));
    QVERIFY(Test::blockText(back).endsWith(QLatin1String("Write")));
}

void tst_TextOrder::retitleInsideTreeRebuildsNothing()
{
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    Test::addIdea(document, QStringLiteral("zeta"), 800);
    Test::addIdea(document, QStringLiteral("beta"), 1600);
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(document));
    QVERIFY(view);
    view->orderedEditors();
    const int rebuilds = view->rebuildCount();
    read->setTitle(QStringLiteral("Study"));
    QCoreApplication::processEvents();
    QCOMPARE(view->rebuildCount(), rebuilds);

    // A lone central idea that moves by its title moves its block.
    Document::IdeaNode* zeta = nullptr;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        if (editor->idea()->title() == QLatin1String("zeta"))
            zeta = editor->idea();
    QVERIFY(zeta);
    zeta->setTitle(QStringLiteral("alpha"));
    QStringList titles;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        titles.append(editor->idea()->title());
    QCOMPARE(titles, (QStringList{QStringLiteral("Plan"), QStringLiteral("Study"), QStringLiteral("alpha"),
                                  QStringLiteral("beta")}));
}

void tst_TextOrder::unseenViewMakesBlocksWhenSeen()
{
    // A window opened with the text pane closed makes no blocks, whatever the
    // map does meanwhile; opening the pane shows the map as it is then.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    DocWindowMan::DocWindow* window = TextWindowFixture::openWindow(document);
    TView::TextEditImpl* view = TextWindowFixture::textViewOf(window);
    QVERIFY(view);
    window->maximiseMindmapView();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    QCOMPARE(view->createdEditorCount(), 0);
    QVERIFY(view->canFind());
    QVERIFY(view->isReadyToPresent());

    Test::addSubIdea(plan, QStringLiteral("Review"));
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        Document::deleteLayeredNode(write->upLink(0));
        Document::deleteLayeredNode(write);
    }
    view->setCurrentLayer(0);
    QCoreApplication::processEvents();
    QCOMPARE(view->createdEditorCount(), 0);

    window->setSplitStyleHorMT();
    QTRY_VERIFY(view->createdEditorCount() > 0);
    QStringList titles;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        titles.append(editor->idea()->title());
    QCOMPARE(titles, (QStringList{QStringLiteral("Plan"), QStringLiteral("Read"), QStringLiteral("Review")}));
    QCOMPARE(view->createdEditorCount(), 3);
}

void tst_TextOrder::blocksLieOneBelowTheOther()
{
    // Each shown block as wide as the view's column and right below the one
    // before; a hidden one takes no room. A retitle inside a tree moves no
    // block, and a new sub-idea moves none above its place.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    Test::addSubIdea(plan, QStringLiteral("Review"));
    write->textDocument()->setPlainText(QStringLiteral("A body long enough to wrap. ").repeated(40));
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    auto stacked = [view] {
        int bottom = 0;
        for (TView::IdeaEditor* editor : view->orderedEditors()) {
            if (editor->isHidden())
                continue;
            if (!editor->hasParts() || editor->y() != bottom || editor->width() != editor->parentWidget()->width()
                || editor->height() <= 0)
                return false;
            bottom += editor->height();
        }
        return true;
    };
    QTRY_VERIFY(stacked());
    TView::IdeaEditor* writeBlock = view->findEditor(write->id());
    TView::IdeaEditor* readBlock = view->findEditor(read->id());
    // The wrapped body makes its block taller than a title's.
    QTRY_VERIFY(writeBlock->height() > 2 * readBlock->height());

    write->setShowInTextView(0, false);
    QTRY_VERIFY(writeBlock->isHidden());
    QTRY_VERIFY(stacked());
    write->setShowInTextView(0, true);
    QTRY_VERIFY(!writeBlock->isHidden());
    QTRY_VERIFY(stacked());

    auto settled = placingSettled(view);
    QTRY_VERIFY(settled());
    const qsizetype placed = view->blocksPlaced();
    read->setTitle(QStringLiteral("Study"));
    QCoreApplication::processEvents();
    QCOMPARE(view->blocksPlaced(), placed);

    const QPoint readAt = readBlock->pos();
    Document::IdeaNode* notes = read->addSubSectionIdea(0, 1);
    QVERIFY(notes);
    QTRY_VERIFY(view->findEditor(notes->id()) && view->findEditor(notes->id())->isVisible());
    QTRY_VERIFY(stacked());
    QCOMPARE(readBlock->pos(), readAt);
    QCOMPARE(view->findEditor(notes->id())->y(), readBlock->y() + readBlock->height());
}

void tst_TextOrder::layerSwitchLaysOutAsANewView_data()
{
    QTest::addColumn<bool>("andBack");
    QTest::newRow("to the second layer") << false;
    QTest::newRow("there and back") << true;
}

void tst_TextOrder::layerSwitchLaysOutAsANewView()
{
    // A switch renumbers, hides and shows numbers and gives ideas other
    // levels and so other fonts: every block and part then lies as in a
    // view that made its blocks on that layer, numbers shown while hidden
    // included.
    QFETCH(bool, andBack);
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* write = Test::addSubIdea(plan, QStringLiteral("Write"));
    Document::IdeaNode* review = Test::addSubIdea(plan, QStringLiteral("Review"));
    write->textDocument()->setPlainText(QStringLiteral("A body long enough to wrap. ").repeated(12));
    // On a new layer the ideas stand unlinked and unnumbered; there Review
    // gets a numbered sub-idea of its own and Read is hidden.
    auto* layered = qobject_cast<Document::LayeredNode*>(document->documentNode());
    QVERIFY(layered);
    layered->addLayer(0, false, true);
    read->setVisible(1, false);
    Document::IdeaNode* extra = review->addSubSectionIdea(1, 1);
    QVERIFY(extra);
    extra->setTitle(QStringLiteral("Extra"));

    auto shown = [](Document::DocumentObj* shownDocument, int layer) -> TView::TextEditImpl* {
        DocWindowMan::DocWindow* window = TextWindowFixture::openWindow(shownDocument);
        TView::TextEditImpl* view = TextWindowFixture::textViewOf(window);
        if (!view)
            return nullptr;
        // Set before the show: the blocks get their parts on the layer.
        view->setCurrentLayer(layer);
        window->show();
        return QTest::qWaitForWindowExposed(window) ? view : nullptr;
    };
    auto settle = [](TView::TextEditImpl* view) {
        auto settled = placingSettled(view);
        return QTest::qWaitFor([&settled] { return settled(); });
    };
    TView::TextEditImpl* view = shown(document, 0);
    QVERIFY(view);
    QVERIFY(settle(view));
    const QStringList onFirst = blockGeometries(view);
    QVERIFY2(onFirst.filter(QStringLiteral("Review ")).join(QString()).contains(QStringLiteral("number '3.'")),
             qPrintable(onFirst.join("\n")));

    view->setCurrentLayer(1);
    QVERIFY(settle(view));
    QStringList expected;
    if (andBack) {
        view->setCurrentLayer(0);
        QVERIFY(settle(view));
        expected = onFirst;
    } else {
        TView::TextEditImpl* fresh = shown(document, 1);
        QVERIFY(fresh);
        QVERIFY(settle(fresh));
        expected = blockGeometries(fresh);
        QVERIFY2(expected.filter(QStringLiteral("Extra ")).join(QString()).contains(QStringLiteral("number '1.'")),
                 qPrintable(expected.join("\n")));
    }
    const QStringList switched = blockGeometries(view);
    QVERIFY2(!switched.join(QLatin1Char('\n')).contains(QStringLiteral("unfitted")), qPrintable(switched.join("\n")));
    QCOMPARE(switched, expected);
}

void tst_TextOrder::farBlocksWaitForTheirPlace()
{
    // A new block near the top moves the blocks near the visible part at
    // once; those far below take their places when the view comes near.
    // Wherever the view stands, every block in sight stands in its place,
    // also after blocks above it went.
    // One small tree, then 300 lone ideas (quick to make: sub-ideas are
    // placed around their parent one by one).
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* root = Test::addIdea(document, QStringLiteral("Root"));
    Test::addSubIdea(root, QStringLiteral("First"));
    QList<Document::IdeaNode*> ideas;
    for (int i = 0; i < 300; ++i) {
        const QString title = QStringLiteral("Idea %1").arg(i, 3, 10, QLatin1Char('0'));
        ideas.append(Test::addIdea(document, title, 400.0 * (i + 1)));
    }
    document->documentNode()->clearSelection();
    root->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    auto* column = static_cast<TView::BlockColumn*>(view->textScrollArea()->widget());
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    // What stands out of place, empty when nothing.
    auto misplaced = [view, column, bar]() -> QString {
        const QRect seen(0, bar->value(), column->width(), view->textScrollArea()->viewport()->height());
        int bottom = 0;
        for (TView::IdeaEditor* editor : view->orderedEditors()) {
            if (editor->isHidden())
                continue;
            const QString title = editor->idea()->title();
            const QRect place = column->placeOf(editor);
            if (place.top() != bottom || place.width() != column->width())
                return QStringLiteral("%1 belongs at %2, not %3").arg(title).arg(bottom).arg(place.top());
            bottom += place.height();
            const QRect now = editor->geometry();
            if ((place.intersects(seen) || now.intersects(seen)) && now != place)
                return QStringLiteral("%1 in sight at %2, belongs at %3").arg(title).arg(now.top()).arg(place.top());
        }
        return bottom == column->contentHeight() ? QString() : QStringLiteral("content %1").arg(bottom);
    };
    auto settled = placingSettled(view);
    QTRY_VERIFY(settled());
    QCOMPARE(misplaced(), QString());

    const qsizetype placed = view->blocksPlaced();
    Document::IdeaNode* early = root->addSubSectionIdea(0, 1);
    QVERIFY(early);
    QTRY_VERIFY(view->findEditor(early->id()) && view->findEditor(early->id())->isVisible());
    QTRY_VERIFY(settled());
    QCOMPARE(misplaced(), QString());
    // The 300 lone ideas' blocks lie below the new one.
    QVERIFY2(view->blocksPlaced() - placed < 150, qPrintable(QString::number(view->blocksPlaced() - placed)));

    // A block far below gets its parts (as a find hit does): they are laid
    // out for the column's width before the column moves the block.
    TView::IdeaEditor* farBlock = view->findEditor(ideas.at(250)->id());
    QVERIFY(!farBlock->hasParts());
    QVERIFY(farBlock->ensureParts());
    QCOMPARE(farBlock->width(), column->width());

    // To the end, where blocks get their parts and grow, so again and again;
    // nothing selected calls the view back.
    document->documentNode()->clearSelection();
    QTRY_VERIFY((bar->setValue(bar->maximum()), settled()));
    QCOMPARE(misplaced(), QString());
    TView::IdeaEditor* lastBlock = view->findEditor(ideas.last()->id());
    QCOMPARE(lastBlock->geometry(), column->placeOf(lastBlock));

    // A hundred blocks above the end go.
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        for (int i = 100; i < 200; ++i)
            Document::deleteLayeredNode(ideas.at(i));
    }
    QTRY_COMPARE(view->orderedEditors().size(), 203);
    QTRY_COMPARE(misplaced(), QString());

    // They come back: the blocks in sight belong far below now and leave.
    const int standing = bar->value();
    document->undoStack()->undo();
    QTRY_COMPARE(view->orderedEditors().size(), 303);
    QTRY_COMPARE(misplaced(), QString());
    QCOMPARE(bar->value(), standing);
}

void tst_TextOrder::estimatesFollowARefresh()
{
    // A block without parts takes the height it estimates for the column's
    // width and the style's fonts. When a refresh changes the estimate, the
    // column places the blocks anew on the next turn, one below the other.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* last = nullptr;
    for (int i = 0; i < 80; ++i)
        last = Test::addSubIdea(plan, QStringLiteral("Step %1").arg(i));
    // The only idea of its level, below the last step.
    Document::IdeaNode* deep = Test::addSubIdea(last, QStringLiteral("Deep"));
    QVERIFY(deep);
    // The view opens at the top, far from the last step.
    TView::TextEditImpl* view = settledViewAtTop(document, plan);
    QVERIFY(view);
    auto* column = static_cast<TView::BlockColumn*>(view->textScrollArea()->widget());
    TView::IdeaEditor* far = view->findEditor(last->id());
    QVERIFY(far && !far->hasParts());
    const int before = column->placeOf(far).height();
    QVERIFY(before > 0);
    QCOMPARE(before, far->estimatedHeight(column->width()));

    Document::TextViewStyle* style = document->documentSettings()->textViewStyle();
    QFont large = style->textViewHeadingFont(1);
    large.setPointSize(large.pointSize() * 3);
    style->setTextViewHeadingFont(1, large);
    view->refresh(true);
    QTRY_VERIFY(column->placeOf(far).height() > before);
    QCOMPARE(column->placeOf(far).height(), far->estimatedHeight(column->width()));
    int bottom = 0;
    for (TView::IdeaEditor* editor : view->orderedEditors()) {
        const QRect place = column->placeOf(editor);
        QCOMPARE(place.top(), bottom);
        bottom += place.height();
    }
    QCOMPARE(bottom, column->contentHeight());

    // A font of a level that only a far block has: no part changes its size,
    // and the column hears of the new estimate all the same.
    TView::IdeaEditor* deepBlock = view->findEditor(deep->id());
    QVERIFY(deepBlock && !deepBlock->hasParts());
    const int deepBefore = column->placeOf(deepBlock).height();
    QFont deepFont = style->textViewHeadingFont(2);
    deepFont.setPointSize(deepFont.pointSize() * 3);
    style->setTextViewHeadingFont(2, deepFont);
    view->refresh(true);
    QTRY_VERIFY(column->placeOf(deepBlock).height() > deepBefore);
    QCOMPARE(column->placeOf(deepBlock).height(), deepBlock->estimatedHeight(column->width()));
}

void tst_TextOrder::estimatesMeasureEachFont()
{
    // Blocks without parts at three levels, each level's heading in a size
    // of its own and the text in another, with bodies and without: after a
    // refresh of every block each keeps the height it estimates alone.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::TextViewStyle* style = document->documentSettings()->textViewStyle();
    for (int level = 0; level < 3; ++level) {
        QFont font = style->textViewHeadingFont(level);
        font.setPointSize(9 + 6 * level);
        style->setTextViewHeadingFont(level, font);
    }
    QFont text = style->textViewTextFont();
    text.setPointSize(23);
    style->setTextViewTextFont(text);
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    for (int i = 0; i < 40; ++i) {
        Document::IdeaNode* step = Test::addSubIdea(plan, QStringLiteral("Step %1").arg(i));
        Document::IdeaNode* detail = Test::addSubIdea(step, QStringLiteral("Detail %1").arg(i));
        if (i % 3 == 0)
            detail->textDocument()->setPlainText(QStringLiteral("Words to wrap. ").repeated(i + 1));
        if (i % 4 == 1)
            step->textDocument()->setPlainText(QStringLiteral("Short."));
    }
    TView::TextEditImpl* view = settledViewAtTop(document, plan);
    QVERIFY(view);
    auto* column = static_cast<TView::BlockColumn*>(view->textScrollArea()->widget());

    view->refresh(true);
    QSet<int> heights;
    int far = 0;
    for (TView::IdeaEditor* editor : view->orderedEditors()) {
        if (editor->hasParts() || editor->isHidden())
            continue;
        ++far;
        const int height = editor->placedHeight(column->width());
        QVERIFY2(height == editor->estimatedHeight(column->width()),
                 qPrintable(QStringLiteral("%1: %2 placed, %3 estimated")
                                .arg(editor->idea()->title())
                                .arg(height)
                                .arg(editor->estimatedHeight(column->width()))));
        heights.insert(height);
    }
    QVERIFY2(far > 20, qPrintable(QString::number(far)));
    QVERIFY2(heights.size() >= 4, qPrintable(QString::number(heights.size())));
}

void tst_TextOrder::farBlockFollowsItsIdea()
{
    // A block far from the visible part, without parts, follows what it
    // shows of its idea (title, selection, whether it is shown); its parts,
    // made later, show the idea as it is then, and follow it from there on.
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* last = nullptr;
    for (int i = 0; i < 80; ++i)
        last = Test::addSubIdea(plan, QStringLiteral("Step %1").arg(i));
    document->documentNode()->clearSelection();
    plan->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    auto settled = placingSettled(view);
    QTRY_VERIFY(settled());
    TView::IdeaEditor* far = view->findEditor(last->id());
    QVERIFY(far && !far->hasParts());

    last->setTitle(QStringLiteral("Summary"));
    QVERIFY(far->accessibleName().contains(QLatin1String("Summary")));
    last->textDocument()->setPlainText(QStringLiteral("What was learnt."));
    last->setLocked(true);
    last->setSelected(true, false);
    QVERIFY(far->isFramedAsSelected());
    last->setShowInTextView(0, false);
    QTRY_VERIFY(far->isHidden());
    last->setShowInTextView(0, true);
    QTRY_VERIFY(!far->isHidden());

    QVERIFY(far->ensureParts());
    QCOMPARE(far->titleTextEdit()->toPlainText(), QStringLiteral("Summary"));
    QCOMPARE(far->bodyTextEdit()->toPlainText(), QStringLiteral("What was learnt."));
    QVERIFY(far->bodyTextEdit()->isReadOnly());
    QVERIFY(far->titleEditor()->isFramedAsSelected());

    last->setLocked(false);
    QVERIFY(!far->bodyTextEdit()->isReadOnly());
    last->setTitle(QStringLiteral("Outcome"));
    QCOMPARE(far->titleTextEdit()->toPlainText(), QStringLiteral("Outcome"));
    last->textDocument()->setPlainText(QStringLiteral("What was done."));
    QCOMPARE(far->bodyTextEdit()->toPlainText(), QStringLiteral("What was done."));
    last->setSelected(false, false);
    QVERIFY(!far->isFramedAsSelected());
    QVERIFY(!far->titleEditor()->isFramedAsSelected());
    last->setShowInTextView(0, false);
    QTRY_VERIFY(far->isHidden());
}

void tst_TextOrder::bodyIsLaidOutForItsWidthOnce_data()
{
    // How the events pending after the window's show are handled before the
    // far block's parts are made: the show of the parts, their layout and
    // the column's placing then reach the body in another order.
    QTest::addColumn<int>("settling");
    QTest::newRow("polled until settled") << int(Settling::Polled);
    QTest::newRow("waited for settling") << int(Settling::WaitedFor);
    QTest::newRow("made at once after the show") << int(Settling::None);
}

void tst_TextOrder::bodyIsLaidOutForItsWidthOnce()
{
    // A body coming into sight has its text laid out for the block's width
    // as it is made: placing and showing the block lays it out no more.
    QFETCH(int, settling);
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* last = nullptr;
    for (int i = 0; i < 80; ++i)
        last = Test::addSubIdea(plan, QStringLiteral("Step %1").arg(i));
    last->textDocument()->setPlainText(QStringLiteral("A body long enough to wrap more than once. ").repeated(30));
    document->documentNode()->clearSelection();
    plan->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    auto* column = static_cast<TView::BlockColumn*>(view->textScrollArea()->widget());
    auto settled = placingSettled(view);
    if (settling == int(Settling::Polled))
        QTRY_VERIFY(settled());
    else if (settling == int(Settling::WaitedFor))
        QVERIFY(QTest::qWaitFor(settled));
    TView::IdeaEditor* far = view->findEditor(last->id());
    QVERIFY(far && !far->hasParts());

    QVERIFY(far->isVisible());
    QVERIFY(far->ensureParts());
    // The parts show as they are made, the body with the others: the block
    // is placed with its whole height at once.
    QVERIFY(far->titleEditor()->isVisible());
    QVERIFY(far->bodyEditor()->isVisible());
    QTextEdit* body = far->bodyTextEdit();
    QVERIFY(body);
    QCOMPARE(body->viewport()->width(), column->width());
    QCOMPARE(body->document()->pageSize().width(), qreal(column->width()));
    QSignalSpy laidOut(body->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged);
    const qreal height = body->document()->size().height();

    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    QTRY_VERIFY((bar->setValue(bar->maximum()), settled()));
    QTRY_VERIFY(body->isVisible());
    QCOMPARE(body->width(), column->width());
    QCOMPARE(body->document()->size().height(), height);
    QCOMPARE(laidOut.count(), 0);
    // Shown, the body's editor is fitted to the text all the same.
    TView::IdeaBodyEditor* bodyEditor = far->bodyEditor();
    QTRY_COMPARE(bodyEditor->maximumHeight(), bodyEditor->minimumHeight());
    QVERIFY(bodyEditor->height() >= int(height) - 1);
    // The text is long enough that the block is much taller than a title.
    QVERIFY(far->height() > 4 * far->titleEditor()->height());
}

void tst_TextOrder::shownAgainKeepsItsLayout_data()
{
    // Resized while hidden, an edit hears of it when shown again. A block's
    // title and body take the width their block's layout gives them again;
    // an edit on its own keeps the width it was given.
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("narrower");
    QTest::newRow("title, taller") << 0 << 0;
    QTest::newRow("body, taller") << 1 << 0;
    QTest::newRow("body, narrower") << 1 << 30;
    QTest::newRow("edit on its own, taller") << 2 << 0;
    QTest::newRow("edit on its own, narrower") << 2 << 30;
}

void tst_TextOrder::shownAgainKeepsItsLayout()
{
    // A title or body hidden and shown again keeps its text as laid out at
    // the width it had; at another width the text is laid out for it.
    QFETCH(int, part);
    QFETCH(int, narrower);
    const QString text = QStringLiteral("A text long enough to wrap more than once. ").repeated(30);
    QWidget holder;
    QTextEdit own(&holder);
    QTextEdit* edit = &own;
    if (part == 2) {
        own.setGeometry(0, 0, 300, 200);
        own.setPlainText(text);
        UIUtil::keepTextLayoutAcrossShows(&own);
        holder.resize(400, 300);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
    } else {
        Document::DocumentObj* document = TextWindowFixture::newDocument();
        Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
        Document::IdeaNode* step = Test::addSubIdea(plan, text.left(300));
        step->textDocument()->setPlainText(text);
        TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
        QVERIFY(view);
        TView::IdeaEditor* block = view->findEditor(step->id());
        QVERIFY(block && block->ensureParts());
        edit = part == 0 ? block->titleTextEdit() : block->bodyTextEdit();
        QVERIFY(edit);
        QTRY_VERIFY(edit->isVisible());
    }
    QCOMPARE(edit->document()->pageSize().width(), qreal(edit->viewport()->width()));
    const int width = edit->width();
    // Every layout asks for a repaint of what it laid out.
    QSignalSpy laidOut(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::update);
    edit->hide();
    edit->resize(width - narrower, edit->height() + 40);
    edit->show();
    QVERIFY(edit->isVisible());
    QCOMPARE(laidOut.isEmpty(), edit->width() == width);
    QCOMPARE(edit->document()->pageSize().width(), qreal(edit->viewport()->width()));
    if (part == 2)
        QCOMPARE(edit->width(), width - narrower);
}

void tst_TextOrder::longMoveMakesTheBlocksInSight()
{
    // A block far below is brought into view smoothly. On the way
    // only the blocks in sight get their parts; where the move ends, the
    // blocks around the visible part get theirs too.
    // Lone ideas, in the order of their titles (quick to make).
    Document::DocumentObj* document = TextWindowFixture::newDocument();
    QList<Document::IdeaNode*> steps;
    for (int i = 0; i < 300; ++i) {
        const QString title = QStringLiteral("Step %1").arg(i, 3, 10, QLatin1Char('0'));
        steps.append(Test::addIdea(document, title, 400.0 * (i + 1)));
    }
    document->documentNode()->clearSelection();
    steps.first()->setSelected(true, false);
    TView::TextEditImpl* view = TextWindowFixture::showTextView(document);
    QVERIFY(view);
    auto* column = static_cast<TView::BlockColumn*>(view->textScrollArea()->widget());
    QScrollBar* bar = view->textScrollArea()->verticalScrollBar();
    auto settled = placingSettled(view);
    QTRY_VERIFY(settled());
    QCOMPARE(bar->value(), 0);
    const int sight = view->textScrollArea()->viewport()->height();

    // Where each block stood against the view when it got its parts.
    struct Made {
        TView::IdeaEditor* block;
        int value;
        QRect place;
    };
    QList<Made> made;
    Document::IdeaNode* target = steps.at(250);
    for (Document::IdeaNode* step : std::as_const(steps)) {
        TView::IdeaEditor* block = view->findEditor(step->id());
        QVERIFY(block);
        connect(block, &TView::IdeaEditor::partsMade, this, [&made, block, bar, column] {
            made.append({block, bar->value(), column->placeOf(block)});
        });
    }
    // As a selection made on the map far below moves it.
    view->ensureVisible(target->id());
    TView::IdeaEditor* aim = view->findEditor(target->id());
    QTRY_VERIFY(bar->value() > 0);
    QTRY_VERIFY_WITH_TIMEOUT((bar->value() == column->placeOf(aim).top() || bar->value() == bar->maximum()) && settled(),
                             20000);
    QTRY_VERIFY(view->findEditor(steps.at(253)->id())->hasParts());
    const int end = bar->value();

    // Out of sight, blocks get their parts only near where the move ended
    // (the view may follow its aim a little once arrived, when the blocks
    // made there turn out taller or shorter than estimated).
    int onTheWay = 0;
    for (const Made& entry : std::as_const(made)) {
        // The aimed-at block gets its parts before the move, to know its place.
        if (entry.block == aim)
            continue;
        const bool inSight = entry.place.bottom() >= entry.value && entry.place.top() <= entry.value + sight;
        if (inSight && entry.value < end - 2 * sight)
            ++onTheWay;
        QVERIFY2(inSight || qAbs(entry.value - end) <= 2 * sight,
                 qPrintable(QStringLiteral("the block at %1 made with the view at %2").arg(entry.place.top()).arg(entry.value)));
    }
    QVERIFY(onTheWay > 0);
    // Arrived: the blocks below the visible part have their parts.
    for (Document::IdeaNode* step : std::as_const(steps)) {
        TView::IdeaEditor* block = view->findEditor(step->id());
        const QRect place = column->placeOf(block);
        if (place.top() >= end && place.top() <= end + 2 * sight)
            QVERIFY(block->hasParts());
    }
}

ORBEL_TEST_MAIN(tst_TextOrder)
#include "tst_textorder.moc"
