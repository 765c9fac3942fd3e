// What the pointer finds on a crowded generated map, long links crossing
// everywhere: at points on ideas and just off their corners, on links, beside
// them and at their ends, and on empty canvas, the scene's searches (the
// pixel a hover or a press looks under, the point a press tests) find
// exactly what a walk over every item finds by shape, in the same order, and
// a hover reaches the first of them that takes hover from the canvas, whose
// own search finds the same items in the same order. Also after a
// drag has moved an idea and its link through the scene's index. And while
// an idea is dragged across the map, what its hover-to-link gesture rests on
// (the ideas its shape meets, the topmost link its shape meets) is what a
// walk over every item in the scene's stacking order finds.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTest>

#include <algorithm>
#include <memory>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;

namespace {

// Notes the item each hover search ends on: Qt sends the hovered item a
// hover move after any enter events.
// A generated map of 1,000 ideas shown fitted in a 1280 x 800 view.
struct ShownMap
{
    GeneratedMap map{ QStringLiteral("bushy"), 1000 };
    Canvas* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    std::unique_ptr<CanvasView> view = std::make_unique<CanvasView>(canvas, nullptr);

    ~ShownMap() { clear(); }
    // Shows the map and fits it, false where a step failed.
    bool show()
    {
        view->setFitOnNextShow(false);
        view->resize(1280, 800);
        canvas->setDocumentNode(map.document()->documentNode());
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        view->fitToView();
        return QTest::qWaitFor([this] { return !canvas->isAnimating(); });
    }
    void clear()
    {
        view.reset();
        delete canvas;
        canvas = nullptr;
    }
};

class HoverWatch : public QGraphicsItem
{
public:
    QGraphicsItem* hovered = nullptr;
    int moves = 0;

    HoverWatch() { setFlag(ItemHasNoContents); }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override
    {
        if (event->type() == QEvent::GraphicsSceneHoverMove) {
            hovered = watched;
            ++moves;
        }
        return false;
    }
};

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(viewport, &event);
}

// What the scene's searches look at: shown items at least a thousandth
// opaque (fainter ones count as fully transparent).
bool shown(const QGraphicsItem* item)
{
    return item->isVisible() && item->effectiveOpacity() >= 0.001;
}

// Every shown item whose shape meets the scene area, topmost first, asking
// each item's shape itself, without the index and without the links' quick
// refusal. Items whose bounding rectangle lies clear of the area are passed
// over: the test proves at its end that no shape leaves its rectangle.
QList<QGraphicsItem*> walkedUnderArea(const QList<QGraphicsItem*>& all, const QRectF& area)
{
    QPainterPath query;
    query.addRect(area);
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* item : all) {
        if (!item->sceneBoundingRect().adjusted(-1, -1, 1, 1).intersects(area))
            continue;
        const QPainterPath shape = item->isClipped() ? item->clipPath() : item->shape();
        if (!shape.isEmpty() && item->mapFromScene(query).intersects(shape))
            found.append(item);
    }
    return found;
}

// Every shown item that holds the scene point, topmost first; a link is
// asked by its stroked shape itself, without its quick refusal.
QList<QGraphicsItem*> walkedUnderPoint(const QList<QGraphicsItem*>& all, const QPointF& point)
{
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* item : all) {
        if (!item->sceneBoundingRect().adjusted(-1, -1, 1, 1).contains(point))
            continue;
        const QPointF at = item->mapFromScene(point);
        const bool holds = item->type() == CanvasLinkNode::Type
            ? static_cast<const CanvasLinkNode*>(item)->linkNode() && item->shape().contains(at)
            : item->contains(at);
        if (holds)
            found.append(item);
    }
    return found;
}

// The hover-to-link gesture's rule over a walk of every item, topmost
// first: the shown ideas whose bounds meet the dragged idea's and whose shape
// meets its shape; among the shown links of the layer whose bounds meet, the
// first whose shape meets, none when a locked one is near and none of those
// touching or one of them is locked.
struct Resting
{
    QList<CanvasIdeaNode*> ideas;
    CanvasLinkNode* link = nullptr;
};

Resting walkedResting(const Canvas* canvas, const CanvasIdeaNode* dragged, const QList<QGraphicsItem*>& all)
{
    const QRectF area = dragged->sceneBoundingRect();
    const int layer = canvas->currentLayer();
    Resting found;
    QList<CanvasLinkNode*> touching;
    bool lockedNear = false;
    for (QGraphicsItem* item : all) {
        if (item == dragged || !item->sceneBoundingRect().intersects(area))
            continue;
        if (item->type() == CanvasIdeaNode::Type) {
            auto* idea = static_cast<CanvasIdeaNode*>(item);
            if (idea->isShownOnLayer(layer) && dragged->collidesWithItem(idea, Qt::IntersectsItemShape))
                found.ideas.append(idea);
        } else if (item->type() == CanvasLinkNode::Type) {
            auto* link = static_cast<CanvasLinkNode*>(item);
            const Orbel::Document::DrawableNode* node = link->node();
            if (!node || !node->isVisible(layer) || node->isCollapsed(layer))
                continue;
            lockedNear = lockedNear || link->isLocked();
            if (dragged->collidesWithItem(link, Qt::IntersectsItemShape))
                touching.append(link);
        }
    }
    bool lockedTouching = false;
    for (const CanvasLinkNode* link : std::as_const(touching))
        lockedTouching = lockedTouching || link->isLocked();
    if (!touching.isEmpty() && !(lockedNear && lockedTouching))
        found.link = touching.first();
    return found;
}

QList<CanvasIdeaNode*> sortedByAddress(QList<CanvasIdeaNode*> ideas)
{
    std::sort(ideas.begin(), ideas.end());
    return ideas;
}

QString described(const QList<QGraphicsItem*>& items)
{
    QStringList parts;
    for (const QGraphicsItem* item : items)
        parts.append(QStringLiteral("%1@%2").arg(item->type()).arg(quintptr(item), 0, 16));
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestPointerSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase()
    {
        Orbel::Test::flushDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void searchesFindWhatAWalkFinds_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("dragFirst");
        QTest::newRow("fit zoom") << 0.0 << false;
        QTest::newRow("fit zoom, after a drag") << 0.0 << true;
        QTest::newRow("zoom 1, after a drag") << 1.0 << true;
    }
    void searchesFindWhatAWalkFinds()
    {
        QFETCH(double, zoom);
        QFETCH(bool, dragFirst);
        ShownMap shownMap;
        QVERIFY(shownMap.map.isComplete());
        QVERIFY(shownMap.show());
        GeneratedMap& map = shownMap.map;
        Canvas* canvas = shownMap.canvas;
        CanvasView* view = shownMap.view.get();
        QWidget* viewport = view->viewport();

        const QList<CanvasIdeaNode*> ideas = canvas->ideaItems();
        const QList<CanvasLinkNode*> links = canvas->linkItems();
        QVERIFY(ideas.size() == 1000 && links.size() == 999);
        if (dragFirst) {
            // A leaf across the map: its item and its link move through the
            // index, and the dragged idea comes to the top.
            CanvasIdeaNode* dragged = canvas->canvasItemForId(map.ideas().back());
            QVERIFY(dragged);
            const QPointF before = dragged->pos();
            const QPoint from = view->mapFromScene(before);
            const QPoint to = viewport->rect().center() + QPoint(37, -21);
            sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            for (int i = 1; i <= 12; ++i)
                sendMouse(viewport, QEvent::MouseMove, from + (to - from) * i / 12, Qt::NoButton, Qt::LeftButton);
            sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            QTRY_VERIFY(!canvas->isAnimating());
            QVERIFY(dragged->pos() != before);
        }
        if (zoom > 0.0) {
            canvas->setZoom(zoom);
            QTRY_VERIFY(!canvas->isAnimating());
            view->centerOn(canvas->canvasItemForId(map.ideas().back()));
        }
        QCoreApplication::processEvents();
        QVERIFY(view->transform().type() <= QTransform::TxScale);

        // The pixels to look under, in the viewport.
        QList<QPoint> probes;
        for (qsizetype k = 0; k < ideas.size(); k += 9) {
            const QRect r = view->mapFromScene(ideas.at(k)->sceneBoundingRect()).boundingRect();
            probes << r.center() << r.topLeft() << r.bottomRight() << r.topLeft() - QPoint(1, 1)
                   << r.bottomRight() + QPoint(1, 1) << QPoint(r.right() + 1, r.top());
        }
        for (qsizetype k = 0; k < links.size(); k += 7) {
            const CanvasLinkNode* link = links.at(k);
            const QPolygonF& line = link->centreLine();
            if (line.size() < 2)
                continue;
            probes << view->mapFromScene(link->mapToScene(link->fromEnd()))
                   << view->mapFromScene(link->mapToScene(link->toEnd()));
            const QPointF a = view->mapFromScene(link->mapToScene(line.at(0)));
            const QPointF b = view->mapFromScene(link->mapToScene(line.at(1)));
            const QPointF middle = (a + b) / 2;
            const double length = QLineF(a, b).length();
            const QPointF across = length > 0 ? QPointF(b.y() - a.y(), a.x() - b.x()) / length : QPointF(0, 1);
            for (int off : { -4, -2, -1, 0, 1, 2, 4 })
                probes << (middle + across * off).toPoint();
        }
        for (int y = 3; y < viewport->height(); y += 53) {
            for (int x = 5; x < viewport->width(); x += 71)
                probes << QPoint(x, y);
        }

        auto* watch = new HoverWatch;
        canvas->addItem(watch);
        for (QGraphicsItem* item : canvas->items()) {
            if (item != watch)
                item->installSceneEventFilter(watch);
        }

        // Every shown item, topmost first, as the scene orders them all.
        QList<QGraphicsItem*> all;
        for (QGraphicsItem* item : canvas->items(Qt::DescendingOrder)) {
            if (item != watch && shown(item))
                all.append(item);
        }
        int onIdeas = 0;
        int onLinks = 0;
        int onNothing = 0;
        int hoverChecks = 0;
        const QTransform toScene = view->viewportTransform().inverted();
        for (const QPoint& at : std::as_const(probes)) {
            if (!viewport->rect().contains(at))
                continue;
            // The pixel, as a hover or a press looks under it.
            const QRectF pixel = toScene.mapRect(QRectF(at, QSizeF(1, 1)));
            const QList<QGraphicsItem*> expected = walkedUnderArea(all, pixel);
            const QList<QGraphicsItem*> found = view->items(at);
            if (found != expected)
                QFAIL(qPrintable(QStringLiteral("under pixel %1, %2: found %3, walk %4")
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(described(found), described(expected))));
            bool idea = false;
            bool link = false;
            for (const QGraphicsItem* item : std::as_const(expected)) {
                idea = idea || item->type() == CanvasIdeaNode::Type;
                link = link || item->type() == CanvasLinkNode::Type;
            }
            onIdeas += idea ? 1 : 0;
            onLinks += link ? 1 : 0;
            onNothing += expected.isEmpty() ? 1 : 0;

            // The point a press tests first.
            const QPointF point = view->mapToScene(at);
            const QList<QGraphicsItem*> atPoint = canvas->items(point, Qt::IntersectsItemShape, Qt::DescendingOrder);
            const QList<QGraphicsItem*> walkedAtPoint = walkedUnderPoint(all, point);
            if (atPoint != walkedAtPoint)
                QFAIL(qPrintable(QStringLiteral("at point %1, %2: found %3, walk %4")
                                     .arg(point.x())
                                     .arg(point.y())
                                     .arg(described(atPoint), described(walkedAtPoint))));

            // The canvas's hover search finds the same.
            const QList<QGraphicsItem*> hoverFound =
                Orbel::MMView::CanvasHover::itemsAtPixel(canvas, viewport->mapToGlobal(at), point, viewport);
            // Compared by std::equal: Qt 6.4 compares two empty lists with
            // memcmp on a null pointer when one was never allocated.
            if (!std::equal(hoverFound.cbegin(), hoverFound.cend(), expected.cbegin(), expected.cend()))
                QFAIL(qPrintable(QStringLiteral("hover under pixel %1, %2: found %3, walk %4")
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(described(hoverFound), described(expected))));

            // A hover there ends on the first that takes hover.
            QGraphicsItem* first = nullptr;
            for (QGraphicsItem* item : std::as_const(expected)) {
                if (Orbel::MMView::CanvasHover::takesHover(item)) {
                    first = item;
                    break;
                }
            }
            QCOMPARE(Orbel::MMView::CanvasHover::hoverItemAt(canvas, viewport->mapToGlobal(at), point, viewport), first);
            watch->hovered = nullptr;
            watch->moves = 0;
            sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            QCOMPARE(watch->hovered, first);
            QCOMPARE(watch->moves, first ? 1 : 0);
            ++hoverChecks;
        }
        // The probes cover every kind of place.
        QVERIFY2(onIdeas > 50 && onLinks > 50 && onNothing > 0,
                 qPrintable(QStringLiteral("%1 on ideas, %2 on links, %3 on nothing of %4")
                                .arg(onIdeas)
                                .arg(onLinks)
                                .arg(onNothing)
                                .arg(hoverChecks)));

        // What the walk trusts: no item draws or takes the pointer outside
        // its bounding rectangle, by which the index files it.
        for (const QGraphicsItem* item : canvas->items()) {
            if (item == watch || !shown(item))
                continue;
            const QRectF bounds = item->boundingRect();
            const QRectF shapeBounds = item->shape().controlPointRect();
            if (!shapeBounds.isEmpty() && !bounds.contains(shapeBounds))
                QFAIL(qPrintable(QStringLiteral("item of type %1: shape outside its bounds").arg(item->type())));
        }

        canvas->removeItem(watch);
        delete watch;
        shownMap.clear();
        Orbel::Test::flushDeletes();
    }

    void draggedIdeaRestsOnWhatAWalkFinds_data()
    {
        QTest::addColumn<int>("lockEvery");
        QTest::newRow("no locked link") << 0;
        QTest::newRow("every 40th link locked") << 40;
        QTest::newRow("every 4th link locked") << 4;
    }
    void draggedIdeaRestsOnWhatAWalkFinds()
    {
        QFETCH(int, lockEvery);
        ShownMap shownMap;
        QVERIFY(shownMap.map.isComplete());
        QVERIFY(shownMap.show());
        GeneratedMap& map = shownMap.map;
        Canvas* canvas = shownMap.canvas;
        CanvasView* view = shownMap.view.get();
        QWidget* viewport = view->viewport();
        const QList<CanvasLinkNode*> links = canvas->linkItems();
        QVERIFY(links.size() == 999);
        if (lockEvery > 0) {
            for (qsizetype k = 0; k < links.size(); k += lockEvery)
                links.at(k)->node()->setLocked(true);
            QVERIFY(links.first()->isLocked());
        }

        // The scene's stacking order of links, asked pair by pair, links of
        // equal z among them.
        QList<QGraphicsItem*> ordered = canvas->items(Qt::DescendingOrder);
        int equalZ = 0;
        for (qsizetype k = 0; k < links.size(); k += 3) {
            const CanvasLinkNode* a = links.at(k);
            const CanvasLinkNode* b = links.at((k * 31 + 5) % links.size());
            if (a == b)
                continue;
            equalZ += a->zValue() == b->zValue() ? 1 : 0;
            QCOMPARE(a->isStackedAbove(b), ordered.indexOf(a) < ordered.indexOf(b));
            QCOMPARE(b->isStackedAbove(a), ordered.indexOf(b) < ordered.indexOf(a));
        }
        QVERIFY(equalZ > 20);

        // Leaves dragged across the map in small steps, each compared after
        // every step; their links come along.
        int onIdeas = 0;
        int onLinks = 0;
        int onLockedLinks = 0;
        int steps = 0;
        const QRect box = viewport->rect().adjusted(40, 40, -40, -40);
        const QList<QLine> paths = { QLine(box.topLeft(), box.bottomRight()), QLine(box.bottomLeft(), box.topRight()),
                                     QLine(QPoint(box.left(), box.center().y()), QPoint(box.right(), box.center().y())) };
        for (qsizetype p = 0; p < paths.size(); ++p) {
            CanvasIdeaNode* dragged = canvas->canvasItemForId(map.ideas().at(map.ideas().size() - 1 - size_t(p) * 7));
            QVERIFY(dragged);
            QCOMPARE(dragged->ideaNode()->subtreeIdeaCount(0), 1);
            const QPoint from = view->mapFromScene(dragged->pos());
            sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            const QLine path = paths.at(p);
            for (int i = 0; i <= 60; ++i) {
                const QPoint at = path.p1() + (path.p2() - path.p1()) * i / 60;
                sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                ordered = canvas->items(Qt::DescendingOrder);
                const Resting expected = walkedResting(canvas, dragged, ordered);
                const QList<CanvasIdeaNode*> ideas = dragged->ideasTouching();
                QCOMPARE(sortedByAddress(ideas), sortedByAddress(expected.ideas));
                QCOMPARE(dragged->linkTouching(), expected.link);
                onIdeas += expected.ideas.isEmpty() ? 0 : 1;
                onLinks += expected.link ? 1 : 0;
                onLockedLinks += expected.link && expected.link->isLocked() ? 1 : 0;
                ++steps;
            }
            sendMouse(viewport, QEvent::MouseButtonRelease, path.p2(), Qt::LeftButton, Qt::NoButton);
            QTRY_VERIFY(!canvas->isAnimating());
        }
        // The steps cover ideas under the dragged one, links under it, and
        // (with locks) fewer links taken.
        QVERIFY2(onIdeas > 5 && onLinks > 20,
                 qPrintable(QStringLiteral("%1 on ideas, %2 on links of %3").arg(onIdeas).arg(onLinks).arg(steps)));
        QCOMPARE(onLockedLinks, 0);

        shownMap.clear();
        Orbel::Test::flushDeletes();
    }
};

ORBEL_TEST_MAIN(TestPointerSearch)

#include "tst_pointersearch.moc"
