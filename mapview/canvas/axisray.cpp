#include "mapview/canvas/axisray.h"

#include <QPair>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orbel::MMView {

namespace {

// The covered steps [first, last] (first >= 1) are swept in order of their
// first step: the sweep ends at the first step that nothing reaches. The
// firsts up to a bound are counted in place, which needs no sort; past the
// bound (a run covered that far is rare) the ranges are sorted.
qint64 sweepCovered(const QList<QPair<qint64, qint64>>& covered)
{
    const qint64 bound = 4 * qint64(covered.size()) + 64;
    std::vector<qint64> lastFrom(size_t(bound) + 1, 0);
    for (const auto& [first, last] : covered) {
        if (first <= bound)
            lastFrom[size_t(first)] = std::max(lastFrom[size_t(first)], last);
    }
    qint64 free = 1;
    for (qint64 k = 1; k <= free; ++k) {
        if (k > bound) {
            QList<QPair<qint64, qint64>> sorted = covered;
            std::sort(sorted.begin(), sorted.end());
            free = 1;
            for (const auto& [first, last] : std::as_const(sorted)) {
                if (first > free)
                    break;
                free = std::max(free, last + 1);
            }
            return free;
        }
        free = std::max(free, lastFrom[size_t(k)] + 1);
    }
    return free;
}

} // namespace

AxisRay::AxisRay(const QPoint& from, const QPoint& direction, double reach)
    : alongX(direction.x() != 0)
    , sign(alongX ? direction.x() : direction.y())
    , origin(alongX ? from.x() : from.y())
    , across(alongX ? from.y() : from.x())
    , reach(reach - sign * origin)
{
}

QRectF AxisRay::line() const
{
    return alongX ? QRectF(sign > 0 ? origin : origin - reach, across - 0.5, reach, 1.0)
                  : QRectF(across - 0.5, sign > 0 ? origin : origin - reach, 1.0, reach);
}

qint64 AxisRay::firstFreeStep(std::initializer_list<const QList<QRectF>*> taken, int step) const
{
    QList<QPair<qint64, qint64>> covered;
    qint64 first = 0;
    qint64 last = 0;
    for (const QList<QRectF>* list : taken) {
        for (const QRectF& bounds : *list) {
            if (heldSteps(bounds, step, first, last))
                covered.append({ first, last });
        }
    }
    return sweepCovered(covered);
}

bool AxisRay::heldSteps(const QRectF& bounds, int step, qint64& first, qint64& last) const
{
    const double sideLow = alongX ? bounds.top() : bounds.left();
    const double sideHigh = alongX ? bounds.bottom() : bounds.right();
    if (across < sideLow || across > sideHigh)
        return false;
    const double low = alongX ? bounds.left() : bounds.top();
    const double high = alongX ? bounds.right() : bounds.bottom();
    // The steps whose point origin + sign * k * step lies in [low, high].
    const double from = sign > 0 ? (low - origin) / step : (origin - high) / step;
    const double to = sign > 0 ? (high - origin) / step : (origin - low) / step;
    if (!std::isfinite(from) || !std::isfinite(to) || to < 1)
        return false;
    first = std::max<qint64>(1, qint64(std::ceil(from)));
    last = qint64(std::floor(to));
    return true;
}

} // namespace Orbel::MMView
