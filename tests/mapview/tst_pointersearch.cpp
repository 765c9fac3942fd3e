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
// walk over every item in the scene's stacking order finds. On a small map
// of long crossing links the hover searches also follow every kind of
// change the map goes through: stacking, hiding, collapsing, layers, links
// made, deleted and moved, undo and redo.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/layertransitionanimation.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Document::IdeaNode;
using Orbel::Test::GeneratedMap;
using Orbel::Test::InputFixture;
using Orbel::Test::sendMouse;
using Orbel::UIUtil::Vec2D;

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

QString described(const QList<QGraphicsItem*>& items);

// Compares, at each viewport pixel, the canvas's hover searches and a real
// hover there (when deliver is set) with a walk over every shown item of
// the scene; counts the pixels where the walk found a link and where it
// found an idea on top of a link. Empty on success, else what differed.
struct ProbeCounts
{
    int onLinks = 0;
    int ideaOverLink = 0;
};
QString compareAtPixels(Canvas* canvas, CanvasView* view, const QList<QPoint>& probes, bool deliver,
                        ProbeCounts* counts)
{
    QWidget* viewport = view->viewport();
    auto* watch = new HoverWatch;
    canvas->addItem(watch);
    QList<QGraphicsItem*> all;
    for (QGraphicsItem* item : canvas->items(Qt::DescendingOrder)) {
        if (item == watch)
            continue;
        item->installSceneEventFilter(watch);
        if (shown(item))
            all.append(item);
    }
    const QTransform toScene = view->viewportTransform().inverted();
    QString failure;
    for (const QPoint& at : probes) {
        if (!viewport->rect().contains(at))
            continue;
        const QRectF pixel = toScene.mapRect(QRectF(at, QSizeF(1, 1)));
        const QList<QGraphicsItem*> expected = walkedUnderArea(all, pixel);
        const QPointF point = view->mapToScene(at);
        const QPoint screen = viewport->mapToGlobal(at);
        const QList<QGraphicsItem*> found = Orbel::MMView::CanvasHover::itemsAtPixel(canvas, screen, point, viewport);
        if (!std::equal(found.cbegin(), found.cend(), expected.cbegin(), expected.cend())) {
            failure = QStringLiteral("under pixel %1, %2: found %3, walk %4")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(described(found), described(expected));
            break;
        }
        QGraphicsItem* first = nullptr;
        bool link = false;
        for (QGraphicsItem* item : expected) {
            if (!first && Orbel::MMView::CanvasHover::takesHover(item))
                first = item;
            link = link || item->type() == CanvasLinkNode::Type;
        }
        counts->onLinks += link ? 1 : 0;
        counts->ideaOverLink += link && first && first->type() != CanvasLinkNode::Type ? 1 : 0;
        QGraphicsItem* hovered = Orbel::MMView::CanvasHover::hoverItemAt(canvas, screen, point, viewport);
        if (hovered != first) {
            failure = QStringLiteral("hover at pixel %1, %2: found %3, walk %4")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(described({ hovered }), described({ first }));
            break;
        }
        if (deliver) {
            watch->hovered = nullptr;
            watch->moves = 0;
            sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            if (watch->hovered != first || watch->moves != (first ? 1 : 0)) {
                failure = QStringLiteral("hover move at pixel %1, %2 reached %3, walk %4")
                              .arg(at.x())
                              .arg(at.y())
                              .arg(described({ watch->hovered }), described({ first }));
                break;
            }
        }
    }
    canvas->removeItem(watch);
    delete watch;
    return failure;
}

QString described(const QList<QGraphicsItem*>& items)
{
    QStringList parts;
    for (const QGraphicsItem* item : items)
        parts.append(item ? QStringLiteral("%1@%2").arg(item->type()).arg(quintptr(item), 0, 16)
                          : QStringLiteral("none"));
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

    // A small map whose long links cross the middle of the view, one of
    // them passing under an idea, shown at zoom 1: after each kind of change
    // the map can go through (stacking, hiding, collapsing, layers, links
    // made, deleted and moved, undo and redo) the hover searches and a real
    // hover still find what a walk over every item finds, at every pixel of
    // a fine grid and on and beside every link.
    void hoverSearchFollowsTheMap_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("long links crossing, links under ideas") << QString();
        QTest::newRow("ideas of one z on one spot") << QStringLiteral("stack");
        QTest::newRow("an idea raised above every item") << QStringLiteral("raise");
        QTest::newRow("a selected idea") << QStringLiteral("select");
        QTest::newRow("an idea hidden") << QStringLiteral("hide");
        QTest::newRow("a branch collapsed") << QStringLiteral("collapse");
        QTest::newRow("a layer transition under way") << QStringLiteral("layer start");
        QTest::newRow("another layer shown") << QStringLiteral("layer");
        QTest::newRow("a link added") << QStringLiteral("add link");
        QTest::newRow("a link deleted") << QStringLiteral("delete link");
        QTest::newRow("an idea deleted with its links") << QStringLiteral("delete idea");
        QTest::newRow("an end idea dragged, its links moved") << QStringLiteral("drag");
        QTest::newRow("the drag undone") << QStringLiteral("undo");
        QTest::newRow("the drag undone and redone") << QStringLiteral("redo");
    }
    void hoverSearchFollowsTheMap()
    {
        QFETCH(QString, change);
        InputFixture f(QSize(800, 600));
        Canvas* canvas = f.canvas();
        // A hub with eight ideas far around it; each outer idea is linked
        // to the hub and to the idea opposite, so long links cross the view.
        IdeaNode* hub = f.addIdea(QStringLiteral("hub"), Vec2D(0, 0));
        QList<IdeaNode*> outer;
        for (int k = 0; k < 8; ++k) {
            const double angle = k * 3.14159265358979 / 4 + 0.3;
            outer.append(f.addIdea(QStringLiteral("outer %1").arg(k),
                                   Vec2D(700 * std::cos(angle), 520 * std::sin(angle))));
            f.link(hub, outer.last());
        }
        for (int k = 0; k < 4; ++k)
            f.link(outer.at(k), outer.at(k + 4));
        // Ideas on a long link's way, off the hub.
        const Vec2D a = outer.at(1)->position(0);
        const Vec2D b = outer.at(5)->position(0);
        IdeaNode* onLink = f.addIdea(QStringLiteral("on the link"), Vec2D(a.x * 0.3 + b.x * 0.7, a.y * 0.3 + b.y * 0.7));
        IdeaNode* beside = f.addIdea(QStringLiteral("beside"), Vec2D(-150, 140));
        f.link(beside, onLink);
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        QTRY_VERIFY(!canvas->isAnimating());
        QCOMPARE(canvas->linkItems().size(), 13);

        CanvasView* view = f.view();
        if (change == QStringLiteral("stack")) {
            // Two ideas on one spot, both at the stacking value of ideas.
            IdeaNode* twin = f.addIdea(QStringLiteral("twin"), beside->position(0));
            QTRY_VERIFY(f.itemOf(twin));
            QCOMPARE(f.itemOf(twin)->zValue(), f.itemOf(beside)->zValue());
        } else if (change == QStringLiteral("raise")) {
            f.itemOf(onLink)->setZValue(2 * CanvasIdeaNode::MaxZ);
        } else if (change == QStringLiteral("select")) {
            f.click(f.viewPoint(onLink));
            QTRY_COMPARE(f.itemOf(onLink)->zValue(), CanvasIdeaNode::MaxZ);
        } else if (change == QStringLiteral("hide")) {
            onLink->setVisible(0, false);
            QTRY_VERIFY(!f.itemOf(onLink) || !f.itemOf(onLink)->isVisible());
        } else if (change == QStringLiteral("collapse")) {
            beside->setCollapsed(0, true);
        } else if (change.startsWith(QStringLiteral("layer"))) {
            // The new layer shows the ideas but not their links.
            f.layers()->addLayer(0, false, false);
            canvas->setCurrentLayer(1);
            // (The canvas's own animating flag covers its zoom and 3D
            // animations only, not the layer transition.)
            if (change == QStringLiteral("layer start"))
                QCOMPARE(canvas->layerTransition()->state(), QAbstractAnimation::Running);
        } else if (change == QStringLiteral("add link")) {
            f.link(outer.at(2), outer.at(7));
            QTRY_COMPARE(canvas->linkItems().size(), 14);
        } else if (change == QStringLiteral("delete link")) {
            const Orbel::MMView::CanvasLinkNode* crossing = nullptr;
            for (const CanvasLinkNode* item : canvas->linkItems()) {
                const Orbel::Document::LinkNode* link = item->linkNode();
                if (link && link->fromIdea() == outer.at(1) && link->toIdea() == outer.at(5))
                    crossing = item;
            }
            QVERIFY(crossing);
            Orbel::Document::LinkNode::deleteLink(crossing->linkNode());
            QTRY_COMPARE(canvas->linkItems().size(), 12);
        } else if (change == QStringLiteral("delete idea")) {
            Orbel::Document::deleteIdea(onLink);
            QTRY_COMPARE(canvas->linkItems().size(), 12);
        } else if (!change.isEmpty()) {
            // The idea beside, dragged across the crossing links; then undone
            // or redone.
            const QPoint from = f.viewPoint(beside);
            const QPointF before = f.itemOf(beside)->pos();
            f.drag(from, from + QPoint(260, 90), 10);
            QTRY_VERIFY(!canvas->isAnimating());
            const QPointF after = f.itemOf(beside)->pos();
            QVERIFY(QLineF(before, after).length() > 200);
            canvas->clearSelection();
            if (change != QStringLiteral("drag"))
                f.stack()->undo();
            if (change == QStringLiteral("redo"))
                f.stack()->redo();
            QTRY_COMPARE(f.itemOf(beside)->pos(), change == QStringLiteral("undo") ? before : after);
        }
        if (change != QStringLiteral("layer start")) {
            QTRY_VERIFY(!canvas->isAnimating());
            QCoreApplication::processEvents();
        }

        QList<QPoint> probes;
        for (int y = 2; y < 600; y += 9) {
            for (int x = 3; x < 800; x += 11)
                probes << QPoint(x, y);
        }
        for (const CanvasLinkNode* link : canvas->linkItems()) {
            const QPolygonF& line = link->centreLine();
            for (qsizetype i = 1; i < line.size(); i += std::max<qsizetype>(1, line.size() / 6)) {
                const QPointF p = view->mapFromScene(link->mapToScene(line.at(i - 1)));
                const QPointF q = view->mapFromScene(link->mapToScene(line.at(i)));
                const double length = QLineF(p, q).length();
                const QPointF across = length > 0 ? QPointF(q.y() - p.y(), p.x() - q.x()) / length : QPointF(0, 1);
                for (int off : { -5, -3, -1, 0, 1, 3, 5 })
                    probes << ((p + q) / 2 + across * off).toPoint();
            }
        }
        ProbeCounts counts;
        const bool deliver = change != QStringLiteral("layer start");
        const QString failure = compareAtPixels(canvas, view, probes, deliver, &counts);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The probes met links, and ideas above links.
        QVERIFY2(counts.onLinks > 100, qPrintable(QString::number(counts.onLinks)));
        if (!change.startsWith(QStringLiteral("layer")) && change != QStringLiteral("delete idea")
            && change != QStringLiteral("hide"))
            QVERIFY2(counts.ideaOverLink > 0, qPrintable(QString::number(counts.ideaOverLink)));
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
