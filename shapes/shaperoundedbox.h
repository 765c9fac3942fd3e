#pragma once

#include "shapes/shapebox.h"

namespace Orbel::ShapeLib {

// A box of free proportions, twice as wide as high, that draws nothing.
class ShapeRoundedBox : public ShapeBox
{
    Q_OBJECT

public:
    explicit ShapeRoundedBox(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    double aspectRatio(const ShapeDrawData* data) const override;
};

} // namespace Orbel::ShapeLib
