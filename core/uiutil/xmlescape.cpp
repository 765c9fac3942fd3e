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

} // namespace Orbel::UIUtil
