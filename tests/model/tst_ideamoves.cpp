#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QPointF>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using namespace Orbel::Global::Enums;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QPointF asPoint(const Vec2D& vector)
{
    return QPointF(vector.x, vector.y);
}

// Positions are stored in single precision and turned through sines.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
}

} // namespace

#define COMPARE_NEAR(actual, expected)                                                                                 \
    QVERIFY2(near(asPoint(actual), expected), qPrintable(QStringLiteral("(%1, %2) is not (%3, %4)")                   \
                                                             .arg(asPoint(actual).x())                                 \
                                                             .arg(asPoint(actual).y())                                 \
                                                             .arg((expected).x())                                      \
                                                             .arg((expected).y())))

class TestIdeaMoves : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    IdeaNode* ideaAt(double x, double y)
    {
        IdeaNode* idea = addTreeIdea(m_layers);
        idea->moveTo_p(0, Vec2D(x, y), false, true, false);
        return idea;
    }
    IdeaNode* childAt(IdeaNode* parent, double x, double y)
    {
        IdeaNode* child = ideaAt(x, y);
        addTreeLink(m_layers, parent, child);
        return child;
    }
    // The parent's layout, and the copy its down links keep of it.
    static void giveLayout(IdeaNode* parent, int layout)
    {
        parent->setSubtreeLayout_p(0, layout);
        for (LinkNode* link : parent->links(0))
            link->checkSubtreeLayout();
    }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // A central idea takes its whole tree along by the same shift, in one
    // undo step; without moveSubtree it goes alone.
    void subtreeFollowsTheMove_data()
    {
        QTest::addColumn<bool>("moveSubtree");
        QTest::newRow("with subtree") << true;
        QTest::newRow("alone") << false;
    }
    void subtreeFollowsTheMove()
    {
        QFETCH(bool, moveSubtree);
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* child = childAt(root, 0, 100);
        IdeaNode* grandChild = childAt(child, 10, 200);
        const int steps = stack()->count();

        root->moveTo(0, Vec2D(50, -20), moveSubtree, false, false);

        QCOMPARE(stack()->count(), steps + 1);
        COMPARE_NEAR(root->position(0), QPointF(50, -20));
        COMPARE_NEAR(child->position(0), moveSubtree ? QPointF(50, 80) : QPointF(0, 100));
        COMPARE_NEAR(grandChild->position(0), moveSubtree ? QPointF(60, 180) : QPointF(10, 200));
        stack()->undo();
        COMPARE_NEAR(root->position(0), QPointF(0, 0));
        COMPARE_NEAR(child->position(0), QPointF(0, 100));
        COMPARE_NEAR(grandChild->position(0), QPointF(10, 200));
    }

    // A child dragged a quarter turn around its star parent turns its
    // subtree with it: what lay beyond the child still does.
    void starChildTurnsItsSubtree()
    {
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* child = childAt(root, 0, 100);
        IdeaNode* grandChild = childAt(child, 0, 200);
        giveLayout(root, Star);

        child->moveTo(0, Vec2D(100, 0), true, false, false);

        COMPARE_NEAR(child->position(0), QPointF(100, 0));
        COMPARE_NEAR(grandChild->position(0), QPointF(200, 0));
        stack()->undo();
        COMPARE_NEAR(grandChild->position(0), QPointF(0, 200));
    }

    // A child of a top-down parent dragged across the parent flips its
    // subtree over.
    void treeChildCrossingItsParentFlips()
    {
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* child = childAt(root, 0, 100);
        IdeaNode* grandChild = childAt(child, 10, 200);
        giveLayout(root, TopDown);

        child->moveTo(0, Vec2D(0, -100), true, false, false);

        COMPARE_NEAR(grandChild->position(0), QPointF(-10, -200));
        stack()->undo();
        COMPARE_NEAR(grandChild->position(0), QPointF(10, 200));
    }

    // Dragging the last item of a chain turns the subtree of every item of
    // the row about that item; undo turns them back.
    void chainLastItemTurnsEveryRow()
    {
        IdeaNode* root = ideaAt(0, 0);
        QList<IdeaNode*> items;
        QList<IdeaNode*> below;
        for (int i = 1; i <= 3; ++i) {
            items << childAt(root, 100 * i, 0);
            below << childAt(items.last(), 100 * i, 50);
        }
        giveLayout(root, ChainLeft);
        QCOMPARE(root->lastDownLink(0)->toIdea(), items.last());

        // A quarter turn about the parent, the last item staying farthest
        // from the first.
        items.last()->moveTo(0, Vec2D(0, 300), true, false, false);

        COMPARE_NEAR(items.at(0)->position(0), QPointF(100, 0));
        COMPARE_NEAR(below.at(0)->position(0), QPointF(50, 0));
        COMPARE_NEAR(below.at(1)->position(0), QPointF(150, 0));
        COMPARE_NEAR(below.at(2)->position(0), QPointF(-50, 300));
        stack()->undo();
        for (int i = 0; i < 3; ++i) {
            COMPARE_NEAR(items.at(i)->position(0), QPointF(100 * (i + 1), 0));
            COMPARE_NEAR(below.at(i)->position(0), QPointF(100 * (i + 1), 50));
        }
    }

    // The same on a chain the layout arranged: undo puts every idea back
    // where the arrangement left it.
    void arrangedChainMoveUndoesEverywhere()
    {
        IdeaNode* root = ideaAt(0, 0);
        QList<IdeaNode*> ideas{ root };
        for (int i = 1; i <= 3; ++i) {
            IdeaNode* item = childAt(root, 100 * i, 0);
            ideas << item << childAt(item, 100 * i, 50);
        }
        giveLayout(root, ChainRight);
        root->autoArrange(0, -1, false, 0.0, true);
        QList<QPointF> arranged;
        for (const IdeaNode* idea : std::as_const(ideas))
            arranged << asPoint(idea->position(0));
        IdeaNode* last = root->lastDownLink(0)->toIdea();
        const QPointF from = asPoint(last->position(0));
        const int steps = stack()->count();

        last->moveTo(0, Vec2D(from.y(), -from.x()), true, false, false);
        QCOMPARE(stack()->count(), steps + 1);
        stack()->undo();

        for (int i = 0; i < ideas.size(); ++i)
            COMPARE_NEAR(ideas.at(i)->position(0), arranged.at(i));
    }

    // Automatic arrangements move without position signals.
    void autoArrangeMovesQuietly()
    {
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* child = childAt(root, 0, 100);
        QSignalSpy rootMoved(root, &IdeaNode::movedTo);
        QSignalSpy childMoved(child, &IdeaNode::movedTo);
        QSignalSpy shifted(root, &IdeaNode::movedBy);
        QSignalSpy rect(root, &IdeaNode::rectChanged);

        root->moveTo(0, Vec2D(5, 5), true, true, false);

        COMPARE_NEAR(child->position(0), QPointF(5, 105));
        QCOMPARE(rootMoved.count() + childMoved.count() + shifted.count() + rect.count(), 0);

        root->moveTo(0, Vec2D(7, 5), true, false, false);
        QCOMPARE(rootMoved.count(), 1);
        QCOMPARE(shifted.count(), 1);
        QCOMPARE(shifted.at(0).at(2).value<Vec2D>().x, 2.0);
        QCOMPARE(childMoved.count(), 1);
    }

    // A selected child is left to whoever moves the selection, unless the
    // move snaps to the grid.
    void selectedChildrenFollowOnlyWhenSnapping_data()
    {
        QTest::addColumn<bool>("snapToGrid");
        QTest::newRow("free move") << false;
        QTest::newRow("snapping") << true;
    }
    void selectedChildrenFollowOnlyWhenSnapping()
    {
        QFETCH(bool, snapToGrid);
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* selected = childAt(root, 0, 100);
        IdeaNode* underSelected = childAt(selected, 0, 200);
        IdeaNode* other = childAt(root, 100, 0);
        selected->setSelected(true, false);

        root->moveTo(0, Vec2D(10, 0), true, false, snapToGrid);

        COMPARE_NEAR(other->position(0), QPointF(110, 0));
        COMPARE_NEAR(selected->position(0), snapToGrid ? QPointF(10, 100) : QPointF(0, 100));
        COMPARE_NEAR(underSelected->position(0), snapToGrid ? QPointF(10, 200) : QPointF(0, 200));
    }

    // A stored move that names no number is refused.
    void moveToANonNumberIsIgnored()
    {
        IdeaNode* idea = ideaAt(1, 2);
        idea->moveTo_p(0, Vec2D(std::nan(""), 0), true, false, false);
        idea->moveTo_p(0, Vec2D(0, HUGE_VAL), false, false, false);
        COMPARE_NEAR(idea->position(0), QPointF(1, 2));
    }

    // Making a second idea of a connected tree central demotes the former
    // one in its own step within the same undo step.
    void newCentralIdeaDemotesTheFormer()
    {
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* child = childAt(root, 0, 100);
        IdeaNode* loose = ideaAt(500, 0);
        const int steps = stack()->count();

        child->setCentral(0, true);

        QVERIFY(child->isCentral(0));
        QVERIFY(!root->isCentral(0));
        QVERIFY(loose->isCentral(0));
        QCOMPARE(stack()->count(), steps + 1);
        const QUndoCommand* step = stack()->command(stack()->count() - 1);
        QCOMPARE(step->text(), QStringLiteral("set as central"));
        QVERIFY(step->childCount() >= 2);
        QCOMPARE(step->child(0)->text(), QStringLiteral("set as non-central"));
        stack()->undo();
        QVERIFY(root->isCentral(0));
        QVERIFY(!child->isCentral(0));
        stack()->redo();
        QVERIFY(child->isCentral(0));
        QVERIFY(!root->isCentral(0));
    }

    // A new layout restyles the links to the children: the line style
    // follows the layout (an organic line only gives way under a list or
    // chain), hand-made bends go, and the default shape returns.
    void layoutRestylesChildLinks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("restyled");
        QTest::newRow("polygon under top-down") << int(LinePolygon) << int(TopDown) << int(LineFlowchart);
        QTest::newRow("spline under sideways") << int(LineSpline) << int(Sideways) << int(LineFlowchart);
        QTest::newRow("flowchart under star") << int(LineFlowchart) << int(Star) << int(LinePolygon);
        QTest::newRow("flowchart under chain") << int(LineFlowchart) << int(ChainRight) << int(LinePolygon);
        QTest::newRow("organic under sandwich") << int(LineOrganic) << int(Sandwich) << int(LineOrganic);
        QTest::newRow("organic under list") << int(LineOrganic) << int(SimpleListLeft) << int(LinePolygon);
    }
    void layoutRestylesChildLinks()
    {
        QFETCH(int, style);
        QFETCH(int, layout);
        QFETCH(int, restyled);
        IdeaNode* root = ideaAt(0, 0);
        root->setSubtreeLayout_p(0, BottomUp);
        IdeaNode* child = childAt(root, 0, 100);
        LinkNode* link = root->firstDownLink(0);
        link->setLineStyle_p(style);
        link->setUseDefaultShape_p(false);
        Orbel::UIUtil::Vec2DList bends;
        bends.append(Vec2D(0.5, 0.5));
        link->setPoints_p(bends);

        root->setSubtreeLayout(0, layout, false);

        QCOMPARE(root->subtreeLayout(0), layout);
        QCOMPARE(link->lineStyle(), restyled);
        QVERIFY(link->useDefaultShape());
        QCOMPARE(link->storedPoints().count(), 0);
        QCOMPARE(link->subtreeLayout(), layout);
        QCOMPARE(child->subtreeLayout(0), int(Star));
    }

    // With recursive the children take the layout too, down to a child
    // that already has it: its link is restyled, the links below are not.
    void recursiveLayoutStopsAtAChildThatHasIt()
    {
        IdeaNode* root = ideaAt(0, 0);
        IdeaNode* plain = childAt(root, 0, 100);
        IdeaNode* underPlain = childAt(plain, 0, 200);
        IdeaNode* already = childAt(root, 100, 0);
        childAt(already, 200, 0);
        already->setSubtreeLayout_p(0, TopDown);
        for (IdeaNode* idea : { root, plain, already }) {
            for (LinkNode* link : idea->links(0))
                link->setLineStyle_p(LineSpline);
        }

        root->setSubtreeLayout(0, TopDown, true);

        QCOMPARE(plain->subtreeLayout(0), int(TopDown));
        QCOMPARE(underPlain->subtreeLayout(0), int(TopDown));
        QCOMPARE(underPlain->upLink(0)->lineStyle(), int(LineFlowchart));
        QCOMPARE(already->upLink(0)->lineStyle(), int(LineFlowchart));
        QCOMPARE(already->firstDownLink(0)->lineStyle(), int(LineSpline));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaMoves)

#include "tst_ideamoves.moc"
