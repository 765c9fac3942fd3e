#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::Test::pointText;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

constexpr double Pi = 3.1415926535;
// Positions are stored as 32-bit floats.
constexpr double Tolerance = 1e-3;

// The angle of p seen from c, clockwise from 12 o'clock, in [0, 2pi).
double clockAngle(const Vec2D& c, const Vec2D& p)
{
    const double a = std::atan2(p.x - c.x, -(p.y - c.y));
    return a < 0 ? a + 2 * Pi : a;
}

// b - a brought into (-pi, pi].
double turnBetween(double a, double b)
{
    double d = std::fmod(b - a, 2 * Pi);
    if (d <= -Pi)
        d += 2 * Pi;
    if (d > Pi)
        d -= 2 * Pi;
    return d;
}

} // namespace

class TestStarLayout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LayoutFixture> m_fixture;

    // count children on a loose ring about the idea; their heading order
    // runs against the order in which they were linked.
    QList<IdeaNode*> childrenInHeadingOrder(IdeaNode* idea, int count)
    {
        QList<IdeaNode*> children;
        const Vec2D at = idea->position(0);
        for (int i = 0; i < count; ++i) {
            IdeaNode* child = m_fixture->childOf(idea, Vec2D(at.x + 300 * std::cos(i * 1.3), at.y + 300 * std::sin(i * 1.3)), Enums::Star);
            child->setPriority_p(0, count - i);
            children.prepend(child);
        }
        return children;
    }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // A central idea puts its children on one ring at equal steps in
    // heading order, the first just after 12 o'clock (clockwise) or just
    // before it (counterclockwise); the ring lies a level gap beyond both
    // boxes, and an organic first link widens the gaps.
    void centralRing_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("organic");
        QTest::addColumn<double>("radius");
        QTest::newRow("clockwise") << int(Enums::Clockwise) << false << 150.0;
        QTest::newRow("counterclockwise") << int(Enums::CounterClockwise) << false << 150.0;
        QTest::newRow("organic") << int(Enums::Clockwise) << true << 200.0;
    }
    void centralRing()
    {
        QFETCH(int, orientation);
        QFETCH(bool, organic);
        QFETCH(double, radius);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(40, -70), Enums::Star);
        idea->setOrientation_p(0, orientation);
        const QList<IdeaNode*> children = childrenInHeadingOrder(idea, 4);
        if (organic)
            idea->firstDownLink(0)->setLineStyle_p(Enums::LineOrganic);
        idea->autoArrange(0, -1, false, 0.0, false);

        const Vec2D o = idea->position(0);
        QVERIFY2(o.distanceTo(Vec2D(40, -70)) < Tolerance, qPrintable(pointText(o)));
        const double direction = orientation == Enums::Clockwise ? 1.0 : -1.0;
        const double first = clockAngle(o, children[0]->position(0));
        if (direction > 0)
            QVERIFY2(first > 0 && first < Pi / 2, qPrintable(QString::number(first)));
        else
            QVERIFY2(first > 3 * Pi / 2 && first < 2 * Pi, qPrintable(QString::number(first)));
        for (int i = 0; i < children.size(); ++i) {
            const Vec2D p = children[i]->position(0);
            QVERIFY2(std::abs(o.distanceTo(p) - radius) < Tolerance, qPrintable(pointText(p)));
            if (i > 0) {
                const double step = turnBetween(clockAngle(o, children[i - 1]->position(0)), clockAngle(o, p));
                QVERIFY2(std::abs(step - direction * Pi / 2) < 1e-4, qPrintable(QString::number(step)));
            }
        }
    }

    // An idea that is not central fans its children over at most 120
    // degrees, centred straight below it.
    void nonCentralFan()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        IdeaNode* idea = m_fixture->childOf(parent, Vec2D(0, -400), Enums::Star);
        QList<IdeaNode*> children;
        for (int i = 0; i < 5; ++i)
            children << m_fixture->childOf(idea, Vec2D(-400 + 200 * i, -800), Enums::Star);
        idea->autoArrange(0, -1, false, 0.0, false);

        const Vec2D o = idea->position(0);
        QCOMPARE(o.y, -400.0);
        for (IdeaNode* child : children) {
            const double a = clockAngle(o, child->position(0));
            QVERIFY2(std::abs(a - Pi) <= Pi / 3 + 1e-6, qPrintable(QString::number(a)));
        }
        for (int i = 1; i < children.size(); ++i)
            QVERIFY(clockAngle(o, children[i - 1]->position(0)) < clockAngle(o, children[i]->position(0)));
    }

    // Choosing the star for a child of a tree arranges it at once: its
    // children fan out on the side away from the tree's parent, in heading
    // order, and the link lines become straight.
    void changeToStarFansAwayFromParent()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* idea = m_fixture->childOf(parent, Vec2D(0, 200), Enums::TopDown);
        QList<IdeaNode*> children;
        for (int i = 0; i < 3; ++i)
            children << m_fixture->childOf(idea, Vec2D(300 - 250 * i, 100 + 90 * i), Enums::TopDown);
        for (IdeaNode* child : children)
            child->upLink(0)->setLineStyle_p(Enums::LineFlowchart);
        idea->changeSubtreeLayout(0, Enums::Star, false);

        QCOMPARE(idea->subtreeLayout(0), int(Enums::Star));
        const Vec2D o = idea->position(0);
        for (int i = 0; i < children.size(); ++i) {
            const double a = clockAngle(o, children[i]->position(0));
            QVERIFY2(std::abs(a - Pi) <= Pi / 3 + 1e-6, qPrintable(QString::number(a)));
            if (i > 0)
                QVERIFY(clockAngle(o, children[i - 1]->position(0)) < a);
            QCOMPARE(children[i]->upLink(0)->lineStyle(), int(Enums::LinePolygon));
        }
    }

    // Without children there is nothing to place and nothing to undo.
    void leafMovesNothing()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(5, 6), Enums::Star);
        const int steps = m_fixture->stack()->index();
        idea->autoArrange(0, -1, false, 0.0, false);
        QCOMPARE(m_fixture->stack()->index(), steps);
        QCOMPARE(idea->position(0).x, 5.0);
        QCOMPARE(idea->position(0).y, 6.0);
    }

    // A child with a tree layout is arranged as a tree first, then stands
    // as one box on the ring, turned so that its tree grows away from the
    // star idea; the tree keeps its shape.
    void treeChildStandsAsBox()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        const QList<IdeaNode*> children = childrenInHeadingOrder(idea, 3);
        IdeaNode* tree = children[1];
        tree->setSubtreeLayout_p(0, Enums::TopDown);
        IdeaNode* left = m_fixture->childOf(tree, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* right = m_fixture->childOf(tree, Vec2D(0, 0), Enums::TopDown);
        idea->autoArrange(0, -1, false, 0.0, false);

        const Vec2D o = idea->position(0);
        const Vec2D t = tree->position(0);
        const Vec2D l = left->position(0);
        const Vec2D r = right->position(0);
        QVERIFY2(o.distanceTo(l) > o.distanceTo(t) + 150 && o.distanceTo(r) > o.distanceTo(t) + 150,
                 qPrintable(pointText(t) + pointText(l) + pointText(r)));
        // The row of the tree: 110 apart, 150 beyond its parent (half its
        // box, the level gap, half the children's boxes).
        QVERIFY2(std::abs(l.distanceTo(r) - 110) < Tolerance, qPrintable(pointText(l) + pointText(r)));
        const Vec2D middle((l.x + r.x) / 2, (l.y + r.y) / 2);
        QVERIFY2(std::abs(t.distanceTo(middle) - 150) < Tolerance, qPrintable(pointText(middle)));
        // The other children stay on one ring.
        QVERIFY(std::abs(o.distanceTo(children[0]->position(0)) - o.distanceTo(children[2]->position(0))) < Tolerance);
    }

    // A collapsed idea inside a child subtree of another layout keeps its
    // place relative to that subtree when the star around it is arranged.
    void collapsedIdeaStaysWithItsBox()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        const QList<IdeaNode*> children = childrenInHeadingOrder(idea, 2);
        IdeaNode* tree = children[0];
        tree->setSubtreeLayout_p(0, Enums::TopDown);
        IdeaNode* shown = m_fixture->childOf(tree, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* hidden = m_fixture->childOf(tree, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* below = m_fixture->childOf(hidden, Vec2D(0, 0), Enums::TopDown);
        hidden->setCollapsed_p(0, true);
        below->setCollapsed_p(0, true);
        tree->moveTo_p(0, Vec2D(0, -300), false, false, false);
        hidden->moveTo_p(0, Vec2D(60, -200), false, false, false);
        below->moveTo_p(0, Vec2D(60, -100), false, false, false);
        idea->autoArrange(0, -1, true, 0.0, false);

        // Only the shown child took a place: it sits straight beyond its
        // parent, and the collapsed ones kept their offsets, turned with it.
        const Vec2D t = tree->position(0);
        const Vec2D s = shown->position(0);
        const Vec2D h = hidden->position(0);
        const Vec2D b = below->position(0);
        QVERIFY2(std::abs(t.distanceTo(s) - 150) < Tolerance, qPrintable(pointText(t) + pointText(s)));
        QVERIFY2(std::abs(t.distanceTo(h) - std::hypot(60.0, 100.0)) < Tolerance, qPrintable(pointText(h)));
        QVERIFY2(std::abs(h.distanceTo(b) - 100) < Tolerance, qPrintable(pointText(h) + pointText(b)));
        QVERIFY2(h.distanceTo(Vec2D()) > 200, qPrintable(pointText(h)));
    }

    // One arrangement is one undo step, and undo restores every position.
    void arrangementUndoesAsOneStep()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        const QList<IdeaNode*> children = childrenInHeadingOrder(idea, 5);
        QList<Vec2D> before;
        for (IdeaNode* child : children)
            before << child->position(0);
        DocumentUndoStack* stack = m_fixture->stack();
        const int steps = stack->index();
        idea->autoArrange(0, -1, false, 0.0, false);
        QCOMPARE(stack->index(), steps + 1);
        QVERIFY(children[0]->position(0).distanceTo(before[0]) > 1);
        stack->undo();
        for (int i = 0; i < children.size(); ++i)
            QVERIFY2(children[i]->position(0).distanceTo(before[i]) < Tolerance, qPrintable(pointText(before[i])));
        for (IdeaNode* child : children)
            QCOMPARE(child->layoutPosition().x, 0.0);
    }

    // Ideas on one spot (no direction to the parent, so boxes without
    // extent) never get a coordinate that is no number.
    void coincidentIdeasStayFinite()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        QList<IdeaNode*> all{ idea };
        for (int i = 0; i < 4; ++i)
            all << m_fixture->childOf(idea, Vec2D(0, 0), Enums::Star);
        all << m_fixture->childOf(all[2], Vec2D(0, 0), Enums::Star);
        idea->autoArrange(0, -1, false, 0.0, false);
        for (IdeaNode* n : all) {
            QVERIFY2(std::isfinite(n->position(0).x) && std::isfinite(n->position(0).y),
                     qPrintable(pointText(n->position(0))));
        }
    }

    // A chain deeper than a call stack could recurse arranges.
    void deepChainArranges()
    {
        IdeaNode* root = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        IdeaNode* last = root;
        for (int i = 0; i < 300; ++i)
            last = m_fixture->childOf(last, Vec2D(0, 0), Enums::Star);
        root->autoArrange(0, -1, false, 0.0, true);
        QVERIFY(std::isfinite(last->position(0).y));
        QVERIFY(last->position(0).distanceTo(root->position(0)) > 1000);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestStarLayout)
#include "tst_starlayout.moc"
