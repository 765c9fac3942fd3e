/*
 * Checks how ideas are arranged around a parent idea and how a change of subtree layout moves
 * them. Each run gets a new LayoutFixture, builds a small tree of ideas at known positions, issues
 * one arrangement or layout change, and compares positions and the undo stack's index with the
 * values before. Arranging works on scratch layout positions, which must be back at (0,0) once the
 * real positions are set. The last test also walks the commands inside an undo step, because the
 * values it wants are overwritten within that same step.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodecirclecentreop.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QUndoCommand>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::Test::nearPoint;
using Orbel::Test::pointText;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

// Lets a Vec2D be stored in a QVariant, which addColumn and QFETCH need for the expected
// positions.
Q_DECLARE_METATYPE(Vec2D)

class TestAutoArrange : public QObject
{
    Q_OBJECT

private:
    // Replaced before every test function and data row, so undo steps and ideas do not carry over
    // from one run to the next.
    std::unique_ptr<LayoutFixture> m_fixture;

    // The stack comes from the fixture, so the pointer must not be kept beyond cleanup.
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Nothing to place: the idea keeps its position and no step is left.
    void nothingToPlaceLeavesNoStep_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("tree without children") << int(Enums::TopDown);
        QTest::newRow("list without children") << int(Enums::SimpleListLeft);
        // The value 99 also makes the test add two children, so here the missing layout and not a
        // lack of children is what leaves nothing to place.
        QTest::newRow("no layout") << 99;
    }
    void nothingToPlaceLeavesNoStep()
    {
        QFETCH(int, layout);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(12, 34), Enums::TopDown);
        if (layout == 99) {
            m_fixture->childOf(idea, Vec2D(5, 5), Enums::TopDown);
            m_fixture->childOf(idea, Vec2D(-5, 80), Enums::TopDown);
        }
        // The index rises with each pushed command, so an equal value afterwards shows that not
        // even an empty step was added.
        const int steps = stack()->index();
        idea->autoArrange(0, layout, true, 0.0, false);
        QCOMPARE(stack()->index(), steps);
        QVERIFY(nearPoint(idea->position(0), Vec2D(12, 34)));
        QVERIFY(nearPoint(idea->layoutPosition(), Vec2D()));
    }

    // One arrangement is one undo step; undoing it restores every position,
    // and the scratch positions are (0,0) again afterwards.
    void oneUndoStep()
    {
        // Two levels with different layouts and uneven positions, so the single step has to cover
        // a nested arrangement as well.
        IdeaNode* root = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* boxed = m_fixture->childOf(root, Vec2D(300, 20), Enums::LeftToRight);
        QList<IdeaNode*> ideas{ root, boxed, m_fixture->childOf(root, Vec2D(-40, 90), Enums::TopDown),
                                m_fixture->childOf(boxed, Vec2D(7, 7), Enums::LeftToRight),
                                m_fixture->childOf(boxed, Vec2D(9, 9), Enums::LeftToRight) };
        QList<Vec2D> before;
        for (const IdeaNode* idea : ideas)
            before << idea->position(0);
        const int steps = stack()->index();

        root->autoArrange(0, -1, true, 0.0, false);

        QCOMPARE(stack()->index(), steps + 1);
        // Guards the undo check: if no idea had moved, the positions would match after undo
        // without proving anything.
        bool moved = false;
        for (qsizetype i = 0; i < ideas.size(); ++i) {
            moved = moved || !nearPoint(ideas.at(i)->position(0), before.at(i));
            QVERIFY(nearPoint(ideas.at(i)->layoutPosition(), Vec2D()));
        }
        QVERIFY(moved);
        // A single undo must bring back all five ideas, not just the root's direct children.
        stack()->undo();
        for (qsizetype i = 0; i < ideas.size(); ++i)
            QVERIFY2(nearPoint(ideas.at(i)->position(0), before.at(i)), qPrintable(pointText(ideas.at(i)->position(0))));
    }

    // Under a star parent the subtree swings about the parent with the
    // moved child and moves out as far as it does; elsewhere it is carried.
    void moveLayoutPositionFollowers_data()
    {
        QTest::addColumn<int>("parentLayout");
        QTest::addColumn<Vec2D>("expected");
        // The child turns a quarter circle, from above the parent to its right, and its distance
        // grows from 100 to 150. The grandchild turns with it and goes from 200 to 200 + 50, so it
        // lands at (250, 0).
        QTest::newRow("star") << int(Enums::Star) << Vec2D(250, 0);
        // The child's shift is (150, 0) - (0, -100) = (150, 100). Added to the grandchild's (0,
        // -200) it gives (150, -100).
        QTest::newRow("tree") << int(Enums::TopDown) << Vec2D(150, -100);
    }
    void moveLayoutPositionFollowers()
    {
        QFETCH(int, parentLayout);
        QFETCH(Vec2D, expected);
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), parentLayout);
        IdeaNode* child = m_fixture->childOf(parent, Vec2D(0, -100), parentLayout);
        IdeaNode* grandchild = m_fixture->childOf(child, Vec2D(0, -200), parentLayout);
        // Scratch positions start at (0,0), so they are first set to the real ones. The last
        // argument is false here and true for the move under test, which is the one that must take
        // the grandchild along.
        child->moveLayoutPosition(0, Vec2D(0, -100), false);
        grandchild->moveLayoutPosition(0, Vec2D(0, -200), false);

        child->moveLayoutPosition(0, Vec2D(150, 0), true);

        QVERIFY(nearPoint(child->layoutPosition(), Vec2D(150, 0)));
        QVERIFY2(nearPoint(grandchild->layoutPosition(), expected), qPrintable(pointText(grandchild->layoutPosition())));
        // Targets that are no number change nothing.
        child->moveLayoutPosition(0, Vec2D(std::nan(""), 0), true);
        QVERIFY(nearPoint(child->layoutPosition(), Vec2D(150, 0)));
    }

    // The layout menu's command.
    void changeSubtreeLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("newLayout");
        QTest::addColumn<bool>("changes");
        QTest::newRow("same layout") << 1 << int(Enums::TopDown) << false;
        // A table of contents refuses the list and keeps its layout, yet takes the circular chain
        // in the last row, so the refusal depends on the kind and the layout together.
        QTest::newRow("list for a table of contents") << int(Orbel::Document::IdeaNodeTypes::TOC)
                                                      << int(Enums::SimpleListLeft) << false;
        QTest::newRow("chain for a bibliography") << int(Orbel::Document::IdeaNodeTypes::Bib)
                                                  << int(Enums::ChainRight) << false;
        QTest::newRow("list for a text idea") << 1 << int(Enums::SimpleListLeft) << true;
        QTest::newRow("circular chain for a table of contents")
            << int(Orbel::Document::IdeaNodeTypes::TOC) << int(Enums::CircularChainClockwise) << true;
    }
    void changeSubtreeLayout()
    {
        QFETCH(int, kind);
        QFETCH(int, newLayout);
        QFETCH(bool, changes);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown, kind);
        m_fixture->childOf(idea, Vec2D(0, 100), Enums::TopDown);
        m_fixture->childOf(idea, Vec2D(0, 300), Enums::TopDown);
        const int steps = stack()->index();

        idea->changeSubtreeLayout(0, newLayout, true);

        // The idea starts as TopDown, so a refused change must still read TopDown and must leave
        // no undo step.
        QCOMPARE(idea->subtreeLayout(0), changes ? newLayout : int(Enums::TopDown));
        QCOMPARE(stack()->index(), changes ? steps + 1 : steps);
    }

    // A tree layout chosen for a child whose parent and grandparent have it
    // already re-arranges from the grandparent, in one undo step.
    void changeRearrangesFromTheTopOfTheRun()
    {
        // The positions are scattered on purpose: the straight column expected below can come just
        // from a new arrangement that starts at this idea.
        IdeaNode* top = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* middle = m_fixture->childOf(top, Vec2D(400, 400), Enums::TopDown);
        // Its Star layout interrupts the run of TopDown ideas until the change below joins it to
        // the two above.
        IdeaNode* idea = m_fixture->childOf(middle, Vec2D(-300, 900), Enums::Star);
        IdeaNode* leaf = m_fixture->childOf(idea, Vec2D(800, -50), Enums::TopDown);
        const int steps = stack()->index();

        idea->changeSubtreeLayout(0, Enums::TopDown, true);

        QCOMPARE(stack()->index(), steps + 1);
        // The topmost idea stays in place and the others line up under it at 150, 300 and 450,
        // with x at 0 throughout.
        QVERIFY(nearPoint(top->position(0), Vec2D(0, 0)));
        QVERIFY2(nearPoint(middle->position(0), Vec2D(0, 150)), qPrintable(pointText(middle->position(0))));
        QVERIFY2(nearPoint(idea->position(0), Vec2D(0, 300)), qPrintable(pointText(idea->position(0))));
        QVERIFY2(nearPoint(leaf->position(0), Vec2D(0, 450)), qPrintable(pointText(leaf->position(0))));
        for (const IdeaNode* each : { top, middle, idea, leaf })
            QVERIFY(nearPoint(each->layoutPosition(), Vec2D()));

        // The layout and the positions belong to the same step, so one undo brings back both Star
        // and the leaf's old place.
        stack()->undo();
        QCOMPARE(idea->subtreeLayout(0), int(Enums::Star));
        QVERIFY(nearPoint(leaf->position(0), Vec2D(800, -50)));
    }

    // A circular chain chosen for an idea shown on one layer gives its four
    // children unit vectors towards the middle of the circle, half a step
    // after 12 o'clock and evenly spaced (mirrored anticlockwise).
    void circularChainCentres_data()
    {
        QTest::addColumn<int>("layout");
        // Multiplies the angle: -1 flips the sine and keeps the cosine, which mirrors the vectors
        // left to right.
        QTest::addColumn<double>("sign");
        QTest::newRow("clockwise") << int(Enums::CircularChainClockwise) << 1.0;
        QTest::newRow("anticlockwise") << int(Enums::CircularChainAntiClockwise) << -1.0;
    }
    void circularChainCentres()
    {
        QFETCH(int, layout);
        QFETCH(double, sign);
        // The rounding of this value shifts the largest angle, 7 * pi / 4, by about 1.6e-10, well
        // under the 1e-9 allowed at the end.
        constexpr double pi = 3.1415926535;
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::Star);
        QList<IdeaNode*> children;
        // Around the idea, so that it stands inside their ring, in the
        // star's clockwise order.
        for (int i = 0; i < 4; ++i) {
            // Gives 45, 135, 225 and 315 degrees from 12 o'clock. As y grows downwards, the minus
            // before the cosine puts the first child at the upper right, near (141, -141).
            const double a = (2 * i + 1) * pi / 4;
            children << m_fixture->childOf(idea, Vec2D(200 * std::sin(a), -200 * std::cos(a)), Enums::Star);
        }

        // The index before the push is also the position of the command the change adds, which is
        // how it is fetched below.
        const int at = stack()->index();
        idea->changeSubtreeLayout(0, layout, true);
        QCOMPARE(stack()->index(), at + 1);

        // The arrangement that follows sets the centres again; the vectors
        // given first are what the next change of each child replaced.
        QList<const IdeaNodeCircleCentreOp*> ops;
        // The step is a tree of commands. This list holds those still to visit and starts with the
        // outermost one.
        QList<const QUndoCommand*> pending{ stack()->command(at) };
        while (!pending.isEmpty()) {
            const QUndoCommand* command = pending.takeFirst();
            if (const auto* op = dynamic_cast<const IdeaNodeCircleCentreOp*>(command))
                ops << op;
            QList<const QUndoCommand*> children;
            for (int i = 0; i < command->childCount(); ++i)
                children << command->child(i);
            // Children go in front of what is waiting, so commands are visited parent first and in
            // stored order: with [c1, c2] waiting and x, y inside c1, the order is c1, x, y, c2.
            // The test depends on this to tell a child's first centre change from its second.
            pending = children + pending;
        }
        for (int i = 0; i < 4; ++i) {
            QList<const IdeaNodeCircleCentreOp*> own;
            for (const IdeaNodeCircleCentreOp* op : std::as_const(ops)) {
                // Operations of the four children are mixed in one list, so they are sorted out by
                // node id with their order kept.
                if (op->nodeId() == children.at(i)->id())
                    own << op;
            }
            QVERIFY(!own.isEmpty());
            // After it has run, an operation holds the value it replaced, so the second one holds
            // what the first one set. With a single operation nothing has replaced that value, and
            // the child still has it.
            const Vec2D given = own.size() > 1 ? own.at(1)->value() : children.at(i)->circleCentre(0);
            // For the first child clockwise this expects about (-0.71, 0.71), from the upper right
            // towards the middle; anticlockwise it is (0.71, 0.71), from the upper left.
            const double a = sign * (2 * i + 1) * pi / 4;
            QVERIFY2(nearPoint(given, Vec2D(-std::sin(a), std::cos(a)), 1e-9), qPrintable(pointText(given)));
        }
    }
};

ORBEL_TEST_MAIN(TestAutoArrange)

#include "tst_autoarrange.moc"
