// A link item's outline, written in place: the line's width to either side
// of every centre-line point that has a direction, one side forwards and the
// other backwards, each offset taken on the flat map. Compared bit for bit
// with the outline built point by point from the item's centre line.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QPolygonF>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::CanvasFixture;
using Orbel::Test::samePolygon;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;

namespace {

// Point by point, as the outline was built before it was written in place.
QPolygonF outlineOf(const Canvas* canvas, const CanvasLinkNode* item)
{
    const QPolygonF& line = item->centreLine();
    const qsizetype n = line.size();
    const double w = item->effectiveLineWidth();
    QPolygonF outline;
    QPolygonF otherSide;
    for (qsizetype j = 0; j < n; ++j) {
        // The direction at a point runs from the neighbour before it to the neighbour after it,
        // with the index held inside the line at both ends. With three points, j = 0 takes point 1
        // minus point 0, j = 1 takes 2 minus 0, and j = 2 takes 2 minus 1.
        const QPointF d = line.at(std::min<qsizetype>(j + 1, n - 1)) - line.at(std::max<qsizetype>(j - 1, 0));
        const double length = std::hypot(d.x(), d.y());
        // The negated test skips a length that is not a number as well as zero; dividing by either
        // would put unusable offsets into the outline.
        if (!(length > 0.0))
            continue;
        // The direction turned by a quarter and scaled to the line width: d = (3, 4) has length 5,
        // so w = 5 gives the offset (-4, 3). The order of multiplying and dividing can change the
        // last bits of the result, which matter here.
        const Vec2D offset(w * -d.y() / length, w * d.x() / length);
        const Vec2D q = canvas->mapFrom3D(Vec2D(line.at(j).x(), line.at(j).y()));
        outline.append(canvas->mapTo3D(QPointF(q.x - offset.x, q.y - offset.y)));
        // Prepending reverses this side, so the joined polygon runs along one side and comes back
        // along the other instead of crossing over.
        otherSide.prepend(canvas->mapTo3D(QPointF(q.x + offset.x, q.y + offset.y)));
    }
    return outline + otherSide;
}

} // namespace

// Qt Test runs init and cleanup around every data row, so a row starts with new canvas services.
// The fixture is local to the test body and is gone before cleanup destroys the services.
class TestAttachLinkOutline : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void outlineFollowsTheCentreLine_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<bool>("bent");
        QTest::addColumn<bool>("backAndForth");
        QTest::addColumn<bool>("graduated");
        QTest::addColumn<double>("tilt");
        QTest::newRow("straight") << int(Enums::LinePolygon) << false << false << false << 0.0;
        QTest::newRow("spline through bends") << int(Enums::LineSpline) << true << false << false << 0.0;
        QTest::newRow("organic through bends") << int(Enums::LineOrganic) << true << false << true << 0.0;
        // The middle point's neighbours coincide: it has no side.
        QTest::newRow("there and back") << int(Enums::LinePolygon) << true << true << false << 0.0;
        QTest::newRow("spline, tilted") << int(Enums::LineSpline) << true << false << false << 3500.0;
    }
    void outlineFollowsTheCentreLine()
    {
        QFETCH(int, lineStyle);
        QFETCH(bool, bent);
        QFETCH(bool, backAndForth);
        QFETCH(bool, graduated);
        QFETCH(double, tilt);

        CanvasFixture fixture;
        IdeaNode* from = fixture.addIdea(QStringLiteral("From"), Vec2D(0, 0));
        IdeaNode* to = fixture.addIdea(QStringLiteral("To"), Vec2D(420, 130));
        LinkNode* link = fixture.link(from, to);
        if (bent) {
            Vec2DList points;
            if (backAndForth) {
                points.append(Vec2D(0.0, 0.0));
                points.append(Vec2D(0.0, 1.0));
                points.append(Vec2D(0.0, 0.0));
            } else {
                points.append(Vec2D(0.0, 0.0));
                points.append(Vec2D(0.3, 0.3));
                points.append(Vec2D(-0.2, 0.7));
                points.append(Vec2D(0.0, 1.0));
            }
            link->setUseDefaultShape(false);
            link->setPoints(points);
        }
        link->setLineStyle(lineStyle);
        link->setLineWidth(5);
        if (graduated)
            link->setLineWidthStyle(Enums::LineWidthGraduated);
        fixture.canvas()->setTiltAndRotation(tilt, 1200.0);

        const CanvasLinkNode* item = fixture.itemOf(link);
        QVERIFY(item && item->hasEndItems());
        // With a single point both clamped neighbours would be that point, and an empty expected
        // outline would prove nothing.
        QVERIFY(item->centreLine().size() >= 2);
        // One point has no direction and the others give two outline points each, so a centre line
        // of 3 points must give 4. This shows that the row really meets the skipped case.
        if (backAndForth)
            QCOMPARE(item->outline().size(), 2 * (item->centreLine().size() - 1));
        QVERIFY(samePolygon(item->outline(), outlineOf(fixture.canvas(), item)));
    }
};

ORBEL_TEST_MAIN(TestAttachLinkOutline)

#include "tst_attachlinkoutline.moc"
