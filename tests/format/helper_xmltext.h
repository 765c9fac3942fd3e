#pragma once

#include <QDomElement>
#include <QString>

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::Test {

// The shape's element as the shape content writer writes it.
QString shapeElement(Orbel::ShapeLib::Shape* shape);

// The document element of the XML text; a null element when it does not parse.
QDomElement parsed(const QString& text);

} // namespace Orbel::Test
