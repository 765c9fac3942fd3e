// The command frame of the map view (one named step, one selection notice
// per command, the lock report) and the selection queries the map view
// manager reads its command states from.
#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;
using CommandFrame = Orbel::MMView::MindmapViewImpl::CommandFrame;

// Each test runs a real map view over a new document: init() opens both, and idea() and link() add
// nodes to the document's model rather than through the view. A test then changes selection,
// visibility, locks or style on the nodes and reads the result from the view's queries, the undo
// stack or a signal spy. Command tests keep their CommandFrame in an inner block, because its
// closing effects come with its destruction: checks inside the block see the open state, checks
// after it the closed one. Slots ending in _data supply rows to the slot of the same name, which
// runs once for each row.
class TestMindmapViewFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandIsOneNamedStep();
    void selectionNoticeOncePerCommand();
    void lockReport_data();
    void lockReport();
    void selectedCountsFollowLayerAndLocks();
    void autoArrangeSelectedTreesOncePerTree();

    void linkArrowStyleCommonValue_data();
    void linkArrowStyleCommonValue();
    void fillColorQueries();
    void selectingQueries();
    void commandStatesFromTheSelection_data();
    void commandStatesFromTheSelection();
    void mainCentralIdeaOnTie();
    void ideasLockedFlags();

private:
    LinkNode* link(IdeaNode* from, IdeaNode* to) const;
    IdeaNode* idea(const QString& title, double x) const;

    std::unique_ptr<MapWindowFixture> m_fixture;
    DocumentObj* m_document = nullptr;
    MindmapViewImpl* m_view = nullptr;
};

void TestMindmapViewFrame::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
    m_document = MapWindowFixture::newDocument();
    m_view = MapWindowFixture::mapViewOf(MapWindowFixture::openWindow(m_document));
    // A failed QVERIFY returns from init(), and Qt Test then leaves the test slot out, so the
    // slots use m_view without checking it.
    QVERIFY(m_view);
    m_view->canvas()->setMode(0);
}

void TestMindmapViewFrame::cleanup()
{
    // Plain pointers that this class doesn't delete; they are cleared before the fixture goes, so
    // neither is left pointing at something it took down.
    m_view = nullptr;
    m_document = nullptr;
    m_fixture.reset();
}

// Every idea gets y 0, so a test tells the starting places apart by x alone.
IdeaNode* TestMindmapViewFrame::idea(const QString& title, double x) const
{
    return MapWindowFixture::addIdea(m_document, title, x, 0.0);
}

// The ends are given by id, so both ideas must already be in m_document. The point list is empty,
// and the id of the starting idea is passed a second time as the last argument.
LinkNode* TestMindmapViewFrame::link(IdeaNode* from, IdeaNode* to) const
{
    return Orbel::Document::addLinkBetween(m_document->documentNode(), 0, from->id(), to->id(),
                                           Orbel::UIUtil::Vec2DList(), from->id());
}

void TestMindmapViewFrame::commandIsOneNamedStep()
{
    IdeaNode* a = idea(QStringLiteral("A"), 0);
    IdeaNode* b = idea(QStringLiteral("B"), 300);
    // Adding the ideas may have left steps of its own; with the stack emptied, the count of 1
    // below can only come from the frame.
    m_document->clearUndoStack();
    {
        CommandFrame frame(m_view, QStringLiteral("set fill color"), CommandFrame::CanvasUpdate);
        // The open frame holds exactly one update batch on the canvas; the count must be back at 0
        // once the block ends, or the canvas would stay held.
        QCOMPARE(m_view->canvas()->updateBatchCount(), 1);
        a->setFillColor(Qt::red);
        b->setFillColor(Qt::red);
    }
    QCOMPARE(m_view->canvas()->updateBatchCount(), 0);
    QCOMPARE(m_document->undoStack()->count(), 1);
    QCOMPARE(m_document->undoStack()->undoText(), QStringLiteral("set fill color"));
    // One undo has to take back both colours, which shows that the two changes went into the same
    // step and not just that a step with the right name exists.
    m_document->undoStack()->undo();
    QVERIFY(a->fillColor() != QColor(Qt::red));
    QVERIFY(b->fillColor() != QColor(Qt::red));
}

void TestMindmapViewFrame::selectionNoticeOncePerCommand()
{
    QList<IdeaNode*> ideas;
    for (int i = 0; i < 5; ++i)
        ideas.append(idea(QStringLiteral("Idea %1").arg(i), 200.0 * i));
    // The spy starts after the ideas are made, so notices caused by adding them are not counted.
    QSignalSpy notices(m_view, &MindmapViewImpl::selectionChanged);
    {
        CommandFrame frame(m_view, QStringLiteral("select"), CommandFrame::SelectionChange);
        // With false as the second argument each idea joins the selection; true would drop the
        // others first, as selectingQueries() relies on.
        for (IdeaNode* each : ideas)
            each->setSelected(true, false);
        // Five selection changes have been made by now and none may have been told, since the
        // frame holds the notice back.
        QCOMPARE(notices.count(), 0);
        QCOMPARE(m_view->selectionHoldCount(), 1);
    }
    // The five held changes come out as a single notice when the frame is destroyed.
    QCOMPARE(notices.count(), 1);
    QCOMPARE(m_view->selectionHoldCount(), 0);

    // Outside a command each change is told at once.
    ideas.first()->setSelected(false, false);
    QCOMPARE(notices.count(), 2);
}

// One and two titles are tried for each family. The family picks the noun, the number of titles
// picks "is" or "are" with the matching plural, and titles are joined by a comma without a space,
// as in "A,B".
void TestMindmapViewFrame::lockReport_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("message");
    const QStringList one{ QStringLiteral("A") };
    const QStringList two{ QStringLiteral("A"), QStringLiteral("B") };
    // The column is declared as int, so the family is stored as a number and lockReport() casts it
    // back.
    QTest::newRow("one item") << int(CommandFrame::ItemFamily) << one
                              << "Could not set fill color for A because the item is locked";
    QTest::newRow("two items") << int(CommandFrame::ItemFamily) << two
                               << "Could not set fill color for A,B because the items are locked";
    QTest::newRow("one idea") << int(CommandFrame::IdeaFamily) << one
                              << "Could not set fill color for A because the idea is locked";
    QTest::newRow("two ideas") << int(CommandFrame::IdeaFamily) << two
                               << "Could not set fill color for A,B because the ideas are locked";
    QTest::newRow("one link") << int(CommandFrame::LinkFamily) << one
                              << "Could not set fill color for A because the link is locked";
    QTest::newRow("two links") << int(CommandFrame::LinkFamily) << two
                               << "Could not set fill color for A,B because the links are locked";
    // An empty message stands for "nothing logged": without locked titles the report must stay
    // silent.
    QTest::newRow("none") << int(CommandFrame::ItemFamily) << QStringList() << QString();
}

void TestMindmapViewFrame::lockReport()
{
    QFETCH(int, family);
    QFETCH(QStringList, titles);
    QFETCH(QString, message);
    QSignalSpy log(m_view, &Orbel::DocWindowMan::DocViewFrame::logMessage);
    {
        // Both flags are given so that a canvas batch and a selection hold are open together; the
        // checks after reportLocked() can then show that it ends the first and leaves the second.
        CommandFrame frame(m_view, QStringLiteral("set fill color"),
                           CommandFrame::CanvasUpdate | CommandFrame::SelectionChange);
        for (const QString& title : titles)
            frame.addLockedTitle(title);
        // Called while the frame is still alive: the titles collected so far become one message,
        // and the canvas batch ends here instead of at the end of the block.
        frame.reportLocked(CommandFrame::Family(family));
        // The canvas repaints before the notice; the selection batch is
        // still open.
        QCOMPARE(m_view->canvas()->updateBatchCount(), 0);
        QCOMPARE(m_view->selectionHoldCount(), 1);
    }
    // The row without titles must return here, because log.first() further down needs at least one
    // recorded signal.
    if (message.isEmpty()) {
        QCOMPARE(log.count(), 0);
        return;
    }
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(0).toInt(), 2048);
    QCOMPARE(log.first().at(1).toString(), message);
}

void TestMindmapViewFrame::selectedCountsFollowLayerAndLocks()
{
    IdeaNode* a = idea(QStringLiteral("A"), 0);
    IdeaNode* b = idea(QStringLiteral("B"), 300);
    IdeaNode* c = idea(QStringLiteral("C"), 600);
    LinkNode* ab = link(a, b);
    // The casts give the list one element type; a braced list mixing IdeaNode* and LinkNode* could
    // not be deduced by the range-for.
    for (Orbel::Document::DrawableNode* node : { static_cast<Orbel::Document::DrawableNode*>(a),
                                                 static_cast<Orbel::Document::DrawableNode*>(b),
                                                 static_cast<Orbel::Document::DrawableNode*>(c),
                                                 static_cast<Orbel::Document::DrawableNode*>(ab) })
        node->setSelected(true, false);
    QCOMPARE(m_view->selectedIdeaCount(), 3);
    QCOMPARE(m_view->selectedLinkCount(), 1);

    // Hidden on the current layer: still selected, no longer counted.
    c->setVisible(0, false);
    QCOMPARE(m_view->selectedIdeaCount(), 2);
    // Locked items count while locking is a feature.
    b->setLocked(true);
    QCOMPARE(m_view->selectedIdeaCount(), 2);
    // Builds a feature list of the ids 0 to 253 and then takes out LockItems alone, so that the
    // count can only change because of locking.
    QList<int> features;
    for (int id = 0; id < 254; ++id)
        features.append(id);
    const QList<int> kinds{ 1, 2, 4, 8, 16, 32, 64, 128, 256 };
    features.removeAll(Orbel::FeatureMan::Features::LockItems);
    Orbel::FeatureMan::FeatureManager::readjust(features, kinds);
    // With the feature off the locked b drops out as well: of the three selected ideas c is hidden
    // and b is locked, which leaves a.
    QCOMPARE(m_view->selectedIdeaCount(), 1);
    // LockItems goes back in before the last checks, so b counts again among the visible ideas.
    features.append(Orbel::FeatureMan::Features::LockItems);
    Orbel::FeatureMan::FeatureManager::readjust(features, kinds);
    // Of the selected ideas that count, b hangs on a through the link, so a is the one central
    // idea; c has no link but is hidden.
    QCOMPARE(m_view->selectedCentralIdeaCount(), 1);
    QCOMPARE(m_view->visibleIdeaCount(), 2);
    QCOMPARE(m_view->visibleLinkCount(), 1);
}

void TestMindmapViewFrame::autoArrangeSelectedTreesOncePerTree()
{
    IdeaNode* root = idea(QStringLiteral("Root"), 0);
    IdeaNode* left = idea(QStringLiteral("Left"), 5);
    IdeaNode* right = idea(QStringLiteral("Right"), 10);
    link(root, left);
    link(root, right);
    m_document->clearUndoStack();
    // The two children are selected and the root is not, so the tree has to be found from its
    // members, and both lead to the same one.
    left->setSelected(true, false);
    right->setSelected(true, false);
    {
        CommandFrame frame(m_view, QStringLiteral("arrange"), CommandFrame::CanvasUpdate);
        m_view->autoArrangeSelectedTrees();
    }
    // Both selected ideas share one tree: one arrangement, one step.
    QCOMPARE(m_document->undoStack()->count(), 1);
    QVERIFY(left->position(0).x != right->position(0).x || left->position(0).y != right->position(0).y);
}

void TestMindmapViewFrame::linkArrowStyleCommonValue_data()
{
    QTest::addColumn<QList<int>>("styles");
    QTest::addColumn<bool>("mixed");
    // The first and last style are equal here, so a comparison of just the two ends would miss the
    // 2 in the middle.
    QTest::newRow("A B A") << QList<int>{ 1, 2, 1 } << true;
    QTest::newRow("A A A") << QList<int>{ 2, 2, 2 } << false;
    QTest::newRow("nothing selected") << QList<int>{} << false;
}

void TestMindmapViewFrame::linkArrowStyleCommonValue()
{
    QFETCH(QList<int>, styles);
    QFETCH(bool, mixed);
    IdeaNode* root = idea(QStringLiteral("Root"), 0);
    for (int i = 0; i < styles.size(); ++i) {
        LinkNode* each = link(root, idea(QStringLiteral("Child %1").arg(i), 300.0 * (i + 1)));
        each->setArrowStyle(styles.at(i));
        each->setSelected(true, false);
    }
    // The three outcomes are -1 for differing styles, the map style's default with no link
    // selected, and otherwise the shared value. So 1, 2, 1 gives -1, and 2, 2, 2 gives 2.
    const int expected = mixed ? -1
        : styles.isEmpty()     ? int(m_view->ideaMapStyle()->defaultLinkArrowStyle())
                               : styles.first();
    QCOMPARE(m_view->linkArrowStyle(), expected);
    QVERIFY(m_view->isLinkSelected() == !styles.isEmpty());
}

void TestMindmapViewFrame::fillColorQueries()
{
    IdeaNode* a = idea(QStringLiteral("A"), 0);
    IdeaNode* b = idea(QStringLiteral("B"), 300);
    // Nothing selected: the style's colour for the first level.
    QCOMPARE(m_view->fillColor(), m_view->ideaMapStyle()->ideaFillColorForLevel(0));
    for (IdeaNode* each : { a, b }) {
        each->setUseAutomaticFillColor(false);
        each->setFillColor(Qt::red);
        each->setSelected(true, false);
    }
    QCOMPARE(m_view->fillColor(), QColor(Qt::red));
    // True is expected although setUseAutomaticFillColor(false) was called on both selected ideas.
    QVERIFY(m_view->isAutomaticColor());
    b->setFillColor(Qt::blue);
    // Red and blue have no common value, and an invalid QColor is how the query says so; callers
    // must test isValid() before using the result.
    QVERIFY(!m_view->fillColor().isValid());
}

void TestMindmapViewFrame::selectingQueries()
{
    IdeaNode* root = idea(QStringLiteral("Root"), 0);
    IdeaNode* child = idea(QStringLiteral("Child"), 300);
    IdeaNode* alone = idea(QStringLiteral("Alone"), 600);
    link(root, child);
    // Selecting all needs no selection to start from, while selecting the same kind needs one
    // selected idea as its model.
    QVERIFY(m_view->canSelectAllIdeas());
    QVERIFY(m_view->canSelectAllLinks());
    QVERIFY(!m_view->canSelectSameIdeas());
    root->setSelected(true, true);
    QVERIFY(m_view->canSelectSameIdeas());
    QVERIFY(m_view->canSelectSubtreeIdeas());
    QVERIFY(m_view->canSelectConnectedIdeas());
    // The second argument true replaces the selection, so root is dropped and only an idea without
    // links remains: it has neither a subtree nor connected ideas.
    alone->setSelected(true, true);
    QVERIFY(!m_view->canSelectSubtreeIdeas());
    QVERIFY(!m_view->canSelectConnectedIdeas());
    // This adds root to the selection; with two ideas selected there is no single model for "same
    // ideas" any more.
    root->setSelected(true, false);
    QVERIFY(!m_view->canSelectSameIdeas());
    // The order of selection decides and not the order of creation: root was made first, but alone
    // has been selected longer.
    QCOMPARE(m_view->firstSelectedIdea(), alone);
}

void TestMindmapViewFrame::commandStatesFromTheSelection_data()
{
    QTest::addColumn<bool>("selectAllFirst");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<int>("ideaCount");
    QTest::addColumn<bool>("linkSelected");
    QTest::addColumn<bool>("sameIdeas");
    QTest::addColumn<bool>("subtreeIdeas");
    QTest::addColumn<bool>("subtreeLinks");
    // Title of the idea firstSelectedIdea() must return; an empty string stands for a null
    // pointer.
    QTest::addColumn<QString>("first");
    // A select-all leaves the slots of every deselected entry behind.
    QTest::newRow("leaf after a select-all") << true << QStringList{ "leaf" } << 1 << false << true << false
                                             << false << "leaf";
    QTest::newRow("root after a select-all") << true << QStringList{ "root" } << 1 << false << true << true << true
                                             << "root";
    // Entries that do not count come before the one that does.
    QTest::newRow("hidden, then root") << false << QStringList{ "hidden", "root" } << 1 << false << true << true
                                       << true << "hidden";
    // The leaf alone has no subtree links, as the first row shows; the selected link is what makes
    // them available here. It is passed over when the first idea is looked up.
    QTest::newRow("link, then leaf") << true << QStringList{ "link", "leaf" } << 1 << true << true << false << true
                                     << "leaf";
    // Two ideas rule out "same ideas", but the subtree commands stay available because one of the
    // two, the root, has children.
    QTest::newRow("two ideas") << false << QStringList{ "leaf", "root" } << 2 << false << false << true << true
                               << "leaf";
    QTest::newRow("nothing") << true << QStringList{} << 0 << false << false << false << false << "";
}

void TestMindmapViewFrame::commandStatesFromTheSelection()
{
    QFETCH(bool, selectAllFirst);
    QFETCH(QStringList, picks);
    QFETCH(int, ideaCount);
    QFETCH(bool, linkSelected);
    QFETCH(bool, sameIdeas);
    QFETCH(bool, subtreeIdeas);
    QFETCH(bool, subtreeLinks);
    QFETCH(QString, first);

    QHash<QString, Orbel::Document::DrawableNode*> nodes;
    IdeaNode* root = idea(QStringLiteral("root"), 0);
    IdeaNode* leaf = idea(QStringLiteral("leaf"), 300);
    IdeaNode* hidden = idea(QStringLiteral("hidden"), 600);
    nodes.insert(QStringLiteral("root"), root);
    nodes.insert(QStringLiteral("leaf"), leaf);
    nodes.insert(QStringLiteral("hidden"), hidden);
    nodes.insert(QStringLiteral("link"), link(root, leaf));
    // Together with the nodes above this makes 23 ideas and 21 links, so a select-all leaves many
    // entries to be stepped over.
    for (int i = 0; i < 20; ++i)
        link(root, idea(QStringLiteral("Other %1").arg(i), 100.0 * i));
    hidden->setVisible(0, false);

    Orbel::Document::LayeredNode* documentNode = m_document->documentNode();
    if (selectAllFirst) {
        for (Orbel::Document::Node* node : documentNode->childNodes()) {
            // Children of the document node that are not drawable give null here and are skipped.
            if (auto* drawable = qobject_cast<Orbel::Document::DrawableNode*>(node))
                drawable->setSelected(true, false);
        }
        // An empty set of ids leaves nothing selected, which the next line confirms before the
        // picks are made.
        documentNode->selectNodesById({}, true);
        QCOMPARE(documentNode->selectionCount(), 0);
    }
    // The picks are selected in row order, which the expected first idea depends on.
    for (const QString& pick : std::as_const(picks))
        nodes.value(pick)->setSelected(true, false);

    QCOMPARE(m_view->selectedIdeaCount(), ideaCount);
    QCOMPARE(m_view->isLinkSelected(), linkSelected);
    QCOMPARE(m_view->selectedLinkCount(), linkSelected ? 1 : 0);
    QCOMPARE(m_view->canSelectSameIdeas(), sameIdeas);
    QCOMPARE(m_view->canSelectSubtreeIdeas(), subtreeIdeas);
    QCOMPARE(m_view->canSelectSubtreeLinks(), subtreeLinks);
    // The downcast holds because the rows name only ideas in this column, never "link".
    QCOMPARE(m_view->firstSelectedIdea(), static_cast<IdeaNode*>(first.isEmpty() ? nullptr : nodes.value(first)));
    QVERIFY(m_view->canSelectAllIdeas());
    QVERIFY(m_view->canSelectAllLinks());
}

void TestMindmapViewFrame::mainCentralIdeaOnTie()
{
    IdeaNode* first = idea(QStringLiteral("First"), 0);
    IdeaNode* second = idea(QStringLiteral("Second"), 1000);
    link(first, idea(QStringLiteral("A"), 300));
    link(second, idea(QStringLiteral("B"), 1300));
    // Both central ideas have one child, so they tie, and First, the one made earlier, is
    // expected.
    QCOMPARE(m_view->mainCentralIdea(), first);
    link(second, idea(QStringLiteral("C"), 1600));
    // The third link breaks the tie: Second now has two children against one.
    QCOMPARE(m_view->mainCentralIdea(), second);
    m_view->selectMainCentralIdea();
    QVERIFY(second->isSelected());
}

void TestMindmapViewFrame::ideasLockedFlags()
{
    IdeaNode* a = idea(QStringLiteral("A"), 0);
    IdeaNode* b = idea(QStringLiteral("B"), 300);
    // The flag has three values: 0 for nothing locked or nothing selected, -1 for a mixed
    // selection and 1 when all selected ideas are locked.
    QCOMPARE(m_view->ideasLocked(), 0);
    a->setSelected(true, false);
    b->setSelected(true, false);
    a->setLocked(true);
    QCOMPARE(m_view->ideasLocked(), -1);
    b->setLocked(true);
    QCOMPARE(m_view->ideasLocked(), 1);
    QCOMPARE(m_view->linksLocked(), 0);
    m_view->setReadOnly(true);
    // No link is selected, yet a read-only view reports links as locked.
    QCOMPARE(m_view->linksLocked(), 1);
}

ORBEL_TEST_MAIN(TestMindmapViewFrame)
#include "tst_mindmapview_frame.moc"
