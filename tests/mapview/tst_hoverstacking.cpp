// The canvas's hover search orders the items it finds by what their
// top-level items were stacked by when they last told the index: after a
// stacking value or the flag that puts an item behind its parent changed,
// it still finds, at every pixel of a small map of overlapping ideas and
// links, the item the scene's own search finds first among those that take
// hover, also where the change comes before the index is filed again as a
// whole (a zoom) and where the map is filed anew after it. A stacking value
// that is no number orders nothing: then the scene answers. An idea's raise
// still orders the search after the idea was carried by another and stood
// on its own again, left the scene and came back, or was deleted and
// brought back by an undo.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_hovercompare.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QUuid>

#include <cmath>
#include <limits>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Four ideas piled over one another, each a little off the one before,
// each linked from the hub.
QList<IdeaNode*> addPile(InputFixture& f, IdeaNode* hub)
{
    QList<IdeaNode*> pile;
    for (int k = 0; k < 4; ++k) {
        pile.append(f.addIdea(QStringLiteral("piled idea %1").arg(k), Vec2D(40 + 14 * k, 10 * k)));
        f.link(hub, pile.last());
    }
    return pile;
}

} // namespace

class TestHoverStacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase()
    {
        Orbel::Test::flushDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void followsStackingChanges_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<double>("z");
        QTest::addColumn<bool>("behind");
        QTest::addColumn<bool>("zoomAfter");
        // The lowest of the piled ideas comes to the top, and the top one
        // goes under the others.
        QTest::newRow("the lowest idea raised") << QStringLiteral("lowest") << 50.0 << false << false;
        QTest::newRow("the top idea lowered") << QStringLiteral("top") << -50.0 << false << false;
        QTest::newRow("a link raised over the ideas") << QStringLiteral("link") << 60.0 << false << false;
        QTest::newRow("the top idea put behind") << QStringLiteral("top") << 0.0 << true << false;
        QTest::newRow("the lowest idea raised, then zoomed") << QStringLiteral("lowest") << 50.0 << false << true;
        // No order holds then: the scene answers.
        QTest::newRow("a stacking value that is no number")
            << QStringLiteral("lowest") << std::numeric_limits<double>::quiet_NaN() << false << false;
    }
    void followsStackingChanges()
    {
        QFETCH(QString, changed);
        QFETCH(double, z);
        QFETCH(bool, behind);
        QFETCH(bool, zoomAfter);
        InputFixture f(QSize(480, 360));
        Canvas* canvas = f.canvas();
        // Ideas piled over one another, each a little off the one before,
        // and links across the pile.
        IdeaNode* hub = f.addIdea(QStringLiteral("hub"), Vec2D(-150, 0));
        const QList<IdeaNode*> pile = addPile(f, hub);
        IdeaNode* far = f.addIdea(QStringLiteral("far"), Vec2D(190, 60));
        Orbel::Document::LinkNode* across = f.link(hub, far);
        f.clearHistory();
        f.centreOn(QPointF(20, 20));
        QTRY_VERIFY(!canvas->isAnimating());
        QTRY_VERIFY(f.itemOf(far));
        QGraphicsView* view = f.view();

        // The index is filed by a first search, before the change.
        int before = 0;
        QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 3, 3, &before), QString());

        // The lowest and the top of the pile as the scene stacks them.
        QList<CanvasIdeaNode*> items;
        for (IdeaNode* idea : std::as_const(pile))
            items.append(f.itemOf(idea));
        std::stable_sort(items.begin(), items.end(),
                         [](const CanvasIdeaNode* a, const CanvasIdeaNode* b) { return a->zValue() < b->zValue(); });
        QGraphicsItem* target = nullptr;
        if (changed == QStringLiteral("lowest")) {
            target = items.first();
        } else if (changed == QStringLiteral("top")) {
            target = items.last();
        } else {
            for (CanvasLinkNode* link : canvas->linkItems())
                target = link->linkNode() == across ? link : target;
        }
        QVERIFY(target);
        int shownBefore = 0;
        QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 3, 3, &before, target, &shownBefore), QString());
        if (behind)
            target->setFlag(QGraphicsItem::ItemStacksBehindParent, true);
        else
            target->setZValue(z);
        if (zoomAfter) {
            canvas->setZoom(0.8);
            QTRY_VERIFY(!canvas->isAnimating());
        }
        QCoreApplication::processEvents();

        int onItems = 0;
        int shownAfter = 0;
        const QString failure = Orbel::Test::compareHoverSearch(canvas, view, 3, 3, &onItems, target, &shownAfter);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(onItems > 100, qPrintable(QString::number(onItems)));
        // The change shows: the item is found at more pixels once raised
        // and at fewer once lowered.
        if (std::isnan(z)) {
            const QRectF middle(view->mapToScene(view->viewport()->rect().center()), QSizeF(1, 1));
            QVERIFY(!canvas->hoverIndex()->familiesAt(middle, [](QGraphicsItem*) { return false; }));
        } else if (!zoomAfter) {
            if (z > 0)
                QVERIFY2(shownAfter > shownBefore, qPrintable(QStringLiteral("%1 -> %2").arg(shownBefore).arg(shownAfter)));
            else
                QVERIFY2(shownAfter < shownBefore, qPrintable(QStringLiteral("%1 -> %2").arg(shownBefore).arg(shownAfter)));
        }
    }

    // An idea item finds its own family in the index without a look-up:
    // after it is carried by another idea and stands on its own again,
    // leaves the scene and comes back, or is deleted and brought back by an
    // undo, each raise still orders the search as the scene does.
    void followsRaisesAfterFamilyChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("carried by another idea, then on its own") << QStringLiteral("carried");
        QTest::newRow("out of the scene and back") << QStringLiteral("again");
        QTest::newRow("deleted, then undone") << QStringLiteral("undo");
    }
    void followsRaisesAfterFamilyChanges()
    {
        QFETCH(QString, change);
        InputFixture f(QSize(480, 360));
        Canvas* canvas = f.canvas();
        IdeaNode* hub = f.addIdea(QStringLiteral("hub"), Vec2D(-150, 0));
        const QList<IdeaNode*> pile = addPile(f, hub);
        f.clearHistory();
        f.centreOn(QPointF(0, 20));
        QTRY_VERIFY(!canvas->isAnimating());
        QTRY_VERIFY(f.itemOf(pile.last()));
        QGraphicsView* view = f.view();
        int onItems = 0;
        QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 3, 3, &onItems), QString());

        // Each step changes the family of the lowest piled idea, raises an
        // idea and compares.
        IdeaNode* changed = pile.first();
        CanvasIdeaNode* item = f.itemOf(changed);
        double z = 40.0;
        const auto raiseAndCompare = [&](CanvasIdeaNode* raised, const char* step) {
            raised->setZValue(z);
            z += 5.0;
            QCoreApplication::processEvents();
            int shown = 0;
            const QString failure = Orbel::Test::compareHoverSearch(canvas, view, 3, 3, &shown);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step), failure)));
            QVERIFY2(shown > 100, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step)).arg(shown)));
        };
        raiseAndCompare(item, "before");
        if (QTest::currentTestFailed())
            return;
        if (change == QStringLiteral("carried")) {
            item->setParentItem(f.itemOf(hub));
            raiseAndCompare(item, "carried");
            if (QTest::currentTestFailed())
                return;
            item->setParentItem(nullptr);
            raiseAndCompare(item, "on its own again");
        } else if (change == QStringLiteral("again")) {
            canvas->removeItem(item);
            item->setZValue(-10.0);
            raiseAndCompare(f.itemOf(pile.at(1)), "out of the scene");
            if (QTest::currentTestFailed())
                return;
            canvas->addItem(item);
            raiseAndCompare(item, "back");
        } else {
            const QUuid id = changed->id();
            Orbel::Document::deleteIdea(changed);
            Orbel::Test::flushDeletes();
            QVERIFY(!canvas->findCanvasIdea(id));
            raiseAndCompare(f.itemOf(pile.at(1)), "deleted");
            if (QTest::currentTestFailed())
                return;
            f.stack()->undo();
            CanvasIdeaNode* back = canvas->findCanvasIdea(id);
            QVERIFY(back);
            raiseAndCompare(back, "undone");
        }
    }
};

ORBEL_TEST_MAIN(TestHoverStacking)

#include "tst_hoverstacking.moc"
