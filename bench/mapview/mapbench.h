#pragma once

// What the map view's benchmarks share beside the common bench support: the
// program-wide services the map needs and a meter of the painted area.
#include "app/containerimpl.h"
#include "core/features/featuremanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"

#include <functional>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orbel::Bench {

// The services after the feature manager, which a benchmark may adjust
// between the two calls.
inline void makeMapServicesAfterFeatures()
{
    IconDB::SVGIconDatabase::create(2);
    IconDB::MarkerDatabaseImpl::create();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
}

inline void makeMapServices()
{
    FeatureMan::FeatureManager::create();
    makeMapServicesAfterFeatures();
}

// One line per case: the figure, the baseline of the same run, their ratio
// and the goal.
inline void reportAgainstBaseline(const char* what, double measured, double baseline, double goal)
{
    const double ratio = baseline > 0 ? measured / baseline : 0.0;
    qInfo("%s: %.1f ms, baseline %.1f ms, ratio %.2f, goal <= %.2f: %s", what, measured, baseline, ratio, goal,
          ratio <= goal ? "met" : "missed");
}

inline qint64 regionArea(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

// Sums the area of every paint of the watched widgets, keeps the region
// they painted, and notes a paint of the whole of viewportSize.
class PaintMeter : public QObject
{
public:
    qint64 painted = 0;
    QRegion region;
    bool fullViewport = false;
    QSize viewportSize;
    // Paints this answers true for are not counted (paints of the viewport
    // into a picture rather than onto the screen).
    std::function<bool()> passesOver;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !(passesOver && passesOver())) {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            painted += regionArea(region);
            this->region += region;
            if (region.boundingRect().size() == viewportSize)
                fullViewport = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A generated map shown in a map view of its own, 1920 x 1080, settled and
// in plain editing, the view the document's second holder as in the
// program.
class ShownMap
{
public:
    ShownMap() = default;
    ShownMap(const ShownMap&) = delete;
    ShownMap& operator=(const ShownMap&) = delete;
    ~ShownMap() { close(); }

    // False when the view did not come up or did not settle.
    bool show(Test::GeneratedMap& map)
    {
        close();
        m_map = &map;
        map.document()->addUse(MMView::MindmapViewImpl::viewUseKind);
        m_container = std::make_unique<OrbelApp::ContainerImpl>(nullptr);
        m_view = std::make_unique<MMView::MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), m_container.get(),
                                                           map.document());
        m_view->resize(1920, 1080);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()) || !m_view->canvas()
            || !QTest::qWaitFor([this] { return !m_view->canvas()->isAnimating(); }, 30000))
            return false;
        m_view->canvas()->setMode(0);
        return true;
    }

    void close()
    {
        m_view.reset();
        m_container.reset();
        if (m_map)
            m_map->document()->removeUse(MMView::MindmapViewImpl::viewUseKind);
        m_map = nullptr;
    }

    MMView::MindmapViewImpl* view() const { return m_view.get(); }
    OrbelApp::ContainerImpl* container() const { return m_container.get(); }

private:
    Test::GeneratedMap* m_map = nullptr;
    std::unique_ptr<OrbelApp::ContainerImpl> m_container;
    std::unique_ptr<MMView::MindmapViewImpl> m_view;
};

inline void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(viewport, &event);
}

// A viewport point near the middle where an idea is topmost; null when none.
inline QPoint pointOnAnIdea(const MMView::CanvasView* view)
{
    const QPoint middle = view->viewport()->rect().center();
    for (int radius = 0; radius < 300; radius += 3) {
        for (const QPoint& offset : {QPoint(radius, 0), QPoint(-radius, 0), QPoint(0, radius), QPoint(0, -radius)}) {
            const QPoint at = middle + offset;
            const QList<QGraphicsItem*> found = view->items(at);
            // The idea itself or its title, which lies over it.
            const QGraphicsItem* top = found.isEmpty() ? nullptr : found.first();
            while (top && top->type() != MMView::CanvasIdeaNode::Type)
                top = top->parentItem();
            if (top)
                return at;
        }
    }
    return {};
}

// The median of the steps of one drag, each with its paint.
inline double dragSteps(MMView::CanvasView* view, const QPoint& from, int stepCount)
{
    QWidget* viewport = view->viewport();
    const QPoint to = from + QPoint(150, 90);
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    std::vector<double> steps;
    for (int i = 1; i <= stepCount; ++i) {
        const QPoint at = from + (to - from) * i / stepCount;
        QElapsedTimer step;
        step.start();
        sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        steps.push_back(double(step.nsecsElapsed()) / 1e6);
    }
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    return Orbel::Bench::median(steps);
}

} // namespace Orbel::Bench
