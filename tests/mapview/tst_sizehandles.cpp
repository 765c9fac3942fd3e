// Resizing ideas by the eight handles of a selected idea: corners scale both
// ways by the larger ratio, edges one way; a whole drag is one undo step.
#include "core/options/optionssettingscontainer.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideapoint.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/programoptions.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaPoint;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

CanvasIdeaPoint* handleOf(const CanvasIdeaNode* item, int code)
{
    for (Orbel::MMView::CanvasDragPoint* handle : item->sizeHandles()) {
        auto* point = qobject_cast<CanvasIdeaPoint*>(handle);
        if (point && point->positionCode() == code)
            return point;
    }
    return nullptr;
}

double axisX(const QTransform& m)
{
    return std::hypot(m.m11(), m.m12());
}

double axisY(const QTransform& m)
{
    return std::hypot(m.m21(), m.m22());
}

bool close(double a, double b)
{
    return std::abs(a - b) <= 0.01 * std::max(std::abs(a), std::abs(b));
}

// Painted pixels of the handle drawn alone into a picture.
int paintedPixels(CanvasIdeaPoint* handle)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(32, 32);
    handle->paint(&painter, nullptr, nullptr);
    painter.end();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    }
    return count;
}

// The handles the item has made, without asking for them (which makes them).
int madeHandles(const CanvasIdeaNode* item)
{
    const QList<QGraphicsItem*> children = item->childItems();
    return int(std::count_if(children.cbegin(), children.cend(), [](const QGraphicsItem* child) {
        return child->type() == Orbel::MMView::CanvasDragPoint::Type;
    }));
}

bool showsCursor(const QWidget* viewport, Qt::CursorShape shape)
{
    return viewport->testAttribute(Qt::WA_SetCursor) && viewport->cursor().shape() == shape;
}

} // namespace

class TestSizeHandles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

    IdeaNode* selectedIdea(const QString& title, const Vec2D& at)
    {
        IdeaNode* idea = m_fixture->addIdea(title, at);
        idea->setSelected(true, false);
        return idea;
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        if (Orbel::OptionsUI::OptionsSettingsContainer* options = Orbel::Document::programOptions())
            options->setIconSize(2);
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // A selected idea has eight handles (made when first asked for), half
    // the normal icon size wide, on its rectangle in position-code order;
    // they paint their arrows only while at least half opaque.
    void handlesOnSelection()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* idea = f.addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        CanvasIdeaNode* item = f.itemOf(idea);
        QVERIFY(item->sizeHandles().isEmpty());
        idea->setSelected(true, false);
        QCOMPARE(item->sizeHandles().size(), 8);
        const QRectF r = item->drawingRect();
        const QPointF places[8] = { r.topLeft(),     QPointF(r.center().x(), r.top()),
                                    r.topRight(),    QPointF(r.right(), r.center().y()),
                                    r.bottomRight(), QPointF(r.center().x(), r.bottom()),
                                    r.bottomLeft(),  QPointF(r.left(), r.center().y()) };
        for (int code = 0; code < 8; ++code) {
            CanvasIdeaPoint* handle = handleOf(item, code);
            QVERIFY(handle);
            QCOMPARE(handle->size(), 16.0);
            QCOMPARE(handle->pos(), places[code]);
            QVERIFY(handle->isVisible());
        }
        CanvasIdeaPoint* handle = handleOf(item, CanvasIdeaPoint::TopRight);
        f.view()->activateWindow();
        QTRY_VERIFY(handle->isActive());
        handle->setOpacity(0.4);
        QCOMPARE(paintedPixels(handle), 0);
        handle->setOpacity(0.5);
        QVERIFY(paintedPixels(handle) > 20);
        idea->setSelected(false, false);
        QVERIFY(!handle->isVisible());
        // Selected again, the same handles come back.
        idea->setSelected(true, false);
        QCOMPARE(handleOf(item, CanvasIdeaPoint::TopRight), handle);
    }

    // An idea whose shape has gone makes no handles, selected or with the
    // pointer over it.
    void noHandlesWithoutAShape()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* idea = f.addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        f.centreOn(QPointF(0, 0));
        CanvasIdeaNode* item = f.itemOf(idea);
        Orbel::ShapeLib::Shape* shape = idea->shape();
        QVERIFY(shape);
        idea->setShapePtr_p(nullptr);
        idea->setSelected(true, false);
        f.move(f.viewPoint(item->sceneDrawingRect().center()), Qt::NoButton);
        QCOMPARE(madeHandles(item), 0);
        QVERIFY(item->sizeHandles().isEmpty());
        idea->setShapePtr_p(shape);
    }

    // A selected idea makes its handles only once the pointer comes near
    // it: over it (arrows at full opacity), or over the outer half of a
    // handle, which then shows its size cursor.
    void handlesWhenThePointerComesNear_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("made");
        QTest::addColumn<int>("cursor");
        // Offsets from the rectangle's top-right corner, in handle edges.
        QTest::newRow("far away") << true << QPointF(6, 0) << false << -1;
        QTest::newRow("over the idea") << true << QPointF(-1, 0.5) << true << -1;
        QTest::newRow("outer half of a corner handle") << true << QPointF(0.3, -0.3) << true
                                                       << int(Qt::SizeBDiagCursor);
        QTest::newRow("not selected") << false << QPointF(0.3, -0.3) << false << -1;
    }
    void handlesWhenThePointerComesNear()
    {
        QFETCH(bool, selected);
        QFETCH(QPointF, offset);
        QFETCH(bool, made);
        QFETCH(int, cursor);
        InputFixture& f = *m_fixture;
        IdeaNode* idea = f.addIdea(QStringLiteral("a wide idea title"), Vec2D(0, 0));
        f.centreOn(QPointF(0, 0));
        CanvasIdeaNode* item = f.itemOf(idea);
        f.move(f.viewPoint(QPointF(-300, -200)), Qt::NoButton);
        if (selected)
            idea->setSelected(true, false);
        QCOMPARE(madeHandles(item), 0);

        const double edge = Orbel::MMView::CanvasDragPoint::standardSize();
        const QPointF at = item->sceneDrawingRect().topRight() + offset * edge;
        f.move(f.viewPoint(at), Qt::NoButton);
        QCOMPARE(madeHandles(item), made ? 8 : 0);
        if (made) {
            CanvasIdeaPoint* corner = handleOf(item, CanvasIdeaPoint::TopRight);
            QCOMPARE(corner->pos(), item->drawingRect().topRight());
            QVERIFY(corner->isVisible());
            // Painted, they stand at full opacity: the pointer is on them.
            f.viewport()->grab();
            QCOMPARE(corner->opacity(), 1.0);
        }
        if (cursor >= 0)
            QVERIFY(showsCursor(f.viewport(), Qt::CursorShape(cursor)));
    }

    // A press on the outer half of a handle not yet made, with no move
    // before it (the idea selected while the pointer rested there), still
    // takes the handle: the drag resizes and the idea stays selected.
    void pressBeforeAnyMove()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* idea = f.addIdea(QStringLiteral("a wide idea title"), Vec2D(0, 0));
        idea->setFitTitle(0);
        f.centreOn(QPointF(0, 0));
        CanvasIdeaNode* item = f.itemOf(idea);
        idea->setSelected(true, false);
        f.clearHistory();
        QCOMPARE(madeHandles(item), 0);
        const double edge = Orbel::MMView::CanvasDragPoint::standardSize();
        const QTransform before = idea->wMatrix();
        const QPoint from = f.viewPoint(item->sceneDrawingRect().bottomRight() + QPointF(edge, edge) * 0.3);
        f.press(from);
        for (int step = 1; step <= 4; ++step)
            f.move(from + QPoint(10, 6) * step);
        f.release(from + QPoint(40, 24));
        QVERIFY(idea->isSelected());
        QVERIFY(axisX(idea->wMatrix()) > axisX(before) * 1.1);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Resize Ideas"));
    }

    // Dragging each handle by the mouse: corners scale both axes by the
    // larger of the two ratios of the pointer's distance from the centre to
    // the half size, edges one axis; the cursor follows the handle's place.
    void dragHandle_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<int>("cursor");
        QTest::newRow("top left, out") << 0 << QPoint(-30, -10) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top, up") << 1 << QPoint(5, -25) << int(Qt::SizeVerCursor);
        QTest::newRow("top right, out alike") << 2 << QPoint(20, -20) << int(Qt::SizeBDiagCursor);
        QTest::newRow("right, in") << 3 << QPoint(-15, 7) << int(Qt::SizeHorCursor);
        QTest::newRow("bottom right, in") << 4 << QPoint(-10, -5) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom, down") << 5 << QPoint(0, 40) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom left, out") << 6 << QPoint(-12, 30) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left, out") << 7 << QPoint(-50, 0) << int(Qt::SizeHorCursor);
    }
    void dragHandle()
    {
        QFETCH(int, code);
        QFETCH(QPoint, step);
        QFETCH(int, cursor);
        InputFixture& f = *m_fixture;
        IdeaNode* idea = selectedIdea(QStringLiteral("a wide idea title"), Vec2D(0, 0));
        idea->setFitTitle(0);
        f.centreOn(QPointF(0, 0));
        CanvasIdeaNode* item = f.itemOf(idea);
        CanvasIdeaPoint* handle = handleOf(item, code);
        QVERIFY(handle);
        QCOMPARE(int(*Orbel::MMView::CanvasHover::cursorOf(handle, handle->scenePos())), cursor);

        const QRectF r = item->sceneDrawingRect();
        const QTransform before = idea->wMatrix();
        const QPoint from = f.viewPoint(handle->scenePos());
        const QPoint to = from + step;
        const QPointF end = f.view()->mapToScene(to);
        const double byX = std::abs(end.x() - r.center().x()) * 2 / r.width();
        const double byY = std::abs(end.y() - r.center().y()) * 2 / r.height();
        double sx = 1.0;
        double sy = 1.0;
        if (code % 2 == 0)
            sx = sy = std::max(byX, byY);
        else if (code == CanvasIdeaPoint::Top || code == CanvasIdeaPoint::Bottom)
            sy = byY;
        else
            sx = byX;
        f.clearHistory();
        f.drag(from, to, 4);

        const QTransform after = idea->wMatrix();
        QVERIFY2(close(axisX(after), axisX(before) * sx), qPrintable(QString::number(axisX(after) / axisX(before))));
        QVERIFY2(close(axisY(after), axisY(before) * sy), qPrintable(QString::number(axisY(after) / axisY(before))));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Resize Ideas"));
        // The handles stand on the new rectangle.
        QCOMPARE(handleOf(item, CanvasIdeaPoint::BottomRight)->pos(), item->drawingRect().bottomRight());
    }

    // Factors that say nothing (0, no number, or (1, 1)) change no idea;
    // one that would take an axis past the canvas's bound stops there.
    void scaleFactors_data()
    {
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<bool>("changes");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("handle on the centre line") << 1.0 << 0.0 << false;
        QTest::newRow("one and one") << 1.0 << 1.0 << false;
        QTest::newRow("no number") << nan << 1.0 << false;
        QTest::newRow("infinite") << 1.0 << inf << false;
        QTest::newRow("past the bound") << 1e12 << 1e12 << true;
    }
    void scaleFactors()
    {
        QFETCH(double, sx);
        QFETCH(double, sy);
        QFETCH(bool, changes);
        InputFixture& f = *m_fixture;
        IdeaNode* idea = selectedIdea(QStringLiteral("idea"), Vec2D(0, 0));
        idea->setFitTitle(0);
        f.clearHistory();
        const QTransform before = idea->wMatrix();
        f.itemOf(idea)->scaleSelectedIdeas(sx, sy);
        QCOMPARE(idea->wMatrix() != before, changes);
        QVERIFY(axisX(idea->wMatrix()) <= Orbel::MMView::Canvas::MaxSceneCoordinate * (1 + 1e-9));
        QVERIFY(axisY(idea->wMatrix()) <= Orbel::MMView::Canvas::MaxSceneCoordinate * (1 + 1e-9));
        QCOMPARE(f.stack()->count(), changes ? 1 : 0);
    }

    // A corner dragged over three selected ideas in twenty moves is one
    // step: one undo gives every matrix and the fit option back.
    void oneUndoStep()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* a = selectedIdea(QStringLiteral("first"), Vec2D(-200, 0));
        IdeaNode* b = selectedIdea(QStringLiteral("second"), Vec2D(0, 0));
        IdeaNode* c = selectedIdea(QStringLiteral("third"), Vec2D(200, 0));
        a->setFitTitle(Orbel::Global::Enums::AdjustShape);
        f.centreOn(QPointF(0, 0));
        f.clearHistory();
        const QList<IdeaNode*> ideas{ a, b, c };
        QList<QTransform> before;
        for (const IdeaNode* idea : ideas)
            before.append(idea->wMatrix());
        CanvasIdeaPoint* handle = handleOf(f.itemOf(b), CanvasIdeaPoint::BottomRight);
        const QPoint from = f.viewPoint(handle->scenePos());
        f.drag(from, from + QPoint(40, 30), 20);

        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Resize Ideas"));
        QCOMPARE(a->fitTitle(), int(Orbel::Global::Enums::DontFit));
        for (int i = 0; i < ideas.size(); ++i) {
            QVERIFY2(axisX(ideas.at(i)->wMatrix()) > axisX(before.at(i)) * 1.1, qPrintable(ideas.at(i)->title()));
            QVERIFY2(axisY(ideas.at(i)->wMatrix()) > axisY(before.at(i)) * 1.1, qPrintable(ideas.at(i)->title()));
        }
        QList<QSizeF> resized;
        for (IdeaNode* idea : ideas)
            resized.append(f.itemOf(idea)->itemSize());
        f.stack()->undo();
        for (int i = 0; i < ideas.size(); ++i)
            QCOMPARE(ideas.at(i)->wMatrix(), before.at(i));
        QCOMPARE(a->fitTitle(), int(Orbel::Global::Enums::AdjustShape));
        // Redo shows the resized shapes again, the one that was fitted too.
        f.stack()->redo();
        QCOMPARE(a->fitTitle(), int(Orbel::Global::Enums::DontFit));
        for (int i = 0; i < ideas.size(); ++i)
            QVERIFY2(f.itemOf(ideas.at(i))->itemSize() == resized.at(i), qPrintable(ideas.at(i)->title()));
    }
};

QTEST_MAIN(TestSizeHandles)
#include "tst_sizehandles.moc"
