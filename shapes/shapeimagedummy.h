#pragma once

#include "shapes/shapepicture.h"

namespace Orbel::ShapeLib {

// The placeholder shape: what a shape client draws when it was given no
// shape, and the factory's "image" shape. It draws the drawing data's image
// in the image's proportions, and its own SVG when there is no image. It is
// never offered for selection.
class ShapeImageDummy : public ShapePicture
{
    Q_OBJECT

public:
    explicit ShapeImageDummy(const QUuid& id = QUuid());

    QString className() const override;
    // The base attributes only: the picture is not part of a placeholder.
    void readAttributes(const QDomNode& element) override;
    // Any two placeholders with equal base attributes are equal.
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    QStringList attributeList() const override;
    void setAttributeList(const QStringList& pairs) override;
    bool isSelectable() const override;
    // The image's width over its height (its size alone when it waits
    // undecoded); 1.0 without an image.
    double aspectRatio(const ShapeDrawData* data) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
