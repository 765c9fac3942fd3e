// Handles, bend points, link titles and the 3D switch in a real window on an
// X server (Xvfb), driven with the mouse as a user drives it (xdotool): a
// press on a size handle puts the pointer onto the handle's origin; a
// corner handle dragged resizes the idea and one undo gives it back; the
// middle point of a selected link dragged bends it, and one undo straightens
// it; a title set along the link and the turn into 3D and back are shown. A
// screenshot is kept beside the test after each step for a person to look
// at ("handles-<step>.png").
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideapoint.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvaslinkpoint.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QTransform>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::CanvasDragPoint;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaPoint;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::InputFixture;
using Orbel::Test::onXcb;
using Orbel::Test::xdotool;
using Orbel::UIUtil::Vec2D;

namespace {

void moveTo(const QPoint& global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

void screenshot(QWidget* window, const char* step)
{
    window->repaint();
    QCoreApplication::processEvents();
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/handles-%1.png").arg(QLatin1String(step)));
}

bool near(const QPoint& a, const QPoint& b)
{
    return (a - b).manhattanLength() <= 2;
}

} // namespace

class TestHandlesXvfb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    IdeaNode* m_idea = nullptr;
    IdeaNode* m_other = nullptr;
    LinkNode* m_link = nullptr;

    CanvasView* view() const { return m_fixture->view(); }
    QPoint globalOf(const QPointF& scenePoint) const
    {
        return view()->viewport()->mapToGlobal(view()->mapFromScene(scenePoint));
    }
    CanvasDragPoint* handleAt(int positionCode) const
    {
        for (CanvasDragPoint* handle : m_fixture->itemOf(m_idea)->sizeHandles()) {
            const auto* point = qobject_cast<CanvasIdeaPoint*>(handle);
            if (point && point->positionCode() == positionCode)
                return handle;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        if (!onXcb())
            return;
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>(QSize(900, 700));
        view()->move(40, 40);
        m_idea = m_fixture->addIdea(QStringLiteral("Resize me"), Vec2D(-200, 0));
        m_other = m_fixture->addIdea(QStringLiteral("Bend to me"), Vec2D(250, 120));
        m_link = m_fixture->link(m_idea, m_other);
        // A tree's link curves: it has bend points between its ends.
        m_idea->setSubtreeLayout(0, Orbel::Global::Enums::TopDown, false);
        m_fixture->centreOn(QPointF(25, 60));
        view()->activateWindow();
        QTRY_VERIFY(m_fixture->settled());
        m_fixture->clearHistory();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Headless: the same test again on an X server of its own.
    void underAnXServer()
    {
        Orbel::Test::passesUnderXServer(QStringLiteral("tst_handles_xvfb"), {"TestHandlesXvfb::aUsersSession()"});
    }

    void aUsersSession()
    {
        if (!onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        Orbel::Document::DocumentUndoStack* stack = m_fixture->stack();
        CanvasIdeaNode* idea = m_fixture->itemOf(m_idea);
        const QTransform unsized = m_idea->wMatrix();
        screenshot(view(), "1-map");

        // A click selects the idea; the pointer over it shows the handles'
        // arrows.
        Orbel::Test::clickAt(globalOf(idea->sceneDrawingRect().center()));
        QTRY_VERIFY(idea->isSelected());
        QTRY_COMPARE(idea->sizeHandles().size(), 8);
        CanvasDragPoint* corner = handleAt(CanvasIdeaPoint::BottomRight);
        QVERIFY(corner);
        moveTo(globalOf(idea->sceneDrawingRect().center()) + QPoint(5, 5));
        QCoreApplication::processEvents();
        screenshot(view(), "2-handles");

        // A press beside the handle's origin puts the pointer onto it.
        const QPoint origin = globalOf(corner->scenePos());
        moveTo(origin + QPoint(3, 2));
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QTRY_VERIFY2(near(QCursor::pos(), origin),
                     qPrintable(QStringLiteral("pointer at %1,%2, handle origin at %3,%4")
                                    .arg(QCursor::pos().x())
                                    .arg(QCursor::pos().y())
                                    .arg(origin.x())
                                    .arg(origin.y())));
        // Dragged outwards, the corner makes the idea larger both ways.
        for (int i = 1; i <= 6; ++i)
            moveTo(origin + QPoint(12 * i, 8 * i));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        // The release closes the one step.
        QTRY_COMPARE(stack->undoText(), QStringLiteral("Resize Ideas"));
        QCOMPARE(stack->count(), 1);
        QVERIFY(m_idea->wMatrix().m11() > unsized.m11() * 1.2);
        QCOMPARE(m_idea->wMatrix().m11() / unsized.m11(), m_idea->wMatrix().m22() / unsized.m22());
        screenshot(view(), "3-resized");
        stack->undo();
        QCOMPARE(m_idea->wMatrix(), unsized);
        QTRY_VERIFY(m_fixture->settled());
        screenshot(view(), "4-resize-undone");

        // A click on the link selects it; its middle point dragged bends it.
        CanvasLinkNode* link = m_fixture->canvas()->canvasLinkForNode(m_link);
        QVERIFY(link);
        // The curve's middle, from its four control points.
        const Orbel::UIUtil::Vec2DList& control = link->controlPoints();
        QCOMPARE(control.count(), 4);
        const auto at = [&](int i) { return QPointF(control.at(i).x, control.at(i).y); };
        const QPointF middleOfLink = (at(0) + 3 * at(1) + 3 * at(2) + at(3)) / 8;
        Orbel::Test::clickAt(globalOf(middleOfLink));
        QTRY_VERIFY(link->isSelected());
        QTRY_COMPARE(link->linkPoints().size(), 4);
        Orbel::MMView::CanvasLinkPoint* middle = link->linkPoints().at(1);
        QTRY_VERIFY(middle->isVisible());
        screenshot(view(), "5-link-points");
        const Orbel::UIUtil::Vec2DList straight = m_link->points();
        const bool wasDefault = m_link->useDefaultShape();
        const QPoint from = globalOf(middle->scenePos());
        moveTo(from);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 6; ++i)
            moveTo(from + QPoint(0, 15 * i));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTRY_COMPARE(stack->undoText(), QStringLiteral("change points"));
        QCOMPARE(stack->count(), 1);
        QVERIFY(m_link->points() != straight);
        QVERIFY(!m_link->useDefaultShape());
        screenshot(view(), "6-bent");
        stack->undo();
        QCOMPARE(m_link->points(), straight);
        QCOMPARE(m_link->useDefaultShape(), wasDefault);
        QTRY_VERIFY(m_fixture->settled());
        screenshot(view(), "7-bend-undone");

        // A title, then laid along the link (no command sets the place yet:
        // the link is told as the command will tell it).
        m_link->setTitle(QStringLiteral("leads to the answer"));
        QTRY_VERIFY(link->titleItem() && link->titleItem()->isVisible());
        screenshot(view(), "8-title");
        m_link->setTitleLocation(Orbel::Global::Enums::LinkTitleAlong);
        QCoreApplication::processEvents();
        screenshot(view(), "9-title-along");
        stack->undo();
        stack->undo();
        QCOMPARE(m_link->title(), QString());
        QCOMPARE(m_link->titleLocation(), int(Orbel::Global::Enums::LinkTitleCenter));

        // Into 3D and back, each over its transition.
        m_fixture->canvas()->set3DMode(true);
        QVERIFY(m_fixture->canvas()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->settled(), 10000);
        QVERIFY(m_fixture->canvas()->tilt() != 0.0);
        screenshot(view(), "10-3d");
        m_fixture->canvas()->set3DMode(false);
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->settled(), 10000);
        QCOMPARE(m_fixture->canvas()->tilt(), 0.0);
        screenshot(view(), "11-flat");
    }
};

ORBEL_TEST_MAIN(TestHandlesXvfb)

#include "tst_handles_xvfb.moc"
