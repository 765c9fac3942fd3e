// The canvas's hover index files a moved item again only in the cells it
// left and those it came to, keeping its entries where it stays; and the
// search at a pixel hands the families of a crowded cell out a few at a
// time. After every kind of move (a nudge that keeps most cells, a move
// across the map, away and back, two moves before one search, a move with a
// new stacking value, a drag by the pointer) the canvas's search still finds,
// at every pixel probed, the item the scene's own search finds first among
// those that take hover; and the pixels probed include some whose item comes
// after the first few families of its cell.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_hovercompare.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <cmath>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasHoverIndex;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The most families the index hands out at one probed pixel before the one
// that holds the scene's answer there.
int mostFamiliesBeforeTheAnswer(Canvas* canvas, QGraphicsView* view, int stepX, int stepY)
{
    CanvasHoverIndex* index = canvas->hoverIndex();
    QWidget* viewport = view->viewport();
    int most = 0;
    for (int y = 1; y < viewport->height(); y += stepY) {
        for (int x = 2; x < viewport->width(); x += stepX) {
            const QPoint at(x, y);
            const QGraphicsItem* expected = Orbel::Test::sceneHoverItem(canvas, view, at);
            if (!expected)
                continue;
            const QGraphicsItem* root = expected->topLevelItem();
            const QRectF pixel = view->viewportTransform().inverted().mapRect(QRectF(at, QSizeF(1, 1)));
            int handed = 0;
            bool reached = false;
            const bool answered = index->familiesAt(pixel, [&](QGraphicsItem* family) {
                ++handed;
                reached = family == root;
                return reached;
            });
            if (answered && reached)
                most = std::max(most, handed);
        }
    }
    return most;
}

} // namespace

class TestHoverRefile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase()
    {
        Orbel::Test::flushDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void followsMoves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("an idea nudged") << QStringLiteral("nudge");
        QTest::newRow("an idea moved across the map") << QStringLiteral("across");
        QTest::newRow("an idea moved away and back") << QStringLiteral("back");
        QTest::newRow("two moves before one search") << QStringLiteral("twice");
        QTest::newRow("an idea moved and raised") << QStringLiteral("raise");
        QTest::newRow("an idea dragged by the pointer") << QStringLiteral("drag");
    }
    void followsMoves()
    {
        QFETCH(QString, move);
        InputFixture f(QSize(640, 480));
        Canvas* canvas = f.canvas();
        // Long links from a hub to ideas all around, and a fan of ideas
        // piled near one spot, each linked to the hub: near the hub the
        // links crowd the same cells.
        IdeaNode* hub = f.addIdea(QStringLiteral("hub"), Vec2D(0, 0));
        QList<IdeaNode*> rim;
        for (int k = 0; k < 8; ++k) {
            const double angle = k * 3.14159265358979 / 4 + 0.3;
            rim.append(f.addIdea(QStringLiteral("rim %1").arg(k), Vec2D(270 * std::cos(angle), 190 * std::sin(angle))));
            f.link(hub, rim.last());
        }
        QList<IdeaNode*> fan;
        for (int k = 0; k < 24; ++k) {
            fan.append(f.addIdea(QStringLiteral("fan %1").arg(k), Vec2D(-160 + 5 * k, -120 + 2 * k)));
            f.link(hub, fan.last());
        }
        f.link(rim.at(0), rim.at(4));
        f.link(rim.at(2), rim.at(6));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        QTRY_VERIFY(!canvas->isAnimating());
        QTRY_VERIFY(f.itemOf(fan.last()));
        QGraphicsView* view = f.view();
        // The index is filed by a first search, before the moves.
        int before = 0;
        QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 4, 4, &before), QString());

        IdeaNode* moved = rim.at(1);
        const Vec2D start = moved->position(0);
        const auto moveBy = [moved](double dx, double dy) {
            const Vec2D now = moved->position(0);
            moved->moveTo(0, Vec2D(now.x + dx, now.y + dy), true, false, false);
        };
        if (move == QStringLiteral("nudge")) {
            moveBy(7, 5);
        } else if (move == QStringLiteral("across")) {
            moveBy(-2 * start.x, -2 * start.y);
        } else if (move == QStringLiteral("back")) {
            moveBy(-start.x - 60, -start.y + 40);
            QTRY_VERIFY(f.settled());
            QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 4, 4, &before), QString());
            moveBy(start.x + 60, start.y - 40);
        } else if (move == QStringLiteral("twice")) {
            moveBy(-120, 30);
            QTRY_VERIFY(f.settled());
            moveBy(40, -90);
        } else if (move == QStringLiteral("raise")) {
            moveBy(-start.x + 20, -start.y + 15);
            QTRY_VERIFY(f.settled());
            f.itemOf(moved)->setZValue(f.itemOf(moved)->zValue() + 100);
        } else if (move == QStringLiteral("drag")) {
            const QPoint from = f.viewPoint(moved);
            f.drag(from, from + QPoint(-150, 40), 6);
            QTRY_VERIFY(f.settled());
            QVERIFY(moved->position(0).x != start.x);
        }
        QTRY_VERIFY(f.settled());
        QCoreApplication::processEvents();

        int onItems = 0;
        const QString failure = Orbel::Test::compareHoverSearch(canvas, view, 4, 4, &onItems);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(onItems > 100, qPrintable(QString::number(onItems)));
        // Some answers lie beyond the first few families handed out.
        const int most = mostFamiliesBeforeTheAnswer(canvas, view, 4, 4);
        QVERIFY2(most > 8, qPrintable(QString::number(most)));
        QCOMPARE(canvas->hoverIndex()->askedAlwaysCount(), 0);
    }
};

ORBEL_TEST_MAIN(TestHoverRefile)

#include "tst_hoverrefile.moc"
