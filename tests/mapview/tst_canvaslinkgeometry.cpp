// The path of a link item in each line style, width style and arrow style
// under the layout families, and the plain geometry it is built from.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/linkpath.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Orbel::Document;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::LinkPath;
using Orbel::Test::CanvasFixture;
using Orbel::Test::samePolygon;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// The values double as row data and as indexes into the table of family names in
// pathInEveryStyle_data, and the loop there runs from the first to the last, so a new family needs
// a name at the same position.
enum Family { StarFamily, TopDownFamily, LeftListFamily, CircularFamily };

// The centre line through whole cubics as Qt's painter path flattens them.
QPolygonF painterPathLine(const QPolygonF& controls)
{
    // The controls must number 3n + 1 and hold at least one point, because first() may not be
    // called on an empty polygon.
    QPainterPath path(controls.first());
    // The index i is the second handle of each cubic. With seven controls it is 2 and then 5,
    // which takes points 1, 2, 3 and then 4, 5, 6; the loop ends at 8.
    for (qsizetype i = 2; i + 1 < controls.size(); i += 3)
        path.cubicTo(controls.at(i - 1), controls.at(i), controls.at(i + 1));
    // A fill polygon is closed by repeating its start, which a centre line must not do, so the
    // last point goes. The emptiness test is needed because removeLast() may not be called on an
    // empty list.
    QPolygonF line = path.toFillPolygon();
    if (!line.isEmpty())
        line.removeLast();
    return line;
}

// Projects the point onto the segment and measures to the foot of the perpendicular. For p (5, 3)
// and a segment from (0, 0) to (10, 0), t is 0.5, the foot is (5, 0) and the distance is 3.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double squared = d.x() * d.x() + d.y() * d.y();
    // A segment without length would divide by zero; t stays 0 then and the result is the distance
    // to a.
    double t = squared > 0.0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / squared : 0.0;
    // Beyond either end the foot is held at that end, so the distance is to the segment and not to
    // the endless line through it.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF foot = a + d * t;
    return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}

// Distance from the point to the outline through the polygon's corners:
// the corners lie on the idea's outline, the edges are chords of its
// curves, so a point on a curve is compared with the nearer of the two
// corners' distances from the centre along its own direction.
double distanceToOutline(const QPointF& p, const QPolygonF& polygon, const QPointF& centre)
{
    // Works in polar form around the centre: look for the edges whose sector holds the point's
    // direction, then compare distances there. Point, polygon and centre must therefore share one
    // coordinate system.
    const double angle = std::atan2(p.y() - centre.y(), p.x() - centre.x());
    const double radius = std::hypot(p.x() - centre.x(), p.y() - centre.y());
    // Stays this large when no edge spans the point's direction, so the callers' upper limits fail
    // instead of passing on an empty polygon.
    double best = 1e300;
    const qsizetype n = polygon.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = polygon.at(i) - centre;
        const QPointF b = polygon.at((i + 1) % n) - centre;
        const double angleA = std::atan2(a.y(), a.x());
        const double angleB = std::atan2(b.y(), b.x());
        // The angles jump at plus and minus pi, so the difference is wrapped to the short way
        // round. From 3.0 to -3.0 the raw span is -6.0, and after the wrap about 0.28.
        double span = angleB - angleA;
        while (span > M_PI)
            span -= 2 * M_PI;
        while (span < -M_PI)
            span += 2 * M_PI;
        // Wrapped the same way as the span, since the two are divided by each other below.
        double along = angle - angleA;
        while (along > M_PI)
            along -= 2 * M_PI;
        while (along < -M_PI)
            along += 2 * M_PI;
        // An edge seen as a single direction, such as a doubled corner, has no span to divide by.
        // Otherwise the ratio is the share of the sector passed, and it works for both windings: a
        // span of -0.4 with -0.1 along gives 0.25 and the edge counts.
        if (span == 0.0 || along / span < 0.0 || along / span > 1.0)
            continue;
        // Between the two corners: on the chord, or on the curve through them.
        const double onChord = distanceToSegment(p, polygon.at(i), polygon.at((i + 1) % n));
        const double ra = std::hypot(a.x(), a.y());
        const double rb = std::hypot(b.x(), b.y());
        // The curve is approximated by a radius running evenly from one corner's to the other's.
        // With radii 50 and 54 and a quarter of the span passed, the expected radius is 51.
        const double onCurve = std::abs(radius - (ra + (rb - ra) * along / span));
        best = std::min({ best, onChord, onCurve });
    }
    return best;
}

// Equal to the bit, so that a number that is none equals itself.
bool sameBits(const QRectF& a, const QRectF& b)
{
    // QRectF's own comparison is fuzzy and would let small differences through. The byte
    // comparison is stricter in the other direction too: 0.0 and -0.0 count as different.
    return std::memcmp(&a, &b, sizeof(QRectF)) == 0;
}

// An empty polygon passes, so a test that needs points has to check the size as well.
bool finitePolygon(const QPolygonF& polygon)
{
    return std::all_of(polygon.cbegin(), polygon.cend(), [](const QPointF& p) { return LinkPath::isFinite(p); });
}

bool finitePath(const QPainterPath& path)
{
    // The handles of a curve are elements of their own in a painter path, so they are checked
    // along with the end points. An empty path counts as finite.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (!std::isfinite(element.x) || !std::isfinite(element.y))
            return false;
    }
    return true;
}

// Evaluates the cubic independently of LinkPath, so that the flattened line has something to be
// measured against. Each round of interpolation leaves one point fewer. For (0, 0), (0, 40), (100,
// 40), (100, 0) at t 0.5 the rounds give (0, 20), (50, 40), (100, 20), then (25, 30), (75, 30),
// and last (50, 30).
QPointF bezier(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, double t)
{
    // de Casteljau.
    const QPointF ab = a + (b - a) * t;
    const QPointF bc = b + (c - b) * t;
    const QPointF cd = c + (d - c) * t;
    const QPointF abc = ab + (bc - ab) * t;
    const QPointF bcd = bc + (cd - bc) * t;
    return abc + (bcd - abc) * t;
}

// Runs the items' painting and throws the image away; nothing is compared, the point is that
// drawing finishes. It needs the items, so the tests call it after attach().
void paintScene(CanvasFixture& fixture)
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The empty target rectangle stands for the whole image, and the source takes in the bounds of
    // all items, so none is left out for lying outside a view.
    fixture.canvas()->render(&painter, QRectF(), fixture.canvas()->itemsBoundingRect());
}

// A family of ideas made before the canvas attaches, so that the items
// stand at their final places.
IdeaNode* buildFamily(CanvasFixture& fixture, Family family)
{
    // The returned idea is the one whose outgoing links the test checks. It is this centre in
    // three families and the parent in the top-down tree.
    IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
    switch (family) {
    case StarFamily: {
        const Vec2D places[] = { Vec2D(300, 0), Vec2D(-250, 120), Vec2D(40, -260) };
        for (int i = 0; i < 3; ++i)
            fixture.link(centre, fixture.addIdea(QStringLiteral("Star %1").arg(i), places[i]));
        return centre;
    }
    case TopDownFamily: {
        // The tree hangs one level below the centre, so the layout is set on an idea that itself
        // has an incoming link. That link belongs to the centre and is skipped by the check.
        IdeaNode* parent = fixture.addIdea(QStringLiteral("Parent"), Vec2D(350, 80));
        fixture.link(centre, parent);
        for (int i = 0; i < 3; ++i)
            fixture.link(parent, fixture.addIdea(QStringLiteral("Child %1").arg(i), Vec2D(300 + 100 * i, 300)));
        parent->changeSubtreeLayout(0, Enums::TopDown, false);
        return parent;
    }
    case LeftListFamily:
    case CircularFamily: {
        // The five members start in one column at x 200 with y from -200 to 200. The layout change
        // below then arranges them as a list or as a chain.
        for (int i = 0; i < 5; ++i)
            fixture.link(centre, fixture.addIdea(QStringLiteral("Member %1").arg(i), Vec2D(200, 100 * i - 200)));
        centre->changeSubtreeLayout(0, family == LeftListFamily ? Enums::SimpleListLeft : Enums::CircularChainClockwise,
                                    false);
        return centre;
    }
    }
    return centre;
}

// The item the link is drawn from: later children of a list from the first
// child, of a circular chain from the preceding one.
CanvasIdeaNode* drawnFrom(CanvasFixture& fixture, const LinkNode* link, Family family)
{
    // Follows the layout rules from the document side, so that the item's start can be compared
    // with an answer not taken from the item itself. In the star and the top-down tree it is
    // simply the from-idea.
    const IdeaNode* from = link->constFromIdea();
    const IdeaNode* first = link->constFirstChildOfFromIdea();
    if (family == LeftListFamily && link->constToIdea() != first)
        return fixture.itemOf(first);
    // The first child is left out because it has no member before it and is drawn from the parent.
    if (family == CircularFamily && link->constToIdea() != first) {
        // The cast result is used without a check, so this relies on the neighbour of a later
        // member's link being a link too.
        const auto* before = qobject_cast<const LinkNode*>(from->adjacentNeighbour(0, link, false));
        return fixture.itemOf(before->constToIdea());
    }
    return fixture.itemOf(from);
}

} // namespace

// Two kinds of test share this class. The item tests build a small document, set the links'
// styles, attach the canvas and read the geometry from the link items. The others call the static
// functions of LinkPath with plain points and compare with Qt's painter path, with a fresh result
// or with numbers worked out by hand. Qt Test pairs each slot with the _data slot of the same
// name, where there is one.
class TestCanvasLinkGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so no row sees services left over from another.
    void init() { Orbel::Test::makeCanvasServices(); }
    // The fixtures are local to the test functions, so they are gone by the time the singletons
    // are destroyed here.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void pathInEveryStyle_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("widthStyle");
        QTest::addColumn<int>("arrowStyle");
        QTest::addColumn<int>("family");
        // The names only label the rows. What reaches the link is the position in the array, so
        // the order has to follow the line style values.
        const char* lines[] = { "polygon", "spline", "flowchart", "organic" };
        const char* families[] = { "star", "top-down tree", "left list", "circular chain" };
        int row = 0;
        for (int family = StarFamily; family <= CircularFamily; ++family) {
            for (int line = 0; line < 4; ++line) {
                for (int width = 0; width < 2; ++width) {
                    // Cycles through arrow styles 1, 2, 3 instead of multiplying the rows by
                    // three: 4 families, 4 line styles and 2 width styles stay at 32 rows. Each
                    // family has eight rows in a run, so it meets all three arrows.
                    const int arrow = 1 + row++ % 3;
                    QTest::addRow("%s, %s, %s, arrow %d", families[family], lines[line],
                                  width ? "graduated" : "constant", arrow)
                        << line << width << arrow << family;
                }
            }
        }
    }

    // Every drawn link runs from the outline of the idea it leaves to the
    // outline of the idea it reaches, carries its arrow at the to end and,
    // when graduated, narrows along its way.
    void pathInEveryStyle()
    {
        QFETCH(int, lineStyle);
        QFETCH(int, widthStyle);
        QFETCH(int, arrowStyle);
        QFETCH(int, family);
        CanvasFixture fixture(false);
        const IdeaNode* parent = buildFamily(fixture, Family(family));
        QList<LinkNode*> links;
        // The layer holds ideas and links side by side; the cast yields null for the ideas and
        // leaves them alone.
        for (Node* child : fixture.layers()->childNodes()) {
            if (LinkNode* link = linkNodeCast(child)) {
                link->setLineStyle(lineStyle);
                link->setLineWidthStyle(widthStyle);
                link->setArrowStyle(arrowStyle);
                // Fixes the end that carries the arrow, which the check of the to end's clip below
                // depends on.
                link->setDirection(Enums::DirectionLeftToRight);
                links.append(link);
            }
        }
        // Styles and layout are all in the document before the items are made.
        fixture.attach();
        paintScene(fixture);

        // Counts the links really checked, since the loop may skip some and would also pass
        // without looking at any.
        int checked = 0;
        for (const LinkNode* link : std::as_const(links)) {
            if (link->constFromIdea() != parent)
                continue;
            const CanvasLinkNode* item = fixture.itemOf(link);
            // Both ends must have items before toItem() is dereferenced below.
            QVERIFY(item && item->hasEndItems());
            const QString name = link->constToIdea()->title();
            const CanvasIdeaNode* fromSide = drawnFrom(fixture, link, Family(family));
            const CanvasIdeaNode* toItem = item->toItem();
            QVERIFY2(item->centreLine().size() >= 2, qPrintable(name));
            QVERIFY(finitePolygon(item->centreLine()));
            // The outline polygon only has chords where the idea has curves, so an end may be up
            // to one unit off.
            QVERIFY2(distanceToOutline(item->fromEnd(), fromSide->outlinePolygon(), fromSide->pos()) < 1.0, qPrintable(name));
            QVERIFY2(distanceToOutline(item->toEnd(), toItem->outlinePolygon(), toItem->pos()) < 1.0, qPrintable(name));
            // The centre line itself runs from centre to centre, beneath the ideas. fromEnd() and
            // toEnd(), checked above, are the places where the link meets the outlines.
            QCOMPARE(item->centreLine().first(), fromSide->pos());
            QVERIFY(std::hypot(item->centreLine().last().x() - toItem->pos().x(),
                               item->centreLine().last().y() - toItem->pos().y())
                    < 1.0);

            // The arrow head is cut at the to end, near the to-idea.
            const QPolygonF clip = item->toEndClip();
            // A clip equal to the bare outline would mean that no room was cut for the arrow head.
            QVERIFY2(!clip.isEmpty() && clip != toItem->outlinePolygon(), qPrintable(name));
            // Half the diagonal of the idea, the farthest a corner of its box can be from the
            // centre. For an idea of 80 by 60 and an arrow size of 10, reach is 50 and clip points
            // must lie within 2 * 50 + 4 * 10 + 1 = 141.
            const double reach = std::hypot(toItem->itemWidth(), toItem->itemHeight()) * 0.5;
            for (const QPointF& point : clip) {
                QVERIFY2(std::hypot(point.x() - toItem->pos().x(), point.y() - toItem->pos().y())
                             < 2 * reach + 4 * item->arrowSize() + 1,
                         qPrintable(name));
            }

            // There is one width for each point of the centre line, and the two lists are walked
            // by the same index.
            const QList<double>& widths = item->vertexWidths();
            QCOMPARE(widths.size(), item->centreLine().size());
            if (widthStyle == Enums::LineWidthGraduated) {
                // Neighbouring widths may be equal within rounding, so the steps alone would
                // accept a constant line; the strict comparison of the two ends afterwards rules
                // that out.
                for (qsizetype i = 1; i < widths.size(); ++i)
                    QVERIFY(widths.at(i) <= widths.at(i - 1) + 1e-12);
                QVERIFY(widths.last() < widths.first());
            } else {
                for (double width : widths)
                    QCOMPARE(width, item->effectiveLineWidth());
            }

            if (family == TopDownFamily) {
                // The tree curve bends within 25 units of the from-idea.
                QCOMPARE(item->controlPoints().count(), 4);
                const Vec2D inner = item->controlPoints().at(1);
                // Control point 1 is the handle next to the from-idea. The extra half unit takes
                // up the error of measuring against chords.
                QVERIFY2(distanceToOutline(QPointF(inner.x, inner.y), fromSide->outlinePolygon(), fromSide->pos()) <= 25.0 + 0.5,
                         qPrintable(name));
                if (lineStyle == Enums::LineSpline) {
                    // One cubic segment, against de Casteljau.
                    QPointF c[4];
                    for (int k = 0; k < 4; ++k)
                        c[k] = QPointF(item->controlPoints().at(k).x, item->controlPoints().at(k).y);
                    // Each flattened point is compared with the nearest of 401 samples. The limit
                    // of 0.5 therefore has to cover the gap between samples as well as the
                    // flattening error.
                    for (const QPointF& point : item->centreLine()) {
                        double nearest = 1e300;
                        for (int s = 0; s <= 400; ++s) {
                            const QPointF on = bezier(c[0], c[1], c[2], c[3], s / 400.0);
                            nearest = std::min(nearest, std::hypot(on.x() - point.x(), on.y() - point.y()));
                        }
                        QVERIFY2(nearest < 0.5, qPrintable(name));
                    }
                }
            }
            // The link to the first child comes from the parent and does not follow the circle, so
            // it is left out.
            if (family == CircularFamily && link->constToIdea() != link->constFirstChildOfFromIdea()) {
                // Twenty points on the circle of the chain.
                QCOMPARE(item->controlPoints().count(), 20);
                const IdeaNode* first = link->constFirstChildOfFromIdea();
                const Vec2D offset = first->circleCentre(0);
                // The circle's centre is given as an offset from the first member. That member
                // lies on the circle, so the offset's length is the radius: an offset of (30, 40)
                // means a radius of 50.
                const QPointF centre = fixture.itemOf(first)->pos() + QPointF(offset.x, offset.y);
                const double radius = std::hypot(offset.x, offset.y);
                for (const Vec2D& point : item->controlPoints())
                    QVERIFY2(std::abs(std::hypot(point.x - centre.x(), point.y - centre.y()) - radius) < 0.5,
                             qPrintable(name));
            }
            ++checked;
        }
        // The star and the tree have three links to check, the list and the chain five.
        QVERIFY(checked >= 3);
    }

    void degenerateGeometry_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("widthStyle");
        QTest::addColumn<int>("lineWidth");
        const char* lines[] = { "polygon", "spline", "flowchart", "organic" };
        for (int line = 0; line < 4; ++line) {
            for (int width = 0; width < 2; ++width) {
                // Width 0 is the case where dash lengths derived from the width would shrink to
                // nothing.
                for (int lineWidth : { 0, 2 })
                    QTest::addRow("%s, %s, width %d", lines[line], width ? "graduated" : "constant", lineWidth)
                        << line << width << lineWidth;
            }
        }
    }

    // Two ideas at one place, a bend point on an end and a dashed line
    // without width: painting and the hit area finish and hold no NaN.
    void degenerateGeometry()
    {
        QFETCH(int, lineStyle);
        QFETCH(int, widthStyle);
        QFETCH(int, lineWidth);
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(10, 10));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(10, 10));
        IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(200, 10));
        // A link between two ideas at the same position has no direction and no length, so any
        // step that divides by its length is put to the test.
        LinkNode* same = fixture.link(a, b);
        LinkNode* bent = fixture.link(a, c);
        Orbel::UIUtil::Vec2DList points;
        // In the link frame (0, 0) is the from end and (0, 1) the to end. Doubling both gives the
        // bent link a first and a last segment of no length.
        points.append(Vec2D(0, 0));
        points.append(Vec2D(0, 0));
        points.append(Vec2D(0, 1));
        points.append(Vec2D(0, 1));
        bent->setUseDefaultShape(false);
        bent->setPoints(points);
        for (LinkNode* link : { same, bent }) {
            link->setLineStyle(lineStyle);
            link->setLineWidthStyle(widthStyle);
            link->setLineWidth(lineWidth);
            link->setPenStyle(Qt::DashDotLine);
            // Arrows at both ends make both end clips go through the cutting of a head, not just
            // the one at the to end.
            link->setDirection(Enums::DirectionBothWays);
            link->setArrowStyle(Enums::ArrowFilled);
        }
        fixture.attach();
        for (LinkNode* link : { same, bent }) {
            CanvasLinkNode* item = fixture.itemOf(link);
            QVERIFY(item && item->hasEndItems());
            QVERIFY(finitePolygon(item->centreLine()));
            QVERIFY(finitePolygon(item->outline()));
            QVERIFY(finitePolygon(item->fromEndClip()));
            QVERIFY(finitePolygon(item->toEndClip()));
            QVERIFY(finitePath(item->dashHoles()));
            QVERIFY(finitePath(item->shape()));
            for (double width : item->vertexWidths())
                QVERIFY(std::isfinite(width));
            QVERIFY(LinkPath::isFinite(item->boundingRect().topLeft()));
            // The item is painted in its selected state here and stays selected for the
            // whole-scene painting at the end.
            item->setSelected(true);
            QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(50, 50);
            // Called directly without a style option or widget, so the item's painting must not
            // depend on either.
            item->paint(&painter, nullptr, nullptr);
        }
        paintScene(fixture);
    }

    // A reference link switched to its own shape with a single point is
    // drawn straight without touching the document.
    void tooFewBendPointsDrawStraight()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        LinkNode* link = fixture.link(a, b);
        Orbel::UIUtil::Vec2DList one;
        one.append(Vec2D(0.5, 0.5));
        link->setPoints(one);
        link->setUseDefaultShape(false);
        fixture.attach();
        // The undo count is the witness that reading the item's shape adds no step to the
        // document's history.
        const int steps = fixture.stack()->count();
        const CanvasLinkNode* item = fixture.itemOf(link);
        // Only the two ends remain; the single stored point is not used for drawing.
        QCOMPARE(item->controlPoints().count(), 2);
        // Item and document disagree on purpose: the item falls back to the default shape while
        // the link keeps its own setting.
        QVERIFY(item->usesDefaultShape());
        QVERIFY(!link->useDefaultShape());
        QCOMPARE(fixture.stack()->count(), steps);
    }

    // Bend points of the link's own shape are placed in the link frame.
    void bendPointsFollowTheFrame()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        // Straight below A, so that the frame's length is 400 and its long axis is vertical.
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(0, 400));
        LinkNode* link = fixture.link(a, b);
        Orbel::UIUtil::Vec2DList points;
        points.append(Vec2D(0, 0));
        points.append(Vec2D(0.25, 0.5));
        points.append(Vec2D(0, 1));
        link->setUseDefaultShape(false);
        link->setPoints(points);
        fixture.attach();
        const CanvasLinkNode* item = fixture.itemOf(link);
        QCOMPARE(item->controlPoints().count(), 3);
        // The point (0.25, 0.5) becomes 0.25 * 400 = 100 sideways and 0.5 * 400 = 200 downwards.
        // The test accepts either side, hence the inner absolute value on x.
        const Vec2D middle = item->controlPoints().at(1);
        // Half way down, a quarter of the length to the side.
        QVERIFY(std::abs(std::abs(middle.x) - 100.0) < 1e-6);
        QVERIFY(std::abs(middle.y - 200.0) < 1e-6);
    }

    void curveLine_data()
    {
        QTest::addColumn<int>("controls");
        QTest::addColumn<bool>("organic");
        QTest::newRow("spline of three: one split cubic") << 3 << false;
        QTest::newRow("spline of four") << 4 << false;
        QTest::newRow("spline of five: two cubics") << 5 << false;
        QTest::newRow("organic of four: no midpoint") << 4 << true;
        QTest::newRow("organic of six") << 6 << true;
    }

    // The flattened curve starts on the first control point and ends on
    // the last one, whatever splitting made the cubic segments whole.
    void curveLine()
    {
        QFETCH(int, controls);
        QFETCH(bool, organic);
        QPolygonF points;
        // A zigzag: x advances by 100 and y alternates between 0 and 80, so no two neighbouring
        // controls coincide and the curve really bends.
        for (int i = 0; i < controls; ++i)
            points << QPointF(100.0 * i, (i % 2) * 80.0);
        const QPolygonF line = LinkPath::curveLine(points, organic);
        // More points than controls shows that the curve was flattened and not handed back as it
        // came.
        QVERIFY(line.size() > controls);
        QCOMPARE(line.first(), points.first());
        QVERIFY(std::hypot(line.last().x() - points.last().x(), line.last().y() - points.last().y()) < 1.0);
        // Two points make no curve and must come back unchanged, whichever kind is asked for.
        QPolygonF two({ QPointF(0, 0), QPointF(5, 5) });
        QCOMPARE(LinkPath::curveLine(two, organic), two);
    }

    // Each row has 3n + 1 controls, as painterPathLine needs whole cubics to build the expected
    // line.
    void curveLineAsPainterPath_data()
    {
        QTest::addColumn<QPolygonF>("controls");
        const QPointF a(10.0, 20.0);
        QTest::newRow("two bend points")
            << QPolygonF({ a, QPointF(70.0, 60.0), QPointF(-30.0, 160.0), QPointF(10.0, 220.0) });
        QTest::newRow("two cubics")
            << QPolygonF({ a, QPointF(50, 0), QPointF(90, 40), QPointF(130, 10), QPointF(170, 90),
                           QPointF(200, 60), QPointF(260, 100) });
        // Qt drops a curve whose points all coincide, to within its fuzz.
        QTest::newRow("all points on one") << QPolygonF({ a, a, a, a });
        // Qt's fuzzy comparison takes two doubles as equal when their difference times 1e12 is no
        // more than the smaller of them. Here that is 0.01 against 10, so the points count as one.
        QTest::newRow("all points within the fuzz")
            << QPolygonF({ a, a, a, a + QPointF(1e-14, 0.0) });
        QTest::newRow("second curve on its start")
            << QPolygonF({ a, QPointF(60, 60), QPointF(90, 0), QPointF(120, 40), QPointF(120, 40),
                           QPointF(120, 40), QPointF(120, 40) });
        // A line back at its start: Qt's fill polygon adds no closing
        // point, so the line loses its last one.
        QTest::newRow("back at its start") << QPolygonF({ a, QPointF(80, 0), QPointF(80, 90), a });
        // The ends differ by 1e-13 at y 20, which is 0.1 against 20 in Qt's fuzzy comparison, so
        // the line counts as closed although the bits differ.
        QTest::newRow("back within the fuzz")
            << QPolygonF({ a, QPointF(80, 0), QPointF(80, 90), a + QPointF(0.0, 1e-13) });
        QTest::newRow("shorter than a unit")
            << QPolygonF({ a, a + QPointF(0.3, 0.1), a + QPointF(-0.2, 0.4), a + QPointF(0.1, 0.6) });
        QTest::newRow("ten halvings deep")
            << QPolygonF({ a, QPointF(1e7, -1e7), QPointF(-1e7, 1e7), QPointF(30, 20) });
    }

    // Through whole cubics the line is the painter path's flattening, bit
    // for bit: every link's drawing, bounds and hit area are made from it.
    void curveLineAsPainterPath()
    {
        QFETCH(QPolygonF, controls);
        const QPolygonF line = LinkPath::curveLine(controls, false);
        const QPolygonF expected = painterPathLine(controls);
        // Comparing the sizes first makes a failure report both counts.
        QCOMPARE(line.size(), expected.size());
        QVERIFY(samePolygon(line, expected));
        // The bounds made with the line are the line's own, to the bit.
        QRectF bounds(1, 2, 3, 4);
        // The rectangle starts with unrelated values, so bounds that were left unwritten would
        // show.
        QVERIFY(samePolygon(LinkPath::curveLine(controls, false, &bounds), expected));
        QVERIFY(sameBits(bounds, expected.boundingRect()));
    }

    // Bounds with the line for every kind of line, numbers that are no
    // numbers and infinities among them.
    void curveLineBoundsAsThePolygons_data()
    {
        QTest::addColumn<QPolygonF>("controls");
        QTest::addColumn<bool>("organic");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QPointF a(10.0, 20.0);
        QTest::newRow("no points") << QPolygonF() << false;
        QTest::newRow("two points") << QPolygonF({ a, QPointF(-5, 40) }) << false;
        QTest::newRow("three points, organic") << QPolygonF({ a, QPointF(60, -10), QPointF(90, 30) }) << true;
        QTest::newRow("five points") << QPolygonF({ a, QPointF(60, -10), QPointF(90, 30), QPointF(0, 80), QPointF(-40, 10) })
                                     << false;
        QTest::newRow("all on one") << QPolygonF({ a, a, a, a }) << false;
        // The point dropped for closing the line lies just past its start,
        // which is the line's least x: the bounds leave it out too.
        QTest::newRow("back just past its start")
            << QPolygonF({ a, QPointF(80, 30), QPointF(60, 90), a - QPointF(1e-13, 0.0) }) << false;
        // Comparisons with NaN are false, so the bounds depend on the point they start from and on
        // the order of the points. Matching the polygon's own bounds to the bit fixes both.
        QTest::newRow("a number that is none first")
            << QPolygonF({ QPointF(nan, 20), QPointF(60, -10), QPointF(90, 30), QPointF(0, 80) }) << false;
        QTest::newRow("a number that is none inside")
            << QPolygonF({ a, QPointF(60, nan), QPointF(90, 30), QPointF(0, 80) }) << false;
        QTest::newRow("an infinity") << QPolygonF({ a, QPointF(inf, -10), QPointF(90, 30), QPointF(0, 80) }) << false;
        // From -1e308 to 1e308 is 2e308, more than a double can hold, so differences between these
        // points overflow to infinity.
        QTest::newRow("near the largest doubles")
            << QPolygonF({ QPointF(-1e308, 1e308), QPointF(1e308, -1e308), QPointF(1e308, 1e308), QPointF(-1e308, -1e308) })
            << true;
    }
    void curveLineBoundsAsThePolygons()
    {
        QFETCH(QPolygonF, controls);
        QFETCH(bool, organic);
        QRectF bounds(1, 2, 3, 4);
        const QPolygonF line = LinkPath::curveLine(controls, organic, &bounds);
        QVERIFY(sameBits(bounds, line.boundingRect()));
        // Asking for the bounds must not change the points, so the line is made once more without
        // them.
        const QPolygonF plain = LinkPath::curveLine(controls, organic);
        QCOMPARE(line.size(), plain.size());
        // Compared as bytes because a NaN never equals itself. The test for an empty line comes
        // first, so that no data pointer of an empty polygon is read.
        QVERIFY(line.isEmpty() || std::memcmp(line.constData(), plain.constData(), sizeof(QPointF) * line.size()) == 0);
    }

    void curveLineAsPainterPathOnRandomCurves()
    {
        // The fixed seed repeats the same curves in each run, so the curve number in a failure
        // message is enough to find the case again.
        QRandomGenerator random(77);
        for (int k = 0; k < 3000; ++k) {
            // Gives 4, 7 or 10 controls, that is one to three whole cubics.
            const int count = 1 + 3 * (1 + int(random.bounded(3)));
            // The exponent runs from -2 up to 4, so the curves range from a hundredth of a unit to
            // ten thousand units across.
            const double scale = std::pow(10.0, random.bounded(6.0) - 2.0);
            QPolygonF controls;
            for (int i = 0; i < count; ++i)
                controls << QPointF((random.generateDouble() - 0.5) * scale, (random.generateDouble() - 0.5) * scale);
            // Every fifth curve starts with a handle of no length, and every seventh, below, ends
            // where it began; random numbers alone would hardly produce either.
            if (k % 5 == 0)
                controls[1] = controls[0];
            if (k % 7 == 0)
                controls.last() = controls.first();
            QRectF bounds;
            const QPolygonF expected = painterPathLine(controls);
            QVERIFY2(samePolygon(LinkPath::curveLine(controls, false, &bounds), expected),
                     qPrintable(QStringLiteral("curve %1").arg(k)));
            QVERIFY2(sameBits(bounds, expected.boundingRect()), qPrintable(QStringLiteral("bounds of curve %1").arg(k)));
        }
    }

    void writtenOverAnOldLine_data()
    {
        QTest::addColumn<int>("old");
        QTest::addColumn<bool>("held");
        QTest::newRow("over nothing") << 0 << false;
        QTest::newRow("over a shorter line") << 3 << false;
        QTest::newRow("over a longer line") << 600 << false;
        QTest::newRow("over a longer line held elsewhere") << 600 << true;
    }

    // A link's line and widths are written over the ones it had, in their
    // block where it is large enough: longer, shorter or held by a title
    // too, the result is the one made afresh, to the bit, and another
    // holder keeps the old one.
    void writtenOverAnOldLine()
    {
        QFETCH(int, old);
        QFETCH(bool, held);
        const QPointF a(10.0, 20.0);
        // Covers the different ways a line comes about: a whole cubic, one that needs splitting,
        // an organic curve, two points passed through, a curve collapsed to a point and one that
        // returns to its start.
        const struct
        {
            QPolygonF controls;
            bool organic;
        } cases[] = {
            { QPolygonF({ a, QPointF(70, 60), QPointF(-30, 160), QPointF(10, 220) }), false },
            { QPolygonF({ a, QPointF(50, 0), QPointF(90, 40), QPointF(130, 10), QPointF(170, 90) }), false },
            { QPolygonF({ a, QPointF(60, -10), QPointF(90, 30), QPointF(0, 80), QPointF(-40, 10), QPointF(5, 5) }),
              true },
            { QPolygonF({ a, QPointF(-5, 40) }), false },
            { QPolygonF({ a, a, a, a }), false },
            { QPolygonF({ a, QPointF(80, 0), QPointF(80, 90), a }), false },
        };
        for (const auto& each : cases) {
            const QString what = QStringLiteral("%1 points%2").arg(each.controls.size()).arg(each.organic ? ", organic" : "");
            // Kept apart from the line as the reference for the holder. The point (7, 7) is in
            // none of the cases, so a leftover is easy to tell.
            const QPolygonF before(old, QPointF(7.0, 7.0));
            QPolygonF line = before;
            // A long line leaves room: it kept that of a curve before.
            line.reserve(old * 2);
            // Copied after the reserve, so that holder and line share the roomy block. Writing in
            // place without detaching would change the holder too.
            const QPolygonF holder = held ? line : QPolygonF();
            QRectF bounds(1, 2, 3, 4);
            LinkPath::curveLine(each.controls.constData(), each.controls.size(), each.organic, line, &bounds);
            QRectF freshBounds;
            const QPolygonF fresh = LinkPath::curveLine(each.controls, each.organic, &freshBounds);
            QVERIFY2(line.size() == fresh.size() && samePolygon(line, fresh), qPrintable(what));
            QVERIFY2(sameBits(bounds, freshBounds), qPrintable(what));
            if (held)
                QVERIFY2(holder == before, qPrintable(what));

            // The first end width makes the line narrow; the second equals the start width and
            // takes the case of one width all along.
            for (const double end : { 0.3483, 2.51 }) {
                QList<double> widths(old, 9.0);
                widths.reserve(old * 2);
                const QList<double> heldWidths = held ? widths : QList<double>();
                LinkPath::vertexWidths(fresh, 2.51, end, widths);
                // Exact equality is meant: reusing a block must not change a single result.
                QVERIFY2(widths == LinkPath::vertexWidths(fresh, 2.51, end), qPrintable(what));
                if (held)
                    QVERIFY2(heldWidths == QList<double>(old, 9.0), qPrintable(what));
            }
        }
    }

    void dashHoles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("a");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("holes");
        QTest::newRow("solid") << int(Qt::SolidLine) << 6 << 1000.0 << 0;
        QTest::newRow("no pen") << int(Qt::NoPen) << 6 << 1000.0 << 0;
        // Here a hole comes every 12 units: 120 / 12 = 10. The dotted row has one every 6 units,
        // and the dash-dot row two every 18, which makes 20 on 180.
        QTest::newRow("dash") << int(Qt::DashLine) << 1 << 120.0 << 10;
        QTest::newRow("dot") << int(Qt::DotLine) << 1 << 60.0 << 10;
        QTest::newRow("dash dot") << int(Qt::DashDotLine) << 1 << 180.0 << 20;
        QTest::newRow("width 0") << int(Qt::DashLine) << 0 << 1000.0 << 0;
        // At one hole every 6 units this length would ask for more than 166,000 holes, so the
        // limit decides the count.
        QTest::newRow("capped") << int(Qt::DotLine) << 1 << 1.0e6 << LinkPath::MaxDashHoles;
    }

    void dashHoles()
    {
        QFETCH(int, style);
        QFETCH(int, a);
        QFETCH(double, length);
        QFETCH(int, holes);
        // The doubled first point puts a segment without length ahead of the real one; it must add
        // no hole and no NaN.
        const QPolygonF line({ QPointF(0, 0), QPointF(0, 0), QPointF(length, 0) });
        const QPainterPath path = LinkPath::dashHoles(line, a, Qt::PenStyle(style));
        QVERIFY(finitePath(path));
        // Five elements per square.
        QCOMPARE(path.elementCount() / 5, holes);
    }

    void vertexWidths()
    {
        // The segments are 30 and 70 long, so the middle point lies at 0.3 of the length, not at
        // half as its index would suggest.
        const QPolygonF line({ QPointF(0, 0), QPointF(30, 0), QPointF(30, 70) });
        const QList<double> widths = LinkPath::vertexWidths(line, 2.51, 0.3483);
        QCOMPARE(widths.size(), 3);
        QCOMPARE(widths.first(), 2.51);
        QVERIFY(std::abs(widths.last() - 0.3483) < 1e-9);
        // The width falls by a constant ratio, not by a constant amount: 2.51 * (0.3483 / 2.51) ^
        // 0.3 is about 1.39, where an even fall would give about 1.86.
        QVERIFY(std::abs(widths.at(1) - 2.51 * std::pow(0.3483 / 2.51, 0.3)) < 1e-9);
        // A line without length falls by the point index.
        const QList<double> still = LinkPath::vertexWidths(QPolygonF({ QPointF(1, 1), QPointF(1, 1) }), 2.0, 1.0);
        QCOMPARE(still, QList<double>({ 2.0, 1.0 }));
        QCOMPARE(LinkPath::vertexWidths(line, 4.0, 4.0), QList<double>({ 4.0, 4.0, 4.0 }));
        // Only a band of exactly one width is one width all along.
        const double nearly = std::nextafter(4.0, 5.0);
        // The end width is the next double above 4.0. A fuzzy test for equal widths would treat
        // the two as one and return 4.0 for the last point.
        const QList<double> falling = LinkPath::vertexWidths(line, 4.0, nearly);
        // Compared with == because QCOMPARE is fuzzy for doubles and could not tell the two widths
        // apart.
        QVERIFY(falling.last() == nearly);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc file has to be included
// below; without it the meta-object through which Qt Test finds the slots would be undefined.
ORBEL_TEST_MAIN(TestCanvasLinkGeometry)

#include "tst_canvaslinkgeometry.moc"
