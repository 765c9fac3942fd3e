/*
 * Copying and assigning pass the whole point list to the base class; no state of its own is added
 * here.
 */
#include "shapes/connections.h"

namespace Orbel::ShapeLib {

Connections::Connections() = default;

Connections::Connections(const Connections& other)
    : UIUtil::Vec2DList(other)
{
}

Connections& Connections::operator=(const Connections& other)
{
    if (this != &other)
        UIUtil::Vec2DList::operator=(other);
    return *this;
}

Connections::~Connections() = default;

} // namespace Orbel::ShapeLib
