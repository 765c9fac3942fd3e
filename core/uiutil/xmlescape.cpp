#include "core/uiutil/xmlescape.h"

#include <QRegularExpression>

namespace Orbel::UIUtil {

QString escapeXmlEntities(const QString& text)
{
    return text.toHtmlEscaped();
}

QString unescapeXmlEntities(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));

    // One pass: characters put in here are not read again. ASCII digits
    // only, as in XML.
    static const QRegularExpression reference(QStringLiteral("&#([0-9]{1,3});"));
    QString decoded;
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = reference.globalMatch(result);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        decoded += QStringView(result).mid(done, match.capturedStart() - done);
        decoded += QChar(char16_t(match.capturedView(1).toInt()));
        done = match.capturedEnd();
    }
    if (done > 0) {
        decoded += QStringView(result).mid(done);
        result = decoded;
    }

    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

namespace {

// The length of the XML character at i (1, or 2 for a surrogate pair), or 0
// when the code unit there has no place in XML 1.0.
qsizetype xmlCharLength(QStringView text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD ? 1 : 0;
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()) ? 2 : 0;
    if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
        return 0;
    return 1;
}

} // namespace

bool isXmlText(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = xmlCharLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString toXmlText(const QString& text)
{
    // Most texts are clean: no copy for them.
    if (isXmlText(text))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = xmlCharLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        result += QStringView(text).mid(i, length);
        i += length;
    }
    return result;
}

} // namespace Orbel::UIUtil
