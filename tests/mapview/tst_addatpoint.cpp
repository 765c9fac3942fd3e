// A double click on an empty point of the map adds one idea exactly there,
// at every zoom, tilt and rotation: the idea's stored position is the
// clicked point taken back to the flat map, and its item shows it there
// once the map has grown around it.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QLineF>
#include <QTest>

using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QString text(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

} // namespace

class TestAddAtPoint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void doubleClickAddsAtThePoint_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        // The click lands off the pixel grid of the scene at zoom 3 and 0.7.
        QTest::newRow("flat, zoom 1") << 1.0 << 0.0 << 0.0;
        QTest::newRow("flat, zoom 3") << 3.0 << 0.0 << 0.0;
        QTest::newRow("tilt 2000, zoom 0.5") << 0.5 << 2000.0 << 0.0;
        QTest::newRow("tilt -3000, zoom 0.7") << 0.7 << -3000.0 << 0.0;
        QTest::newRow("rotation 4500") << 1.0 << 0.0 << 4500.0;
        QTest::newRow("tilt 4000, rotation 13000, zoom 3") << 3.0 << 4000.0 << 13000.0;
    }
    void doubleClickAddsAtThePoint()
    {
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        InputFixture& f = *m_fixture;
        // Away from the rotation centre, where the depth of a tilted picture
        // counts.
        IdeaNode* first = f.addIdea(QStringLiteral("first"), Vec2D(-150, -120));
        IdeaNode* second = f.addIdea(QStringLiteral("second"), Vec2D(180, -140));
        // A small map: the new idea makes it grow, and with it the depth
        // of the tilted picture.
        f.canvas()->recalculateSceneRect(false);
        if (tilt != 0.0 || rotation != 0.0)
            f.canvas()->set3DMode(true);
        f.canvas()->setTiltAndRotation(tilt, rotation);
        f.canvas()->setZoom(zoom);
        QTRY_VERIFY(m_fixture->settled());
        f.view()->centerOn(f.canvas()->mapTo3D(QPointF(0, 0)));
        // A first click in 3D gives the layer its rotation centre, in the
        // same undo step as the idea; the second click is looked at.
        f.clearHistory();
        f.doubleClick(f.viewport()->rect().center() + QPoint(-60, 150));
        QTRY_COMPARE(f.canvas()->ideaItemCount(), 3);
        QTRY_VERIFY(m_fixture->settled());
        QCOMPARE(f.stack()->count(), 1);
        f.clearHistory();

        const QPoint point = f.viewport()->rect().center() + QPoint(230, 170);
        const QPointF scenePoint = f.view()->mapToScene(point);
        QVERIFY(!f.canvas()->isSpotOccupied(scenePoint));
        const QPointF clicked = f.canvas()->mapFrom3D(scenePoint);
        f.doubleClick(point);
        QTRY_COMPARE(f.canvas()->ideaItemCount(), 4);
        QTRY_VERIFY(m_fixture->settled());
        QCOMPARE(f.stack()->count(), 1);

        const CanvasIdeaNode* added = f.canvas()->ideaItems().last();
        QVERIFY(added && added->ideaNode() && added->ideaNode() != first && added->ideaNode() != second);
        const Vec2D stored = added->ideaNode()->position(0);
        const QPointF storedAt(stored.x, stored.y);
        QVERIFY2(QLineF(storedAt, clicked).length() <= 0.5,
                 qPrintable(QStringLiteral("clicked %1, stored %2").arg(text(clicked), text(storedAt))));
        const QPointF shown = f.canvas()->mapFrom3D(added->pos());
        QVERIFY2(QLineF(shown, clicked).length() <= 0.5,
                 qPrintable(QStringLiteral("clicked %1, shown %2").arg(text(clicked), text(shown))));
        // Every other idea is shown where the new mapping puts it, too.
        for (const IdeaNode* other : { first, second }) {
            const QPointF shownAt = f.canvas()->mapFrom3D(f.itemOf(other)->pos());
            const Vec2D otherAt = other->position(0);
            QVERIFY2(QLineF(shownAt, QPointF(otherAt.x, otherAt.y)).length() <= 0.5,
                     qPrintable(other->title() + QLatin1Char(' ') + text(shownAt)));
        }
    }
};

ORBEL_TEST_MAIN(TestAddAtPoint)

#include "tst_addatpoint.moc"
