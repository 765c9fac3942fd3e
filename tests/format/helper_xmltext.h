#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QString>

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::Test {

// The shape's element as the shape content writer writes it.
QString shapeElement(Orbel::ShapeLib::Shape* shape);

// The document element of the XML text; a null element when it does not parse.
QDomElement parsed(const QString& text);

// Whether the text holds only characters an XML text may hold, looked at one
// character after another: the answer the quick character checks must give.
bool plainCharactersOneByOne(const QByteArray& text);
// Each byte value alone and each kind of UTF-8 sequence (well-formed,
// overlong, a surrogate, beyond U+10FFFF, cut short, the two non-characters),
// to be put at every place of longer runs.
QList<QByteArray> characterPieces();

} // namespace Orbel::Test
