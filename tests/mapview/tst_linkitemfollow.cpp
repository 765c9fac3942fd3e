// A link item hears its node and its two end items from the moment it is
// made: after each kind of change, the live item shows what a canvas made
// afresh from the changed document shows.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsView>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// One value for each data row. The column is a plain int, so the rows cast to int and the switch
// casts back; a new value needs both a row and a case.
enum Change {
    Direction,
    ArrowStyle,
    LineStyle,
    WidthStyle,
    ColorAlgorithm,
    Reference,
    BendPoints,
    CurvedBends,
    CurvedThenStraight,
    SelectedCurve,
    FromMoved,
    ToMoved,
    ToResized,
    FromLayout,
};

// Compares point by point in order, so the same shape started from another vertex counts as
// different. Points may lie up to 1e-6 apart: an offset of (3e-7, 4e-7) is a distance of 5e-7 and
// passes, while (3e-6, 0) fails.
bool samePolygon(const QPolygonF& a, const QPolygonF& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::hypot(a.at(i).x() - b.at(i).x(), a.at(i).y() - b.at(i).y()) > 1e-6)
            return false;
    }
    return true;
}

} // namespace

// The first test compares a changed link item with one on a second canvas over the same layers.
// The others stay on one canvas and check what attaching, refreshing and restacking do to
// selection and order. All of them build the document first and call attach() themselves.
class TestLinkItemFollow : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void liveItemMatchesAFreshOne_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("direction") << int(Direction);
        QTest::newRow("arrow style") << int(ArrowStyle);
        QTest::newRow("line style") << int(LineStyle);
        QTest::newRow("width style") << int(WidthStyle);
        QTest::newRow("colour algorithm") << int(ColorAlgorithm);
        QTest::newRow("reference") << int(Reference);
        QTest::newRow("bend points") << int(BendPoints);
        QTest::newRow("bend points, curved") << int(CurvedBends);
        QTest::newRow("bend points, curved, then straight") << int(CurvedThenStraight);
        QTest::newRow("bend points, curved, selected") << int(SelectedCurve);
        QTest::newRow("from idea moved") << int(FromMoved);
        QTest::newRow("to idea moved") << int(ToMoved);
        QTest::newRow("to idea resized") << int(ToResized);
        QTest::newRow("from idea's layout") << int(FromLayout);
    }
    // Makes one change to the document, waits for running moves to end, then builds the second
    // canvas and compares the two items for the same link node, first their properties and then
    // their geometry.
    void liveItemMatchesAFreshOne()
    {
        QFETCH(int, change);
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 150));
        IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(-300, 250));
        LinkNode* link = fixture.link(a, b);
        // A second child of the from idea, so that a layout set on it has more than one child to
        // arrange.
        fixture.link(a, c);
        fixture.attach();
        // Taken before the change and read after it, so the item itself must survive and follow;
        // looking it up again later would also accept a replacement.
        CanvasLinkNode* live = fixture.itemOf(link);
        QVERIFY(live && live->hasEndItems());

        // Every case edits nodes and none touches the item, so whatever the live item shows
        // afterwards has come to it from the document.
        switch (Change(change)) {
        case Direction:
            link->setDirection(Enums::DirectionLeftToRight);
            break;
        case ArrowStyle:
            // The direction comes first because an arrow style has nothing to show on a link
            // without a head.
            link->setDirection(Enums::DirectionLeftToRight);
            link->setArrowStyle(Enums::ArrowTriangle);
            break;
        case LineStyle:
            link->setLineStyle(Enums::LineSpline);
            break;
        case WidthStyle:
            link->setLineWidthStyle(Enums::LineWidthGraduated);
            break;
        case ColorAlgorithm:
            link->setLineColorAlgorithm(Enums::LinkLineColorGradient);
            break;
        case Reference:
            link->setReference(true);
            break;
        case BendPoints:
        case CurvedBends:
        case CurvedThenStraight:
        // Four cases share these three points and then part. BendPoints leaves the line style
        // alone, CurvedBends sets the spline, CurvedThenStraight sets the spline and goes back to
        // LinePolygon, so no trace of the curve may remain, and SelectedCurve selects the curved
        // link.
        case SelectedCurve: {
            Orbel::UIUtil::Vec2DList points;
            points.append(Vec2D(0, 0));
            points.append(Vec2D(0.3, 0.6));
            points.append(Vec2D(0, 1));
            link->setUseDefaultShape(false);
            link->setPoints(points);
            if (change != BendPoints)
                link->setLineStyle(Enums::LineSpline);
            if (change == CurvedThenStraight)
                link->setLineStyle(Enums::LinePolygon);
            if (change == SelectedCurve)
                link->setSelected(true, false);
            break;
        }
        case FromMoved:
            a->moveTo(0, Vec2D(-120, 80), false, false, false);
            break;
        case ToMoved:
            b->moveTo(0, Vec2D(500, -220), false, false, false);
            break;
        case ToResized:
            // The size is changed only through the title, so the link has to follow a resize that
            // the idea works out for itself.
            b->setTitle(QStringLiteral("A much longer title that makes the idea's shape grow to hold it"));
            break;
        case FromLayout:
            a->setSubtreeLayout(0, Enums::ChainRight, false);
            break;
        }
        // Moves of ideas run to their end before the items are compared.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.itemOf(a)->isMoveAnimationRunning()
                                     && !fixture.itemOf(b)->isMoveAnimationRunning()
                                     && !fixture.itemOf(c)->isMoveAnimationRunning(),
                                 5000);

        // Made after the change and the wait, so it reads the settled document. It is declared
        // before its view, which is therefore destroyed first.
        Canvas fresh(nullptr, fixture.layers(), nullptr, QUuid());
        QGraphicsView freshView(&fresh);
        fresh.setDocumentNode(fixture.layers());
        const CanvasLinkNode* made = fresh.canvasLinkForNode(link);
        QVERIFY(made && made->hasEndItems());

        // The properties come before the geometry because a failed check ends the row: a missed
        // change is then reported by name, not just as differing outlines.
        QCOMPARE(live->direction(), made->direction());
        QCOMPARE(live->arrowStyle(), made->arrowStyle());
        QCOMPARE(live->lineStyle(), made->lineStyle());
        QCOMPARE(live->isGraduated(), made->isGraduated());
        QCOMPARE(live->lineColorAlgorithm(), made->lineColorAlgorithm());
        QCOMPARE(live->isReferenceLink(), made->isReferenceLink());
        QCOMPARE(live->usesDefaultShape(), made->usesDefaultShape());
        QCOMPARE(live->fromSubtreeLayout(), made->fromSubtreeLayout());
        QCOMPARE(live->isVisible(), made->isVisible());
        QVERIFY2(samePolygon(live->centreLine(), made->centreLine()), "centre lines differ");
        QVERIFY2(samePolygon(live->outline(), made->outline()), "outlines differ");
        // QPointF and QRectF are compared with Qt's own fuzzy equality, so these checks, like
        // samePolygon, allow for rounding.
        QCOMPARE(live->fromEnd(), made->fromEnd());
        QCOMPARE(live->toEnd(), made->toEnd());
        QCOMPARE(live->boundingRect(), made->boundingRect());
        // A link stays beneath its ends.
        QVERIFY(live->zValue() < live->fromItem()->zValue());
        QVERIFY(live->zValue() < live->toItem()->zValue());
    }

    // Attaching shows the document's selection and changes none of it, nor
    // does refreshing every item (as a paste does).
    void attachingKeepsTheSelection()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 150));
        LinkNode* link = fixture.link(a, b);
        // Selected on the nodes before any item exists, so the attach has to carry the selection
        // over to the items.
        link->setSelected(true, false);
        b->setSelected(true, false);
        // Confirms that selecting b did not clear the link, so a loss seen later must come from
        // the attach or the refresh.
        QVERIFY(link->isSelected());
        fixture.attach();
        QVERIFY(link->isSelected());
        QVERIFY(b->isSelected());
        QVERIFY(fixture.itemOf(link)->isSelected());
        QVERIFY(fixture.itemOf(b)->isSelected());
        // The refresh must leave both sides alone: the node's own selection and the selected state
        // its item shows.
        fixture.canvas()->refreshAllItems();
        QVERIFY(link->isSelected());
        QVERIFY(fixture.itemOf(link)->isSelected());
    }

    // An end item's stacking change keeps the link beneath it.
    void staysBelowARaisedEnd()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 150));
        LinkNode* link = fixture.link(a, b);
        fixture.attach();
        CanvasLinkNode* item = fixture.itemOf(link);
        CanvasIdeaNode* to = fixture.itemOf(b);
        // Puts the end below the link, so the link has to move. With the link at 10 the end goes
        // to 5, and the link must drop under 5 before setZValue returns, as no events are
        // processed before the check.
        to->setZValue(item->zValue() - 5);
        QVERIFY(item->zValue() < to->zValue());
        // The same for the from end, measured from the link's new place: if it now stands at 4,
        // this end goes to -3 and the link must sink again.
        fixture.itemOf(a)->setZValue(item->zValue() - 7);
        QVERIFY(item->zValue() < fixture.itemOf(a)->zValue());
    }
};

ORBEL_TEST_MAIN(TestLinkItemFollow)

#include "tst_linkitemfollow.moc"
