// Text forms of lists, pairs and maps of stored values. Lists of values are
// separated by ";", plain identifier lists by ","; maps are "key:value"
// entries separated by ";" in ascending key order. Readers never fail:
// unreadable elements give the fallback of their single-value reader.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class QColor;
class QFont;
class QPointF;
class QRectF;
class QUuid;
class QVector3D;

namespace Orbel::UIUtil {

class Vec2D;

QString boolListToString(const QList<bool>& values);
// Empty parts read as false: the empty text is one false.
QList<bool> stringToBoolList(const QString& text);

QString intListToString(const QList<int>& values);
// Empty parts are dropped; an unreadable part reads as 0.
QList<int> stringToIntList(const QString& text);

QString colorPairToString(const QColor& first, const QColor& second);
// Two invalid colours unless the text has exactly two parts.
QPair<QColor, QColor> stringToColorPair(const QString& text);

QString colorListToString(const QList<QColor>& colors);
// Colour names, "#" forms and "transparent"; only valid colours are kept.
QList<QColor> stringToColorList(const QString& text);

// Every font text followed by ";", the last one too.
QString fontListToString(const QList<QFont>& fonts);
QList<QFont> stringToFontList(const QString& text);
// A text without ";" is the single entry "default".
QMap<QString, QFont> stringToFontMap(const QString& text);

QString rectFListToString(const QList<QRectF>& rects);

QString vec2DVectorToString(const QList<Vec2D>& vectors);
QList<Vec2D> stringToVec2DVector(const QString& text);

// Single-precision triples "x,y,z".
QString xyzListToString(const QList<QVector3D>& values);
QList<QVector3D> stringToXyzList(const QString& text);

// Image alignment keys joined by ";"; a code without a key gives the empty
// text, a part that is no key reads as -1.
QString imageAlignmentListToString(const QList<int>& codes);
QList<int> stringToImageAlignmentList(const QString& text);

// Braceless identifiers joined by ","; null identifiers are left out.
QString uuidListToString(const QList<QUuid>& ids);
QList<QUuid> stringToUuidList(const QString& text);
QString uuidListListToString(const QList<QList<QUuid>>& lists);
QList<QList<QUuid>> stringToUuidListList(const QString& text);
// Identifiers with braces joined by ";", null ones included.
QString bracedUuidListToString(const QList<QUuid>& ids);
QList<QUuid> stringToBracedUuidList(const QString& text);
// A text without ";" is the single entry "default".
QMap<QString, QUuid> stringToUuidMap(const QString& text);
// "{id},x,y" entries.
QString uuidPointMapToString(const QMap<QUuid, QPointF>& points);
QMap<QUuid, QPointF> stringToUuidPointMap(const QString& text);

// CSV quoting (see Orbel::Util::joinCsvFields and splitCsvLine); every
// character of separators separates.
QString stringListToString(const QStringList& texts, const QString& separator);
QStringList stringToStringList(const QString& text, const QString& separators);

// Joins the texts with every occurrence of the separator removed from them.
QString joinStrings(const QStringList& texts, const QString& separator);
// The parts between separators, empty ones kept.
QStringList splitString(const QString& text, const QString& separator);

QString stringMapToString(const QMap<QString, QString>& map);
// A text without ";" is the single entry "default" holding the whole text.
QMap<QString, QString> stringToStringMap(const QString& text);

} // namespace Orbel::UIUtil
