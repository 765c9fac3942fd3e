#include "windows/ribbon/texttitles.h"

#include "windows/windowslog.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QString>

namespace Orbel::RibbonLib {

QStringList readTextElementTitles(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > MaxTextTitlesFileBytes) {
        qCWarning(lcWindows, "Not reading the titles of %s: the file is larger than %lld bytes",
                  qUtf8Printable(filePath), static_cast<long long>(MaxTextTitlesFileBytes));
        return {};
    }
    // Read in pieces up to one byte past the limit, in case the file grew
    // since: a single read of the limit would reserve the whole limit for a
    // file of a few bytes.
    QByteArray content;
    content.reserve(qsizetype(file.size()));
    while (content.size() <= MaxTextTitlesFileBytes) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        content += piece;
    }
    if (content.size() > MaxTextTitlesFileBytes) {
        qCWarning(lcWindows, "Not reading the titles of %s: the file is larger than %lld bytes",
                  qUtf8Printable(filePath), static_cast<long long>(MaxTextTitlesFileBytes));
        return {};
    }
    // QDomDocument loads no external entities or DTDs.
    QDomDocument document;
    if (!document.setContent(content))
        return {};
    QStringList titles;
    const QDomNodeList texts = document.elementsByTagName(QStringLiteral("Text"));
    titles.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i)
        titles.append(texts.at(i).toElement().attribute(QStringLiteral("title")));
    return titles;
}

} // namespace Orbel::RibbonLib
