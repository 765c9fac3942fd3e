// Text forms of GUI and model values for XML attributes, completing the
// single-value forms of valuetext.h. Readers never fail.
#pragma once

#include <QString>

class QColor;
class QDomNode;
class QFont;
class QPoint;
class QSizeF;
class QTransform;
class QUuid;

namespace Orbel::Util {
class VersionId;
}

namespace Orbel::UIUtil {

// "transparent" or "#rrggbb", as colorToString.
QString toString(const QColor& color);
// As fontToString.
QString toString(const QFont& font);
// "x,y" in decimal integers.
QString toString(const QPoint& point);
// "width,height", each the shortest text that reads back to the same double.
QString toString(const QSizeF& size);
// As transformToString.
QString toString(const QTransform& transform);
// 8-4-4-4-12 lower-case hexadecimal digits without braces; uuidToString
// writes the braces, stringToUuid reads both.
QString toString(const QUuid& uuid);
QString toString(const Util::VersionId& version);
// The shortest text that reads back to the same double, as doubleToString.
QString toString(double value);

// The version read from the text; the first argument only selects the type.
Util::VersionId fromString(const Util::VersionId& type, const QString& text);

// The data of the node's first child when that is a CDATA section; otherwise
// the empty text.
QString cdataText(const QDomNode& node);

} // namespace Orbel::UIUtil
