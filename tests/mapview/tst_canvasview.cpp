#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// An item as slow to paint as a large map at fit zoom.
class SlowItem : public QGraphicsRectItem
{
public:
    explicit SlowItem(int ms)
        : QGraphicsRectItem(0, 0, 10, 10)
        , m_ms(ms)
    {
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < m_ms) {
        }
        QGraphicsRectItem::paint(painter, option, widget);
    }

private:
    int m_ms;
};

} // namespace

class TestCanvasView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CanvasFixture> m_fixture;
    std::unique_ptr<CanvasView> m_view;

    Canvas* canvas() const { return m_fixture->canvas(); }

    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(50, 50);
        QWheelEvent event(at, m_view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &event);
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<CanvasFixture>();
        m_view = std::make_unique<CanvasView>(canvas(), nullptr);
        m_view->resize(800, 600);
    }
    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // A canvas that goes before its view (a window closing deletes its
    // children in order) leaves the view without a scene, and the view's
    // scroll handling never treats the half-destroyed scene as a canvas.
    void canvasGoingFirstLeavesTheView()
    {
        m_fixture->addIdea(QStringLiteral("far"), Vec2D(5000, 5000));
        m_fixture->addIdea(QStringLiteral("near"), Vec2D(-5000, -5000));
        canvas()->setSceneRect(-6000, -6000, 12000, 12000);
        // At zoom 1, where the view scrolls.
        m_view->setFitOnNextShow(false);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->maximum());
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
        QVERIFY(m_view->horizontalScrollBar()->value() > 0);
        m_fixture.reset();
        QCOMPARE(m_view->scene(), nullptr);
    }

    // Every wheel turn is reported, an eighth of the angle truncated towards
    // zero, with its modifiers; the view itself does not scroll.
    void wheelReportsTheTurn_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("reported");
        QTest::newRow("-7") << -7 << int(Qt::NoModifier) << 0;
        QTest::newRow("-8") << -8 << int(Qt::NoModifier) << -1;
        QTest::newRow("ctrl 120") << 120 << int(Qt::ControlModifier) << 15;
    }
    void wheelReportsTheTurn()
    {
        QFETCH(int, angle);
        QFETCH(int, modifiers);
        QFETCH(int, reported);
        m_fixture->addIdea(QStringLiteral("far"), Vec2D(3000, 3000));
        canvas()->recalculateSceneRect(false);
        m_view->show();
        const int scrolledBefore = m_view->verticalScrollBar()->value();
        QSignalSpy deltas(m_view.get(), &CanvasView::wheelDelta);
        wheel(angle, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(deltas.count(), 1);
        QCOMPARE(deltas.first().at(0).toInt(), reported);
        QCOMPARE(deltas.first().at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_view->verticalScrollBar()->value(), scrolledBefore);
    }

    // Fitting zooms between 0.05 and 1 and centres the map; an empty
    // viewport changes nothing.
    void fitToView_data()
    {
        QTest::addColumn<double>("spread");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("small map") << 100.0 << 1.0 << 1.0;
        QTest::newRow("large map") << 4000.0 << 0.06 << 0.3;
        QTest::newRow("huge map") << 400000.0 << 0.05 << 0.05;
    }
    void fitToView()
    {
        QFETCH(double, spread);
        QFETCH(double, low);
        QFETCH(double, high);
        m_fixture->addIdea(QStringLiteral("one"), Vec2D(-spread / 2, -spread / 2));
        m_fixture->addIdea(QStringLiteral("two"), Vec2D(spread / 2, spread / 2));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->fitToView();
        QTRY_VERIFY(!canvas()->isAnimating());
        const double zoom = canvas()->zoom();
        QVERIFY2(zoom >= low - 1e-6 && zoom <= high + 1e-6, qPrintable(QString::number(zoom)));
        QCOMPARE(m_view->transform().m11(), zoom == 1.0 ? 1.0 : zoom);
    }
    // The first show fits at once, without the zoom animation: the view's
    // first picture is the fitted map, not a zoom towards it.
    void firstShowFitsAtOnce()
    {
        m_fixture->addIdea(QStringLiteral("one"), Vec2D(-2000, -2000));
        m_fixture->addIdea(QStringLiteral("two"), Vec2D(2000, 2000));
        QVERIFY(m_view->fitOnNextShow());
        m_view->show();
        QVERIFY(!canvas()->isAnimating());
        QVERIFY2(canvas()->zoom() > 0.06 && canvas()->zoom() < 0.3, qPrintable(QString::number(canvas()->zoom())));
        QCOMPARE(m_view->transform().m11(), canvas()->zoom());
        QVERIFY(!m_view->fitOnNextShow());
    }
    void fitToViewOnAnEmptyViewport()
    {
        m_fixture->addIdea(QStringLiteral("one"), Vec2D(0, 0));
        m_view->resize(0, 0);
        const double before = canvas()->zoom();
        m_view->viewport()->resize(0, 0);
        m_view->fitToView();
        QCOMPARE(canvas()->zoom(), before);
        QVERIFY(std::isfinite(m_view->transform().m11()));
    }

    // A zoom step is animated where the view paints a frame quickly; where
    // a frame takes longer than a quarter of the animation, the frames on
    // the way would cost as much as the end, and the zoom goes there at once.
    void zoomAnimatesOnlyWhereFramesAreQuick_data()
    {
        QTest::addColumn<int>("paintMs");
        QTest::addColumn<bool>("animated");
        QTest::newRow("quick frames") << 0 << true;
        QTest::newRow("slow frames") << 100 << false;
    }
    void zoomAnimatesOnlyWhereFramesAreQuick()
    {
        QFETCH(int, paintMs);
        QFETCH(bool, animated);
        if (paintMs > 0)
            canvas()->addItem(new SlowItem(paintMs));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->viewport()->update();
        QTRY_VERIFY(m_view->lastFramePaintMs() > 0);
        QCOMPARE(m_view->lastFramePaintMs() >= paintMs, true);
        const double before = canvas()->zoom();
        canvas()->setZoom(before * 1.1);
        QCOMPARE(canvas()->isAnimating(), animated);
        QCOMPARE(canvas()->zoom() == before * 1.1, !animated);
        QTRY_VERIFY(!canvas()->isAnimating());
        QCOMPARE(canvas()->zoom(), before * 1.1);
        QCOMPARE(m_view->transformationAnchor(), QGraphicsView::AnchorUnderMouse);
    }

    // A zoom of exactly 1 resets the transform, dropping any translation;
    // other zooms keep it and scale.
    void zoomSetsTheTransform()
    {
        m_view->setTransform(QTransform::fromTranslate(7, 9));
        canvas()->Orbel::MMView::CanvasStateRoot::setZoom(2.0);
        QCOMPARE(m_view->transform(), QTransform(2, 0, 0, 2, 7, 9));
        canvas()->Orbel::MMView::CanvasStateRoot::setZoom(1.0);
        QCOMPARE(m_view->transform(), QTransform());
    }

    // Tilt and rotation set on the view state move every idea to where the
    // state maps its flat position, and the view repaints it all.
    void tiltAndRotationPlaceTheIdeas()
    {
        auto* idea = m_fixture->addIdea(QStringLiteral("placed"), Vec2D(300, -200));
        CanvasIdeaNode* item = m_fixture->itemOf(idea);
        QSignalSpy tilts(m_view.get(), &CanvasView::tiltChanged);
        QSignalSpy rotations(m_view.get(), &CanvasView::rotChanged);
        canvas()->set3DMode(true);
        canvas()->setTiltAndRotation(3000, 9000);
        QVERIFY(tilts.count() >= 1);
        QVERIFY(rotations.count() >= 1);
        QCOMPARE(tilts.last().at(0).toDouble(), 3000.0);
        const QPointF expected = canvas()->mapTo3D(QPointF(300, -200));
        QVERIFY(std::abs(item->pos().x() - expected.x()) <= 0.5);
        QVERIFY(std::abs(item->pos().y() - expected.y()) <= 0.5);
        QCOMPARE(m_view->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
        canvas()->setTiltAndRotation(0, 0);
        QCOMPARE(m_view->viewportUpdateMode(), QGraphicsView::MinimalViewportUpdate);
    }
};

ORBEL_TEST_MAIN(TestCanvasView)

#include "tst_canvasview.moc"
