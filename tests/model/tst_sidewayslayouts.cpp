#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QRectF>
#include <QTest>

#include <cmath>
#include <memory>
#include <random>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::Test::pointText;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// Positions are stored as 32-bit floats.
constexpr double Tolerance = 1e-3;

// The rectangles of the idea's subtree on layer 0, united.
QRectF subtreeBounds(IdeaNode* idea)
{
    QRectF bounds;
    for (IdeaNode* n : idea->subtreeIdeas(0, false))
        bounds |= n->rect(0, false);
    return bounds;
}

} // namespace

class TestSidewaysLayouts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LayoutFixture> m_fixture;

    // count children spread on a small circle around the idea, in heading
    // order.
    QList<IdeaNode*> childrenAround(IdeaNode* idea, int count, int layout)
    {
        QList<IdeaNode*> children;
        const Vec2D at = idea->position(0);
        for (int i = 0; i < count; ++i) {
            const double a = 0.3 + i * 6.283185307 / count;
            children << m_fixture->childOf(idea, Vec2D(at.x + 200 * std::sin(a), at.y - 200 * std::cos(a)), layout);
        }
        return children;
    }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Four equal children split into two halves, each centred on the idea:
    // sideways runs clockwise from 12 o'clock (right column downwards, left
    // column upwards), sandwich puts two rows left to right above and below.
    // Counterclockwise mirrors left and right.
    void fourChildrenFold_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("orientation");
        QTest::newRow("sideways") << int(Enums::Sideways) << int(Enums::Clockwise);
        QTest::newRow("sideways counterclockwise") << int(Enums::Sideways) << int(Enums::CounterClockwise);
        QTest::newRow("sandwich") << int(Enums::Sandwich) << int(Enums::Clockwise);
        QTest::newRow("sandwich counterclockwise") << int(Enums::Sandwich) << int(Enums::CounterClockwise);
    }
    void fourChildrenFold()
    {
        QFETCH(int, layout);
        QFETCH(int, orientation);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(300, 200), layout);
        idea->setOrientation_p(0, orientation);
        const QList<IdeaNode*> c = childrenAround(idea, 4, layout);
        idea->autoArrange(0, -1, false, 0.0, false);

        const Vec2D o = idea->position(0);
        QVERIFY2(std::abs(o.x - 300) < Tolerance && std::abs(o.y - 200) < Tolerance, qPrintable(pointText(o)));
        QList<Vec2D> p;
        for (IdeaNode* child : c)
            p << child->position(0);
        const double side = orientation == Enums::Clockwise ? 1.0 : -1.0;
        if (layout == Enums::Sideways) {
            // One idea, a level gap and one idea: 150 to either side.
            QCOMPARE(p[0].x - o.x, 150.0 * side);
            QCOMPARE(p[1].x - o.x, 150.0 * side);
            QCOMPARE(p[2].x - o.x, -150.0 * side);
            QCOMPARE(p[3].x - o.x, -150.0 * side);
            QCOMPARE(p[0].y - o.y, -55.0);
            QCOMPARE(p[1].y - o.y, 55.0);
            QCOMPARE(p[3].y - o.y, -55.0);
            QCOMPARE(p[2].y - o.y, 55.0);
        } else {
            QCOMPARE(p[0].y - o.y, -150.0);
            QCOMPARE(p[1].y - o.y, -150.0);
            QCOMPARE(p[2].y - o.y, 150.0);
            QCOMPARE(p[3].y - o.y, 150.0);
            QCOMPARE(p[0].x - o.x, -55.0 * side);
            QCOMPARE(p[1].x - o.x, 55.0 * side);
            QCOMPARE(p[2].x - o.x, -55.0 * side);
            QCOMPARE(p[3].x - o.x, 55.0 * side);
        }
        QCOMPARE(idea->layoutPosition().x, 0.0);
        QCOMPARE(c[3]->layoutPosition().y, 0.0);
    }

    // An odd count: the middle child stands at 0 across and so stays in the
    // first half; the last child stands alone, level with the idea. One
    // child is not folded at all.
    void oddAndSingleChildren_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::newRow("sideways three") << int(Enums::Sideways) << 3
                                        << QList<QPointF>{ { 150, -55 }, { 150, 55 }, { -150, 0 } };
        QTest::newRow("sideways one") << int(Enums::Sideways) << 1 << QList<QPointF>{ { 150, 0 } };
        QTest::newRow("sandwich one") << int(Enums::Sandwich) << 1 << QList<QPointF>{ { 0, 150 } };
        QTest::newRow("sandwich three") << int(Enums::Sandwich) << 3
                                        << QList<QPointF>{ { -55, -150 }, { 55, -150 }, { 0, 150 } };
    }
    void oddAndSingleChildren()
    {
        QFETCH(int, layout);
        QFETCH(int, count);
        QFETCH(QList<QPointF>, expected);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), layout);
        const QList<IdeaNode*> children = childrenAround(idea, count, layout);
        idea->autoArrange(0, -1, false, 0.0, false);
        for (int i = 0; i < count; ++i) {
            const Vec2D at = children[i]->position(0);
            QVERIFY2(std::abs(at.x - expected[i].x()) < Tolerance && std::abs(at.y - expected[i].y()) < Tolerance,
                     qPrintable(QStringLiteral("child %1 at %2").arg(i).arg(pointText(at))));
        }
    }

    // Deeper levels grow outwards: a grandchild in the left column stands
    // further left, one in the right column further right.
    void grandchildrenGrowOutwards()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Sideways);
        const QList<IdeaNode*> children = childrenAround(idea, 2, Enums::Sideways);
        IdeaNode* right = m_fixture->childOf(children[0], Vec2D(0, 0), Enums::Sideways);
        IdeaNode* left = m_fixture->childOf(children[1], Vec2D(0, 0), Enums::Sideways);
        idea->autoArrange(0, -1, false, 0.0, false);
        QCOMPARE(children[0]->position(0).x, 150.0);
        QCOMPARE(children[1]->position(0).x, -150.0);
        QCOMPARE(right->position(0).x, 300.0);
        QCOMPARE(left->position(0).x, -300.0);
        QVERIFY(std::abs(left->position(0).y - children[1]->position(0).y) < Tolerance);
    }

    // A child of another layout is arranged on its own and placed as one
    // box; a star box in either column faces away from the idea, also when
    // it stood on the other side before (and is turned by half a turn).
    void starChildFacesAway()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Sideways);
        const QList<IdeaNode*> children{ m_fixture->childOf(idea, Vec2D(-200, 0), Enums::Star),
                                         m_fixture->childOf(idea, Vec2D(-200, 100), Enums::Star) };
        QList<IdeaNode*> grandchildren;
        for (IdeaNode* child : children) {
            const Vec2D at = child->position(0);
            grandchildren << m_fixture->childOf(child, Vec2D(at.x - 30, at.y - 100), Enums::Star)
                          << m_fixture->childOf(child, Vec2D(at.x + 30, at.y - 100), Enums::Star);
        }
        idea->autoArrange(0, -1, false, 0.0, false);
        for (int i = 0; i < 2; ++i) {
            const Vec2D c = children[i]->position(0);
            const Vec2D a = grandchildren[2 * i]->position(0);
            const Vec2D b = grandchildren[2 * i + 1]->position(0);
            const double outwards = i == 0 ? 1.0 : -1.0;
            QVERIFY2((a.x - c.x) * outwards > 0 && (b.x - c.x) * outwards > 0,
                     qPrintable(pointText(c) + pointText(a) + pointText(b)));
            // The star keeps its shape: both at one distance from the child.
            QVERIFY(std::abs(c.distanceTo(a) - c.distanceTo(b)) < Tolerance);
            // The box stands clear of the idea.
            QVERIFY(!subtreeBounds(children[i]).intersects(idea->rect(0, false)));
        }
    }

    // Random trees of one layout: no two ideas overlap, and every idea
    // below the first level stands on its parent's outer side.
    void randomTreesKeepApart_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<unsigned>("seed");
        // Seeds 10 and 13 give left columns whose subtrees of uneven shape
        // ran into each other when only moved along with their mirrored
        // children.
        for (unsigned seed : { 7u, 10u, 13u, 1913u, 20261214u }) {
            QTest::addRow("sideways %u", seed) << int(Enums::Sideways) << seed;
            QTest::addRow("sandwich %u", seed) << int(Enums::Sandwich) << seed;
        }
    }
    void randomTreesKeepApart()
    {
        QFETCH(int, layout);
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        IdeaNode* root = m_fixture->ideaAt(Vec2D(0, 0), layout);
        QList<IdeaNode*> ideas{ root };
        QList<int> depths{ 0 };
        for (int i = 0; i < ideas.size(); ++i) {
            if (depths[i] >= 4)
                continue;
            const int count = std::uniform_int_distribution<int>(i == 0 ? 2 : 0, 4)(random);
            for (int k = 0; k < count; ++k) {
                const Vec2D at(std::uniform_int_distribution<int>(-500, 500)(random),
                               std::uniform_int_distribution<int>(-500, 500)(random));
                ideas << m_fixture->childOf(ideas[i], at, layout);
                depths << depths[i] + 1;
            }
        }
        root->autoArrange(0, -1, false, 0.0, false);

        const bool sideways = layout == Enums::Sideways;
        const Vec2D o = root->position(0);
        for (int a = 0; a < ideas.size(); ++a) {
            const QRectF first = ideas[a]->rect(0, false).adjusted(0.01, 0.01, -0.01, -0.01);
            for (int b = a + 1; b < ideas.size(); ++b) {
                QVERIFY2(!first.intersects(ideas[b]->rect(0, false)),
                         qPrintable(QStringLiteral("ideas %1 and %2: %3 %4")
                                        .arg(a)
                                        .arg(b)
                                        .arg(pointText(ideas[a]->position(0)), pointText(ideas[b]->position(0)))));
            }
        }
        for (IdeaNode* idea : ideas) {
            const QList<IdeaNode*> children = idea->subtreeIdeas(0, true);
            if (idea == root)
                continue;
            const Vec2D p = idea->position(0);
            for (IdeaNode* child : children) {
                const Vec2D c = child->position(0);
                if (sideways)
                    QVERIFY2((c.x - p.x) * (p.x - o.x) > 0, qPrintable(pointText(p) + pointText(c)));
                else
                    QVERIFY2((c.y - p.y) * (p.y - o.y) > 0, qPrintable(pointText(p) + pointText(c)));
            }
        }
    }

    // One arrangement is one undo step, and undo puts every idea back.
    void arrangementUndoesAsOneStep()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(10, 20), Enums::Sandwich);
        const QList<IdeaNode*> children = childrenAround(idea, 5, Enums::Sandwich);
        QList<Vec2D> before;
        for (IdeaNode* child : children)
            before << child->position(0);
        DocumentUndoStack* stack = m_fixture->stack();
        const int steps = stack->index();
        idea->autoArrange(0, -1, false, 0.0, false);
        QCOMPARE(stack->index(), steps + 1);
        QVERIFY(children[0]->position(0).y < idea->position(0).y);
        stack->undo();
        for (int i = 0; i < children.size(); ++i)
            QVERIFY2(children[i]->position(0).distanceTo(before[i]) < Tolerance, qPrintable(pointText(before[i])));
    }

    // Ideas on one spot and ideas whose position reads as no number leave
    // no coordinate that is no number behind.
    void degeneratePositionsStayFinite_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("one spot") << 0.0;
        QTest::newRow("infinite") << double(INFINITY);
    }
    void degeneratePositionsStayFinite()
    {
        QFETCH(double, x);
        for (int layout : { int(Enums::Sideways), int(Enums::Sandwich) }) {
            IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), layout);
            QList<IdeaNode*> all{ idea };
            for (int i = 0; i < 3; ++i)
                all << m_fixture->childOf(idea, Vec2D(i == 1 ? x : 0.0, 0), layout);
            all << m_fixture->childOf(all[1], Vec2D(0, 0), layout);
            idea->autoArrange(0, -1, false, 0.0, false);
            for (IdeaNode* n : all) {
                // An idea read as lying at infinity keeps its stored place.
                if (n != all[2] || !std::isinf(x)) {
                    QVERIFY2(std::isfinite(n->position(0).x) && std::isfinite(n->position(0).y),
                             qPrintable(pointText(n->position(0))));
                }
                QVERIFY(std::isfinite(n->circleCentre(0).x) && std::isfinite(n->circleCentre(0).y));
            }
        }
    }

    // A chain far deeper than any call stack allows arranges without
    // running out of stack.
    void deepChainArranges()
    {
        IdeaNode* root = m_fixture->ideaAt(Vec2D(0, 0), Enums::Sideways);
        IdeaNode* last = root;
        for (int i = 0; i < 300; ++i)
            last = m_fixture->childOf(last, Vec2D(0, 0), Enums::Sideways);
        root->autoArrange(0, -1, false, 0.0, true);
        QCOMPARE(last->position(0).x, 300 * 150.0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestSidewaysLayouts)
#include "tst_sidewayslayouts.moc"
