// What the map view shows after a change, painted only where the change
// asked for it, against the same scene painted whole by a new view: the
// two pictures must be the same at every zoom, and in the tilted view, for
// the changes a user makes most (delete, cut, undo, redo, drag, retitle and
// select). An item that draws beyond its bounds, or bounds that grow while
// nothing asks for the old ones to be painted, leave pictures behind.
#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/selectionpulse.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/document/nodeclipboard.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QGraphicsView>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTime>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::differingArea;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The zoom of a row; the tilted view is shown at zoom 1.
constexpr double Tilted = -1.0;

// Counts paints of the watched widget.
class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Whether a paint of the watched widget covered all of it.
class WholePaint : public QObject
{
public:
    bool whole = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = static_cast<QWidget*>(watched);
            whole = whole || static_cast<QPaintEvent*>(event)->region().contains(widget->rect());
        }
        return QObject::eventFilter(watched, event);
    }
};

// The view's update mode at each step the scene takes for its changes (a
// queued call to the scene) before the viewport's next paint.
class ModesAtSceneSteps : public QObject
{
public:
    explicit ModesAtSceneSteps(const QGraphicsView* view)
        : m_view(view)
    {
    }
    QList<QGraphicsView::ViewportUpdateMode> modes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_view->viewport())
            m_painted = true;
        else if (event->type() == QEvent::MetaCall && watched == m_view->scene() && !m_painted)
            modes.append(m_view->viewportUpdateMode());
        return QObject::eventFilter(watched, event);
    }

private:
    const QGraphicsView* m_view;
    bool m_painted = false;
};

// What the viewport shows: the window's backing store as the last paints
// left it. (A grab of the widget would paint it whole again.)
QImage shownPicture(QWidget* viewport)
{
    QWidget* window = viewport->window();
    const QPoint at = viewport->mapTo(window, QPoint(0, 0));
    const QPixmap shown = window->screen()->grabWindow(window->winId(), at.x(), at.y(), viewport->width(),
                                                       viewport->height());
    return shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The scene painted whole by a new view that shows what the view shows.
QImage freshPicture(const QGraphicsView* view)
{
    QGraphicsView fresh(view->scene());
    fresh.setHorizontalScrollBarPolicy(view->horizontalScrollBarPolicy());
    fresh.setVerticalScrollBarPolicy(view->verticalScrollBarPolicy());
    fresh.setRenderHints(view->renderHints());
    fresh.setOptimizationFlags(view->optimizationFlags());
    fresh.resize(view->size());
    fresh.setSceneRect(view->sceneRect());
    fresh.setTransform(view->transform());
    fresh.show();
    fresh.horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
    fresh.verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    if (fresh.viewportTransform() != view->viewportTransform() || fresh.viewport()->size() != view->viewport()->size())
        return {};
    return fresh.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Qt's raster engine draws a gradient or an antialiased edge from where each
// painted span starts, so a part painted alone may differ from the same part
// painted whole by a few levels per channel where edges cross; a picture left
// behind differs by far more.
constexpr int RasterNoise = 3;

// The rows of a test run at four zooms and in the tilted view.
void addZoomRows()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("0.25") << 0.25;
    QTest::newRow("0.6") << 0.6;
    QTest::newRow("1") << 1.0;
    QTest::newRow("2.5") << 2.5;
    QTest::newRow("tilted") << Tilted;
}

// A small map: a central idea (ringed, as it heads a tree) with three
// children, one of which heads a child of its own and is a rectangle held
// tight about its title, so that the title's shadow reaches past it.
struct SmallMap
{
    IdeaNode* centre = nullptr;
    IdeaNode* alpha = nullptr;
    IdeaNode* beta = nullptr;
    IdeaNode* gamma = nullptr;
    IdeaNode* delta = nullptr;
    LinkNode* toBeta = nullptr;

    explicit SmallMap(ViewFixture& fixture)
    {
        centre = fixture.addIdea(QStringLiteral("Centre of the map"), Vec2D(0, 0));
        alpha = fixture.addIdea(QStringLiteral("Alpha"), Vec2D(-190, 10));
        beta = fixture.addIdea(QStringLiteral("Beta with a longer title"), Vec2D(190, 0));
        gamma = fixture.addIdea(QStringLiteral("Gamma"), Vec2D(0, 130));
        delta = fixture.addIdea(QStringLiteral("Delta"), Vec2D(210, 130));
        fixture.link(centre, alpha);
        toBeta = fixture.link(centre, beta);
        fixture.link(centre, gamma);
        fixture.link(beta, delta);
        beta->setShape(Orbel::ShapeLib::ShapesFactory::Instance()->findShape(QStringLiteral("Rectangle")), false);
        fixture.clearHistory();
    }
};

} // namespace

class TestIncrementalPaint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changeRepaintsWhatItChanged_data();
    void changeRepaintsWhatItChanged();
    void zoomedInCircleKeepsItsOutline_data();
    void zoomedInCircleKeepsItsOutline();
    void itemPaintsWithinItsBounds_data();
    void itemPaintsWithinItsBounds();
    void pulseShowsWhatAFullPaintShows_data();
    void pulseShowsWhatAFullPaintShows();
    void dragShowsWhatAFullPaintShows_data();
    void dragShowsWhatAFullPaintShows();

private:
    // No animation, no pending paint: the view shows what it will show.
    void settle();
    void showAt(double zoom, const QPointF& centre);
    void compareWithFreshPicture(const char* step);

    std::unique_ptr<Orbel::Test::ViewOptionsInForce> m_options;
    std::unique_ptr<ViewFixture> m_fixture;
};

void TestIncrementalPaint::init()
{
    Orbel::Test::makeCanvasServices();
    m_options = std::make_unique<Orbel::Test::ViewOptionsInForce>();
    // The pulse of a selected idea changes its picture with time.
    m_options->options().setAnimateOpacityOfSelectedItems(false);
    // A sharp shadow well off its title: what it draws beyond the title's
    // rectangle shows.
    m_options->options().setUseDropShadowEffect(true);
    m_options->options().setDropShadowBlurRadius(1.5);
    m_options->options().setDropShadowOffset(QPointF(4, 4));
    m_options->options().setHighlightCentralIdea(true);
    // The overview floats over a corner of the viewport: the pictures
    // compared are the map's own.
    m_options->options().setMiniCanvasViewEnabled(false);
    m_fixture = std::make_unique<ViewFixture>();
    m_fixture->view()->resize(800, 600);
}

void TestIncrementalPaint::cleanup()
{
    m_fixture.reset();
    m_options.reset();
    QApplication::clipboard()->clear();
    Orbel::Util::Singleton::destroyAll();
}

void TestIncrementalPaint::settle()
{
    Canvas* canvas = m_fixture->canvas();
    const MindmapViewImpl* view = m_fixture->view();
    const auto settled = [canvas, view] {
        if (canvas->isAnimating())
            return false;
        // The view scrolls to what a command selects, animated.
        for (const QAbstractAnimation* animation : view->findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running)
                return false;
        }
        for (const CanvasIdeaNode* item : canvas->ideaItems()) {
            if (item && item->isMoveAnimationRunning())
                return false;
        }
        return true;
    };
    QTRY_VERIFY(settled());
    // Paints ask for paints (a title laid out as it is first drawn): rounds
    // until one paints nothing.
    PaintCount count;
    QWidget* viewport = m_fixture->viewport();
    viewport->installEventFilter(&count);
    for (int round = 0; round < 20; ++round) {
        count.paints = 0;
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (count.paints == 0)
            break;
    }
    viewport->removeEventFilter(&count);
}

void TestIncrementalPaint::showAt(double zoom, const QPointF& centre)
{
    Canvas* canvas = m_fixture->canvas();
    CanvasView* view = m_fixture->view()->canvasView();
    // Room all round, so that the view can show any place of the map.
    canvas->recalculateSceneRect(false);
    const QRectF large = canvas->sceneRect().united(QRectF(-3000, -3000, 6000, 6000));
    canvas->setCanvasRect(large);
    canvas->setSceneRect(large);
    if (zoom == Tilted) {
        canvas->set3DMode(true);
        canvas->CanvasStateRoot::setTiltAndRotation(3000, 1500);
        canvas->CanvasStateRoot::setZoom(1.0);
    } else {
        canvas->CanvasStateRoot::setZoom(zoom);
    }
    settle();
    view->centerOn(canvas->mapTo3D(centre));
    settle();
    // Painted whole once: from here on only the changes paint.
    m_fixture->viewport()->repaint();
    settle();
}

void TestIncrementalPaint::compareWithFreshPicture(const char* step)
{
    settle();
    QWidget* viewport = m_fixture->viewport();
    QImage shown;
    QImage fresh;
    QRect differs;
    // A repaint a timer of the map still owes (a busy machine runs it late)
    // may come after the settling: the pictures are compared until they
    // agree, for a while. What the view failed to repaint stays different.
    const auto agree = [&] {
        shown = shownPicture(viewport);
        fresh = freshPicture(m_fixture->view()->canvasView());
        if (shown.isNull() || shown.size() != viewport->size() || fresh.isNull())
            return false;
        differs = differingArea(shown, fresh, RasterNoise);
        return differs.isEmpty();
    };
    static_cast<void>(QTest::qWaitFor(agree, 2000));
    QVERIFY2(!shown.isNull() && shown.size() == viewport->size(), "the viewport's picture was not found");
    QVERIFY2(!fresh.isNull(), "the new view does not show what the view shows");
    if (!differs.isEmpty()) {
        const QString name = QStringLiteral("%1/incrementalpaint-%2").arg(QDir::tempPath(), QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        shown.save(name + QStringLiteral("-shown.png"));
        fresh.save(name + QStringLiteral("-fresh.png"));
    }
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after %1 the view shows another picture than a new view "
                                                          "within %2,%3 %4x%5")
                                               .arg(QString::fromLatin1(step))
                                               .arg(differs.x())
                                               .arg(differs.y())
                                               .arg(differs.width())
                                               .arg(differs.height())));
}

void TestIncrementalPaint::changeRepaintsWhatItChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("zoom");
    const QList<QPair<const char*, double>> zooms = {
        { "0.25", 0.25 }, { "0.6", 0.6 }, { "1", 1.0 }, { "2.5", 2.5 }, { "tilted", Tilted },
    };
    for (const char* change : { "delete", "cut", "undo", "redo", "drag", "retitle", "select", "select a link", "fill every idea", "undo a fill", "find all", "paste many ideas" }) {
        for (const auto& [name, zoom] : zooms) {
            // A tilted map repaints whole at every change.
            if (zoom == Tilted && qstrcmp(change, "undo a fill") == 0)
                continue;
            QTest::addRow("%s at %s", change, name) << QString::fromLatin1(change) << zoom;
        }
    }
    // Selects as find all does: one zoom flat and one tilted.
    QTest::addRow("grow the selection at 0.6") << QStringLiteral("grow the selection") << 0.6;
    QTest::addRow("grow the selection at tilted") << QStringLiteral("grow the selection") << Tilted;
}

void TestIncrementalPaint::changeRepaintsWhatItChanged()
{
    QFETCH(QString, change);
    QFETCH(double, zoom);
    SmallMap map(*m_fixture);
    MindmapViewImpl* view = m_fixture->view();
    DocumentUndoStack* stack = m_fixture->stack();
    // Beta lies between the central idea and its own child: what happens to
    // it reaches the ring, two links and two titles.
    const QPointF betweenCentreAndBeta(95, 20);
    showAt(zoom, betweenCentreAndBeta);
    compareWithFreshPicture("showing the map");

    const auto deleteBeta = [&] {
        m_fixture->select({ map.beta });
        settle();
        // The first Delete cuts the idea out of its tree, the second removes it.
        view->editDelete();
        settle();
        compareWithFreshPicture("the first delete");
        m_fixture->select({ map.beta });
        settle();
        view->editDelete();
    };
    if (change == QLatin1String("delete")) {
        deleteBeta();
    } else if (change == QLatin1String("cut")) {
        // Whether a cut keeps the idea or not, the picture must show what
        // the scene holds.
        m_fixture->select({ map.beta });
        settle();
        view->editCut();
    } else if (change == QLatin1String("undo") || change == QLatin1String("redo")) {
        deleteBeta();
        settle();
        compareWithFreshPicture("the delete");
        stack->undo();
        stack->afterUndoRedo();
        if (change == QLatin1String("redo")) {
            settle();
            compareWithFreshPicture("the undo");
            stack->redo();
            stack->afterUndoRedo();
        }
    } else if (change == QLatin1String("drag")) {
        CanvasView* canvasView = view->canvasView();
        QWidget* viewport = m_fixture->viewport();
        const CanvasIdeaNode* item = m_fixture->canvas()->findCanvasIdea(map.beta->id());
        QVERIFY(item);
        const QPoint from = canvasView->mapFromScene(item->scenePos());
        const QPoint to = from + QPoint(-60, 45);
        Orbel::Test::sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        settle();
        for (int step = 1; step <= 5; ++step) {
            Orbel::Test::sendMouse(viewport, QEvent::MouseMove, from + (to - from) * step / 5, Qt::NoButton,
                                   Qt::LeftButton);
            settle();
            if (step == 3)
                compareWithFreshPicture("a drag step");
        }
        Orbel::Test::sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    } else if (change == QLatin1String("retitle")) {
        map.beta->setTitle(QStringLiteral("B"));
        settle();
        compareWithFreshPicture("a shorter title");
        map.centre->setTitle(QStringLiteral("The centre of this map has a title of many words now"));
    } else if (change == QLatin1String("select")) {
        m_fixture->select({ map.beta });
        settle();
        compareWithFreshPicture("selecting");
        m_fixture->select({ map.centre });
    } else if (change == QLatin1String("select a link")) {
        m_fixture->select({ map.toBeta });
        settle();
        compareWithFreshPicture("selecting a link");
        m_fixture->select({ map.beta, map.toBeta });
        settle();
        compareWithFreshPicture("selecting its idea too");
        m_fixture->select({ map.centre });
    } else if (change == QLatin1String("fill every idea")) {
        // A command's end repaints the whole view with every item it
        // changed; then the view goes back to repainting what changes.
        const QGraphicsView::ViewportUpdateMode mode = view->canvasView()->viewportUpdateMode();
        m_fixture->select({ map.centre, map.alpha, map.beta, map.gamma, map.delta });
        settle();
        view->setFillColor(QColor(200, 60, 60));
        settle();
        QCOMPARE(view->canvasView()->viewportUpdateMode(), mode);
        compareWithFreshPicture("filling every idea");
        m_fixture->select({ map.delta });
        settle();
        view->setFillColor(QColor(60, 200, 60));
    } else if (change == QLatin1String("undo a fill")) {
        // A link is drawn in the colours of its ideas: an undo or a redo
        // that gives an idea another fill repaints its links too.
        m_fixture->select({ map.beta });
        settle();
        view->setFillColor(QColor(60, 200, 60));
        settle();
        compareWithFreshPicture("filling an idea");
        m_fixture->select({ map.gamma });
        settle();
        stack->undo();
        stack->afterUndoRedo();
        settle();
        compareWithFreshPicture("undoing the fill");
        stack->redo();
        stack->afterUndoRedo();
    } else if (change == QLatin1String("find all") || change == QLatin1String("grow the selection")) {
        // Many items selected at once repaint the whole view in one paint,
        // not a region of every item's rectangle; then the view goes back
        // to repainting what changes.
        QList<Orbel::Document::Node*> leaves;
        for (int i = 0; i < 100; ++i)
            leaves.append(m_fixture->addIdea(QStringLiteral("Leaf %1").arg(i),
                                             Vec2D(-450 + 90 * (i % 10), 250 + 45 * (i / 10))));
        settle();
        compareWithFreshPicture("adding the leaves");
        if (change == QLatin1String("grow the selection")) {
            m_fixture->select({ leaves.at(37) });
            settle();
        }
        const QGraphicsView::ViewportUpdateMode mode = view->canvasView()->viewportUpdateMode();
        WholePaint paint;
        m_fixture->viewport()->installEventFilter(&paint);
        if (change == QLatin1String("find all")) {
            constexpr int findAll = 0x08;
            QCOMPARE(view->find(QStringLiteral("le*af"), findAll), 100);
        } else {
            // The leaves share their shape.
            view->selectSameShapeIdeas();
            for (const Orbel::Document::Node* leaf : std::as_const(leaves))
                QVERIFY(leaf->isSelected());
        }
        settle();
        m_fixture->viewport()->removeEventFilter(&paint);
        QVERIFY(paint.whole);
        QCOMPARE(view->canvasView()->viewportUpdateMode(), mode);
        compareWithFreshPicture(qPrintable(change));
        m_fixture->select({ map.delta });
    } else if (change == QLatin1String("paste many ideas")) {
        // A paste of many ideas onto a map with nothing selected: the
        // paste's first batch (closing the title editors) changes nothing
        // and ends before the scene asks for its step. The scene hands over
        // every pasted item while the view repaints whole, not adding each
        // item's rectangle to a region; then the view goes back to
        // repainting what changes.
        QList<Node*> leaves;
        for (int i = 0; i < 100; ++i)
            leaves.append(m_fixture->addIdea(QStringLiteral("Leaf %1").arg(i), Vec2D(-450 + 90 * (i % 10), 250 + 45 * (i / 10))));
        settle();
        compareWithFreshPicture("adding the leaves");
        Orbel::Persistence::registerNodeWriter();
        auto* copied = new QMimeData;
        QVERIFY(writeNodesToMimeData(copied, leaves, 0));
        QApplication::clipboard()->setMimeData(copied);
        const QGraphicsView::ViewportUpdateMode mode = view->canvasView()->viewportUpdateMode();
        ModesAtSceneSteps steps(view->canvasView());
        WholePaint paint;
        m_fixture->canvas()->installEventFilter(&steps);
        m_fixture->viewport()->installEventFilter(&steps);
        m_fixture->viewport()->installEventFilter(&paint);
        view->editPasteAtPos(QPoint(-400, -300));
        settle();
        m_fixture->viewport()->removeEventFilter(&paint);
        m_fixture->viewport()->removeEventFilter(&steps);
        m_fixture->canvas()->removeEventFilter(&steps);
        QCOMPARE(m_fixture->layers()->selectionCount(), 100);
        QVERIFY(paint.whole);
        QVERIFY(!steps.modes.isEmpty());
        for (const QGraphicsView::ViewportUpdateMode stepMode : std::as_const(steps.modes))
            QCOMPARE(stepMode, QGraphicsView::FullViewportUpdate);
        QCOMPARE(view->canvasView()->viewportUpdateMode(), mode);
        compareWithFreshPicture("pasting the leaves");
        m_fixture->select({ map.delta });
    }
    compareWithFreshPicture(qPrintable(change));
}

// Zoomed in by steps, as the wheel zooms, a circle keeps its whole outline:
// its title, drawn on its own band beneath it on a box of the canvas's
// colour, covers no part of it, and the outline shows what a new view shows.
void TestIncrementalPaint::zoomedInCircleKeepsItsOutline_data()
{
    QTest::addColumn<int>("location");
    QTest::newRow("title on top") << int(Orbel::Global::Enums::TitleOnTop);
    QTest::newRow("title underneath") << int(Orbel::Global::Enums::TitleUnderneath);
}

void TestIncrementalPaint::zoomedInCircleKeepsItsOutline()
{
    QFETCH(int, location);
    IdeaNode* idea = m_fixture->addIdea(QStringLiteral("A round idea"), Vec2D(0, 0));
    Orbel::ShapeLib::Shape* circle = Orbel::ShapeLib::ShapesFactory::Instance()->findShape(QStringLiteral("circle"));
    QVERIFY(circle);
    idea->setShape(circle, false);
    idea->setTitleLocation(location);
    idea->setUseAutomaticTextColor(true);
    m_fixture->clearHistory();
    showAt(1.0, QPointF(0, 0));
    Canvas* canvas = m_fixture->canvas();
    const CanvasIdeaNode* item = canvas->findCanvasIdea(idea->id());
    QVERIFY(item);
    CanvasView* view = m_fixture->view()->canvasView();
    // Each step keeps the idea in the middle, as the wheel keeps the spot
    // under the pointer.
    for (double zoom = 1.0; zoom < 2.5; zoom = std::min(2.5, zoom * 1.1)) {
        canvas->CanvasStateRoot::setZoom(std::min(2.5, zoom * 1.1));
        view->centerOn(item);
        settle();
    }
    QCOMPARE(canvas->zoom(), 2.5);
    QWidget* viewport = m_fixture->viewport();
    const QImage shown = shownPicture(viewport);
    const QImage fresh = freshPicture(view);
    QVERIFY(!shown.isNull() && !fresh.isNull());
    // Each point of the outline: the pixels about it as a new view shows
    // them, and a few pixels inside it the circle's own fill.
    const QPolygonF outline = view->mapFromScene(item->outlinePolygon());
    QVERIFY(outline.size() > 8);
    const QPointF centre = outline.boundingRect().center();
    const QRgb fill = shown.pixel(QPointF(centre.x(), outline.boundingRect().top() + 8).toPoint());
    const QImage fillOnly = [&] {
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.fill(fill);
        return one;
    }();
    int compared = 0;
    for (const QPointF& point : outline) {
        const QPoint at = point.toPoint();
        const QRect about(at - QPoint(1, 1), QSize(3, 3));
        if (!shown.rect().contains(about))
            continue;
        ++compared;
        QVERIFY2(differingArea(shown.copy(about), fresh.copy(about), RasterNoise).isEmpty(),
                 qPrintable(QStringLiteral("the outline differs at %1,%2").arg(at.x()).arg(at.y())));
        const QPointF inward = centre - point;
        const QPoint inside = (point + inward * (8.0 / std::hypot(inward.x(), inward.y()))).toPoint();
        QVERIFY2(differingArea(shown.copy(QRect(inside, QSize(1, 1))), fillOnly, RasterNoise).isEmpty(),
                 qPrintable(QStringLiteral("the circle is covered at %1,%2").arg(inside.x()).arg(inside.y())));
    }
    QVERIFY(compared > 8);
    QCOMPARE(differingArea(shown, fresh, RasterNoise), QRect());
}

void TestIncrementalPaint::itemPaintsWithinItsBounds_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("zoom");
    for (const char* what : { "central ring", "points badge", "title shadow", "title underneath", "link arrows" }) {
        for (const double zoom : { 0.25, 0.6, 1.0, 2.5 })
            QTest::addRow("%s at %g", what, zoom) << QString::fromLatin1(what) << zoom;
    }
}

// The view repaints an item by its bounds (and two pixels about them, for
// antialiased edges): whatever the item paints beyond them is left behind
// when it moves or goes.
void TestIncrementalPaint::itemPaintsWithinItsBounds()
{
    QFETCH(QString, what);
    QFETCH(double, zoom);
    Canvas* canvas = m_fixture->canvas();
    IdeaNode* centre = m_fixture->addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
    IdeaNode* child = m_fixture->addIdea(QStringLiteral("A title of several words to wrap"), Vec2D(260, 60));
    child->setShape(Orbel::ShapeLib::ShapesFactory::Instance()->findShape(QStringLiteral("Rectangle")), false);
    LinkNode* link = m_fixture->link(centre, child);
    canvas->CanvasStateRoot::setZoom(zoom);
    QGraphicsItem* item = nullptr;
    if (what == QLatin1String("central ring")) {
        item = canvas->findCanvasIdea(centre->id());
    } else if (what == QLatin1String("points badge")) {
        canvas->setShowIdeaPoints(true);
        child->setExamPoints(5);
        item = canvas->findCanvasIdea(child->id());
    } else if (what == QLatin1String("title shadow") || what == QLatin1String("title underneath")) {
        child->setUseAutomaticTextColor(false);
        if (what == QLatin1String("title underneath"))
            child->setTitleLocation(Orbel::Global::Enums::TitleUnderneath);
        CanvasIdeaNode* idea = canvas->findCanvasIdea(child->id());
        QVERIFY(idea && idea->titleItem());
        item = idea->titleItem();
        QVERIFY(idea->titleItem()->shadowShown());
    } else {
        link->setDirection(Orbel::Global::Enums::DirectionBothWays);
        link->setArrowStyle(Orbel::Global::Enums::ArrowFilled);
        item = canvas->canvasLinkForNode(link);
    }
    QVERIFY(item);

    // The item alone, at the zoom, on a clear picture with room all round;
    // painted twice, as a title is laid out as it is first painted.
    const QTransform toView = item->sceneTransform() * QTransform::fromScale(zoom, zoom);
    QImage picture;
    QRect area;
    QRect bounds;
    for (int paint = 0; paint < 2; ++paint) {
        bounds = toView.mapRect(item->boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
        area = bounds.adjusted(-100, -100, 100, 100);
        picture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setTransform(toView * QTransform::fromTranslate(-area.left(), -area.top()));
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        item->paint(&painter, &option, nullptr);
    }
    const QRect inside = bounds.translated(-area.topLeft());
    int painted = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            ++painted;
            QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("painted at %1,%2, outside %3,%4 %5x%6")
                                                           .arg(x).arg(y).arg(inside.x()).arg(inside.y())
                                                           .arg(inside.width()).arg(inside.height())));
        }
    }
    QVERIFY(painted > 0);
}

void TestIncrementalPaint::pulseShowsWhatAFullPaintShows_data()
{
    // Flat views keep what lies beneath the pulse; the tilted one paints
    // all of it each step.
    addZoomRows();
}

// The selected idea pulses, and each step paints it over a picture kept of
// what lies beneath it, then what lies above it (its title). Held at points
// of its sweep, after a change of a link beneath it and of its own title,
// the view shows what a new view paints.
void TestIncrementalPaint::pulseShowsWhatAFullPaintShows()
{
    QFETCH(double, zoom);
    m_options->options().setAnimateOpacityOfSelectedItems(true);
    SmallMap map(*m_fixture);
    showAt(zoom, QPointF(190, 0));
    CanvasIdeaNode* beta = m_fixture->canvas()->findCanvasIdea(map.beta->id());
    QVERIFY(beta);
    m_fixture->select({ map.beta });
    // The pulse starts with the paint that shows the selection.
    QTRY_VERIFY(beta->selectionPulseStarted());
    Orbel::MMView::SelectionPulse* pulse = Orbel::MMView::SelectionPulse::shared();
    pulse->hold(true);
    const auto release = qScopeGuard([pulse] { pulse->hold(false); });
    const CanvasView* view = m_fixture->view()->canvasView();
    const bool flat = zoom != Tilted;
    const auto holdAt = [&](int ms, const char* step) {
        Orbel::MMView::SelectionPulse::showAt(beta, ms);
        compareWithFreshPicture(step);
        QCOMPARE(view->keepsWhatLiesBeneathPulse(), flat);
    };
    holdAt(100, "a step of the pulse");
    holdAt(450, "a later step");
    holdAt(800, "a step near the end of the sweep");

    map.toBeta->setLineColor(QColor(200, 30, 30));
    map.toBeta->setLineWidth(6);
    settle();
    compareWithFreshPicture("a change of the link beneath the idea");
    holdAt(300, "a step after the link changed");

    map.beta->setTitle(QStringLiteral("B"));
    settle();
    holdAt(650, "a step after the title changed");

    // A drag of the idea paints the bounds of what it changes; once it is
    // written back, the pulse keeps what lies beneath it again.
    QWidget* viewport = m_fixture->viewport();
    const QPoint from = view->mapFromScene(beta->scenePos());
    const QPoint to = from + QPoint(40, 30);
    Orbel::Test::sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        Orbel::Test::sendMouse(viewport, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton,
                               Qt::LeftButton);
        settle();
    }
    compareWithFreshPicture("a drag of the idea");
    Orbel::Test::sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("Move Ideas"));
    holdAt(500, "a step after the drag");

    // With a second idea selected, each pulse asks for its own repaint.
    map.alpha->setSelected(true, false);
    settle();
    Orbel::MMView::SelectionPulse::showAt(beta, 200);
    QVERIFY(!view->keepsWhatLiesBeneathPulse());
}

void TestIncrementalPaint::dragShowsWhatAFullPaintShows_data()
{
    // Flat views paint each step of the selected leaf over pictures of the
    // still links and of the still ideas; the branch, which passes under
    // other ideas, and the tilted view paint all of it each step. Midway a
    // still idea may change its look.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("leaf");
    QTest::addColumn<QString>("change");
    const QList<QPair<const char*, double>> zooms = {
        { "0.25", 0.25 }, { "0.6", 0.6 }, { "1", 1.0 }, { "2.5", 2.5 }, { "tilted", Tilted },
    };
    for (const auto& [name, zoom] : zooms) {
        QTest::addRow("branch at %s", name) << zoom << false << QString();
        QTest::addRow("leaf at %s", name) << zoom << true << QString();
    }
    for (const char* change : { "select", "retitle" }) {
        for (const auto& [name, zoom] : { QPair<const char*, double>("0.6", 0.6), { "1", 1.0 } }) {
            QTest::addRow("leaf at %s, a still idea changes: %s", name, change) << zoom << true << QString::fromLatin1(change);
            QTest::addRow("branch at %s, a still idea changes: %s", name, change)
                << zoom << false << QString::fromLatin1(change);
        }
    }
    // The second drag paints into the images the first left behind.
    QTest::addRow("leaf at 0.6, dragged back") << 0.6 << true << QStringLiteral("drag back");
}

// A branch: Beta is dragged to the left with Delta below it. Beta, selected,
// passes over the central idea, and Delta, which follows it, passes under
// Epsilon, an idea made after it; the links that move pass under Gamma and
// over the link to Gamma. A leaf: Delta alone is dragged over Epsilon and
// Gamma, its link under them. At each step, and after the release, the view
// shows what a new view paints; a still idea selected or retitled after the
// third step (one the drag passed over) shows its new look too. Dragged
// back, every step again shows what a new view paints.
void TestIncrementalPaint::dragShowsWhatAFullPaintShows()
{
    QFETCH(double, zoom);
    QFETCH(bool, leaf);
    QFETCH(QString, change);
    SmallMap map(*m_fixture);
    IdeaNode* epsilon = m_fixture->addIdea(QStringLiteral("Epsilon"), Vec2D(110, 135));
    m_fixture->view()->canvasView()->setKeepsDragBackdrop(true);
    // The moves come 16 ms apart however long a step takes here: the view
    // scrolls a drag near its edge faster the longer between moves, and a
    // scroll on a slow step would begin the pictures anew.
    m_fixture->view()->canvasView()->setDragClock([now = QTime(12, 0)]() mutable {
        now = now.addMSecs(16);
        return now;
    });
    m_fixture->clearHistory();
    showAt(zoom, QPointF(90, 60));
    CanvasIdeaNode* beta = m_fixture->canvas()->findCanvasIdea((leaf ? map.delta : map.beta)->id());
    QVERIFY(beta);
    const CanvasView* view = m_fixture->view()->canvasView();
    QWidget* viewport = m_fixture->viewport();
    const QPoint from = view->mapFromScene(beta->scenePos());
    const QPoint to = view->mapFromScene(m_fixture->canvas()->mapTo3D(leaf ? QPointF(-20, 140) : QPointF(-10, 5)));
    const bool flat = zoom != Tilted;
    Orbel::Test::sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    settle();
    // The handles of the pressed idea show only while its view is the
    // active window, which the new view takes: they are left out.
    for (QGraphicsItem* child : beta->childItems()) {
        if (child->type() == Orbel::MMView::CanvasDragPoint::Type)
            child->hide();
    }
    settle();
    constexpr int steps = 6;
    const bool still = change == QLatin1String("select") || change == QLatin1String("retitle");
    for (int step = 1; step <= steps; ++step) {
        Orbel::Test::sendMouse(viewport, QEvent::MouseMove, from + (to - from) * step / steps, Qt::NoButton,
                               Qt::LeftButton);
        settle();
        // The idea changed is one the drag has passed over: the pictures
        // already show it.
        IdeaNode* passed = leaf ? epsilon : map.centre;
        if (step == 3 && change == QLatin1String("select"))
            passed->setSelected(true, false);
        else if (step == 3 && change == QLatin1String("retitle"))
            passed->setTitle(QStringLiteral("Retitled"));
        if (step == 3 && still)
            compareWithFreshPicture("the change of a still idea");
        if (step % 2 == 0 || step == 1) {
            const QByteArray name = "step " + QByteArray::number(step) + " of the drag";
            compareWithFreshPicture(name.constData());
            // From the second step: the first may scroll the view.
            if (step > 1)
                QVERIFY2(view->dragBackdropPictures() == (flat && leaf ? 2 : 0), name.constData());
        }
    }
    Orbel::Test::sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    QVERIFY(m_fixture->stack()->undoText() == QStringLiteral("Move Ideas") || still);
    QCOMPARE(view->dragBackdropPictures(), 0);
    const bool back = change == QLatin1String("drag back");
    if (back) {
        compareWithFreshPicture("the release of the first drag");
        const QPoint again = view->mapFromScene(beta->scenePos());
        Orbel::Test::sendMouse(viewport, QEvent::MouseButtonPress, again, Qt::LeftButton, Qt::LeftButton);
        settle();
        for (int step = 1; step <= steps; ++step) {
            Orbel::Test::sendMouse(viewport, QEvent::MouseMove, again + (from - again) * step / steps, Qt::NoButton,
                                   Qt::LeftButton);
            settle();
            const QByteArray name = "step " + QByteArray::number(step) + " of the drag back";
            compareWithFreshPicture(name.constData());
        }
        Orbel::Test::sendMouse(viewport, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
        settle();
    }
    // Begun once for each drag, and once more after a change of the
    // selection; a step never makes them anew.
    if (flat && leaf) {
        QCOMPARE(view->dragBackdropsBegun(), change == QLatin1String("select") || back ? 2 : 1);
        // Besides the first paint into them, one widened ahead of the
        // pointer over what they already showed.
        QVERIFY2(view->dragBackdropLayeredPaints() > view->dragBackdropsBegun(),
                 qPrintable(QString::number(view->dragBackdropLayeredPaints())));
    } else {
        QCOMPARE(view->dragBackdropsBegun(), 0);
    }
    compareWithFreshPicture("the release");
}

ORBEL_TEST_MAIN(TestIncrementalPaint)

#include "tst_incrementalpaint.moc"
