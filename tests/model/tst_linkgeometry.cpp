/*
 * Checks the geometry of links between ideas: the link's own coordinate frame, the bend points
 * stored in it, the route of list links, growth directions, layout angles and target points. A
 * frame puts one end at (0,0) and the other at (0,1), so stored points follow the ends when these
 * move. Most tests place ideas with ideaAt(), join them with addTreeLink() and compare through
 * near(), with describe() giving the text for a failure. Everything happens on layer 0 of a
 * document that init() makes anew for each row.
 */
#include "core/global/enums.h"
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

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;
namespace Enums = Orbel::Global::Enums;

namespace {

// A point list from its text form, "x,y" pairs.
Vec2DList listOf(const char* text)
{
    return Vec2DList(QString::fromLatin1(text));
}

// The tolerance applies to x and y separately and includes its bound. A coordinate that is not a
// number is near nothing, since the comparison fails.
bool near(const Vec2D& a, const Vec2D& b, double tolerance = 1e-9)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Counts are compared first, so at(i) stays in range for both lists. The order of the points
// matters, and two empty lists are near.
bool near(const Vec2DList& a, const Vec2DList& b, double tolerance = 1e-9)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (!near(a.at(i), b.at(i), tolerance))
            return false;
    }
    return true;
}

QString describe(const Vec2DList& list)
{
    return list.toString();
}

// Prints twelve digits, as the default six could show two points as equal that differ by more than
// the tolerance.
QString describe(const Vec2D& point)
{
    return QStringLiteral("(%1, %2)").arg(point.x, 0, 'g', 12).arg(point.y, 0, 'g', 12);
}

} // namespace

// Lets the two types be used as test data columns and fetched again. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Vec2D)
Q_DECLARE_METATYPE(Vec2DList)

class TestLinkGeometry : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;

    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

    // Places the idea and sets its layout on layer 0. A null from addTreeIdea() is handed on to
    // the caller.
    IdeaNode* ideaAt(const Vec2D& position, int layout = Enums::Star)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(layers());
        if (idea) {
            idea->moveTo_p(0, position, false, false, false);
            idea->setSubtreeLayout_p(0, layout);
        }
        return idea;
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The frame conversions are inverses for any two distinct ends, and the
    // ends themselves are (0,0) and (0,1).
    void linkFrameRoundTrip()
    {
        IdeaNode* from = ideaAt(Vec2D());
        IdeaNode* to = ideaAt(Vec2D(0, 1));
        LinkNode* link = Orbel::Test::addTreeLink(layers(), from, to);
        QVERIFY(link);
        // The fixed seed gives the same 200 rounds on each run, so a failure can be repeated.
        QRandomGenerator random(20261213);
        // bounded(2000.0) yields 0 up to but not including 2000, so coordinates run from -1000 to
        // just under 1000.
        const auto coordinate = [&random] { return random.bounded(2000.0) - 1000.0; };
        for (int round = 0; round < 200; ++round) {
            const Vec2D f(coordinate(), coordinate());
            const Vec2D t(coordinate(), coordinate());
            from->moveTo_p(0, f, false, false, false);
            to->moveTo_p(0, t, false, false, false);
            // Positions are kept in single precision.
            const Vec2D fs = from->position(0);
            // The stored positions are read back, because comparing with the unrounded f and t
            // would add the rounding to the error being measured.
            const Vec2D ts = to->position(0);
            QVERIFY2(near(link->toLinkFrame(fs), Vec2D(0, 0), 1e-6), qPrintable(describe(link->toLinkFrame(fs))));
            QVERIFY2(near(link->toLinkFrame(ts), Vec2D(0, 1), 1e-6), qPrintable(describe(link->toLinkFrame(ts))));
            // This point is unrelated to the ends. It is stored in frame coordinates and has to
            // come back from absolutePoints() where it was on the canvas.
            const Vec2D p(coordinate(), coordinate());
            Vec2DList stored;
            stored.append(link->toLinkFrame(p));
            link->setPoints_p(stored);
            const Vec2DList back = link->absolutePoints();
            QCOMPARE(back.count(), 1);
            QVERIFY2(near(back.at(0), p, 1e-6), qPrintable(describe(back.at(0)) + " " + describe(p)));
        }
    }

    // A bend point keeps its place relative to the ends when both move.
    void bendPointsFollowTheEnds()
    {
        IdeaNode* from = ideaAt(Vec2D(0, 0));
        IdeaNode* to = ideaAt(Vec2D(0, 10));
        LinkNode* link = Orbel::Test::addTreeLink(layers(), from, to);
        Vec2DList stored;
        stored.append(link->toLinkFrame(Vec2D(3, 5)));
        link->setPoints_p(stored);
        QVERIFY(near(stored.at(0), Vec2D(0.3, 0.5)));
        // Shifted by (100, 50) and turned a quarter, stretched twice.
        from->moveTo_p(0, Vec2D(100, 50), false, false, false);
        // The ends are now 20 apart along negative x, so the frame's y axis is (-20,0) and its x
        // axis (0,20). The stored (0.3,0.5) becomes (100,50) + 0.3*(0,20) + 0.5*(-20,0) = (90,56).
        to->moveTo_p(0, Vec2D(80, 50), false, false, false);
        QVERIFY2(near(link->absolutePoints().at(0), Vec2D(90, 56)), qPrintable(describe(link->absolutePoints())));
        QVERIFY(link->absolutePoints().count() == 1);

        // A link without ends has no frame: it yields no absolute points, and toLinkFrame()
        // returns the point unchanged.
        LinkNode loose;
        QCOMPARE(loose.absolutePoints().count(), 0);
        QVERIFY(near(loose.toLinkFrame(Vec2D(4, 5)), Vec2D(4, 5)));
    }

    void listRoutePoints_data()
    {
        QTest::addColumn<Vec2D>("from");
        QTest::addColumn<Vec2D>("to");
        QTest::addColumn<Vec2D>("lastChild");
        QTest::addColumn<Vec2DList>("route");
        // The point nearest to the child on the line from (0,0) to (0,40) is (0,20). In the frame
        // of a link to (10,20), whose squared length is 500, y is 20*20/500 = 0.8 and x is
        // -10*20/500 = -0.4.
        QTest::newRow("branches off at the nearest point")
            << Vec2D(0, 0) << Vec2D(10, 20) << Vec2D(0, 40) << listOf("0,0 -0.4,0.8 0,1");
        QTest::newRow("child is the last child") << Vec2D(0, 0) << Vec2D(10, 20) << Vec2D(10, 20)
                                                 << listOf("0,0 0,0.5 0,1");
        // Parent and last child coincide, so there is no line to branch off from, and the route
        // bends at the middle of the link.
        QTest::newRow("parent on the last child") << Vec2D(5, 5) << Vec2D(10, 20) << Vec2D(5, 5)
                                                  << listOf("0,0 0,0.5 0,1");
        // The line ends at the last child, (0,15), before it gets level with the child at (0,30).
        // The branch stays at 15/30 = 0.5.
        QTest::newRow("clamped at the last child") << Vec2D(0, 0) << Vec2D(0, 30) << Vec2D(0, 15)
                                                   << listOf("0,0 0,0.5 0,1");
        // The last child lies on the other side of the parent, so the nearest point is the parent
        // itself, at (0,0).
        QTest::newRow("clamped at the parent") << Vec2D(0, 0) << Vec2D(0, 10) << Vec2D(0, -10)
                                               << listOf("0,0 0,0 0,1");
    }
    void listRoutePoints()
    {
        QFETCH(Vec2D, from);
        QFETCH(Vec2D, to);
        QFETCH(Vec2D, lastChild);
        QFETCH(Vec2DList, route);
        const Vec2DList actual = LinkNode::listRoutePoints(from, to, lastChild);
        QVERIFY2(near(actual, route), qPrintable(describe(actual)));
    }

    // The bend-point edits on a link from (0,0) to (0,10), whose frame is
    // the canvas scaled by a tenth. Each is one undo step.
    void bendPointEdits_data()
    {
        QTest::addColumn<Vec2DList>("stored");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<Vec2D>("at");
        QTest::addColumn<Vec2DList>("expected");
        const Vec2DList straight = listOf("0,0 0,1");
        const Vec2DList bent = listOf("0,0 0,0.5 0,1");
        QTest::newRow("add on the straight link") << straight << "add" << Vec2D(3, 5)
                                                  << listOf("0,0 0.3,0.5 0,1");
        // (1,8) is (0.1,0.8) in the frame. It lies nearest to the segment from 0.5 to 1, so it
        // goes between those two points and not at the end of the list.
        QTest::newRow("add near the second segment") << bent << "add" << Vec2D(1, 8)
                                                     << listOf("0,0 0,0.5 0.1,0.8 0,1");
        QTest::newRow("add to a single point appends") << listOf("0,0") << "add" << Vec2D(0, 5)
                                                       << listOf("0,0 0,0.5");
        QTest::newRow("add on the longest segment") << straight << "longest" << Vec2D() << bent;
        // The distance does not matter when there is a single inner point. The first and last
        // points are the ends and stay.
        QTest::newRow("remove the one inner point anywhere")
            << listOf("0,0 0.3,0.5 0,1") << "near" << Vec2D(90, -90) << straight;
        // (2,8) is (0.2,0.8) in the frame, about 0.14 from (0.3,0.7) and 0.51 from (0.3,0.3), so
        // the former is removed.
        QTest::newRow("remove the nearest inner point")
            << listOf("0,0 0.3,0.3 0.3,0.7 0,1") << "near" << Vec2D(2, 8)
            << listOf("0,0 0.3,0.3 0,1");
        // The point (0,0.1) lies about 0.07 off the line between its neighbours, while (0.5,0.5)
        // lies 0.5 off its own, so the first is the flatter one.
        QTest::newRow("remove the flattest point")
            << listOf("0,0 0,0.1 0.5,0.5 0,1") << "flattest" << Vec2D()
            << listOf("0,0 0.5,0.5 0,1");
        QTest::newRow("clear") << bent << "clear" << Vec2D() << Vec2DList();
    }
    void bendPointEdits()
    {
        QFETCH(Vec2DList, stored);
        QFETCH(QString, edit);
        QFETCH(Vec2D, at);
        QFETCH(Vec2DList, expected);
        IdeaNode* from = ideaAt(Vec2D(0, 0));
        IdeaNode* to = ideaAt(Vec2D(0, 10));
        LinkNode* link = Orbel::Test::addTreeLink(layers(), from, to);
        link->setPoints_p(stored);
        // Drops whatever the setup left on the undo stack, so that the count of 1 below is the
        // edit alone.
        m_fixture->document()->clearUndoStack();

        if (edit == u"add")
            link->addBendPointAt(at);
        else if (edit == u"longest")
            link->addBendPointOnLongestSegment();
        else if (edit == u"near")
            link->removeBendPointNear(at);
        else if (edit == u"flattest")
            link->removeFlattestBendPoint();
        else
            link->clearPoints();
        QVERIFY2(near(link->storedPoints(), expected), qPrintable(describe(link->storedPoints())));
        // An edited point list turns the default shape off; clearing the points leaves it on.
        QCOMPARE(link->useDefaultShape(), edit == u"clear");
        QCOMPARE(stack()->count(), 1);
        stack()->undo();
        // Undo has to restore the list exactly, not just nearly, and the flag with it.
        // setPoints_p() alone had left the default shape on.
        QCOMPARE(link->storedPoints(), stored);
        QVERIFY(link->useDefaultShape());
    }

    void removeOutsideTheListKeepsThePoints()
    {
        IdeaNode* from = ideaAt(Vec2D(0, 0));
        IdeaNode* to = ideaAt(Vec2D(0, 10));
        LinkNode* link = Orbel::Test::addTreeLink(layers(), from, to);
        const Vec2DList points = listOf("0,0 0.2,0.5 0,1");
        link->setPoints_p(points);
        // Valid indexes are 0 to 2, so these are the first one past the end and the first one
        // before the start.
        link->removeBendPointAt(3);
        link->removeBendPointAt(-1);
        QCOMPARE(link->storedPoints(), points);
        LinkNode empty;
        empty.addBendPointOnLongestSegment();
        QCOMPARE(empty.storedPoints().count(), 0);
        QVERIFY(empty.useDefaultShape());
    }

    // A central idea, or one without a parent, grows in the direction of
    // its own layout.
    void directionOfACentralIdea_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<Vec2D>("direction");
        QTest::newRow("star") << int(Enums::Star) << Vec2D(0, -1);
        QTest::newRow("top down") << int(Enums::TopDown) << Vec2D(0, -1);
        QTest::newRow("bottom up") << int(Enums::BottomUp) << Vec2D(0, 1);
        QTest::newRow("left to right") << int(Enums::LeftToRight) << Vec2D(-1, 0);
        QTest::newRow("sandwich") << int(Enums::Sandwich) << Vec2D(-1, 0);
        QTest::newRow("right to left") << int(Enums::RightToLeft) << Vec2D(1, 0);
    }
    void directionOfACentralIdea()
    {
        QFETCH(int, layout);
        QFETCH(Vec2D, direction);
        const IdeaNode* idea = ideaAt(Vec2D(5, 5), layout);
        // A lone idea is central, which is what the rows presuppose. The second argument of
        // directionFromParent() must then make no difference.
        QVERIFY(idea->isCentral(0));
        QVERIFY(near(idea->directionFromParent(0, true), direction));
        QVERIFY(near(idea->directionFromParent(0, false), direction));
    }

    // A child points to its parent along the parent's layout axis.
    void directionOfAChild_data()
    {
        QTest::addColumn<int>("parentLayout");
        QTest::addColumn<Vec2D>("child");
        QTest::addColumn<Vec2D>("direction");
        // The sideways offset of 30 is ignored; just the side of the parent on which the child
        // lies decides the sign.
        QTest::newRow("below a top-down parent") << int(Enums::TopDown) << Vec2D(30, 100) << Vec2D(0, -1);
        QTest::newRow("above a top-down parent") << int(Enums::TopDown) << Vec2D(30, -100) << Vec2D(0, 1);
        QTest::newRow("right of a left-to-right parent") << int(Enums::LeftToRight) << Vec2D(100, 40)
                                                         << Vec2D(-1, 0);
        // The offset (30,40) has length 50, and turned back towards the parent it gives (-30/50,
        // -40/50).
        QTest::newRow("star: straight to the parent") << int(Enums::Star) << Vec2D(30, 40) << Vec2D(-0.6, -0.8);
    }
    void directionOfAChild()
    {
        QFETCH(int, parentLayout);
        QFETCH(Vec2D, child);
        QFETCH(Vec2D, direction);
        IdeaNode* parent = ideaAt(Vec2D(0, 0), parentLayout);
        IdeaNode* idea = ideaAt(child, parentLayout);
        QVERIFY(Orbel::Test::addTreeLink(layers(), parent, idea));
        const Vec2D actual = idea->directionFromParent(0, false);
        QVERIFY2(near(actual, direction), qPrintable(describe(actual)));
    }

    // The layout angle: 0 below a central idea, and from the direction of
    // a star parent otherwise.
    void updateAngle_data()
    {
        QTest::addColumn<Vec2D>("parent");
        QTest::addColumn<double>("angle");
        QTest::newRow("straight below a star parent") << Vec2D(0, 0) << 0.0;
        // The upper link runs from (-100,100) to (0,100), straight to the right, and the angle is
        // minus a quarter turn. It is measured on the lower link, whose own ends do not move
        // between the rows.
        QTest::newRow("right of a star parent") << Vec2D(-100, 100) << -1.5707963267948966;
    }
    void updateAngle()
    {
        QFETCH(Vec2D, parent);
        QFETCH(double, angle);
        IdeaNode* top = ideaAt(parent, Enums::Star);
        IdeaNode* from = ideaAt(Vec2D(0, 100), Enums::TopDown);
        IdeaNode* to = ideaAt(Vec2D(0, 200), Enums::TopDown);
        LinkNode* upper = Orbel::Test::addTreeLink(layers(), top, from);
        LinkNode* lower = Orbel::Test::addTreeLink(layers(), from, to);
        QVERIFY(upper && lower);
        lower->updateAngles();
        QVERIFY2(std::abs(lower->angle() - angle) < 1e-12, qPrintable(QString::number(lower->angle())));

        // Below a central idea of a turned layout the angle is 0.
        upper->setReference_p(true);
        // The upper link has just become a reference, so it no longer ties this idea to a parent.
        // In the second row the angle was -pi/2 before, so 0 shows that updateAngle() works it out
        // again.
        from->setCentral_p(0, true, false);
        lower->updateAngle();
        QCOMPARE(lower->angle(), 0.0);
    }

    // The view may not move the points of links that a list or chain, or
    // the closing link of a circular chain, draws itself.
    void canEditPoints()
    {
        // The links are added in the order a, b, c, so a is the first child and c the last. The
        // link from c to a closes the circle; the one from a to b also joins two children but
        // closes nothing, and stays editable.
        IdeaNode* parent = ideaAt(Vec2D(0, 0), Enums::CircularChainClockwise);
        IdeaNode* a = ideaAt(Vec2D(100, 0));
        IdeaNode* b = ideaAt(Vec2D(0, 100));
        IdeaNode* c = ideaAt(Vec2D(-100, 0));
        LinkNode* toA = Orbel::Test::addTreeLink(layers(), parent, a);
        QVERIFY(Orbel::Test::addTreeLink(layers(), parent, b));
        QVERIFY(Orbel::Test::addTreeLink(layers(), parent, c));
        LinkNode* closing = Orbel::Test::addTreeLink(layers(), c, a, 0, true);
        LinkNode* siblings = Orbel::Test::addTreeLink(layers(), a, b, 0, true);
        QVERIFY(toA && closing && siblings);
        QVERIFY(!toA->canEditPoints());
        QVERIFY(!closing->canEditPoints());
        QVERIFY(siblings->canEditPoints());

        // This chain is not circular, so the link from c to a becomes editable, while the one from
        // the parent to a stays fixed.
        parent->setSubtreeLayout_p(0, Enums::ChainLeft);
        QVERIFY(!toA->canEditPoints());
        QVERIFY(closing->canEditPoints());
        parent->setSubtreeLayout_p(0, Enums::TopDown);
        QVERIFY(toA->canEditPoints());
    }

    // The point a link heads for: the other end, and nothing without ends.
    void targetPoint()
    {
        IdeaNode* from = ideaAt(Vec2D(0, 0));
        IdeaNode* to = ideaAt(Vec2D(30, 40));
        LinkNode* link = Orbel::Test::addTreeLink(layers(), from, to);
        QVERIFY(near(link->targetPoint(from), Vec2D(30, 40)));
        QVERIFY(near(link->targetPoint(to), Vec2D(0, 0)));
        // The offset is taken from the given end to the other one: (0,0) minus (30,40).
        QVERIFY(near(link->targetOffset(to), Vec2D(-30, -40)));
        QVERIFY(near(link->targetPoint(nullptr), Vec2D()));
        LinkNode loose;
        QVERIFY(near(loose.targetPoint(from), Vec2D()));
    }
};

QTEST_MAIN(TestLinkGeometry)
#include "tst_linkgeometry.moc"
