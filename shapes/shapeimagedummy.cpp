/*
 * Paints the image held by the drawing data, scaled to the full drawing width in its own
 * proportions, over a silhouette that serves as shadow. While the data has no decoded image,
 * drawing is left to ShapePicture. Attributes and equality go straight to Shape, past the direct
 * base class, so no picture of the shape's own takes part in them.
 */
#include "shapes/shapeimagedummy.h"

#include "core/global/enums.h"
#include "shapes/shapedrawdata.h"

#include <QPainter>

#include <cmath>

namespace Orbel::ShapeLib {

ShapeImageDummy::ShapeImageDummy(const QUuid& id)
    : ShapePicture(id)
{
    setName(QStringLiteral("ImageDummy"));
    setLongName(tr("ImageDummy"));
    setDisplayName(tr("ImageDummy"));
    setInitialized(false);
    setTitleLocation(Global::Enums::TitleUnderneath);
}

QString ShapeImageDummy::className() const
{
    return QStringLiteral("ShapeImageDummy");
}

void ShapeImageDummy::readAttributes(const QDomNode& element)
{
    Shape::readAttributes(element);
}

bool ShapeImageDummy::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeImageDummy*>(other);
}

Shape* ShapeImageDummy::clone() const
{
    auto* shape = new ShapeImageDummy();
    // The copy is asked to be recolourable even though the factory's own
    // placeholder was loaded without.
    shape->copyPictureFrom(*this);
    return shape;
}

QStringList ShapeImageDummy::attributeList() const
{
    return Shape::attributeList();
}

void ShapeImageDummy::setAttributeList(const QStringList& pairs)
{
    Shape::setAttributeList(pairs);
}

bool ShapeImageDummy::isSelectable() const
{
    return false;
}

// isEmpty holds as soon as one side is zero or less, so the division never meets a zero height. An
// 800 x 400 image gives 2.0.
double ShapeImageDummy::aspectRatio(const ShapeDrawData* data) const
{
    // A picture waiting to be decoded has its size already.
    if (data && !data->imageSize().isEmpty())
        return double(data->imageSize().width()) / double(data->imageSize().height());
    return 1.0;
}

void ShapeImageDummy::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                           const double& scale, bool selected, bool iconMode, bool antialias,
                           bool fullOpacity, double shadowScale, bool extraFlag) const
{
    if (!painter || !data)
        return;
    if (data->image().isNull()) {
        ShapePicture::draw(painter, size, data, scale, selected, iconMode, antialias, fullOpacity,
                           shadowScale, extraFlag);
        return;
    }
    const QTransform& t = data->transform();
    painter->save();
    painter->translate(data->shapeOffset());
    const double ratio = aspectRatio(data);
    // Only the width of size counts here: width 100 and ratio 2 give a rectangle from (-50, -25),
    // 100 wide and 50 high.
    const QRectF target(-size.width() * 0.5, -size.height() / (ratio * 2), size.width(),
                        size.height() / ratio);
    if (shadowScale != 1.0) {
        // Taking the root of both squares keeps the factor right under rotation: a quarter turn
        // has m11 = 0, yet sx is still 1.
        const double sx = std::sqrt(t.m11() * t.m11() + t.m21() * t.m21());
        const double sy = std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
        if (sx > 0 && sy > 0) {
            painter->save();
            // The call made last acts on the image first: t, then its scale taken out, then the
            // shadow transform, then the scale put back.
            painter->scale(sx, sy);
            painter->setTransform(shadowTransform(size, shadowScale), true);
            painter->scale(1 / sx, 1 / sy);
            painter->setWorldTransform(t, true);
            painter->drawImage(target, data->silhouette());
            painter->restore();
        }
    }
    painter->setWorldTransform(t, true);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing);
    painter->drawImage(target, data->image());
    painter->restore();
}

} // namespace Orbel::ShapeLib
