#pragma once

// What the map view's benchmarks share beside the common bench support: the
// program-wide services the map needs and a meter of the painted area.
#include "core/features/featuremanager.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QtGlobal>

#include <algorithm>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            painted += regionArea(region);
            this->region += region;
            if (region.boundingRect().size() == viewportSize)
                fullViewport = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace Orbel::Bench
