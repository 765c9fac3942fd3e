// A link's collision query answers exactly as the test against its stroked
// hit area does, for query rectangles all around and across the link, in
// every line style and width; only faster where the query lies clear of it.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsObject>
#include <QPainterPath>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

// Qt Test runs init and cleanup around every data row, so each row builds its own fixture and its
// own link item on fresh services, and no geometry carries over from the row before.
class TestCanvasLinkQuickHit : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void sameAnswerAsTheHitArea_data()
    {
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("widthStyle");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<QPointF>("toIdea");
        QTest::newRow("straight, width 1") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << 1
                                           << QPointF(600, 300);
        QTest::newRow("straight, width 6") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << 6
                                           << QPointF(600, 300);
        QTest::newRow("spline, graduated") << int(Enums::LineSpline) << int(Enums::LineWidthGraduated) << 3
                                           << QPointF(-500, 400);
        QTest::newRow("flowchart") << int(Enums::LineFlowchart) << int(Enums::LineWidthConstant) << 2
                                   << QPointF(400, -350);
        QTest::newRow("organic, graduated") << int(Enums::LineOrganic) << int(Enums::LineWidthGraduated) << 4
                                            << QPointF(-300, -500);
        // With A and B both at (0, 0) the centre line has no length. The row still demands equal
        // answers and more misses than hits, but is excused from having to hit anything.
        QTest::newRow("both ends at one place") << int(Enums::LinePolygon) << int(Enums::LineWidthConstant) << 2
                                                << QPointF(0, 0);
    }
    void sameAnswerAsTheHitArea()
    {
        QFETCH(int, lineStyle);
        QFETCH(int, widthStyle);
        QFETCH(int, lineWidth);
        QFETCH(QPointF, toIdea);
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(toIdea.x(), toIdea.y()));
        // The style, width style and width are set before attach, so the item looked up afterwards
        // is first shown with the row's final values.
        LinkNode* link = fixture.link(a, b);
        link->setLineStyle(lineStyle);
        link->setLineWidthStyle(widthStyle);
        link->setLineWidth(lineWidth);
        fixture.attach();
        CanvasLinkNode* item = fixture.itemOf(link);
        QVERIFY(item);

        // Small squares (a hover's pixel at a low zoom) and a thin long
        // rectangle, on a grid over the link's whole bounding rectangle.
        const QRectF area = item->boundingRect().adjusted(-30, -30, 30, 30);
        int hits = 0;
        int misses = 0;
        // The rectangle reaches 30 beyond the bounds on each side, so the outer queries lie clear
        // of the link. At a step of 7.3 the 3 and 0.5 squares leave gaps between them, while the
        // 40 wide strip overlaps its neighbours along x. All coordinates are the item's own, as
        // both boundingRect and collidesWithPath use them.
        for (double y = area.top(); y <= area.bottom(); y += 7.3) {
            for (double x = area.left(); x <= area.right(); x += 7.3) {
                for (const QSizeF& size : { QSizeF(3, 3), QSizeF(0.5, 0.5), QSizeF(40, 1) }) {
                    QPainterPath query;
                    query.addRect(QRectF(QPointF(x, y), size));
                    // Naming the base class skips the item's override and runs Qt's own test
                    // against shape(), which gives the reference answer for this query.
                    const bool expected = item->QGraphicsObject::collidesWithPath(query, Qt::IntersectsItemShape);
                    if (item->collidesWithPath(query, Qt::IntersectsItemShape) != expected)
                        QFAIL(qPrintable(QStringLiteral("differs at %1, %2 (%3 x %4)")
                                             .arg(x)
                                             .arg(y)
                                             .arg(size.width())
                                             .arg(size.height())));
                    // The conditional yields the counter itself, so one increment serves both
                    // cases. The count follows the reference answer, which the override has
                    // matched by this point.
                    ++(expected ? hits : misses);
                }
            }
        }
        // The grid meets the link where it has a length, and misses it
        // mostly.
        if (toIdea != QPointF(0, 0))
            QVERIFY(hits > 0);
        // Guards the comparison from becoming one-sided: together with the check on hits it shows
        // that both outcomes were really exercised, with clear queries in the majority.
        QVERIFY(misses > hits);

        // Other modes keep the plain test.
        QPainterPath around;
        // One query is enough here: the path encloses the whole bounding rectangle, and the
        // override must agree with the base class for the containing mode too.
        around.addRect(area);
        QCOMPARE(item->collidesWithPath(around, Qt::ContainsItemShape),
                 item->QGraphicsObject::collidesWithPath(around, Qt::ContainsItemShape));
    }
};

ORBEL_TEST_MAIN(TestCanvasLinkQuickHit)

#include "tst_canvaslinkquickhit.moc"
