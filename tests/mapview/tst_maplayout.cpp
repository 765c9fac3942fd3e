// Layout and arrangement commands through the map view's command
// interface: which ideas take a layout, turning and mirroring an idea's
// drawing, renumbering orientation, central ideas, and walks that must end
// on up-links that go round.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <functional>

using namespace Orbel::Document;
using Orbel::MMView::MindmapView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;
namespace Kind = Orbel::Document::IdeaNodeTypes;

namespace {

using Command = std::function<void(MindmapView*)>;

// A (central) with A1 and A2, A1 with A11; B (central) with B1.
struct Trees
{
    // The constructor fills these in declaration order, so the ideas join the map as A, A1, A2,
    // A11, B, B1. Keep the initialiser list in the same order.
    IdeaNode* a;
    IdeaNode* a1;
    IdeaNode* a2;
    IdeaNode* a11;
    IdeaNode* b;
    IdeaNode* b1;

    // Builds two separate trees on layer 0. A has two levels below it, so tests can tell a child
    // from a deeper descendant, and B is the second tree that shows whether a command stays within
    // its selection.
    explicit Trees(ViewFixture& f)
        : a(f.addIdea(QStringLiteral("A"), Vec2D(0, 0)))
        , a1(f.addIdea(QStringLiteral("A1"), Vec2D(200, 0)))
        , a2(f.addIdea(QStringLiteral("A2"), Vec2D(0, 200)))
        , a11(f.addIdea(QStringLiteral("A11"), Vec2D(400, 0)))
        , b(f.addIdea(QStringLiteral("B"), Vec2D(2000, 0)))
        , b1(f.addIdea(QStringLiteral("B1"), Vec2D(2200, 0)))
    {
        f.link(a, a1);
        f.link(a, a2);
        f.link(a1, a11);
        f.link(b, b1);
        // Two central ideas let the tests see whether a layout command takes one tree or both.
        a->setCentral(0, true);
        b->setCentral(0, true);
        // Dropping the setup steps leaves the undo stack empty, so a later count of 1 means that
        // the command under test made exactly one step.
        f.clearHistory();
    }
};

// Compares the six affine terms of two matrices with an absolute tolerance of 1e-9. Exact equality
// would be too strict after several turns, which can leave tiny rounding errors. The projective
// terms are not looked at.
bool sameMatrix(const QTransform& x, const QTransform& y)
{
    const double terms[][2] = { { x.m11(), y.m11() }, { x.m12(), y.m12() }, { x.m21(), y.m21() },
                                { x.m22(), y.m22() }, { x.dx(), y.dx() },   { x.dy(), y.dy() } };
    for (const auto& pair : terms) {
        if (std::abs(pair[0] - pair[1]) > 1e-9)
            return false;
    }
    return true;
}

} // namespace

class TestMapLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, and cleanup after it, even
    // when a check has failed. The fixture is a local of the test, so it is gone before cleanup
    // destroys the singletons.
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void mainIdeaLayout();
    void nestedSubtreeTargets();
    void listLayoutRefusedOnContents();
    void turnsAndMirrorsGiveTheMatrixBack();
    void lockedIdeasNamed_data();
    void lockedIdeasNamed();
    void renumberingOrientation();
    void setAsCentralTwoIdeas();
    void canSetAsCentralPerLayerType();
    void walksEndOnUpLinksThatGoRound();
};

void TestMapLayout::mainIdeaLayout()
{
    ViewFixture fixture;
    Trees trees(fixture);
    // B must not start out top-down. If it did, the later check that B kept its layout would pass
    // even when the command had changed B too.
    const int before = trees.b->subtreeLayout(0);
    QVERIFY(before != Enums::TopDown);
    QVERIFY(fixture.view()->canSetMainIdeaLayout());
    QVERIFY(fixture.view()->canSetSubtreeLayout());

    // A selected central idea (and a selected child) narrow it down.
    fixture.select({ trees.a, trees.a1 });
    // The spy is made after the selection, so the signals it counts come from the layout command
    // and not from select().
    QSignalSpy notices(fixture.view(), &MindmapViewImpl::selectionChanged);
    fixture.view()->setMainIdeaLayoutTopDown();
    QCOMPARE(trees.a->subtreeLayout(0), int(Enums::TopDown));
    // A is the central idea in the selection, so B is left alone although it is central as well.
    QCOMPARE(trees.b->subtreeLayout(0), before);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set layout"));
    QVERIFY(notices.count() >= 1);

    // A1 is not central, so this selection narrows nothing down and both central ideas take the
    // layout, B included.
    fixture.select({ trees.a1 });
    fixture.view()->setMainIdeaLayout(Enums::LeftToRight);
    QCOMPARE(trees.a->subtreeLayout(0), int(Enums::LeftToRight));
    QCOMPARE(trees.b->subtreeLayout(0), int(Enums::LeftToRight));
    // Both trees changed in one step. A single undo therefore takes A back to the top-down layout
    // of the first command and B back to the layout it started with.
    fixture.stack()->undo();
    QCOMPARE(trees.b->subtreeLayout(0), before);
    QCOMPARE(trees.a->subtreeLayout(0), int(Enums::TopDown));
}

void TestMapLayout::nestedSubtreeTargets()
{
    ViewFixture fixture;
    Trees trees(fixture);
    const int inner = trees.a11->subtreeLayout(0);
    // A11 hangs under A1, and both are selected. Only the topmost selected idea of a branch is a
    // target: A1 and B1 take the list layout, while A11 keeps its own.
    fixture.select({ trees.a11, trees.a1, trees.b1 });
    fixture.view()->setSubtreeLayout(Enums::SimpleListRight);
    QCOMPARE(trees.a1->subtreeLayout(0), int(Enums::SimpleListRight));
    QCOMPARE(trees.b1->subtreeLayout(0), int(Enums::SimpleListRight));
    QCOMPARE(trees.a11->subtreeLayout(0), inner);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set subtree layout"));

    // Nothing selected: the central ideas.
    fixture.select({});
    fixture.view()->setSubtreeLayoutSideways();
    QCOMPARE(trees.a->subtreeLayout(0), int(Enums::Sideways));
    QCOMPARE(trees.b->subtreeLayout(0), int(Enums::Sideways));
}

void TestMapLayout::listLayoutRefusedOnContents()
{
    ViewFixture fixture;
    IdeaNode* toc = fixture.addIdea(QStringLiteral("Contents"), Vec2D(0, 0), Kind::TOC);
    IdeaNode* child = fixture.addIdea(QStringLiteral("Child"), Vec2D(200, 0));
    fixture.link(toc, child);
    toc->setCentral(0, true);
    // A contents idea does not take the left list layout. It is both central and selected here, so
    // its kind is what keeps the layout as it was.
    const int before = toc->subtreeLayout(0);
    fixture.select({ toc });
    fixture.view()->setSubtreeLayout(Enums::SimpleListLeft);
    QCOMPARE(toc->subtreeLayout(0), before);
}

void TestMapLayout::turnsAndMirrorsGiveTheMatrixBack()
{
    ViewFixture fixture;
    IdeaNode* idea = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    // Unequal scales, shear and a shift make every affine term distinct. With a plain identity
    // matrix, a turn or mirror that lost or swapped a term could go unnoticed.
    idea->setWMatrix(QTransform(30, 5, -4, 20, 7, -3));
    // Read back from the idea, so the later comparisons are against what it really holds.
    const QTransform start = idea->wMatrix();
    fixture.select({ idea });
    MindmapView* view = fixture.view();
    view->rotateClockwise();
    // Without this check, a rotate command that did nothing would pass the four-turn test below.
    QVERIFY(!sameMatrix(idea->wMatrix(), start));
    view->rotateClockwise();
    view->rotateClockwise();
    view->rotateClockwise();
    // Four clockwise turns make a full circle, so shift and shear must come back along with the
    // scales.
    QVERIFY(sameMatrix(idea->wMatrix(), start));
    view->rotateCounterClockwise();
    view->rotateClockwise();
    QVERIFY(sameMatrix(idea->wMatrix(), start));
    view->mirrorHorizontal();
    // Mirroring left to right flips the sign of m11, for example 30 to -30. The second call undoes
    // it, so the up-down mirror starts from the first matrix again and m22 can be checked in the
    // same way.
    QCOMPARE(idea->wMatrix().m11(), -start.m11());
    view->mirrorHorizontal();
    view->mirrorVertical();
    QCOMPARE(idea->wMatrix().m22(), -start.m22());
    view->mirrorVertical();
    QVERIFY(sameMatrix(idea->wMatrix(), start));
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("mirror up-down"));
    // Turning and mirroring change the idea's drawing matrix, not its place on the map.
    QCOMPARE(idea->position(0).x, 0.0);
}

void TestMapLayout::lockedIdeasNamed_data()
{
    // Each row carries the command itself, so one test body serves them all. The name is used
    // twice: as the expected undo text and inside the message about the locked idea.
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("mirror") << Command([](MindmapView* v) { v->mirrorHorizontal(); }) << "mirror left-right";
    QTest::newRow("rotate") << Command([](MindmapView* v) { v->rotateCounterClockwise(); })
                            << "rotate counter-clockwise";
    QTest::newRow("renumbering") << Command([](MindmapView* v) { v->setRenumberCounterClockwise(); })
                                 << "Change renumbering orientation";
}

void TestMapLayout::lockedIdeasNamed()
{
    QFETCH(Command, command);
    QFETCH(QString, name);
    ViewFixture fixture;
    Trees trees(fixture);
    // Only B is locked. A1 stays free, so the command still has something to change and leaves an
    // undo step whose text can be checked.
    trees.b->setLocked(true);
    // Matrix and orientation are both kept for every row, although a row's command aims at just
    // one of them. B must come through with neither changed.
    const QTransform matrix = trees.b->wMatrix();
    const int orientation = trees.b->orientation(0);
    fixture.select({ trees.a1, trees.b });
    fixture.clearHistory();
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    command(fixture.view());
    QCOMPARE(trees.b->wMatrix(), matrix);
    QCOMPARE(trees.b->orientation(0), orientation);
    QCOMPARE(fixture.stack()->undoText(), name);
    // One message for one locked idea; A1 adds none. In the mirror row it reads "Could not mirror
    // left-right for B because the idea is locked".
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(1).toString(),
             QStringLiteral("Could not %1 for B because the idea is locked").arg(name));
}

// Undo gives back every idea's orientation, priority, level and heading
// number; redo gives them again.
void TestMapLayout::renumberingOrientation()
{
    ViewFixture fixture;
    Trees trees(fixture);
    const QList<IdeaNode*> tree{ trees.a, trees.a1, trees.a2, trees.a11 };
    // Takes a snapshot of four values for each idea of A's tree, so that one list comparison
    // covers the whole tree. It reads the ideas afresh on every call.
    const auto state = [&tree] {
        QList<QList<QVariant>> values;
        for (const IdeaNode* idea : tree)
            values.append({ idea->orientation(0), idea->priority(0), idea->level(0), idea->headingIdString(0) });
        return values;
    };
    const auto before = state();
    // Only A is selected, yet the loop below expects the new orientation on all four ideas:
    // renumbering goes down the whole tree.
    fixture.select({ trees.a });
    fixture.view()->setRenumberOrientation(Enums::CounterClockwise);
    for (const IdeaNode* idea : tree)
        QCOMPARE(idea->orientation(0), int(Enums::CounterClockwise));
    QCOMPARE(fixture.stack()->count(), 1);
    // Kept so that redo is measured against the full result of the command, numbers and levels
    // included, and not just the orientation.
    const auto after = state();
    fixture.stack()->undo();
    QCOMPARE(state(), before);
    fixture.stack()->redo();
    QCOMPARE(state(), after);

    // Unlike the renumbering command, this one changes the selected idea alone: A turns clockwise
    // while A1 stays counter-clockwise.
    fixture.view()->setOrientation(Enums::Clockwise);
    QCOMPARE(trees.a->orientation(0), int(Enums::Clockwise));
    QCOMPARE(trees.a1->orientation(0), int(Enums::CounterClockwise));
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set orientation"));
    fixture.stack()->undo();
    // The undo takes back the last step only, so the tree returns to its renumbered state and not
    // to the one before it.
    QCOMPARE(state(), after);
}

void TestMapLayout::setAsCentralTwoIdeas()
{
    ViewFixture fixture;
    Trees trees(fixture);
    // The two ideas belong to different trees. Both become central, and the two changes share one
    // undo step.
    fixture.select({ trees.a1, trees.b1 });
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    // Watches A1 alone, which must send the signal once with its own id.
    QSignalSpy rotation(trees.a1, &IdeaNode::setAsRotationCenter);
    fixture.view()->setAsCentral();
    QVERIFY(trees.a1->isCentral(0));
    QVERIFY(trees.b1->isCentral(0));
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set as central idea"));
    // One message for each idea, in the order of the selection, so the first is A1's.
    QCOMPARE(log.count(), 2);
    QCOMPARE(log.at(0).at(0).toInt(), 4098);
    QCOMPARE(log.at(0).at(1).toString(), QStringLiteral("Setting A1 as central idea on layer 0"));
    QCOMPARE(rotation.count(), 1);
    QCOMPARE(rotation.first().at(0).toUuid(), trees.a1->id());
}

void TestMapLayout::canSetAsCentralPerLayerType()
{
    ViewFixture fixture;
    IdeaNode* text = fixture.addIdea(QStringLiteral("Text"), Vec2D(0, 0));
    IdeaNode* image = fixture.addIdea(QStringLiteral("Image"), Vec2D(300, 0), Kind::Image);
    fixture.select({ text });
    QVERIFY(fixture.view()->canSetAsCentral());
    fixture.select({ image });
    QVERIFY(!fixture.view()->canSetAsCentral());
    fixture.select({ text, image });
    // A single idea that may not be central bars the command for the whole selection, even though
    // the text idea alone would allow it.
    QVERIFY(!fixture.view()->canSetAsCentral());
    // On a layer of images any kind may be central.
    fixture.layers()->addLayer(0, false);
    fixture.layers()->setLayerType(0, Enums::AllImagesLayer);
    // Reading the type back first separates a layer that did not take its type from a command that
    // wrongly refuses the image.
    QCOMPARE(fixture.layers()->layerType(0), int(Enums::AllImagesLayer));
    fixture.select({ image });
    QVERIFY(fixture.view()->canSetAsCentral());
}

// A damaged map whose tree links go round: the nesting test and the
// renumbering walk end.
void TestMapLayout::walksEndOnUpLinksThatGoRound()
{
    ViewFixture fixture;
    IdeaNode* first = fixture.addIdea(QStringLiteral("R1"), Vec2D(0, 0));
    IdeaNode* second = fixture.addIdea(QStringLiteral("R2"), Vec2D(200, 0));
    IdeaNode* third = fixture.addIdea(QStringLiteral("R3"), Vec2D(100, 200));
    fixture.link(first, second);
    fixture.link(second, third);
    // Closes the ring R1 to R2 to R3 to R1. The link is then forced to be a tree link, and R1
    // loses its central mark, so a walk upwards meets no central idea to stop at.
    LinkNode* closing = fixture.link(third, first);
    closing->setReference_p(false);
    first->setCentral_p(0, false, false);
    // The walks are only put to the test if no idea in the ring is central, so this is checked
    // before the commands run.
    for (IdeaNode* idea : { first, second, third })
        QCOMPARE(idea->isCentral(0), false);
    // With all three selected, the nesting test has to climb from ideas that are each above and
    // below the others.
    fixture.select({ first, second, third });
    fixture.view()->setSubtreeLayout(Enums::TopDown);
    fixture.view()->setRenumberOrientation(Enums::CounterClockwise);
    // Reaching this line already shows that both walks ended. The check adds that renumbering did
    // its work on the way.
    QCOMPARE(first->orientation(0), int(Enums::CounterClockwise));
}

ORBEL_TEST_MAIN(TestMapLayout)
#include "tst_maplayout.moc"
