/*
 * Writes lists, pairs and maps of values as flat text and reads them back. Writers format the
 * elements and join them with a separator; readers cut the text into views and convert each part.
 * Whether a reader skips or keeps empty parts shapes its result: skipping drops them, so later
 * elements move up, while keeping lets each element hold its place. The map readers for fonts,
 * identifiers and strings first look for a semicolon, since a text without one is a single default
 * value and not a key with a value.
 */
#include "core/uiutil/listtext.h"

#include "core/uiutil/colornames.h"
#include "core/util/imagealignment.h"
#include "core/util/textcsv.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/vec2d.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <QVector3D>

#include <charconv>
#include <cmath>
#include <limits>

namespace Orbel::UIUtil {

namespace {

// The parts are views into text and not copies, so text must outlive the returned list.
QList<QStringView> parts(const QString& text, QChar separator, Qt::SplitBehavior behavior)
{
    return QStringView(text).split(separator, behavior);
}

const QChar semicolon(QLatin1Char(';'));
const QChar comma(QLatin1Char(','));

// The shortest text that reads back to the same float.
QString floatText(float value)
{
    char buffer[64];
    // The float overload writes 0.1f as "0.1"; widened to double first, it would become
    // "0.10000000149011612". The result does not depend on the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Turns a parsed double into a float, with values beyond the float range becoming infinity of the
// same sign: 1e39 gives infinity, -1e39 minus infinity. NaN fails both comparisons and stays NaN.
float narrow(double value)
{
    // Out of range is undefined for a plain conversion.
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

QFont wholeFontDescription(const QString& text)
{
    QFont font;
    if (!font.fromString(text))
        return font;
    // As in stringToFont: a weight above 99 is on the 1-1000 scale, which
    // this form of description does not carry for Qt.
    const QList<QStringView> fields = parts(text, comma, Qt::KeepEmptyParts);
    // Only descriptions of 5 to 15 fields are corrected; Qt 6 writes longer ones, whose weight is
    // already on the 1-1000 scale. A fifth field of 700 sets weight 700, 1200 is capped at 1000,
    // and 75 keeps the weight Qt derived from it.
    if (fields.size() > 4 && fields.size() < 16) {
        const int weight = fields.at(4).toInt();
        if (weight > 99)
            font.setWeight(QFont::Weight(qMin(weight, 1000)));
    }
    return font;
}

} // namespace

QString boolListToString(const QList<bool>& values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (bool value : values)
        texts << boolToString(value);
    return texts.join(semicolon);
}

// Gives one value per part, so "true;;0" has three parts and reads as true, false, false. The
// empty middle part matches none of the known words and goes through stringToBool.
QList<bool> stringToBoolList(const QString& text)
{
    // One pass over the characters: a file holds three such lists per idea.
    const QChar* const chars = text.constData();
    const qsizetype size = text.size();
    // One more than the number of separators, used only to reserve the list. The name hides the
    // parts helper inside this function.
    qsizetype parts = 1;
    for (qsizetype i = 0; i < size; ++i)
        parts += chars[i] == semicolon ? 1 : 0;
    QList<bool> values;
    values.reserve(parts);
    const auto is = [](QStringView part, const char16_t* word, qsizetype length) {
        if (part.size() != length)
            return false;
        for (qsizetype i = 0; i < length; ++i) {
            if (part[i].unicode() != word[i])
                return false;
        }
        return true;
    };
    qsizetype from = 0;
    // The part is appended before the end is tested, so the empty text still gives one value and a
    // trailing separator gives a last, empty part: for "1;" the second round starts at size and
    // reads an empty view.
    for (;;) {
        qsizetype end = from;
        while (end < size && chars[end] != semicolon)
            ++end;
        const QStringView part(chars + from, end - from);
        // The words the writer writes, and the digits, without a string
        // each; any other part takes the general rule.
        if (is(part, u"true", 4) || is(part, u"1", 1))
            values.append(true);
        else if (is(part, u"false", 5) || is(part, u"0", 1))
            values.append(false);
        else
            values.append(stringToBool(part.toString()));
        if (end == size)
            return values;
        from = end + 1;
    }
}

QString intListToString(const QList<int>& values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (int value : values)
        texts << intToString(value);
    return texts.join(semicolon);
}

// Skipped empty parts do not hold a place: "7;;x" gives 7 and 0. The base is fixed at 10, so "010"
// is 10 and "0x10" is unreadable.
QList<int> stringToIntList(const QString& text)
{
    QList<int> values;
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts))
        values << part.toInt(nullptr, 10);
    return values;
}

QString colorPairToString(const QColor& first, const QColor& second)
{
    return colorToString(first) + semicolon + colorToString(second);
}

QPair<QColor, QColor> stringToColorPair(const QString& text)
{
    // Empty parts count here, so ";#ff0000" is still a pair with an empty first half, while
    // "#ff0000" alone is not a pair.
    const QList<QStringView> pieces = parts(text, semicolon, Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return { QColor(), QColor() };
    return { stringToColor(pieces.at(0).toString()), stringToColor(pieces.at(1).toString()) };
}

QString colorListToString(const QList<QColor>& colors)
{
    QStringList texts;
    texts.reserve(colors.size());
    for (const QColor& color : colors)
        texts << colorToString(color);
    return texts.join(semicolon);
}

QList<QColor> stringToColorList(const QString& text)
{
    QList<QColor> colors;
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts)) {
        const QColor color = colorFromName(part.toString());
        // Unreadable names are left out, so the list can be shorter than the number of parts and
        // an index in it need not match the position in the text.
        if (color.isValid())
            colors << color;
    }
    return colors;
}

QString fontListToString(const QList<QFont>& fonts)
{
    QString text;
    for (const QFont& font : fonts)
        text += fontToString(font) + semicolon;
    return text;
}

QList<QFont> stringToFontList(const QString& text)
{
    QList<QFont> fonts;
    // Skipping empty parts keeps the semicolon that fontListToString writes after the last font
    // from adding one more font.
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts))
        fonts << stringToFont(part.toString());
    return fonts;
}

// Reads "key:font" entries. A semicolon marks the keyed form, so even a single keyed entry needs
// one, as in "title:Arial,12;". When a key occurs twice, the later entry wins.
QMap<QString, QFont> stringToFontMap(const QString& text)
{
    QMap<QString, QFont> map;
    if (!text.contains(semicolon)) {
        map.insert(QStringLiteral("default"), wholeFontDescription(text));
        return map;
    }
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts)) {
        const QList<QStringView> pieces = part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // An entry without both a key and a font is dropped; pieces after the second are ignored.
        if (pieces.size() < 2)
            continue;
        map.insert(pieces.at(0).toString(), stringToFont(pieces.at(1).toString()));
    }
    return map;
}

QString rectFListToString(const QList<QRectF>& rects)
{
    QStringList texts;
    texts.reserve(rects.size());
    for (const QRectF& rect : rects)
        texts << rectFToString(rect);
    return texts.join(semicolon);
}

QString vec2DVectorToString(const QList<Vec2D>& vectors)
{
    QStringList texts;
    texts.reserve(vectors.size());
    for (const Vec2D& vector : vectors)
        texts << vec2DToString(vector);
    return texts.join(semicolon);
}

QList<Vec2D> stringToVec2DVector(const QString& text)
{
    QList<Vec2D> vectors;
    // Empty parts are converted too, so each vector keeps its index and the empty text gives one
    // vector.
    for (const QStringView part : parts(text, semicolon, Qt::KeepEmptyParts))
        vectors << stringToVec2D(part.toString());
    return vectors;
}

QString xyzListToString(const QList<QVector3D>& values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const QVector3D& value : values)
        texts << floatText(value.x()) + comma + floatText(value.y()) + comma + floatText(value.z());
    return texts.join(semicolon);
}

QList<QVector3D> stringToXyzList(const QString& text)
{
    QList<QVector3D> values;
    for (const QStringView part : parts(text, semicolon, Qt::KeepEmptyParts)) {
        const QList<QStringView> pieces = part.split(comma, Qt::KeepEmptyParts);
        // A part without exactly three components becomes the zero vector instead of being
        // dropped, so later triples keep their index: "1,2,3;4,5;6,7,8" gives (1,2,3), (0,0,0),
        // (6,7,8). An unreadable component within a triple reads as 0.
        if (pieces.size() == 3)
            values << QVector3D(narrow(pieces.at(0).toDouble()), narrow(pieces.at(1).toDouble()),
                                narrow(pieces.at(2).toDouble()));
        else
            values << QVector3D(0, 0, 0);
    }
    return values;
}

QString imageAlignmentListToString(const QList<int>& codes)
{
    QStringList texts;
    texts.reserve(codes.size());
    for (int code : codes)
        texts << Util::imageAlignmentToString(code);
    return texts.join(semicolon);
}

QList<int> stringToImageAlignmentList(const QString& text)
{
    QList<int> codes;
    // Kept empty parts let each code stay at the index it was written from.
    for (const QStringView part : parts(text, semicolon, Qt::KeepEmptyParts))
        codes << Util::stringToImageAlignment(part.toString());
    return codes;
}

QString uuidListToString(const QList<QUuid>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const QUuid& id : ids) {
        // Leaving null identifiers out shortens the list, so positions in the text need not match
        // those in ids.
        if (!id.isNull())
            texts << id.toString(QUuid::WithoutBraces);
    }
    return texts.join(comma);
}

QList<QUuid> stringToUuidList(const QString& text)
{
    QList<QUuid> ids;
    // An unreadable part becomes a null identifier and stays in the list; only empty parts are
    // dropped.
    for (const QStringView part : parts(text, comma, Qt::SkipEmptyParts))
        ids << QUuid::fromString(part);
    return ids;
}

QString uuidListListToString(const QList<QList<QUuid>>& lists)
{
    QStringList texts;
    texts.reserve(lists.size());
    for (const QList<QUuid>& ids : lists)
        texts << uuidListToString(ids);
    return texts.join(semicolon);
}

// The semicolon separates the lists and the comma the identifiers within one. Empty parts are kept
// because an empty list is written as empty text: "a;;b" gives three lists, the second empty. The
// empty text gives one empty list.
QList<QList<QUuid>> stringToUuidListList(const QString& text)
{
    QList<QList<QUuid>> lists;
    for (const QStringView part : parts(text, semicolon, Qt::KeepEmptyParts))
        lists << stringToUuidList(part.toString());
    return lists;
}

QString bracedUuidListToString(const QList<QUuid>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const QUuid& id : ids)
        texts << id.toString(QUuid::WithBraces);
    return texts.join(semicolon);
}

QList<QUuid> stringToBracedUuidList(const QString& text)
{
    QList<QUuid> ids;
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts))
        ids << QUuid::fromString(part);
    return ids;
}

// Follows the same two forms as stringToFontMap; an identifier that cannot be read is stored as
// null under its key.
QMap<QString, QUuid> stringToUuidMap(const QString& text)
{
    QMap<QString, QUuid> map;
    if (!text.contains(semicolon)) {
        map.insert(QStringLiteral("default"), QUuid::fromString(text));
        return map;
    }
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts)) {
        const QList<QStringView> pieces = part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        map.insert(pieces.at(0).toString(), QUuid::fromString(pieces.at(1)));
    }
    return map;
}

QString uuidPointMapToString(const QMap<QUuid, QPointF>& points)
{
    QStringList texts;
    texts.reserve(points.size());
    // QMap iterates in ascending key order, so equal maps give the same text.
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        texts << it.key().toString(QUuid::WithBraces) + comma + pointFToString(it.value());
    return texts.join(semicolon);
}

QMap<QUuid, QPointF> stringToUuidPointMap(const QString& text)
{
    QMap<QUuid, QPointF> points;
    for (const QStringView part : parts(text, semicolon, Qt::KeepEmptyParts)) {
        const QList<QStringView> pieces = part.split(comma, Qt::KeepEmptyParts);
        // An entry must split into identifier, x and y; others, the empty text among them, are
        // skipped. Unreadable identifiers share the null key, where the last one wins.
        if (pieces.size() == 3)
            points.insert(QUuid::fromString(pieces.at(0)),
                          QPointF(pieces.at(1).toDouble(), pieces.at(2).toDouble()));
    }
    return points;
}

QString stringListToString(const QStringList& texts, const QString& separator)
{
    return Util::joinCsvFields(texts, separator);
}

QStringList stringToStringList(const QString& text, const QString& separators)
{
    return Util::splitCsvLine(text, separators);
}

// Removing the separator keeps the number of parts stable when splitString reads the text: "a;b"
// and "c" joined by ";" give "ab;c", two parts. The removed characters cannot be restored.
QString joinStrings(const QStringList& texts, const QString& separator)
{
    QStringList cleaned;
    cleaned.reserve(texts.size());
    for (QString text : texts) {
        if (!separator.isEmpty())
            text.remove(separator);
        cleaned << text;
    }
    return cleaned.join(separator);
}

QStringList splitString(const QString& text, const QString& separator)
{
    // An empty separator splits between characters, with an empty part at each end: "ab" gives "",
    // "a", "b", "".
    return text.split(separator, Qt::KeepEmptyParts);
}

QString stringMapToString(const QMap<QString, QString>& map)
{
    QStringList texts;
    texts.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        texts << it.key() + QLatin1Char(':') + it.value();
    return texts.join(semicolon);
}

QMap<QString, QString> stringToStringMap(const QString& text)
{
    QMap<QString, QString> map;
    if (!text.contains(semicolon)) {
        map.insert(QStringLiteral("default"), text);
        return map;
    }
    for (const QStringView part : parts(text, semicolon, Qt::SkipEmptyParts)) {
        // Only the first colon separates, so values may hold colons: "time:12:30" gives key "time"
        // and value "12:30". An empty value is kept, and a part without a colon is dropped.
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        map.insert(part.left(colon).toString(), part.mid(colon + 1).toString());
    }
    return map;
}

} // namespace Orbel::UIUtil
