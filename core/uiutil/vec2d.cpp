/*
 * Provides length, angle, rotation and projection for a mutable pair of coordinates. normalize,
 * rotate and scale change the object itself, while perpendicular and projectionOf apply them to a
 * copy. Angles pass through screenAngle, which sets their direction and range.
 */
#include "core/uiutil/vec2d.h"

#include <cmath>

namespace Orbel::UIUtil {

namespace {

// Stored geometry was computed with these truncated constants; keep them so
// angles and quarter turns come out the same.
constexpr double TwoPi = 6.283185307;
constexpr double HalfPi = 1.57079632675;

// Negating y turns the downward axis up, so (0, -1) gives about pi/2. Negative results of atan2
// are moved up by one turn.
double screenAngle(const Vec2D& v)
{
    double a = std::atan2(-v.y, v.x);
    if (a < 0)
        a += TwoPi;
    return a;
}

} // namespace

Vec2D::Vec2D(double x, double y)
    : x(x)
    , y(y)
{
}

Vec2D::Vec2D(Global::Enums::SubtreeLayout layout)
    : x(0.0)
    , y(-1.0)
{
    switch (layout) {
    case Global::Enums::BottomUp:
        x = 0.0;
        y = 1.0;
        break;
    case Global::Enums::LeftToRight:
    case Global::Enums::Sandwich:
        x = -1.0;
        y = 0.0;
        break;
    case Global::Enums::RightToLeft:
        x = 1.0;
        y = 0.0;
        break;
    default:
        break;
    }
}

double Vec2D::length() const
{
    return std::sqrt(x * x + y * y);
}

double Vec2D::distanceTo(const Vec2D& other) const
{
    const double dx = x - other.x;
    const double dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

void Vec2D::normalize()
{
    const double len = length();
    if (len > 0) {
        const double f = 1.0 / len;
        x *= f;
        y *= f;
    }
}

double Vec2D::angleFrom(const Vec2D& other) const
{
    double d = screenAngle(*this) - screenAngle(other);
    // Wraps across zero: 10 degrees measured from 350 gives -340, then 20.
    if (d < 0)
        d += TwoPi;
    return d;
}

void Vec2D::rotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both results need the old x and y, so neither is stored early.
    const double nx = x * c - y * s;
    const double ny = y * c + x * s;
    x = nx;
    y = ny;
}

void Vec2D::scale(double factor)
{
    x *= factor;
    y *= factor;
}

Vec2D Vec2D::perpendicular() const
{
    Vec2D turned(*this);
    turned.rotate(HalfPi);
    return turned;
}

Vec2D Vec2D::projectionOf(const Vec2D& other) const
{
    Vec2D direction(*this);
    direction.normalize();
    // Negative beyond a quarter turn, which reverses the direction. Projecting (3, 4) onto (2, 0)
    // gives 5 * 0.6, about (3, 0).
    const double factor = other.length() * std::cos(direction.angleFrom(other));
    direction.scale(factor);
    return direction;
}

} // namespace Orbel::UIUtil
