// Text forms of single values as they are stored in XML attributes and
// settings. Writers are named <kind>ToString, readers stringTo<kind>.
// Readers never fail: a malformed text gives a fixed fallback value.
// Numbers are always written and read in the C locale.
#pragma once

#include <QString>

class QColor;
class QDateTime;
class QFont;
class QPoint;
class QPointF;
class QPolygonF;
class QRectF;
class QSize;
class QSizeF;
class QTransform;
class QUrl;
class QUuid;

namespace Orbel::UIUtil {

class Vec2D;
class Vec2DList;

QString boolToString(bool value);
// True for "true" in any letter case and for a text that reads as the integer 1.
bool stringToBool(const QString& text);

QString intToString(int value);
int stringToInt(const QString& text);

// The shortest text that reads back to the same double.
QString doubleToString(double value);
double stringToDouble(const QString& text);

// "transparent" or "#rrggbb"; any other alpha is dropped.
QString colorToString(const QColor& color);
// Optional "#", then "transparent", "foreground", "background", AARRGGBB or
// RRGGBB; opaque black for anything else.
QColor stringToColor(const QString& text);

// Ten or eleven comma-separated fields: family, point size, pixel size,
// style hint, weight (1-1000), style, underline, strike-out, fixed pitch, 0
// and the style name when there is one.
QString fontToString(const QFont& font);
// Reads what fontToString writes; weights 0-99 are the older 0-99 scale. The
// default font when the description is rejected.
QFont stringToFont(const QString& text);

QString sizeToString(const QSize& size);
QSize stringToSize(const QString& text);
// Two single-precision numbers "w,h"; a field the scan does not reach stays 0.
QSizeF stringToSizeF(const QString& text);
QPoint stringToPoint(const QString& text);
QString pointFToString(const QPointF& point);
QPointF stringToPointF(const QString& text);
// "left,top,width,height"
QString rectFToString(const QRectF& rect);
QRectF stringToRectF(const QString& text);

QString vec2DToString(const Vec2D& vector);
Vec2D stringToVec2D(const QString& text);
QString vec2DListToString(const Vec2DList& list);
Vec2DList stringToVec2DList(const QString& text);
QPolygonF stringToPolygonF(const QString& text);

// "id" for the identity, else four or six blank-separated numbers; the
// projective terms are not kept.
QString transformToString(const QTransform& transform);
QTransform stringToTransform(const QString& text);

QString dateTimeToString(const QDateTime& dateTime);
QDateTime stringToDateTime(const QString& text);

QString urlToString(const QUrl& url);
QUrl stringToUrl(const QString& text);

// With braces; stringToUuid reads both forms and gives the null id otherwise.
QString uuidToString(const QUuid& uuid);
QUuid stringToUuid(const QString& text);

// Overloads for templates: the first argument only selects the type.
QDateTime fromString(const QDateTime& type, const QString& text);
QFont fromString(const QFont& type, const QString& text);
QTransform fromString(const QTransform& type, const QString& text);

} // namespace Orbel::UIUtil
