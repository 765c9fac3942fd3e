/*
 * Checks how a link orders the children round their parent and how far a child's subtree turns
 * when the child is moved. A test builds a small family with family(), then calls sequenceKey() or
 * subtreeTurnForMove() on its links and compares the results with values worked out from the
 * positions. The ideas live in a document that init() makes new for each run and cleanup() takes
 * down, so a test starts without another's ideas. Y grows downwards, so a child at a negative y is
 * above a parent at the origin.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QPointF>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

using namespace Orbel::Document;
using Orbel::Global::Enums::SubtreeLayout;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Pi cut after ten decimals; the 9e-11 it leaves out is far below the 1e-6 that near() allows.
constexpr double HalfTurn = 3.1415926535;
constexpr double QuarterTurn = 1.57079632675;

bool near(double a, double b)
{
    // The tolerance is absolute. QCOMPARE on doubles is relative to the smaller value, so with an
    // expected 0 it would reject even a tiny rounding error.
    return std::abs(a - b) < 1e-6;
}

} // namespace

class TestChildOrder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Taken from the fixture's document, so it is valid only between init() and cleanup().
    LayeredNode* m_layers = nullptr;

    IdeaNode* ideaAt(const QPointF& position)
    {
        IdeaNode* made = addTreeIdea(m_layers, IdeaNodeTypes::Text);
        made->moveTo_p(0, Vec2D(position.x(), position.y()), false, false, false);
        return made;
    }

    // A central parent at (0, 0) with the layout and children at the
    // positions, linked in that order; the links know the layout.
    QList<LinkNode*> family(int layout, int orientation, const QList<QPointF>& children, IdeaNode** parentOut = nullptr)
    {
        // The parent gets its layout and orientation before any link exists, so both are in place
        // when the links check the layout below.
        IdeaNode* parent = ideaAt(QPointF(0, 0));
        parent->setSubtreeLayout_p(0, layout);
        parent->setOrientation_p(0, orientation);
        QList<LinkNode*> links;
        for (const QPointF& position : children)
            links << addTreeLink(m_layers, parent, ideaAt(position));
        // A second loop, so that each check runs with the whole family linked. Checking inside the
        // first loop would let the early links see only some of their siblings.
        for (LinkNode* link : std::as_const(links))
            link->checkSubtreeLayout();
        if (parentOut)
            *parentOut = parent;
        return links;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each data row, not just once per test function. The registry
        // has to exist before the fixture builds its document.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        // The reverse of init(): the document goes first, while the singletons it was built under
        // still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The order the keys give the children, as indices of the children.
    void sequenceKeyOrdersChildren_data()
    {
        // Qt Test runs a _data slot before init(), so rows can hold plain values only and must not
        // touch the fixture. Column names and types have to match the QFETCH lines of the test.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<QPointF>>("children");
        QTest::addColumn<QList<int>>("order");

        // The x values are 50, -50 and 0, given out of order on purpose. Rising x gives child 1
        // (-50), 2 (0), 0 (50); falling x gives 0, 2, 1.
        const QList<QPointF> row{ { 50, 100 }, { -50, 100 }, { 0, 100 } };
        QTest::newRow("top-down by x") << int(Orbel::Global::Enums::TopDown) << 1 << row << QList<int>{ 1, 2, 0 };
        QTest::newRow("top-down anticlockwise by falling x")
            << int(Orbel::Global::Enums::TopDown) << 2 << row << QList<int>{ 0, 2, 1 };
        QTest::newRow("bottom-up by x") << int(Orbel::Global::Enums::BottomUp) << 1 << row << QList<int>{ 1, 2, 0 };
        // The same pattern turned on its side: the y values 30, -30 and 0 give 1, 2, 0 when rising
        // and 0, 2, 1 when falling.
        const QList<QPointF> column{ { 100, 30 }, { 100, -30 }, { 100, 0 } };
        QTest::newRow("left-to-right by y")
            << int(Orbel::Global::Enums::LeftToRight) << 1 << column << QList<int>{ 1, 2, 0 };
        QTest::newRow("right-to-left anticlockwise by falling y")
            << int(Orbel::Global::Enums::RightToLeft) << 2 << column << QList<int>{ 0, 2, 1 };
        // Above the parent first, by x; then below and level, by x.
        QTest::newRow("sandwich")
            << int(Orbel::Global::Enums::Sandwich) << 1
            << QList<QPointF>{ { 10, -50 }, { -10, 50 }, { -20, -50 }, { 20, 0 } } << QList<int>{ 2, 0, 1, 3 };
        // Clockwise from the parent direction, which points up for a central
        // star idea.
        const QList<QPointF> compass{ { 100, 0 }, { 0, 100 }, { -100, 0 }, { 0, -100 } };
        // The children stand right, below, left and above. Clockwise from up that reads above (3),
        // right (0), below (1), left (2).
        QTest::newRow("star clockwise from up")
            << int(Orbel::Global::Enums::Star) << 1 << compass << QList<int>{ 3, 0, 1, 2 };
        // Left, below, right, above: the child straight up, first in the clockwise row, comes last
        // here.
        QTest::newRow("star anticlockwise") << int(Orbel::Global::Enums::Star) << 2 << compass << QList<int>{ 2, 1, 0, 3 };
    }
    void sequenceKeyOrdersChildren()
    {
        QFETCH(int, layout);
        QFETCH(int, orientation);
        QFETCH(QList<QPointF>, children);
        QFETCH(QList<int>, order);

        IdeaNode* parent = nullptr;
        const QList<LinkNode*> links = family(layout, orientation, children, &parent);
        QList<double> keys;
        for (const LinkNode* link : links)
            keys << link->sequenceKey(parent, false);
        // Sorts the indices and not the keys, so the result can be compared with the expected
        // order of children. Only the order of the keys counts, not their values; equal keys would
        // keep the order of linking.
        QList<int> sorted(keys.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        std::stable_sort(sorted.begin(), sorted.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });
        QCOMPARE(sorted, order);
    }

    void sequenceKeyWithoutParentIsZero()
    {
        const QList<LinkNode*> links = family(Orbel::Global::Enums::TopDown, 1, { { 50, 100 } });
        // Without a parent there is nothing to measure from. With an expected value of 0, QCOMPARE
        // accepts exactly 0 and no rounding.
        QCOMPARE(links.first()->sequenceKey(nullptr, true), 0.0);
    }

    // A row of a list: the marked first and last items sort outside the
    // middle, which sorts by its distance from the first child or, with a
    // three-point route, by its place along the row.
    void listKeys_data()
    {
        QTest::addColumn<bool>("keyFlag");
        QTest::addColumn<double>("firstKey");
        QTest::addColumn<double>("lastKey");

        // The first child stands at (0, 100), the last at (0, 300).
        QTest::newRow("plain marks") << false << -1.0 << 201.0;
        // The last key is the distance from the first child to the last, 200, plus the mark: 1
        // gives 201, 1000000 gives 1000200. The first key is the mark alone, negated.
        QTest::newRow("far marks") << true << -1000000.0 << 1000200.0;
    }
    void listKeys()
    {
        QFETCH(bool, keyFlag);
        QFETCH(double, firstKey);
        QFETCH(double, lastKey);

        IdeaNode* parent = nullptr;
        const QList<LinkNode*> links = family(Orbel::Global::Enums::SimpleListLeft, 2,
                                              { { 0, 100 }, { 30, 140 }, { 0, 300 } }, &parent);
        // The marks are set by hand, since the keys of the two ends depend on them. The middle
        // link stays unmarked.
        links.at(0)->setIsFirstDownLink_p(true);
        links.at(2)->setIsLastDownLink_p(true);
        // Without a route the middle child is measured by plain distance, so any points the layout
        // check may have left are removed first.
        links.at(1)->clearLayoutPoints();

        QCOMPARE(links.at(0)->sequenceKey(parent, keyFlag), firstKey);
        QVERIFY(near(links.at(2)->sequenceKey(parent, keyFlag), lastKey));
        // From (0, 100) to (30, 140) is 30 across and 40 down, so the distance is 50. The flag
        // shifts only the two ends, so both data rows expect the same value here.
        QVERIFY(near(links.at(1)->sequenceKey(parent, keyFlag), 50.0));
        Orbel::UIUtil::Vec2DList route;
        route.append(Vec2D(0.0, 0.0));
        route.append(Vec2D(0.0, 0.5));
        route.append(Vec2D(0.0, 1.0));
        links.at(1)->setLayoutPoints(route);
        // Makes sure that the link really holds three points, as the next check relies on the
        // three-point case.
        QCOMPARE(links.at(1)->layoutPoints().count(), 3);
        // Now only the part along the row counts: 140 - 100 = 40, and the 30 sideways drops out.
        QVERIFY(near(links.at(1)->sequenceKey(parent, keyFlag), 40.0));
    }

    void subtreeTurn_data()
    {
        // The child's new place is child + delta. In the first row (0, 100) moves to (0, -100),
        // from below the parent to above it, so the subtree turns by half a circle and still
        // shifts by the full delta.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QPointF>("child");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("shift");

        // The caller's shift is (7, 7); a case that does not set it keeps it.
        QTest::newRow("top-down child crosses above its parent")
            << int(Orbel::Global::Enums::TopDown) << QPointF(0, 100) << QPointF(0, -200) << HalfTurn
            << QPointF(0, -200);
        QTest::newRow("top-down child moves sideways")
            << int(Orbel::Global::Enums::TopDown) << QPointF(0, 100) << QPointF(200, 0) << 0.0 << QPointF(200, 0);
        QTest::newRow("left-to-right child crosses its parent")
            << int(Orbel::Global::Enums::LeftToRight) << QPointF(100, 0) << QPointF(-200, 0) << HalfTurn
            << QPointF(-200, 0);
        QTest::newRow("sandwich child stays below")
            << int(Orbel::Global::Enums::Sandwich) << QPointF(0, 100) << QPointF(0, 50) << 0.0 << QPointF(0, 50);
        // The child goes from (0, -100) to (100, 0), from above to the right at the same distance.
        // The turn about the parent already carries it there, so the shift left over is zero.
        QTest::newRow("star quarter circle clockwise")
            << int(Orbel::Global::Enums::Star) << QPointF(0, -100) << QPointF(100, 100) << QuarterTurn
            << QPointF(0, 0);
        // The child ends at (-100, 0). The angle is given as a positive clockwise turn, so a
        // quarter back is three quarters and not a negative value.
        QTest::newRow("star quarter circle anticlockwise")
            << int(Orbel::Global::Enums::Star) << QPointF(0, -100) << QPointF(-100, 100) << 3 * QuarterTurn
            << QPointF(0, 0);
        QTest::newRow("star child pulled outwards")
            << int(Orbel::Global::Enums::Star) << QPointF(0, -100) << QPointF(0, -50) << 0.0 << QPointF(0, -50);
    }
    void subtreeTurn()
    {
        QFETCH(int, layout);
        QFETCH(QPointF, child);
        QFETCH(QPointF, delta);
        QFETCH(double, angle);
        QFETCH(QPointF, shift);

        const QList<LinkNode*> links = family(layout, 1, { child });
        LinkNode* link = links.first();
        double turn = 0.0;
        // Start values that no row expects as a result, so an output that was written can be told
        // from one left alone.
        Vec2D centre(-1, -1);
        Vec2D moved(7, 7);
        link->subtreeTurnForMove(link->toIdea(), Vec2D(delta.x(), delta.y()), turn, centre, moved);
        QVERIFY2(near(turn, angle), qPrintable(QString::number(turn)));
        QVERIFY2(near(moved.x, shift.x()) && near(moved.y, shift.y()),
                 qPrintable(QStringLiteral("%1,%2").arg(moved.x).arg(moved.y)));
        if (layout == Orbel::Global::Enums::Star) {
            // About the parent.
            QVERIFY(near(centre.x, 0.0) && near(centre.y, 0.0));
        }
    }

    // Under a list, the subtree flips when the child crosses the line from
    // the parent to the last child; the shift is left to the caller.
    void subtreeTurnInList_data()
    {
        // The child starts at (100, 50) and the line runs from (0, 0) to (100, 100). A move by
        // (-100, 50) ends at (0, 100), across the line; a move by (10, 0) ends at (110, 50), on
        // the same side.
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("angle");

        QTest::newRow("crosses the row line") << QPointF(-100, 50) << HalfTurn;
        QTest::newRow("stays on its side") << QPointF(10, 0) << 0.0;
    }
    void subtreeTurnInList()
    {
        QFETCH(QPointF, delta);
        QFETCH(double, angle);

        const QList<LinkNode*> links =
            family(Orbel::Global::Enums::SimpleListRight, 1, { { 100, 50 }, { 100, 100 } });
        LinkNode* link = links.first();
        double turn = 0.0;
        Vec2D centre(-1, -1);
        Vec2D moved(7, 7);
        link->subtreeTurnForMove(link->toIdea(), Vec2D(delta.x(), delta.y()), turn, centre, moved);
        QVERIFY(near(turn, angle));
        // Unlike in the tree and star cases, shift and centre must keep their start values even
        // when the subtree flips.
        QCOMPARE(moved.x, 7.0);
        QCOMPARE(centre.x, -1.0);
    }

    void subtreeTurnWithoutChildChangesNothing()
    {
        const QList<LinkNode*> links = family(Orbel::Global::Enums::Star, 1, { { 0, -100 } });
        // Starts at 2 and not 0, so that a turn reset to zero would show up. The same star, child
        // and move give a quarter turn in subtreeTurn(); here the null child alone must stop it.
        double turn = 2.0;
        Vec2D centre(-1, -1);
        Vec2D moved(7, 7);
        links.first()->subtreeTurnForMove(nullptr, Vec2D(100, 100), turn, centre, moved);
        QCOMPARE(turn, 2.0);
        QCOMPARE(moved.x, 7.0);
        QCOMPARE(centre.x, -1.0);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ORBEL_TEST_GUILESS_MAIN(TestChildOrder)
#include "tst_childorder.moc"
