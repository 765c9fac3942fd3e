/*
 * Checks where ideas end up when a child is placed beside its siblings, for tree, star, circular,
 * list and two-sided layouts. A test builds parents and children of fixed sizes, calls
 * placeChild() or placeAfterLastSibling(), and compares the stored positions with worked ones.
 * Distances follow from the shape radii, so the helpers set size and shape before a placement.
 * Where a test does not fix which child takes which place, the points are compared as a set. Some
 * tests also watch the undo stack: a placement is one step, and one that does nothing adds none.
 */
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesquare.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

QPointF pointOf(const IdeaNode* idea)
{
    // Reads the position back from the idea, so the tests see what was stored and not what was
    // asked for.
    const Vec2D at = idea->position(0);
    return QPointF(at.x, at.y);
}

QPointF turned(const Vec2D& vector, double angle, const QPointF& origin)
{
    // rotate() changes the vector in place, so a copy is turned and the caller's spoke can be used
    // again for the next angle.
    Vec2D copy = vector;
    copy.rotate(angle);
    return origin + QPointF(copy.x, copy.y);
}

// Whether the points are the expected ones in any order, within the
// precision of stored positions (single).
bool samePoints(QList<QPointF> actual, const QList<QPointF>& expected)
{
    // With equal sizes and each match used up below, no point can be left over in either list.
    if (actual.size() != expected.size())
        return false;
    // Takes the first point that fits. That is enough, because the expected points of a list lie
    // much further apart than the tolerance.
    for (const QPointF& wanted : expected) {
        const auto match = std::find_if(actual.begin(), actual.end(), [&wanted](const QPointF& point) {
            return std::abs(point.x() - wanted.x()) < 1e-3 && std::abs(point.y() - wanted.y()) < 1e-3;
        });
        if (match == actual.end())
            return false;
        // A matched point is removed so that it cannot serve twice: two children on one spot do
        // not pass for two separate places. This is why the list is taken by value.
        actual.erase(match);
    }
    return true;
}

QString describe(const QList<QPointF>& points)
{
    QStringList texts;
    // Ten significant digits, so that a difference near the 1e-3 tolerance can still be seen in a
    // failure message.
    for (const QPointF& point : points)
        texts << QStringLiteral("(%1, %2)").arg(point.x(), 0, 'g', 10).arg(point.y(), 0, 'g', 10);
    return texts.join(QLatin1Char(' '));
}

} // namespace

// Parents are 36 x 48 squares (shape radius 30), children 24 x 32 (20).
class TestChildPlacement : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // One shape shared by the ideas that addIdea() makes. They get only the raw pointer, so the
    // shape must outlive the document.
    std::unique_ptr<Orbel::ShapeLib::Shape> m_square;

    IdeaNode* addIdea(const Vec2D& at, bool parentSize = false)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers);
        // The radius is half the diagonal: 18 and 24 give 30 for a parent, 12 and 16 give 20 for a
        // child. Both are whole numbers, which keeps the expected positions simple.
        idea->setWMatrix_p(parentSize ? QTransform(36, 0, 0, 48, 0, 0) : QTransform(24, 0, 0, 32, 0, 0));
        idea->setShapePtr_p(m_square.get());
        // The idea is moved before it is linked, so the layout check in addChild() already finds
        // it at its starting place.
        idea->moveTo_p(0, at, false, true, false);
        return idea;
    }

    IdeaNode* addParent(const Vec2D& at, int layout)
    {
        IdeaNode* parent = addIdea(at, true);
        parent->setSubtreeLayout_p(0, layout);
        return parent;
    }

    IdeaNode* addChild(IdeaNode* parent, const Vec2D& at)
    {
        IdeaNode* child = addIdea(at);
        // The layout is checked as each child joins, so the parent's layout must be set first;
        // addParent() does that.
        Orbel::Test::addTreeLink(m_layers, parent, child)->checkSubtreeLayout();
        return child;
    }

    static QList<QPointF> pointsOf(const QList<IdeaNode*>& ideas)
    {
        // Keeps the order of the ideas, which makes a failure message from describe() easy to
        // match to the children.
        QList<QPointF> points;
        for (const IdeaNode* idea : ideas)
            points << pointOf(idea);
        return points;
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        // Made before any test adds an idea, since addIdea() hands out its pointer.
        m_square = std::make_unique<Orbel::ShapeLib::ShapeSquare>();
    }
    void cleanup()
    {
        // The document goes before the square that its ideas point to, and before the singletons.
        m_fixture.reset();
        m_square.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void aFirstChildGoesToTheFarSideOfItsParent_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("central");
        QTest::addColumn<QPointF>("expected");
        // Both shape radii apart: 30 + 20.
        QTest::newRow("central top-down: below") << int(Enums::TopDown) << true << QPointF(200, 150);
        // The parent stands at (200, 100), so 50 to the right is x = 250; in the row above, 50
        // down is y = 150.
        QTest::newRow("central sideways: to the right") << int(Enums::Sideways) << true << QPointF(250, 100);
        // The parent hangs to the right of its own star parent.
        QTest::newRow("non-central: away from the grandparent") << int(Enums::TopDown) << false << QPointF(250, 100);
    }
    void aFirstChildGoesToTheFarSideOfItsParent()
    {
        QFETCH(int, layout);
        QFETCH(bool, central);
        QFETCH(QPointF, expected);
        IdeaNode* parent = addParent(Vec2D(200, 100), layout);
        // The grandparent stands at (-100, 100), level with the parent and to its left. Away from
        // it is to the right, so the child goes to (250, 100) although the layout is top-down.
        if (!central) {
            IdeaNode* grandparent = addParent(Vec2D(-100, 100), Enums::Star);
            Orbel::Test::addTreeLink(m_layers, grandparent, parent)->checkSubtreeLayout();
        }
        // Far from any expected place, so the child has to be moved for the test to pass.
        IdeaNode* child = addChild(parent, Vec2D(-700, -700));
        // Counted after the family is built, so that only the placement itself can add to it.
        const int steps = m_fixture->stack()->count();
        child->placeAfterLastSibling(0);
        QCOMPARE(pointOf(child), expected);
        QCOMPARE(m_fixture->stack()->count(), steps + 1);
    }

    void aCentralIdeaIsNotPlacedAfterSiblings()
    {
        // This idea has no link to a parent, so there are no siblings to place it after.
        IdeaNode* idea = addParent(Vec2D(10, 20), Enums::TopDown);
        const int steps = m_fixture->stack()->count();
        idea->placeAfterLastSibling(0);
        // Null for both the new child and the sibling must also be accepted, without a move or an
        // undo step.
        idea->placeChild(nullptr, nullptr, 0);
        QCOMPARE(pointOf(idea), QPointF(10, 20));
        QCOMPARE(m_fixture->stack()->count(), steps);
    }

    void aTreeRowIsCentredOnTheParent()
    {
        // The distance of the row is 30 + 20 = 50. Three children of diameter 40 make a row 120
        // wide, from -60 to 60, with centres at -40, 0 and 40.
        IdeaNode* parent = addParent(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* left = addChild(parent, Vec2D(-100, 100));
        IdeaNode* right = addChild(parent, Vec2D(100, 100));
        IdeaNode* fresh = addChild(parent, Vec2D(900, 900));
        // The new idea joins beside the left one, so it ends in the middle.
        parent->placeChild(fresh, left, 0);
        // The children already there move as well: the whole row is laid out again and not just
        // the new idea.
        QCOMPARE(pointOf(left), QPointF(-40, 50));
        QCOMPARE(pointOf(fresh), QPointF(0, 50));
        QCOMPARE(pointOf(right), QPointF(40, 50));
    }

    void aSingleTreeChildSitsOnTheParentsAxis_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("top-down") << int(Enums::TopDown) << QPointF(0, 50);
        QTest::newRow("bottom-up") << int(Enums::BottomUp) << QPointF(0, -50);
        QTest::newRow("left to right") << int(Enums::LeftToRight) << QPointF(50, 0);
        QTest::newRow("right to left") << int(Enums::RightToLeft) << QPointF(-50, 0);
    }
    void aSingleTreeChildSitsOnTheParentsAxis()
    {
        QFETCH(int, layout);
        QFETCH(QPointF, expected);
        IdeaNode* parent = addParent(Vec2D(0, 0), layout);
        IdeaNode* only = addChild(parent, Vec2D(300, 300));
        // The only child is both the new idea and the sibling it joins, so the row has one member
        // and not two.
        parent->placeChild(only, only, 0);
        QCOMPARE(pointOf(only), expected);
    }

    void aStarSpreadsItsChildrenOverItsArc_data()
    {
        QTest::addColumn<bool>("central");
        QTest::newRow("central: the whole circle") << true;
        QTest::newRow("non-central: the side away from its parent") << false;
    }
    void aStarSpreadsItsChildrenOverItsArc()
    {
        QFETCH(bool, central);
        // Placed away from the origin so that the grandparent, when there is one, can stand at (0,
        // 0), straight below it.
        IdeaNode* parent = addParent(Vec2D(0, -300), Enums::Star);
        if (!central)
            Orbel::Test::addTreeLink(m_layers, addParent(Vec2D(0, 0), Enums::Star), parent)->checkSubtreeLayout();
        IdeaNode* sibling = addChild(parent, Vec2D(100, -300));
        IdeaNode* fresh = addChild(parent, Vec2D(900, 900));
        parent->placeChild(fresh, sibling, 0);

        // Two children of radius 20 take half the arc each; the ring is
        // as far out as the new child's radius and the parent's shape.
        const double start = central ? 0.01 : 1.8849555921;
        // The non-central arc runs from about 108 to 252 degrees, 72 degrees to either side of a
        // half turn. The central one leaves out 0.01 radians at each end of the full circle.
        const double end = central ? 6.273185307 : 4.3982297149;
        // The spoke is where angle 0 points: up for a central star, and towards the grandparent
        // otherwise. Half a turn from the latter is straight away from the grandparent, the middle
        // of the arc.
        const Vec2D spoke = central ? Vec2D(0, -50) : Vec2D(0, 50);
        const QPointF origin(0, -300);
        // A child stands at the start of its share and not in the middle of it. For the
        // non-central star the second angle is (1.885 + 4.398) / 2, a half turn, which gives (0,
        // -350).
        const QList<QPointF> expected = { turned(spoke, start, origin), turned(spoke, (start + end) / 2, origin) };
        const QList<QPointF> actual = pointsOf({ sibling, fresh });
        QVERIFY2(samePoints(actual, expected), qPrintable(describe(actual) + QStringLiteral(" / ") + describe(expected)));
    }

    void aCircularChainRingsItsChildrenAboutTheCentre_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("firstAngle");
        QTest::addColumn<double>("secondAngle");
        // The second angle is 0.01 + 3.1315926535, half a circle. The anticlockwise row reaches
        // the same point from the other end, so it is the first child, 0.01 radians to one side of
        // up or the other, that tells the two directions apart.
        QTest::newRow("clockwise") << int(Enums::CircularChainClockwise) << 0.01 << 0.01 + 6.263185307 / 2;
        QTest::newRow("anticlockwise") << int(Enums::CircularChainAntiClockwise) << 6.273185307
                                       << 6.273185307 - 6.263185307 / 2;
    }
    void aCircularChainRingsItsChildrenAboutTheCentre()
    {
        QFETCH(int, layout);
        QFETCH(double, firstAngle);
        QFETCH(double, secondAngle);
        IdeaNode* parent = addParent(Vec2D(0, 0), layout);
        IdeaNode* sibling = addChild(parent, Vec2D(100, 0));
        IdeaNode* fresh = addChild(parent, Vec2D(900, 900));
        // Read before the placement, which moves both the parent and the children; the expected
        // ring is built about this point.
        const Vec2D centre = fresh->upLink(0)->targetPoint(fresh);
        parent->placeChild(fresh, sibling, 0);

        // The parent stands in the middle; the ring is as far out as the
        // new child's radius and the parent's shape.
        const QPointF middle(centre.x, centre.y);
        QCOMPARE(pointOf(parent), middle);
        const QList<QPointF> expected = { turned(Vec2D(0, -50), firstAngle, middle),
                                          turned(Vec2D(0, -50), secondAngle, middle) };
        const QList<QPointF> actual = pointsOf({ sibling, fresh });
        QVERIFY2(samePoints(actual, expected), qPrintable(describe(actual) + QStringLiteral(" / ") + describe(expected)));
        // Each child keeps the way to the circle's centre.
        for (const IdeaNode* child : { sibling, fresh }) {
            // circleCentre() gives an offset from the child and not a point, so the child's own
            // position is added to reach the middle.
            const Vec2D toCentre = child->circleCentre(0);
            QVERIFY(samePoints({ pointOf(child) + QPointF(toCentre.x, toCentre.y) }, { middle }));
        }
    }

    void childrenThatMeasureNothingStayPut()
    {
        // Ideas without a shape have no radius: after the first quiet move
        // nothing is spread, but a circular chain's parent still moves to
        // the circle's centre.
        IdeaNode* star = Orbel::Test::addTreeIdea(m_layers);
        // Made with addTreeIdea() directly, as addIdea() would give it a size and a shape.
        IdeaNode* starChild = Orbel::Test::addTreeIdea(m_layers);
        starChild->moveTo_p(0, Vec2D(0, -100), false, true, false);
        IdeaNode* starNew = Orbel::Test::addTreeIdea(m_layers);
        Orbel::Test::addTreeLink(m_layers, star, starChild)->checkSubtreeLayout();
        Orbel::Test::addTreeLink(m_layers, star, starNew)->checkSubtreeLayout();
        star->placeChild(starNew, starChild, 0);
        // The sibling and the parent both keep their places: with no radius there is no ring to
        // spread over.
        QCOMPARE(pointOf(starChild), QPointF(0, -100));
        QCOMPARE(pointOf(star), QPointF(0, 0));

        IdeaNode* ring = Orbel::Test::addTreeIdea(m_layers);
        ring->setSubtreeLayout_p(0, Enums::CircularChainClockwise);
        IdeaNode* ringChild = Orbel::Test::addTreeIdea(m_layers);
        ringChild->moveTo_p(0, Vec2D(100, 0), false, true, false);
        IdeaNode* ringNew = Orbel::Test::addTreeIdea(m_layers);
        Orbel::Test::addTreeLink(m_layers, ring, ringChild)->checkSubtreeLayout();
        LinkNode* newLink = Orbel::Test::addTreeLink(m_layers, ring, ringNew);
        newLink->checkSubtreeLayout();
        // Read before placeChild(), since the ring parent is expected to move exactly here.
        const Vec2D centre = newLink->targetPoint(ringNew);
        ring->placeChild(ringNew, ringChild, 0);
        QCOMPARE(pointOf(ring), QPointF(centre.x, centre.y));
        // The parent has moved to the centre, yet the sibling stays where it was put.
        QCOMPARE(pointOf(ringChild), QPointF(100, 0));
    }

    void aListKeepsItsEndsOnTheLine_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QPointF>("middle");
        // The row runs upwards from the parent, so left is a smaller x. The middle child stands
        // off the line by its own radius, 20, and 80 along it.
        QTest::newRow("list left") << int(Enums::SimpleListLeft) << QPointF(-20, -80);
        QTest::newRow("list right") << int(Enums::SimpleListRight) << QPointF(20, -80);
        // The second child (k = 1) stands to the right.
        QTest::newRow("list alternating") << int(Enums::SimpleListAlternating) << QPointF(20, -80);
        QTest::newRow("chain: every child on the line") << int(Enums::ChainLeft) << QPointF(0, -80);
    }
    void aListKeepsItsEndsOnTheLine()
    {
        QFETCH(int, layout);
        QFETCH(QPointF, middle);
        IdeaNode* parent = addParent(Vec2D(0, 0), layout);
        IdeaNode* first = addChild(parent, Vec2D(0, -100));
        IdeaNode* second = addChild(parent, Vec2D(0, -200));
        IdeaNode* fresh = addChild(parent, Vec2D(900, 900));
        // The new idea joins after the second child, so the second becomes the middle one and may
        // leave the line.
        parent->placeChild(fresh, second, 0);
        // The new idea's link becomes the last of the row.
        QCOMPARE(parent->lastDownLink(0), fresh->upLink(0));
        // Along (0, -1) from the parent: the first child 2 r(F) away, each
        // next one a diameter further; only the middle one may stand off
        // the line.
        QCOMPARE(pointOf(first), QPointF(0, -40));
        // Along the line the places are 40, 80 and 120. The first is twice the child's radius from
        // the parent's centre; the parent's own radius of 30 does not enter, unlike the 50 of a
        // tree row.
        QCOMPARE(pointOf(second), middle);
        QCOMPARE(pointOf(fresh), QPointF(0, -120));
    }

    void aSidewaysParentFillsTwoSides_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<QPointF>>("expected");
        // Two on the first side, three on the second, each side a row
        // centred on the parent.
        QTest::newRow("sideways") << int(Enums::Sideways)
                                  << QList<QPointF>{ QPointF(50, -20), QPointF(50, 20), QPointF(-50, -40),
                                                     QPointF(-50, 0), QPointF(-50, 40) };
        // Sandwich is the sideways case with x and y exchanged: two children above the parent and
        // three below, both rows 50 away.
        QTest::newRow("sandwich") << int(Enums::Sandwich)
                                  << QList<QPointF>{ QPointF(-20, -50), QPointF(20, -50), QPointF(-40, 50),
                                                     QPointF(0, 50), QPointF(40, 50) };
    }
    void aSidewaysParentFillsTwoSides()
    {
        QFETCH(int, layout);
        QFETCH(QList<QPointF>, expected);
        IdeaNode* parent = addParent(Vec2D(0, 0), layout);
        QList<IdeaNode*> children;
        // The four children start at x = 100, to the right of the parent, at y = -100, -50, 0 and
        // 50. In the sideways row some of them must therefore change sides to give two and three.
        for (int i = 0; i < 4; ++i)
            children << addChild(parent, Vec2D(100, -100 + 50 * i));
        IdeaNode* fresh = addChild(parent, Vec2D(900, 900));
        parent->placeChild(fresh, children.last(), 0);
        children << fresh;
        const QList<QPointF> actual = pointsOf(children);
        // Compared as a set, so the test fixes the places on both sides but not which child takes
        // which.
        QVERIFY2(samePoints(actual, expected), qPrintable(describe(actual)));
    }

    void aBranchOfASidewaysTreeGrowsOnItsSide_data()
    {
        QTest::addColumn<double>("branchX");
        // The sign of the branch's x is all that differs between the rows; it decides the side on
        // which the children are expected.
        QTest::newRow("right of the centre") << 200.0;
        QTest::newRow("left of the centre: mirrored") << -200.0;
    }
    void aBranchOfASidewaysTreeGrowsOnItsSide()
    {
        QFETCH(double, branchX);
        IdeaNode* centre = addParent(Vec2D(0, 0), Enums::Sideways);
        // The branch has the sideways layout too, but hangs from a centre and so fills one side
        // only, not two as a central idea does.
        IdeaNode* branch = addParent(Vec2D(branchX, 0), Enums::Sideways);
        Orbel::Test::addTreeLink(m_layers, centre, branch)->checkSubtreeLayout();
        IdeaNode* sibling = addChild(branch, Vec2D(branchX, -100));
        IdeaNode* fresh = addChild(branch, Vec2D(900, 900));
        branch->placeChild(fresh, sibling, 0);
        // A plain left-to-right row on the far side of the branch.
        const double x = branchX + (branchX > 0 ? 50 : -50);
        // Two children of diameter 40 make a row 80 high, centred on the branch at y = 0, so they
        // stand at -20 and 20.
        const QList<QPointF> expected = { QPointF(x, -20), QPointF(x, 20) };
        const QList<QPointF> actual = pointsOf({ sibling, fresh });
        QVERIFY2(samePoints(actual, expected), qPrintable(describe(actual)));
    }

    void onePlacementIsOneUndoStep()
    {
        IdeaNode* parent = addParent(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* left = addChild(parent, Vec2D(-100, 100));
        IdeaNode* fresh = addChild(parent, Vec2D(900, 900));
        {
            // Held in a named variable so that it lasts to the end of the block and spans the
            // placement. The block closes it before undo() is called.
            const auto operation = parent->startOperation(QStringLiteral("place"));
            parent->placeChild(fresh, left, 0);
        }
        QCOMPARE(pointOf(left), QPointF(-20, 50));
        QCOMPARE(pointOf(fresh), QPointF(20, 50));
        // A single undo() has to bring back both ideas, the sibling that was pushed aside as well
        // as the new one.
        m_fixture->stack()->undo();
        QCOMPARE(pointOf(left), QPointF(-100, 100));
        QCOMPARE(pointOf(fresh), QPointF(900, 900));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestChildPlacement)

#include "tst_childplacement.moc"
