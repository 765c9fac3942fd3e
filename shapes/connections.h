#pragma once

#include "core/uiutil/vec2dlist.h"

namespace Orbel::ShapeLib {

// A shape's connection points, where links attach, in the shape's unit
// space. Stored in the shape attribute "connections" in the point-list text
// form ("x,y " per point).
class Connections : public UIUtil::Vec2DList
{
public:
    Connections() = default;
};

} // namespace Orbel::ShapeLib
