#pragma once

#include <QStringView>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace Orbel::UIUtil {

// The plain decimal form doubleToString writes ("-1234.5", "7", "1e-05")
// read without the locale machinery of QStringView::toDouble, which costs
// several thousand instructions a number: both round correctly, so the value
// is Qt's to the last bit. None for anything else (signs, spaces, "inf",
// negative zero, results at the edges of double's range): that is left to
// Qt's parser.
inline std::optional<double> plainDecimal(QStringView text)
{
    constexpr qsizetype maxLength = 48;
    const qsizetype size = text.size();
    if (size == 0 || size > maxLength)
        return std::nullopt;
    char latin[maxLength];
    qsizetype at = 0;
    bool nonZeroDigit = false;
    const auto digits = [&](bool mantissa) {
        const qsizetype from = at;
        while (at < size && text[at] >= u'0' && text[at] <= u'9') {
            if (mantissa && text[at] != u'0')
                nonZeroDigit = true;
            latin[at] = char(text[at].unicode());
            ++at;
        }
        return at > from;
    };
    const auto take = [&](char16_t c) {
        if (at < size && text[at] == c) {
            latin[at++] = char(c);
            return true;
        }
        return false;
    };
    const bool negative = take(u'-');
    if (!digits(true))
        return std::nullopt;
    if (take(u'.') && !digits(true))
        return std::nullopt;
    if (take(u'e') || take(u'E')) {
        if (!take(u'-'))
            take(u'+');
        if (!digits(false))
            return std::nullopt;
    }
    if (at != size)
        return std::nullopt;
    if (!nonZeroDigit)
        return negative ? std::nullopt : std::optional<double>(0.0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(latin, latin + size, value);
    if (error != std::errc() || end != latin + size || !std::isfinite(value)
        || std::abs(value) < std::numeric_limits<double>::min())
        return std::nullopt;
    return value;
}

} // namespace Orbel::UIUtil
