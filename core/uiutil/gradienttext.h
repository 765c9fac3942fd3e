// Text forms of Qt gradients as the idea shapes store them: the type, spread
// and coordinate-mode names, the stop list and each kind's geometry. Names
// are compared exactly; readers never fail.
#pragma once

#include <QGradient>
#include <QString>

namespace Orbel::UIUtil {

// "linear", "radial", "conical", "nogradient"; "unknown" for anything else.
QString gradientTypeToString(QGradient::Type type);
// NoGradient for every text but the three kind names.
QGradient::Type stringToGradientType(const QString& text);

// "pad", "reflect", "repeat"; "unknown" for anything else.
QString gradientSpreadToString(QGradient::Spread spread);
// PadSpread for any other text.
QGradient::Spread stringToGradientSpread(const QString& text);

// "logical", "stretchtodevice", "objectbounding", "object"; "unknown" for
// anything else.
QString gradientCoordinateModeToString(QGradient::CoordinateMode mode);
// LogicalMode for any other text.
QGradient::CoordinateMode stringToGradientCoordinateMode(const QString& text);

// "position;#rrggbb" per stop, joined by ","; alpha is not written.
QString gradientStopsToString(const QGradientStops& stops);
// Parts that are not exactly two ";"-separated pieces are skipped; the stops
// keep the text's order and are not checked against the range 0 to 1.
QGradientStops stringToGradientStops(const QString& text);

// "finalStop;start", points as "x,y".
QString linearGradientToString(const QLinearGradient& gradient);
// "center;centerRadius;focalPoint;focalRadius;radius".
QString radialGradientToString(const QRadialGradient& gradient);
// "center;angle", the angle in degrees.
QString conicalGradientToString(const QConicalGradient& gradient);

// The default gradient of the kind unless the text has the kind's number of
// ";"-separated pieces.
QLinearGradient stringToLinearGradient(const QString& text);
QRadialGradient stringToRadialGradient(const QString& text);
QConicalGradient stringToConicalGradient(const QString& text);

} // namespace Orbel::UIUtil
