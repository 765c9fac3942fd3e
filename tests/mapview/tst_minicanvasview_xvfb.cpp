// The overview in a real window on an X server (Xvfb), driven as a user
// would drive it with the mouse alone (xdotool): dragging a scroll bar shows
// it and it hides again; the pointer resting in its corner shows it; a click
// in it brings that part of the map into view; in 3D its tilt wheel, dragged,
// tilts the map. A screenshot is saved beside the test after each step.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/minicanvasview.h"
#include "mapview/items/canvasideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "widgets/controls/thumbwheel.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

using Orbel::MMView::CanvasView;
using Orbel::MMView::MiniCanvasViewWidget;
using Orbel::Test::InputFixture;
using Orbel::Test::onXcb;
using Orbel::Test::xdotool;

namespace {

void moveTo(const QPoint& global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Press, a few moves along the way, release: a drag as a hand makes it.
void dragFromTo(const QPoint& from, const QPoint& to)
{
    moveTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 5; ++i)
        moveTo(from + (to - from) * i / 5);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Once the overview's picture has caught up (unless told otherwise) and
// every paint is done.
void screenshot(QWidget* window, const char* step, bool caughtUp = true)
{
    const auto* view = qobject_cast<CanvasView*>(window);
    if (caughtUp && view && view->miniCanvasView() && view->miniCanvasView()->isVisible())
        QTRY_VERIFY(!view->miniCanvasView()->miniView()->pictureRefreshPending());
    window->repaint();
    QCoreApplication::processEvents();
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/minicanvasview-%1.png").arg(QLatin1String(step)));
}

} // namespace

class TestMiniCanvasViewXvfb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::ViewOptionsInForce> m_options;
    std::unique_ptr<InputFixture> m_fixture;

private slots:
    void init()
    {
        if (!onXcb())
            return;
        Orbel::Test::makeCanvasServices();
        m_options = std::make_unique<Orbel::Test::ViewOptionsInForce>();
        m_options->options().restoreDefaults();
        m_options->options().setMiniCanvasViewCorner(Qt::BottomRightCorner);
        m_options->options().setMiniCanvasViewAlwaysVisible(false);
        m_options->options().setMiniCanvasViewVisibleSeconds(1);
        m_fixture = std::make_unique<InputFixture>(QSize(900, 700));
        m_fixture->view()->move(40, 40);
        for (int i = 0; i < 6; ++i)
            m_fixture->addIdea(QStringLiteral("Idea %1").arg(i), Orbel::UIUtil::Vec2D(-1500 + 600 * i, -900 + 350 * i));
        m_fixture->view()->activateWindow();
        QTRY_VERIFY(m_fixture->settled());
    }
    void cleanup()
    {
        m_fixture.reset();
        if (m_options)
            m_options->options().restoreDefaults();
        m_options.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Headless: the same test again on an X server of its own.
    void underAnXServer()
    {
        Orbel::Test::passesUnderXServer(QStringLiteral("tst_minicanvasview_xvfb"),
                                        { "TestMiniCanvasViewXvfb::aUsersSession()" });
    }

    void aUsersSession()
    {
        if (!onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        CanvasView* view = m_fixture->view();
        MiniCanvasViewWidget* mini = view->miniCanvasView();
        QWidget* port = view->viewport();
        mini->hideWidget();
        QVERIFY(mini->isHidden());

        // Dragging the horizontal scroll bar's handle shows the overview,
        // which hides once the pointer rests.
        QScrollBar* bar = view->horizontalScrollBar();
        QVERIFY(bar->maximum() > bar->minimum());
        const int before = bar->value();
        const QPoint handle = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
        dragFromTo(handle, handle + QPoint(-120, 0));
        QTRY_VERIFY(bar->value() != before);
        QTRY_VERIFY(mini->isVisible());
        screenshot(view, "scrolled");
        QTRY_VERIFY_WITH_TIMEOUT(mini->isHidden(), 10000);

        // The pointer resting in the overview's corner shows it again.
        moveTo(port->mapToGlobal(port->rect().center()));
        moveTo(port->mapToGlobal(QPoint(port->width() - 10, port->height() - 10)));
        QTRY_VERIFY(mini->isVisible());
        screenshot(view, "hovered");

        // A click selects an idea, which pulses; the overview, shown again
        // in its corner, still catches up with the map.
        m_options->options().setAnimateOpacityOfSelectedItems(true);
        Orbel::MMView::CanvasIdeaNode* picked = nullptr;
        const QRect free = port->rect().adjusted(20, 20, -20, -20);
        for (Orbel::MMView::CanvasIdeaNode* item : m_fixture->canvas()->ideaItems()) {
            const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
            if (free.contains(at) && !mini->geometry().contains(at)) {
                picked = item;
                break;
            }
        }
        QVERIFY(picked);
        const int drawn = mini->miniView()->picturesDrawn();
        Orbel::Test::clickAt(port->mapToGlobal(view->mapFromScene(picked->sceneBoundingRect().center())));
        QTRY_VERIFY(picked->isSelected());
        moveTo(port->mapToGlobal(QPoint(port->width() - 10, port->height() - 10)));
        QTRY_VERIFY(mini->isVisible());
        // Kept shown until the selection's changes have paused (the title
        // editor's blinking cursor asks for no picture).
        m_options->options().setMiniCanvasViewAlwaysVisible(true);
        mini->stopHideTimer();
        QVERIFY(mini->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(mini->miniView()->picturesDrawn() > drawn, 10000);
        QVERIFY(picked->isSelected());
        screenshot(view, "selected", false);
        m_options->options().setMiniCanvasViewAlwaysVisible(false);

        // A click in the overview brings that part of the map into view.
        QWidget* overview = mini->miniView()->viewport();
        const QRectF map = m_fixture->canvas()->sceneRect().adjusted(60, 60, -60, -60);
        const QRectF shown = view->mapToScene(port->rect()).boundingRect();
        QPointF far = map.topLeft();
        for (const QPointF& corner : {map.topLeft(), map.topRight(), map.bottomLeft(), map.bottomRight()}) {
            if ((corner - shown.center()).manhattanLength() > (far - shown.center()).manhattanLength())
                far = corner;
        }
        QVERIFY(!shown.contains(far));
        const QPoint click = overview->mapToGlobal(mini->miniView()->mapFromScene(far));
        Orbel::Test::clickAt(click);
        QTRY_VERIFY(view->mapToScene(port->rect()).boundingRect().adjusted(-110, -110, 110, 110).contains(far));
        screenshot(view, "steered");

        // In 3D the overview's tilt wheel, dragged, tilts the map.
        m_fixture->canvas()->set3DMode(true);
        QTRY_VERIFY(m_fixture->settled());
        mini->show();
        mini->stopHideTimer();
        m_options->options().setMiniCanvasViewAlwaysVisible(true);
        QTRY_VERIFY(mini->tiltWheel()->isVisible());
        const double tilt = m_fixture->canvas()->tilt();
        Orbel::UIUtil::ThumbWheel* wheel = mini->tiltWheel();
        const QPoint middle = wheel->mapToGlobal(QPoint(wheel->width() / 2, wheel->height() / 2));
        dragFromTo(middle, middle + QPoint(0, wheel->height() / 3));
        QTRY_VERIFY(m_fixture->canvas()->tilt() != tilt);
        QCOMPARE(double(wheel->value()), m_fixture->canvas()->tilt());
        screenshot(view, "tilted");
    }
};

ORBEL_TEST_MAIN(TestMiniCanvasViewXvfb)

#include "tst_minicanvasview_xvfb.moc"
