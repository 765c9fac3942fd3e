#include "widgets/links/linkopening.h"

#include "core/util/pathutils.h"
#include "widgets/widgetslog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace Orbel::UIUtil {

namespace {

QUrl localFileUrl(const QString& path)
{
    if (path.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString encodeLinkText(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\n'), QLatin1String("%0D%0A"));
    result.replace(QLatin1Char('\t'), QLatin1String("%09"));
    result.replace(QLatin1Char(' '), QLatin1String("%20"));
    return result;
}

LinkTarget linkTarget(const QString& text)
{
    LinkTarget target;
    static const QLatin1String filePrefix("file:");
    static const QLatin1String fullFilePrefix("file:///");
    if (text.startsWith(filePrefix) && !text.startsWith(fullFilePrefix)) {
        const QString rest = text.mid(filePrefix.size());
        const QUrl asUrl(text, QUrl::TolerantMode);
        if (rest.startsWith(QLatin1String("//")) && !asUrl.host().isEmpty()) {
            // A file on another host keeps its form.
            target.url = asUrl;
        } else {
            // "file:" links are URLs: their rest is percent-encoded, as
            // openUrl writes blanks and line breaks.
            QString path = QUrl::fromPercentEncoding(rest.toUtf8());
            if (path.startsWith(QLatin1String("//")))
                path = path.mid(2);
            target.url = localFileUrl(path);
        }
    } else if (!text.isEmpty() && QFileInfo::exists(text)) {
        target.url = localFileUrl(text);
    } else {
        target.url = QUrl(text, QUrl::TolerantMode);
    }

    // Whatever form named it, a local file must not be a program. A path
    // without a scheme is a file to the desktop, and so is a file URL's
    // path whatever its host says ("localhost" is this machine).
    QStringList paths;
    if (target.url.isLocalFile())
        paths << target.url.toLocalFile() << target.url.path();
    else if (target.url.scheme().isEmpty())
        paths << target.url.path();
    for (const QString& path : std::as_const(paths)) {
        if (!path.isEmpty() && Util::runsAsProgram(path)) {
            target.refused = true;
            break;
        }
    }
    return target;
}

bool openLink(const QString& text, int* errorCode)
{
    const LinkTarget target = linkTarget(text);
    bool opened = false;
    if (target.refused) {
        qCWarning(lcWidgets) << "Refused to open" << target.url.toDisplayString()
                             << "from a link: it would run as a program";
    } else if (target.url.isValid() && !target.url.isEmpty()) {
        opened = QDesktopServices::openUrl(target.url);
    }
    if (!opened && errorCode)
        *errorCode = -1;
    return opened;
}

bool openUrl(const QUrl& url, int* errorCode)
{
    return openLink(encodeLinkText(url.toString()), errorCode);
}

} // namespace Orbel::UIUtil
