// Link style commands through the map view's command interface: the steps
// they make, the defaults they fall back on, the map-wide settings, and a
// new link type drawn as a full rebuild draws it.
#include "core/util/singleton.h"
#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/ideamovedriver.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Three ideas in a row and the two links between them.
struct Row
{
    QList<IdeaNode*> ideas;
    QList<LinkNode*> links;

    // Builds I0, I1 and I2 at x 0, 300 and 600, so links[0] joins ideas 0 and 1 and links[1] joins
    // ideas 1 and 2.
    explicit Row(ViewFixture& fixture)
    {
        for (int i = 0; i < 3; ++i)
            ideas.append(fixture.addIdea(QStringLiteral("I%1").arg(i), Vec2D(300.0 * i, 0)));
        links.append(fixture.link(ideas[0], ideas[1]));
        links.append(fixture.link(ideas[1], ideas[2]));
        // The titles let a message be checked by name: allLockedNamedOnce expects "first,second"
        // in its text.
        links[0]->setTitle(QStringLiteral("first"));
        links[1]->setTitle(QStringLiteral("second"));
        // Building the row must leave nothing on the undo stack, because the tests compare the
        // stack's count with the steps of their own commands.
        fixture.clearHistory();
    }
};

// A central idea with a tree of three children, the first bent by hand,
// the second leading a list and the third a circular chain of three
// each: straight links, tree curves, list routes, arcs and bend points.
struct Shapes
{
    // Filled branch by branch, twelve in all: index 0 joins the centre to child 0, 1 to 3 lead to
    // that child's leaves, 4 and 8 start the branches of child 1 and child 2.
    QList<LinkNode*> links;

    explicit Shapes(ViewFixture& fixture)
    {
        namespace Enums = Orbel::Global::Enums;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("centre"), Vec2D(0, 0));
        centre->setCentral(0, true);
        QList<IdeaNode*> children;
        for (int i = 0; i < 3; ++i) {
            // The children stand at x -300, 0 and 300. Their leaves start at the same x and go on
            // in steps of 90, so child 0 has leaves at -300, -210 and -120.
            children.append(fixture.addIdea(QStringLiteral("child %1").arg(i), Vec2D(300.0 * i - 300, 250)));
            links.append(fixture.link(centre, children.last()));
            for (int j = 0; j < 3; ++j) {
                IdeaNode* leaf =
                    fixture.addIdea(QStringLiteral("leaf %1.%2").arg(i).arg(j), Vec2D(300.0 * i - 300 + 90 * j, 500));
                links.append(fixture.link(children.last(), leaf));
            }
        }
        // The whole tree gets its layout first and the two branches theirs afterwards, because
        // both branches lie inside the centre's subtree and their own layouts have to be the last
        // ones set.
        centre->changeSubtreeLayout(0, Enums::TopDown, true);
        children[1]->changeSubtreeLayout(0, Enums::SimpleListRight, true);
        children[2]->changeSubtreeLayout(0, Enums::CircularChainClockwise, true);
        // The two inner points lie on opposite sides of the straight line from the first point to
        // the last, at x 0.3 and -0.2, so the path turns both ways.
        Orbel::UIUtil::Vec2DList bends;
        bends.append(Vec2D(0.0, 0.0));
        bends.append(Vec2D(0.3, 0.4));
        bends.append(Vec2D(-0.2, 0.7));
        bends.append(Vec2D(0.0, 1.0));
        // Index 1 is the link from child 0 to leaf 0.0, not the one from the centre to child 0.
        // The default shape is switched off before the points are set, so that the link has a
        // route of its own.
        links[1]->setUseDefaultShape(false);
        links[1]->setPoints(bends);
        fixture.clearHistory();
    }
};

// Why a link item is drawn otherwise than a rebuild draws it now, or
// nothing: its path, body and bounds, and the view's pixels.
QString drawnUnlikeARebuild(ViewFixture& fixture)
{
    QWidget* viewport = fixture.viewport();
    // Grabbed before the loop, since refreshGeometry works on the items themselves and the picture
    // as it was drawn until now could not be had afterwards.
    const QImage before = viewport->grab().toImage();
    struct Drawn
    {
        QPolygonF centreLine;
        QPolygonF outline;
        QList<double> widths;
        QPolygonF fromClip;
        QPolygonF toClip;
        QRectF bounds;
    };
    // Copies the geometry by value, so the state before a refresh can still be compared once the
    // same item has been refreshed.
    const auto drawn = [](const Orbel::MMView::CanvasLinkNode* item) {
        return Drawn{ item->centreLine(), item->outline(),    item->vertexWidths(),
                      item->fromEndClip(), item->toEndClip(), item->boundingRect() };
    };
    // Refreshes one item at a time and returns at the first difference. Only a run without a
    // difference has refreshed the whole canvas and goes on to the pixels.
    for (Orbel::MMView::CanvasLinkNode* item : fixture.canvas()->linkItems()) {
        const Drawn was = drawn(item);
        item->refreshGeometry();
        const Drawn now = drawn(item);
        // A link is named in the result by the title of the idea it leads to.
        const QString title = item->linkNode()->constToIdea()->title();
        // Qt compares the points of a polygon and the sides of a rectangle with a small tolerance,
        // while the list of widths is compared as plain doubles. The three checks are apart so
        // that the answer tells which part differs.
        if (was.centreLine != now.centreLine || was.outline != now.outline)
            return QStringLiteral("the path of the link to %1").arg(title);
        if (was.widths != now.widths || was.fromClip != now.fromClip || was.toClip != now.toClip)
            return QStringLiteral("the body of the link to %1").arg(title);
        if (was.bounds != now.bounds)
            return QStringLiteral("the bounds of the link to %1").arg(title);
    }
    // Asks for a repaint of the whole canvas and lets it happen before the second grab, so that
    // the picture shows the refreshed geometry even where no item asked for a repaint.
    fixture.canvas()->update();
    QCoreApplication::processEvents();
    if (viewport->grab().toImage() != before)
        return QStringLiteral("the pixels");
    // The empty string means drawn alike. Callers compare with QString(), so a failing test prints
    // the reason itself.
    return {};
}

} // namespace

class TestMapLinkStyle : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and for a function with data before each row,
    // so no services are carried over from one row to the next.
    void init() { Orbel::Test::makeCanvasServices(); }
    // The fixtures are local to the test functions and are gone by the time this runs, so no view
    // outlives the singletons it was built on.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void directionAndArrowInOneStep();
    void minusOneDoesNothing();
    void styleChangeInsideTheStep();
    void textAlgorithmDefaultWithoutOperation();
    void explicitColourEndsTheAlgorithm();
    void penStyleHasNoDefault();
    void allLockedNamedOnce();
    void mapWideSettingsWithoutStep();
    void linkTypeDrawsAsARebuild_data();
    void linkTypeDrawsAsARebuild();
};

// One command sets two values on two links and must still be a single entry on the stack, under a
// name that covers both values.
void TestMapLinkStyle::directionAndArrowInOneStep()
{
    ViewFixture fixture;
    Row row(fixture);
    fixture.select({ row.links[0], row.links[1] });
    fixture.view()->setLinkDirectionAndArrowStyle(3, 2);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set link direction and arrow style"));
    for (const LinkNode* link : row.links) {
        QCOMPARE(link->direction(), 3);
        QCOMPARE(link->arrowStyle(), 2);
    }
    // Clearing the direction takes the arrow style back to 0 as well, although only the direction
    // is in the command's name.
    fixture.view()->clearLinkDirection();
    for (const LinkNode* link : row.links) {
        QCOMPARE(link->direction(), 0);
        QCOMPARE(link->arrowStyle(), 0);
    }
    // The first undo brings direction 3 back, the second the 0 from before the first command. Had
    // the clearing taken two steps, the direction would still be 3 here.
    fixture.stack()->undo();
    fixture.stack()->undo();
    QCOMPARE(row.links[0]->direction(), 0);
    // Redoes the first command alone. The check is on the other link and the other value, to show
    // that the step holds both.
    fixture.stack()->redo();
    QCOMPARE(row.links[1]->arrowStyle(), 2);
}

// Tries -1 once with a link selected and once with nothing selected, where a title location could
// end up in the map's default instead.
void TestMapLinkStyle::minusOneDoesNothing()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    const int location = style->defaultLinkTitleLocation();
    for (bool selected : { true, false }) {
        fixture.select(selected ? QList<Node*>{ row.links[0] } : QList<Node*>{});
        fixture.view()->setLinkTitleLocation(-1);
        // A single -1 stops the whole command: the valid direction 1 is not applied either, or the
        // stack would hold a step.
        fixture.view()->setLinkDirectionAndArrowStyle(1, -1);
        fixture.view()->setLinkLineWidthStyle(-1);
    }
    // Counts over both rounds, so neither the commands nor the two selections may have added an
    // entry.
    QCOMPARE(fixture.stack()->count(), 0);
    QCOMPARE(int(style->defaultLinkTitleLocation()), location);
}

// With ideas but no links selected the default for new links changes.
void TestMapLinkStyle::styleChangeInsideTheStep()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    const int before = style->defaultLinkLineStyle();
    // The command below sets 0. If the default were 0 already, the test could not tell a change
    // from none.
    QVERIFY(before != 0);
    fixture.select({ row.ideas[0] });
    fixture.clearHistory();
    fixture.view()->setLinkLineStyle(0);
    QCOMPARE(int(style->defaultLinkLineStyle()), 0);
    // The new default is for links made later; a link that exists keeps its style.
    QCOMPARE(row.links[0]->lineStyle(), before);
    // A map that was never read records the change as well, inside the
    // command's own step.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set link type"));
    // Two rounds, because a step that restored the wrong value on undo or redo could still look
    // right the first time.
    for (int round = 0; round < 2; ++round) {
        fixture.stack()->undo();
        QCOMPARE(int(style->defaultLinkLineStyle()), before);
        fixture.stack()->redo();
        QCOMPARE(int(style->defaultLinkLineStyle()), 0);
    }
}

// With nothing selected the command changes the map's default and opens no operation of its own,
// so the step on the stack must not bear the command's name.
void TestMapLinkStyle::textAlgorithmDefaultWithoutOperation()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    fixture.select({});
    fixture.clearHistory();
    const int before = style->defaultLinkTitleTextColorAlgorithm();
    QVERIFY(before != 1);
    fixture.view()->setLinkTitleTextColorAlgorithm(1);
    QCOMPARE(int(style->defaultLinkTitleTextColorAlgorithm()), 1);
    QVERIFY(fixture.stack()->undoText() != QStringLiteral("toggle automatic link text color"));
    // The style's own step, which undo takes back.
    QCOMPARE(fixture.stack()->count(), 1);
    fixture.stack()->undo();
    QCOMPARE(int(style->defaultLinkTitleTextColorAlgorithm()), before);
    fixture.stack()->redo();
    // The fill colour's counterpart takes the same way to its default; only the value is checked
    // here.
    fixture.view()->setLinkTitleFillColorAlgorithm(1);
    QCOMPARE(int(style->defaultLinkTitleFillColorAlgorithm()), 1);
}

void TestMapLinkStyle::explicitColourEndsTheAlgorithm()
{
    ViewFixture fixture;
    Row row(fixture);
    LinkNode* link = row.links[0];
    // Both algorithms are set in the model before the history is cleared, so that undoing the two
    // commands later has a value of 2 to return to.
    link->setTitleTextColorAlgorithm(2);
    link->setTitleFillColorAlgorithm(2);
    fixture.select({ link });
    fixture.clearHistory();
    fixture.view()->setLinkTextColor(Qt::red);
    QCOMPARE(link->titleTextColorAlgorithm(), 0);
    QCOMPARE(link->textColor(), QColor(Qt::red));
    fixture.view()->setLinkTitleFillColor(Qt::blue);
    QCOMPARE(link->titleFillColorAlgorithm(), 0);
    QCOMPARE(link->fillColor(), QColor(Qt::blue));
    // Each command changes a colour and resets its algorithm to 0, yet adds one step, so two undos
    // are enough to bring back both algorithms.
    QCOMPARE(fixture.stack()->count(), 2);
    fixture.stack()->undo();
    fixture.stack()->undo();
    QCOMPARE(link->titleTextColorAlgorithm(), 2);
    QVERIFY(link->textColor() != QColor(Qt::red));
}

// Unlike the link type, the pen style is not passed on to the default when only an idea is
// selected: the first command changes neither the default nor a link, the second only works
// because a link is selected.
void TestMapLinkStyle::penStyleHasNoDefault()
{
    ViewFixture fixture;
    Row row(fixture);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    const Qt::PenStyle before = style->defaultLinkLinePenStyle();
    fixture.select({ row.ideas[0] });
    fixture.view()->setPenStyle(Qt::DashLine);
    QCOMPARE(style->defaultLinkLinePenStyle(), before);
    QCOMPARE(row.links[0]->penStyle(), Qt::SolidLine);
    fixture.select({ row.links[0] });
    fixture.view()->setPenStyle(Qt::DotLine);
    QCOMPARE(row.links[0]->penStyle(), Qt::DotLine);
}

void TestMapLinkStyle::allLockedNamedOnce()
{
    ViewFixture fixture;
    Row row(fixture);
    for (LinkNode* link : row.links)
        link->setLocked(true);
    fixture.select({ row.links[0], row.links[1] });
    const int before = row.links[0]->lineStyle();
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    // Picks a style that differs from the present one, 0 if that is 1 and otherwise 1, so an
    // unchanged style proves that the lock held.
    fixture.view()->setLinkLineStyle(before == 1 ? 0 : 1);
    QCOMPARE(row.links[0]->lineStyle(), before);
    QCOMPARE(row.links[1]->lineStyle(), before);
    // One message for the whole command, not one per link. Its second argument holds the text,
    // with the titles joined by a comma in the order of selection.
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(1).toString(),
             QStringLiteral("Could not set link type for first,second because the links are locked"));
}

// These settings belong to the map's style, so they change there even though a link is selected.
void TestMapLinkStyle::mapWideSettingsWithoutStep()
{
    ViewFixture fixture;
    Row row(fixture);
    fixture.select({ row.links[0] });
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    fixture.view()->setConstantLinkWidthFactor(3.0);
    fixture.view()->setGraduatedLinkWidthFactor(0.5);
    fixture.view()->setDottedReferenceLink(!style->dottedReferenceLink());
    QCOMPARE(style->constantLinkWidthFactor(), 3.0);
    QCOMPARE(style->graduatedLinkWidthFactor(), 0.5);
    // The stack may hold a step of the style's own; what must not be on top is a step named like
    // one of the link commands.
    const QStringList names{ "link direction", "set link type", "change width type" };
    QVERIFY(!names.contains(fixture.stack()->undoText()));
}

ORBEL_TEST_MAIN(TestMapLinkStyle)
#include "tst_maplinkstyle.moc"

void TestMapLinkStyle::linkTypeDrawsAsARebuild_data()
{
    namespace Enums = Orbel::Global::Enums;
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("command");
    // Each ordered pair of different styles gives two rows, so four styles make 12 pairs and 24
    // rows. A pair of equal styles is left out, as it would change nothing.
    const struct
    {
        const char* name;
        int style;
    } styles[] = { { "polygon", Enums::LinePolygon },
                   { "spline", Enums::LineSpline },
                   { "flowchart", Enums::LineFlowchart },
                   { "organic", Enums::LineOrganic } };
    for (const auto& from : styles) {
        for (const auto& to : styles) {
            if (from.style == to.style)
                continue;
            QTest::addRow("%s to %s, command", from.name, to.name) << from.style << to.style << true;
            QTest::addRow("%s to %s, model", from.name, to.name) << from.style << to.style << false;
        }
    }
}

// A new link type redraws only what it changes: whether through the
// command (the links follow when the command ends) or set in the model,
// each link is drawn as a rebuild from scratch draws it, to the pixel.
void TestMapLinkStyle::linkTypeDrawsAsARebuild()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, command);
    ViewFixture fixture;
    Shapes shapes(fixture);
    // The comparison walks the canvas's items, so a link without an item would go unnoticed unless
    // the numbers are checked first.
    QCOMPARE(fixture.canvas()->linkItems().size(), shapes.links.size());
    for (LinkNode* link : std::as_const(shapes.links))
        link->setLineStyle(from);
    fixture.clearHistory();
    fixture.view()->canvasView()->fitToView(false);
    // Waits up to five seconds for animations and idea moves to end. While something still moves,
    // two grabs differ for reasons that have nothing to do with the link type.
    QTRY_VERIFY_WITH_TIMEOUT(
        !fixture.canvas()->isAnimating() && Orbel::MMView::IdeaMoveDriver::instance()->moveCount() == 0, 5000);
    // Shows that the starting state is already drawn like a rebuild and leaves the items freshly
    // refreshed, so a difference found at the end comes from the change of type.
    QCOMPARE(drawnUnlikeARebuild(fixture), QString());

    if (command) {
        fixture.select(QList<Node*>(shapes.links.begin(), shapes.links.end()));
        fixture.view()->setLinkLineStyle(to);
        // Twelve links change in one step. The branch that sets the model directly makes no claim
        // about the stack.
        QCOMPARE(fixture.stack()->count(), 1);
    } else {
        for (LinkNode* link : std::as_const(shapes.links))
            link->setLineStyle(to);
    }
    for (const LinkNode* link : std::as_const(shapes.links))
        QCOMPARE(link->lineStyle(), to);
    QCOMPARE(drawnUnlikeARebuild(fixture), QString());
}
