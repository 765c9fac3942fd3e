// The scene's searches while an idea with a large subtree is dragged, step
// by step, out of the map (each step grows the scene rectangle) and within
// it (the rectangle stays): after every step and after the release, what
// the scene finds in an area or at a point is what a walk over every item
// finds, the same items in the same order.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::Test::InputFixture;
using Orbel::Test::walkedItems;
using Orbel::UIUtil::Vec2D;

namespace {

QString described(const QList<QGraphicsItem*>& items)
{
    QStringList names;
    for (const QGraphicsItem* item : items)
        names.append(QStringLiteral("%1@%2").arg(item->type()).arg(quintptr(item), 0, 16));
    return names.join(QLatin1Char(' '));
}

// Compares the scene's area and point searches with the walk over a grid
// of areas across the map and at each idea; empty when all agree.
QString compareSearches(const Canvas* canvas, const QList<IdeaNode*>& ideas)
{
    QRectF map;
    for (const QGraphicsItem* item : canvas->items())
        map |= item->sceneBoundingRect();
    for (int mode : { int(Qt::IntersectsItemBoundingRect), int(Qt::IntersectsItemShape) }) {
        const auto selection = Qt::ItemSelectionMode(mode);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 8; ++column) {
                const QRectF area(map.left() + column * map.width() / 8, map.top() + row * map.height() / 6,
                                  map.width() / 6, map.height() / 5);
                const QList<QGraphicsItem*> found = canvas->items(area, selection, Qt::DescendingOrder);
                const QList<QGraphicsItem*> walked = walkedItems(canvas, area, selection);
                if (found != walked)
                    return QStringLiteral("area %1,%2 mode %3: found %4, walked %5")
                        .arg(row)
                        .arg(column)
                        .arg(mode)
                        .arg(described(found), described(walked));
            }
        }
        for (const IdeaNode* idea : ideas) {
            const QGraphicsItem* item = canvas->canvasItemForId(idea);
            const QRectF point(item->pos(), QSizeF(0.5, 0.5));
            const QList<QGraphicsItem*> found = canvas->items(point, selection, Qt::DescendingOrder);
            const QList<QGraphicsItem*> walked = walkedItems(canvas, point, selection);
            if (found != walked || !found.contains(item))
                return QStringLiteral("at %1: found %2, walked %3")
                    .arg(idea->title(), described(found), described(walked));
        }
    }
    return {};
}

} // namespace

class TestDragIndex : public QObject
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

    // A root with a few ideas on one side and, on the other, a hub with a
    // ring of 24 children; the hub is dragged with them in ten steps.
    void searchesHoldThroughADrag_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("grows");
        QTest::newRow("out of the map") << QPoint(300, 160) << true;
        QTest::newRow("within the map") << QPoint(-200, 0) << false;
    }
    void searchesHoldThroughADrag()
    {
        QFETCH(QPoint, by);
        QFETCH(bool, grows);
        InputFixture& f = *m_fixture;
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(-200, 0));
        QList<IdeaNode*> ideas{ root };
        for (int k = 0; k < 6; ++k) {
            ideas.append(f.addIdea(QStringLiteral("side %1").arg(k), Vec2D(-420, k * 70.0 - 175)));
            f.link(root, ideas.last());
        }
        IdeaNode* hub = f.addIdea(QStringLiteral("hub"), Vec2D(120, 0));
        f.link(root, hub);
        ideas.append(hub);
        for (int k = 0; k < 24; ++k) {
            const double angle = k * 2 * std::numbers::pi / 24;
            ideas.append(f.addIdea(QStringLiteral("ring %1").arg(k),
                                   Vec2D(120 + 170 * std::cos(angle), 150 * std::sin(angle))));
            f.link(hub, ideas.last());
        }
        f.clearHistory();
        Canvas* canvas = f.canvas();
        // The scene rectangle the map itself gives, which a drag out of the
        // map grows.
        canvas->recalculateSceneRect(false);
        f.view()->centerOn(QPointF(-60, 0));
        QCoreApplication::processEvents();
        QVERIFY(f.settled());
        QCOMPARE(compareSearches(canvas, ideas), QString());

        const QPoint from = f.viewPoint(hub);
        const QRectF before = canvas->sceneRect();
        int changes = 0;
        f.press(from);
        for (int step = 1; step <= 10; ++step) {
            const QRectF last = canvas->sceneRect();
            f.move(from + by * step / 10);
            changes += canvas->sceneRect() == last ? 0 : 1;
            const QString differs = compareSearches(canvas, ideas);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(differs)));
        }
        QVERIFY(canvas->canvasItemForId(hub)->pos().x() != 120);
        // Out of the map the rectangle grows at (nearly) every step.
        QVERIFY2(grows ? changes >= 8 : changes == 0, qPrintable(QString::number(changes)));
        QCOMPARE(canvas->sceneRect() == before, !grows);
        f.release(from + by);
        QTRY_VERIFY(f.settled());
        QCOMPARE(compareSearches(canvas, ideas), QString());
    }
};

ORBEL_TEST_MAIN(TestDragIndex)

#include "tst_dragindex.moc"
