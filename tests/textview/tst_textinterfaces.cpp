// What the text view answers the window's managers: presenting, zooming,
// following the layer, finding across its blocks and setting the status
// markers of the selected ideas.
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/presentationstyle.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "windows/docwindow.h"

#include <QPointer>
#include <QTest>
#include <QTextEdit>

using namespace Orbel;
using Document::IdeaNode;
using Test::TextWindowFixture;
using TView::IdeaEditor;

namespace {

// The flag bits for the second argument of find, combined with |. Without this bit the search runs
// backward, so a plain 0 means backward from the selection.
constexpr int forward = 4;
// With this bit find answers the number of matches instead of 0 or 1.
constexpr int markAll = 8;
// Together with forward, the search begins at the first block made rather than at the selection.
constexpr int fromEnd = 16;

// Titles of the selected nodes in the order of the selection entries. The entries are QPointers,
// so one whose node is gone reads as null and is skipped.
QStringList selectedTitles(const Document::Node* documentNode)
{
    QStringList titles;
    for (const QPointer<Document::Node>& entry : documentNode->selectionEntries()) {
        if (entry)
            titles.append(entry->title());
    }
    return titles;
}

} // namespace

class tst_TextInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so every row of
    // findSteps starts from a fresh map and may change the selection freely.
    void init();
    void cleanup();

    void presentingShowsTheCurrentIdeaOnly();
    void zoomReachesBlocksMadeLater();
    void layerSwitchHidesAndRenumbers();
    void findSteps_data();
    void findSteps();
    void markAllCountsEveryMatch();
    void findMakesOnlyTheBlocksItMustSearch();
    void statusIsOneStepThatSkipsLocks();
    void statusWaitsForALockedDocument();

private:
    // Null when the title is not in m_ideas or the view has no block for the idea.
    IdeaEditor* block(const QString& title) const;
    Document::Node* documentNode() const { return m_document->documentNode(); }

    std::unique_ptr<TextWindowFixture> m_fixture;
    // The window and the view become null by themselves when destroyed. The document and idea
    // pointers are raw, so init sets them anew for each test.
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    QPointer<TView::TextEditImpl> m_view;
    QHash<QString, IdeaNode*> m_ideas;
};

void tst_TextInterfaces::init()
{
    m_fixture = std::make_unique<TextWindowFixture>();
    m_window = TextWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = TextWindowFixture::documentOf(m_window);
    m_view = TextWindowFixture::textViewOf(m_window);
    QVERIFY(m_view);
    // Reading order: Root, One (with One.a), Two, Three; the lone idea Zed
    // was made first but reads last.
    m_ideas.insert(QStringLiteral("Zed"), Test::addIdea(m_document, QStringLiteral("Zed"), 900));
    IdeaNode* root = Test::addIdea(m_document, QStringLiteral("Root"));
    m_ideas.insert(QStringLiteral("Root"), root);
    for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
        m_ideas.insert(title, Test::addSubIdea(root, title));
    // Added after Two and Three, yet it reads right after One, its parent: the order the ideas are
    // made in differs from the reading order on purpose.
    m_ideas.insert(QStringLiteral("One.a"), Test::addSubIdea(m_ideas.value(QStringLiteral("One")),
                                                             QStringLiteral("One.a")));
    // The bodies hold "harbour" four times: twice in One, once each in Three and Zed. The find
    // tests count on these numbers and on Two, Root and One.a having none.
    m_ideas.value(QStringLiteral("One"))->setText(QStringLiteral("<p>harbour and harbour</p>"));
    m_ideas.value(QStringLiteral("Three"))->setText(QStringLiteral("<p>a harbour light</p>"));
    m_ideas.value(QStringLiteral("Zed"))->setText(QStringLiteral("<p>far harbour</p>"));
    // Six blocks: Root, One, One.a, Two, Three and Zed. Polled, so no test starts before all of
    // them exist.
    QTRY_COMPARE(m_view->orderedEditors().size(), 6);
}

void tst_TextInterfaces::cleanup()
{
    // Emptied before the fixture goes, so that no raw idea pointer is kept past it.
    m_ideas.clear();
    m_fixture.reset();
}

IdeaEditor* tst_TextInterfaces::block(const QString& title) const
{
    const IdeaNode* idea = m_ideas.value(title);
    return idea ? m_view->findEditor(idea->id()) : nullptr;
}

void tst_TextInterfaces::presentingShowsTheCurrentIdeaOnly()
{
    QVERIFY(m_view->isReadyToPresent());
    QVERIFY(!m_view->preparePresentation(nullptr));
    Document::PresentationStyle style;
    style.setPresentationShowCurrentIdeaInTextViewOnly(true);
    QVERIFY(m_view->preparePresentation(&style));
    // setSelected with false as its second argument adds to the selection, so the old one is
    // cleared first to leave Two alone as the current idea.
    documentNode()->clearSelection();
    m_ideas.value(QStringLiteral("Two"))->setSelected(true, false);
    QVERIFY(m_view->beginPresentation());
    QVERIFY(m_view->isPresenting());
    // isVisibleTo asks whether the block would show if the view did, so the check holds even when
    // the window itself is not on screen.
    for (IdeaEditor* editor : m_view->orderedEditors())
        QCOMPARE(editor->isVisibleTo(m_view), editor == block(QStringLiteral("Two")));
    QVERIFY(m_view->endPresentation());
    for (IdeaEditor* editor : m_view->orderedEditors())
        QVERIFY2(editor->isVisibleTo(m_view), qPrintable(editor->idea()->title()));
}

void tst_TextInterfaces::zoomReachesBlocksMadeLater()
{
    auto size = [](QTextEdit* edit) { return edit->font().pointSizeF(); };
    IdeaEditor* two = block(QStringLiteral("Two"));
    // A block can exist without its edits; they must be made before a title's font can be read.
    QVERIFY(two->ensureParts());
    const qreal before = size(two->titleTextEdit());
    QVERIFY(!m_view->canZoom());
    m_view->zoomIn();
    m_view->zoomIn();
    const qreal zoomed = size(two->titleTextEdit());
    // Each zoom step adds one point: a 12 point title would stand at 14 after two.
    QCOMPARE(zoomed, before + 2);

    // A block made now, a sibling of Two, takes the zoom with its parts.
    IdeaNode* late = Test::addSubIdea(m_ideas.value(QStringLiteral("Root")), QStringLiteral("Late"));
    QTRY_VERIFY(m_view->findEditor(late->id()));
    IdeaEditor* made = m_view->findEditor(late->id());
    QVERIFY(made->ensureParts());
    // The sizes can be compared because Late and Two are siblings, on the same level and so with
    // the same heading font.
    QCOMPARE(size(made->titleTextEdit()), zoomed);
    m_view->zoomOut();
    m_view->zoomOut();
    QCOMPARE(size(two->titleTextEdit()), before);
    QCOMPARE(size(made->titleTextEdit()), before);
}

void tst_TextInterfaces::layerSwitchHidesAndRenumbers()
{
    auto* layered = qobject_cast<Document::LayeredNode*>(documentNode());
    QVERIFY(layered);
    // A new layer shows the ideas unlinked; there Root gets one sub-idea of
    // its own, and One is hidden.
    layered->addLayer(0, false, true);
    QCOMPARE(layered->layerCount(), 2);
    // Hidden on layer 1 only; on layer 0 One stays visible and keeps number 1, which is why Two
    // reads "2. Two" there.
    m_ideas.value(QStringLiteral("One"))->setVisible(1, false);
    IdeaNode* four = m_ideas.value(QStringLiteral("Root"))->addSubSectionIdea(1, 1);
    QVERIFY(four);
    four->setTitle(QStringLiteral("Four"));
    // Taken after Four is added, so the comparison at the end sees the same set of ideas.
    const QStringList onFirst = Test::blockTexts(m_view);
    QCOMPARE(Test::blockText(block(QStringLiteral("Two"))), QStringLiteral("2. Two"));

    m_view->setCurrentLayer(1);
    QCOMPARE(m_view->currentLayer(), 1);
    // The switch hides One's block but does not drop it: it is still found by id and still listed
    // among the editors.
    IdeaEditor* hidden = block(QStringLiteral("One"));
    QVERIFY(hidden);
    QVERIFY(!hidden->isVisibleTo(m_view));
    QVERIFY(m_view->editors().contains(hidden));
    // Root's only sub-idea on this layer is Four, so it is number 1; Two stands unlinked here and
    // shows no number.
    QCOMPARE(Test::blockText(m_view->findEditor(four->id())), QStringLiteral("1. Four"));
    QCOMPARE(Test::blockText(block(QStringLiteral("Two"))), QStringLiteral("Two"));

    // Setting the layer already shown must do no harm to the way back.
    m_view->setCurrentLayer(1);
    m_view->setCurrentLayer(0);
    QVERIFY(block(QStringLiteral("One"))->isVisibleTo(m_view));
    QCOMPARE(Test::blockTexts(m_view), onFirst);
}

void tst_TextInterfaces::findSteps_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("how");
    // The titles expected from successive finds; an empty one at the end stands for a search that
    // finds nothing more.
    QTest::addColumn<QStringList>("hits");
    // Matches of "harbour": One (twice), Three, Zed, in display order.
    QTest::newRow("forward from the selection") << "One.a" << forward << QStringList{"Three", "Zed", ""};
    // One appears twice because its body has two matches: the second find stays in the same block.
    QTest::newRow("forward through a block's matches")
        << "Root" << forward << QStringList{"One", "One", "Three", "Zed", ""};
    // Backward, the selected block is searched as well, so Three's own match comes first; Zed
    // reads after it and is never reached.
    QTest::newRow("backward from the selection") << "Three" << 0 << QStringList{"Three", "One", "One", ""};
    // The first block made is Zed, which reads last: nothing follows it.
    QTest::newRow("from the first block made") << "Two" << (forward | fromEnd) << QStringList{"Zed", ""};
}

void tst_TextInterfaces::findSteps()
{
    QFETCH(QString, selected);
    QFETCH(int, how);
    QFETCH(QStringList, hits);
    documentNode()->clearSelection();
    m_ideas.value(selected)->setSelected(true, false);
    for (const QString& expected : std::as_const(hits)) {
        // The same flags go in at every step, and each find goes on from the last hit. With
        // fromEnd the first call answers 1 for Zed and the second 0, rather than starting over.
        const int answer = m_view->find(QStringLiteral("harbour"), how);
        QCOMPARE(answer, expected.isEmpty() ? 0 : 1);
        // A hit leaves its idea as the only one selected; a search that fails leaves nothing
        // selected.
        QCOMPARE(selectedTitles(documentNode()), expected.isEmpty() ? QStringList() : QStringList{expected});
        if (expected.isEmpty())
            break;
    }
}

void tst_TextInterfaces::markAllCountsEveryMatch()
{
    QVERIFY(m_view->canFind());
    // Two in One, one in Three and one in Zed.
    QCOMPARE(m_view->find(QStringLiteral("harbour"), markAll), 4);
    // The bit 2 makes case count, so the capitals match nothing.
    QCOMPARE(m_view->find(QStringLiteral("HARBOUR"), markAll | 2), 0);
    // Titles are searched too. The marks are extra selections of the edit, which leave the text
    // itself alone, and clearFind takes them away again.
    QCOMPARE(m_view->find(QStringLiteral("Two"), markAll), 1);
    QVERIFY(!block(QStringLiteral("Two"))->titleTextEdit()->extraSelections().isEmpty());
    m_view->clearFind();
    QVERIFY(block(QStringLiteral("Two"))->titleTextEdit()->extraSelections().isEmpty());
}

void tst_TextInterfaces::findMakesOnlyTheBlocksItMustSearch()
{
    // A view that was never shown has made no parts; it takes its document
    // with it.
    auto* document = TextWindowFixture::newDocument();
    TView::TextEditImpl view(nullptr, "tview", {}, m_window->container(), document);
    IdeaNode* first = Test::addIdea(document, QStringLiteral("First"));
    for (int i = 0; i < 20; ++i)
        Test::addSubIdea(first, QStringLiteral("Plain %1").arg(i));
    Test::addSubIdea(first, QStringLiteral("Needle"));
    // First, the twenty plain ideas and Needle. The count of parts is read only after this, so
    // that just those made by the find are measured.
    QTRY_COMPARE(view.orderedEditors().size(), 22);
    const int before = view.partsMadeCount();
    document->documentNode()->clearSelection();
    first->setSelected(true, false);
    QCOMPARE(view.find(QStringLiteral("needle"), forward), 1);
    QCOMPARE(selectedTitles(document->documentNode()), QStringList{"Needle"});
    // The start block and the hit.
    QVERIFY2(view.partsMadeCount() - before <= 2, qPrintable(QString::number(view.partsMadeCount() - before)));
}

void tst_TextInterfaces::statusIsOneStepThatSkipsLocks()
{
    documentNode()->clearSelection();
    for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
        m_ideas.value(title)->setSelected(true, false);
    m_ideas.value(QStringLiteral("Two"))->setLocked(true);
    QVERIFY(m_view->canSetIdeaStatus());
    QVERIFY(m_view->ideaMapStyle());
    // All three ideas still have status 0, so the view can answer one common value.
    QCOMPARE(m_view->ideaStatus(), 0);
    const int before = m_document->undoStack()->count();

    m_view->setIdeaStatus(2);
    // Two ideas change, but the undo stack grows by one: a single undo below restores both.
    QCOMPARE(m_document->undoStack()->count(), before + 1);
    QCOMPARE(m_ideas.value(QStringLiteral("One"))->status(), 2);
    QCOMPARE(m_ideas.value(QStringLiteral("Three"))->status(), 2);
    QCOMPARE(m_ideas.value(QStringLiteral("Two"))->status(), 0);
    // The selection now holds 2, 0 and 2; differing values give -1.
    QCOMPARE(m_view->ideaStatus(), -1);

    m_document->undoStack()->undo();
    QCOMPARE(m_ideas.value(QStringLiteral("One"))->status(), 0);
    QCOMPARE(m_ideas.value(QStringLiteral("Three"))->status(), 0);
    documentNode()->clearSelection();
    // An empty selection gives -1 as well, so only canSetIdeaStatus tells it from a mixed one.
    QCOMPARE(m_view->ideaStatus(), -1);
    QVERIFY(!m_view->canSetIdeaStatus());
}

void tst_TextInterfaces::statusWaitsForALockedDocument()
{
    m_ideas.value(QStringLiteral("One"))->setSelected(true, true);
    // Locked after the selection is made, so the document's lock alone can stop the status change.
    QVERIFY(m_document->lockWithKey(QStringLiteral("presenter")));
    const int before = m_document->undoStack()->count();
    m_view->setIdeaStatus(3);
    QCOMPARE(m_ideas.value(QStringLiteral("One"))->status(), 0);
    // The refused call must not leave an empty step on the undo stack either.
    QCOMPARE(m_document->undoStack()->count(), before);
    QVERIFY(m_document->unlockWithKey(QStringLiteral("presenter")));
    // The same call on the same selection now works, which shows that the refusal came from the
    // lock.
    m_view->setIdeaStatus(3);
    QCOMPARE(m_ideas.value(QStringLiteral("One"))->status(), 3);
}

ORBEL_TEST_MAIN(tst_TextInterfaces)
#include "tst_textinterfaces.moc"
