/*
 * Converts Qt gradients to text and back in independent pieces: type, spread and coordinate-mode
 * names, the stop list, and the geometry of each gradient kind. Each writer has a reader that must
 * agree with it on piece order and separators. Geometry texts part their pieces with ";" because
 * points use "," inside, while the stop list nests the two the other way round. Readers replace or
 * drop what they do not recognise, so a caller cannot tell a failed read from a stored default.
 */
#include "core/uiutil/gradienttext.h"

#include "core/uiutil/valuetext.h"

#include <QColor>
#include <QStringList>

namespace Orbel::UIUtil {

QString gradientTypeToString(QGradient::Type type)
{
    switch (type) {
    case QGradient::LinearGradient:
        return QStringLiteral("linear");
    case QGradient::RadialGradient:
        return QStringLiteral("radial");
    case QGradient::ConicalGradient:
        return QStringLiteral("conical");
    case QGradient::NoGradient:
        return QStringLiteral("nogradient");
    }
    // Reached for a value outside the enumerators. Reading "unknown" back gives NoGradient, so
    // such a value does not survive a round trip.
    return QStringLiteral("unknown");
}

QGradient::Type stringToGradientType(const QString& text)
{
    if (text == QLatin1String("linear"))
        return QGradient::LinearGradient;
    if (text == QLatin1String("radial"))
        return QGradient::RadialGradient;
    if (text == QLatin1String("conical"))
        return QGradient::ConicalGradient;
    // "nogradient" has no test of its own and arrives here like unrecognised text, as does
    // "Linear" with its capital.
    return QGradient::NoGradient;
}

QString gradientSpreadToString(QGradient::Spread spread)
{
    switch (spread) {
    case QGradient::PadSpread:
        return QStringLiteral("pad");
    case QGradient::ReflectSpread:
        return QStringLiteral("reflect");
    case QGradient::RepeatSpread:
        return QStringLiteral("repeat");
    }
    return QStringLiteral("unknown");
}

QGradient::Spread stringToGradientSpread(const QString& text)
{
    if (text == QLatin1String("reflect"))
        return QGradient::ReflectSpread;
    if (text == QLatin1String("repeat"))
        return QGradient::RepeatSpread;
    // "pad" lands here too, along with "unknown".
    return QGradient::PadSpread;
}

QString gradientCoordinateModeToString(QGradient::CoordinateMode mode)
{
    switch (mode) {
    case QGradient::LogicalMode:
        return QStringLiteral("logical");
    case QGradient::StretchToDeviceMode:
        return QStringLiteral("stretchtodevice");
    case QGradient::ObjectBoundingMode:
        return QStringLiteral("objectbounding");
    case QGradient::ObjectMode:
        return QStringLiteral("object");
    }
    return QStringLiteral("unknown");
}

QGradient::CoordinateMode stringToGradientCoordinateMode(const QString& text)
{
    if (text == QLatin1String("stretchtodevice"))
        return QGradient::StretchToDeviceMode;
    if (text == QLatin1String("objectbounding"))
        return QGradient::ObjectBoundingMode;
    if (text == QLatin1String("object"))
        return QGradient::ObjectMode;
    // Also the answer for "logical", which has no test above.
    return QGradient::LogicalMode;
}

QString gradientStopsToString(const QGradientStops& stops)
{
    QStringList parts;
    parts.reserve(stops.size());
    for (const QGradientStop& stop : stops)
        parts << doubleToString(stop.first) + QLatin1Char(';') + colorToString(stop.second);
    return parts.join(QLatin1Char(','));
}

QGradientStops stringToGradientStops(const QString& text)
{
    QGradientStops stops;
    const QStringList parts = text.split(QLatin1Char(','));
    // "0;#ff0000,1;#0000ff" gives two stops, at 0 and at 1. A part such as "0;#ff0000;x" has three
    // pieces and is dropped, and empty text splits into one empty part, so the list stays empty. A
    // position that is not a number reads as 0.
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char(';'));
        if (pieces.size() == 2)
            stops.append(QGradientStop(pieces.at(0).toDouble(), stringToColor(pieces.at(1))));
    }
    return stops;
}

QString linearGradientToString(const QLinearGradient& gradient)
{
    // The final stop comes first, and stringToLinearGradient relies on that order: changing it on
    // one side alone would reverse gradients on reading.
    return pointFToString(gradient.finalStop()) + QLatin1Char(';') + pointFToString(gradient.start());
}

QString radialGradientToString(const QRadialGradient& gradient)
{
    return QStringList{pointFToString(gradient.center()), doubleToString(gradient.centerRadius()),
                       pointFToString(gradient.focalPoint()), doubleToString(gradient.focalRadius()),
                       doubleToString(gradient.radius())}
        .join(QLatin1Char(';'));
}

QString conicalGradientToString(const QConicalGradient& gradient)
{
    return pointFToString(gradient.center()) + QLatin1Char(';') + doubleToString(gradient.angle());
}

QLinearGradient stringToLinearGradient(const QString& text)
{
    QLinearGradient gradient;
    const QStringList pieces = text.split(QLatin1Char(';'));
    if (pieces.size() != 2)
        return gradient;
    gradient.setFinalStop(stringToPointF(pieces.at(0)));
    gradient.setStart(stringToPointF(pieces.at(1)));
    return gradient;
}

QRadialGradient stringToRadialGradient(const QString& text)
{
    QRadialGradient gradient;
    const QStringList pieces = text.split(QLatin1Char(';'));
    if (pieces.size() != 5)
        return gradient;
    // One centre radius is kept: the fifth piece decides it.
    gradient.setCenter(stringToPointF(pieces.at(0)));
    gradient.setCenterRadius(pieces.at(1).toDouble());
    gradient.setFocalPoint(stringToPointF(pieces.at(2)));
    gradient.setFocalRadius(pieces.at(3).toDouble());
    // Qt keeps one value behind setCenterRadius and setRadius, so this call has to come after the
    // other: with 5 as the second piece and 8 as the fifth, the gradient gets radius 8.
    gradient.setRadius(pieces.at(4).toDouble());
    return gradient;
}

QConicalGradient stringToConicalGradient(const QString& text)
{
    QConicalGradient gradient;
    const QStringList pieces = text.split(QLatin1Char(';'));
    // Linear texts have two pieces as well, so the count cannot tell these kinds apart; the caller
    // has to pick the reader by gradient type.
    if (pieces.size() != 2)
        return gradient;
    gradient.setCenter(stringToPointF(pieces.at(0)));
    gradient.setAngle(pieces.at(1).toDouble());
    return gradient;
}

} // namespace Orbel::UIUtil
