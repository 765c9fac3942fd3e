/*
 * Converts single values to and from their stored text through free functions that share no
 * mutable state, so they can be called in any order. Most compound values are split by commaParts
 * and count-checked before a part is indexed, and a wrong count gives a zero value. Sizes in
 * floating point are instead scanned from left to right by scanFloat, and transforms are split at
 * blanks. Floating-point fields are written through doubleToString, which Vec2DList uses too when
 * the list conversions here delegate to it.
 */
#include "core/uiutil/valuetext.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/colorhelpers.h"
#include "core/uiutil/plaindecimal.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringTokenizer>
#include <QStringView>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <array>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <locale.h>

namespace Orbel::UIUtil {

namespace {

// The returned views point into text, so text must outlive the list. Empty fields are kept: "3,,4"
// yields three parts and fails a two-field check instead of passing as 3 and 4.
QList<QStringView> commaParts(const QString& text)
{
    return QStringView(text).split(QLatin1Char(','), Qt::KeepEmptyParts);
}

// Reads up to two hexadecimal digits at pos; false when there is none. Signs,
// blanks and "0x" are not accepted, so a channel is always 0-255.
bool readHexPair(QStringView text, qsizetype& pos, int& value)
{
    int digits = 0;
    value = 0;
    while (digits < 2 && pos < text.size()) {
        // A negative digit value marks a character that is no hexadecimal digit; pos stays on it,
        // so a following call fails at the same place.
        const int d = hexDigitValue(text.at(pos));
        if (d < 0)
            break;
        // "7f" gives 7 and then 7 * 16 + 15 = 127.
        value = value * 16 + d;
        ++pos;
        ++digits;
    }
    // One digit is enough: "f" at the end of the text gives 15.
    return digits > 0;
}

// One "%g" conversion of the C library's scan, in the C locale whatever the
// process locale is (QCoreApplication adopts the user's locale on Linux).
bool scanFloat(QStringView text, qsizetype& pos, float& value)
{
    // Created on the first call and kept for the life of the process, so later scans pay nothing
    // for it and the global locale is not touched.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // Latin-1 has one byte per character, which is what allows the byte distance from strtof_l to
    // be added to pos below.
    const QByteArray latin = text.mid(pos).toLatin1();
    const char* begin = latin.constData();
    char* end = nullptr;
    const float parsed = strtof_l(begin, &end, cLocale);
    // Nothing was converted: value and pos stay untouched, so the caller's preset value survives.
    if (end == begin)
        return false;
    value = parsed;
    // The distance includes leading white space, which strtof_l skips. For "12.5,3" from position
    // 0, pos ends at 4, on the comma.
    pos += end - begin;
    return true;
}

} // namespace

QString boolToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool stringToBool(const QString& text)
{
    // "TRUE" and "01" are true; "2", "yes" and an empty text are false.
    return text.toLower() == QLatin1String("true") || text.toInt(nullptr, 10) == 1;
}

QString intToString(int value)
{
    return QString::number(value, 10);
}

int stringToInt(const QString& text)
{
    // Text that is no integer, or one outside the int range, gives 0.
    return text.toInt(nullptr, 10);
}

QString doubleToString(double value)
{
    // QString::number always uses the C locale.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double stringToDouble(const QString& text)
{
    return text.toDouble();
}

QString colorToString(const QColor& color)
{
    // Converts first, so that a colour held in another model such as HSV is judged and written by
    // its RGB channels.
    const QColor rgb = color.toRgb();
    // Only fully transparent black becomes the word. A fully transparent red is written "#ff0000"
    // and reads back opaque.
    if (color.isValid() && rgb.red() == 0 && rgb.green() == 0 && rgb.blue() == 0 && rgb.alpha() == 0)
        return QStringLiteral("transparent");
    // Each channel is padded to two digits, which keeps the length at the six digits stringToColor
    // looks for: (255, 10, 0) gives "#ff0a00".
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
}

QColor stringToColor(const QString& text)
{
    QStringView rest(text);
    if (rest.startsWith(QLatin1Char('#')))
        rest = rest.mid(1);

    const QString word = rest.toString().toLower();
    if (word == QLatin1String("transparent"))
        return QColor(Qt::transparent);
    // The palette is asked at the time of reading. The result is an ordinary colour that does not
    // follow later palette changes.
    if (word == QLatin1String("foreground"))
        return QGuiApplication::palette().color(QPalette::WindowText);
    if (word == QLatin1String("background"))
        return QGuiApplication::palette().color(QPalette::Window);

    // These defaults are opaque black, the result for a text whose length is neither 6 nor 8.
    int channels[4] = { 255, 0, 0, 0 }; // alpha, red, green, blue
    int first = -1;
    if (rest.size() == 8)
        first = 0;
    else if (rest.size() == 6)
        first = 1;
    // Eight digits start at alpha, so "80ff0000" fills 128, 255, 0, 0. Six digits start at red and
    // leave alpha at 255.
    if (first >= 0) {
        qsizetype pos = 0;
        for (int i = first; i < 4; ++i) {
            int value = 0;
            // Reading stops at the first pair without a digit and keeps the channels already read:
            // "ff00zz" gives opaque red.
            if (!readHexPair(rest, pos, value))
                break;
            channels[i] = value;
        }
    }
    return QColor(channels[1], channels[2], channels[3], channels[0]);
}

QString fontToString(const QFont& font)
{
    // The order is the one QFont::fromString expects. The weight must stay at index 4, where
    // stringToFont picks it up again.
    QStringList fields = {
        primaryFontFamily(font),
        doubleToString(font.pointSizeF()),
        QString::number(font.pixelSize()),
        QString::number(int(font.styleHint())),
        QString::number(font.weight()),
        QString::number(int(font.style())),
        QString::number(font.underline() ? 1 : 0),
        QString::number(font.strikeOut() ? 1 : 0),
        QString::number(font.fixedPitch() ? 1 : 0),
        QStringLiteral("0"),
    };
    if (!font.styleName().isEmpty())
        fields << font.styleName();
    return fields.join(QLatin1Char(','));
}

QFont stringToFont(const QString& text)
{
    // A missing font attribute is no malformed description: Qt would warn.
    if (text.isEmpty())
        return QFont();
    QFont font;
    QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    // With fewer than five fields this stays -1, which fails the test further down and leaves the
    // weight to Qt.
    int storedWeight = -1;
    if (parts.size() > 4)
        storedWeight = parts.at(4).toInt();
    // Longer descriptions are cut to the eleven-field form, the one whose weight field is
    // corrected below.
    while (parts.size() > 11)
        parts.removeLast();
    if (!font.fromString(parts.join(QLatin1Char(','))))
        return font;
    // Qt reads the weight field of this form in its older 0-99 scale. Stored
    // texts carry the 1-1000 scale (400 normal, 700 bold) whenever the value
    // is above 99; set it directly so every weight reads back as written.
    if (storedWeight > 99)
        font.setWeight(QFont::Weight(qMin(storedWeight, 1000)));
    return font;
}

QString sizeToString(const QSize& size)
{
    return QStringLiteral("%1,%2").arg(size.width()).arg(size.height());
}

QSize stringToSize(const QString& text)
{
    const QList<QStringView> parts = commaParts(text);
    // The count must match exactly: "10" and "10,20,30" both give 0 by 0. A field that is no
    // integer reads as 0, so "10.5,20" gives 0 by 20.
    if (parts.size() != 2)
        return QSize(0, 0);
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

QSizeF stringToSizeF(const QString& text)
{
    float width = 0.0f;
    float height = 0.0f;
    const QStringView view(text);
    qsizetype pos = 0;
    // The comma must follow the width directly. "12 ,5" stops at the blank and keeps height 0,
    // while "12, 5" works because the scan skips leading white space.
    if (scanFloat(view, pos, width) && pos < view.size() && view.at(pos) == QLatin1Char(',')) {
        ++pos;
        // The result can be ignored because a failed scan leaves height at 0. Text after the
        // number is ignored too: "12.5,3pt" gives 12.5 by 3.
        scanFloat(view, pos, height);
    }
    // Widening does not restore precision: "0.1" comes out as about 0.1000000015.
    return QSizeF(double(width), double(height));
}

QPoint stringToPoint(const QString& text)
{
    const QList<QStringView> parts = commaParts(text);
    if (parts.size() != 2)
        return QPoint(0, 0);
    return QPoint(parts.at(0).toInt(), parts.at(1).toInt());
}

QString pointFToString(const QPointF& point)
{
    return doubleToString(point.x()) + QLatin1Char(',') + doubleToString(point.y());
}

QPointF stringToPointF(const QString& text)
{
    const QList<QStringView> parts = commaParts(text);
    // Unlike stringToSizeF, this reads in double precision and rejects the whole text when a third
    // field is present.
    if (parts.size() != 2)
        return QPointF(0, 0);
    return QPointF(parts.at(0).toDouble(), parts.at(1).toDouble());
}

QString rectFToString(const QRectF& rect)
{
    return doubleToString(rect.left()) + QLatin1Char(',') + doubleToString(rect.top())
        + QLatin1Char(',') + doubleToString(rect.width()) + QLatin1Char(',')
        + doubleToString(rect.height());
}

QRectF stringToRectF(const QString& text)
{
    const QList<QStringView> parts = commaParts(text);
    if (parts.size() != 4)
        return QRectF(0, 0, 0, 0);
    // The fields are taken as they are; a negative width or height is not normalized.
    return QRectF(parts.at(0).toDouble(), parts.at(1).toDouble(), parts.at(2).toDouble(),
                  parts.at(3).toDouble());
}

QString vec2DToString(const Vec2D& vector)
{
    return doubleToString(vector.x) + QLatin1Char(',') + doubleToString(vector.y);
}

Vec2D stringToVec2D(const QString& text)
{
    const QList<QStringView> parts = commaParts(text);
    if (parts.size() != 2)
        return Vec2D(0, 0);
    return Vec2D(parts.at(0).toDouble(), parts.at(1).toDouble());
}

QString vec2DListToString(const Vec2DList& list)
{
    return list.toString();
}

Vec2DList stringToVec2DList(const QString& text)
{
    // The list parser drops malformed pairs one by one instead of rejecting the whole text.
    return Vec2DList(text);
}

QPolygonF stringToPolygonF(const QString& text)
{
    return Vec2DList(text).toPolygonF();
}

QString transformToString(const QTransform& transform)
{
    // A pure translation is no identity: an offset of (5, 0) gives "1 0 0 1 5 0", while a doubling
    // without offset gives "2 0 0 2".
    if (transform.type() == QTransform::TxNone)
        return QStringLiteral("id");
    QString text = doubleToString(transform.m11()) + QLatin1Char(' ')
        + doubleToString(transform.m12()) + QLatin1Char(' ') + doubleToString(transform.m21())
        + QLatin1Char(' ') + doubleToString(transform.m22());
    // A NaN offset differs from 0 and is written too.
    if (!(transform.dx() == 0.0) || !(transform.dy() == 0.0))
        text += QLatin1Char(' ') + doubleToString(transform.dx()) + QLatin1Char(' ')
            + doubleToString(transform.dy());
    return text;
}

QTransform stringToTransform(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("id"))
        return QTransform();
    // Every fitted title stores its matrix: the parse is a good part of
    // reading an idea. The parts are looked at in place; up to seven are
    // counted, which tells four or more from exactly six.
    const auto number = [](QStringView part) {
        const std::optional<double> plain = plainDecimal(part);
        return plain ? *plain : part.toDouble();
    };
    // Views into text, valid only while text lives; no part is copied.
    std::array<QStringView, 6> parts;
    qsizetype count = 0;
    // Runs of blanks count as one separator, since empty parts are skipped.
    for (const QStringView part : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (count < qsizetype(parts.size()))
            parts[std::size_t(count)] = part;
        if (++count > qsizetype(parts.size()))
            break;
    }
    // The identity, which remains when there are fewer than four numbers.
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    if (count >= 4) {
        m11 = number(parts[0]);
        m12 = number(parts[1]);
        m21 = number(parts[2]);
        m22 = number(parts[3]);
    }
    // Five numbers, or seven and more, use the first four and keep the offset at 0.
    if (count == 6) {
        dx = number(parts[4]);
        dy = number(parts[5]);
    }
    return QTransform(m11, m12, m21, m22, dx, dy);
}

QString dateTimeToString(const QDateTime& dateTime)
{
    // This format has whole seconds, so milliseconds are lost in a round trip.
    return dateTime.toString(Qt::ISODate);
}

QDateTime stringToDateTime(const QString& text)
{
    // Malformed text gives an invalid QDateTime.
    return QDateTime::fromString(text, Qt::ISODate);
}

QString urlToString(const QUrl& url)
{
    return url.toString();
}

QUrl stringToUrl(const QString& text)
{
    // Tolerant mode repairs slips such as stray blanks instead of rejecting the text.
    return QUrl(text, QUrl::TolerantMode);
}

QString uuidToString(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithBraces);
}

QUuid stringToUuid(const QString& text)
{
    return QUuid::fromString(text);
}

QDateTime fromString(const QDateTime&, const QString& text)
{
    return stringToDateTime(text);
}

QFont fromString(const QFont&, const QString& text)
{
    return stringToFont(text);
}

QTransform fromString(const QTransform&, const QString& text)
{
    return stringToTransform(text);
}

} // namespace Orbel::UIUtil
