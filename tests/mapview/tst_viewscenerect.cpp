// The view and the scene's rectangle: a new rectangle (the map's extent
// follows dragged ideas) leaves what the view shows where it is and repaints
// none of it, while fitting and zooming still centre a map that fits.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <cstdlib>
#include <memory>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasView;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The area of every paint the watched widget gets.
class PaintArea : public QObject
{
public:
    qint64 painted = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                painted += qint64(rect.width()) * rect.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestViewSceneRect : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CanvasFixture> m_fixture;
    std::unique_ptr<CanvasView> m_view;

    Canvas* canvas() const { return m_fixture->canvas(); }

    void showView()
    {
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<CanvasFixture>();
        m_view = std::make_unique<CanvasView>(canvas(), nullptr);
        m_view->setFitOnNextShow(false);
        m_view->resize(800, 600);
    }
    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Whether the map fits the viewport before or after, grows or shrinks,
    // a new scene rectangle moves nothing on the screen and paints nothing.
    void newRectangleMovesNothing_data()
    {
        QTest::addColumn<QRectF>("before");
        QTest::addColumn<QRectF>("after");
        QTest::newRow("fits, grows to the right") << QRectF(-300, -200, 600, 400) << QRectF(-300, -200, 700, 400);
        QTest::newRow("fits, grows up and left") << QRectF(-300, -200, 600, 400)
                                                 << QRectF(-900, -800, 1200, 1000);
        QTest::newRow("fits, shrinks") << QRectF(-300, -200, 600, 400) << QRectF(-100, -100, 300, 200);
        QTest::newRow("larger than the view, grows") << QRectF(-3000, -2000, 6000, 4000)
                                                     << QRectF(-3000, -2000, 9000, 4000);
        QTest::newRow("larger than the view, then fits") << QRectF(-3000, -2000, 6000, 4000)
                                                         << QRectF(-300, -200, 600, 400);
    }
    void newRectangleMovesNothing()
    {
        QFETCH(QRectF, before);
        QFETCH(QRectF, after);
        m_fixture->addIdea(QStringLiteral("still"), Vec2D(0, 0));
        canvas()->setSceneRect(before);
        showView();
        const QPoint shown = m_view->mapFromScene(QPointF(10, 20));
        PaintArea paints;
        m_view->viewport()->installEventFilter(&paints);
        canvas()->setSceneRect(after);
        QCoreApplication::processEvents();
        QCOMPARE(m_view->mapFromScene(QPointF(10, 20)), shown);
        QCOMPARE(paints.painted, 0);
        // The whole scene can still be scrolled to.
        const QRectF reach = m_view->sceneRect();
        QVERIFY(reach.contains(after));
    }

    // Fitting, and zooming out a map that then fits, centre the map.
    void fittingMapIsCentred_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::newRow("fit to view") << true;
        QTest::newRow("zoom out") << false;
    }
    void fittingMapIsCentred()
    {
        QFETCH(bool, fit);
        m_fixture->addIdea(QStringLiteral("one"), Vec2D(-1500, -1000));
        m_fixture->addIdea(QStringLiteral("two"), Vec2D(2500, 1000));
        canvas()->recalculateSceneRect(false);
        canvas()->adjustSceneRect();
        showView();
        // Scrolled off the centre first.
        m_view->centerOn(QPointF(-1500, -1000));
        if (fit) {
            m_view->fitToView();
        } else {
            canvas()->setZoom(0.1);
        }
        QTRY_VERIFY(!canvas()->isAnimating());
        const QPoint centre = m_view->mapFromScene(canvas()->sceneRect().center());
        const QPoint middle = m_view->viewport()->rect().center();
        // Rounding to whole pixels on the way.
        QVERIFY2(std::abs(centre.x() - middle.x()) <= 2 && std::abs(centre.y() - middle.y()) <= 2,
                 qPrintable(QStringLiteral("map centre at %1,%2, viewport centre at %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(middle.x())
                                .arg(middle.y())));
    }
};

ORBEL_TEST_MAIN(TestViewSceneRect)

#include "tst_viewscenerect.moc"
