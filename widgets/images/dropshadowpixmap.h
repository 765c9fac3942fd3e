#pragma once

class QColor;
class QPixmap;
class QPointF;

namespace Orbel::UIUtil {

// The pixmap with a blurred drop shadow behind it, on a transparent image
// enlarged by twice the offset (truncated) in each direction; a null pixmap
// for a null one.
QPixmap dropShadowPixmap(const QPixmap& pixmap, const QColor& color, double blurRadius, const QPointF& offset);

} // namespace Orbel::UIUtil
