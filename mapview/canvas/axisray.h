#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>

#include <initializer_list>

namespace Orbel::MMView {

// One axis ray of the canvas's outward free-spot search: from a point,
// every step along one direction, as far as scene coordinates go.
struct AxisRay
{
    AxisRay(const QPoint& from, const QPoint& direction, double reach);

    // A line one unit thick along the ray: a rectangle of no width meets
    // nothing.
    QRectF line() const;

    // The first step k >= 1 whose point (origin + sign * k * step along the
    // ray) no rectangle of the lists holds, edges included. The answer does
    // not depend on the order of the rectangles or on repeats.
    qint64 firstFreeStep(std::initializer_list<const QList<QRectF>*> taken, int step) const;
    // The steps [first, last] (first >= 1) whose points the rectangle holds,
    // edges included, as firstFreeStep counts them; false for none.
    bool heldSteps(const QRectF& bounds, int step, qint64& first, qint64& last) const;

    bool alongX;
    double sign;
    double origin;
    double across;
    double reach;
};

} // namespace Orbel::MMView
