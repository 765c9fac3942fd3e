#pragma once

#include "core/global/enums.h"

namespace Orbel::UIUtil {

// A point or direction of the model's geometry, in Qt's screen coordinates
// (x to the right, y downward). angleFrom() measures counter-clockwise as seen
// on the screen; rotate() turns clockwise on the screen for positive angles.
class Vec2D
{
public:
    Vec2D() = default;
    Vec2D(double x, double y);
    // The unit vector opposite to the direction in which the layout places
    // children: BottomUp (0, 1), LeftToRight and Sandwich (-1, 0),
    // RightToLeft (1, 0), anything else (0, -1).
    explicit Vec2D(Global::Enums::SubtreeLayout layout);
    // Inline so that destroying a Vec2D whose type is known costs no call.
    virtual ~Vec2D() = default;

    Vec2D(const Vec2D&) = default;
    Vec2D& operator=(const Vec2D&) = default;

    double length() const;
    double distanceTo(const Vec2D& other) const;
    // Makes the length 1; a zero vector stays as it is.
    void normalize();
    // How far this vector is turned counter-clockwise on the screen from the
    // other one, in [0, 2pi) radians.
    double angleFrom(const Vec2D& other) const;
    // In place, by the plain rotation matrix (radians).
    void rotate(double angle);
    void scale(double factor);
    // This vector turned by a quarter turn: about (-y, x).
    Vec2D perpendicular() const;
    // The projection of the other vector onto this vector's direction.
    Vec2D projectionOf(const Vec2D& other) const;

    double x = 0.0;
    double y = 0.0;
};

} // namespace Orbel::UIUtil
