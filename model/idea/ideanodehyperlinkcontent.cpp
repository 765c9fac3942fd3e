// IdeaNode: the hyperlink kind's content and saving its held file.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/blobio.h"
#include "core/util/exception.h"
#include "model/modellog.h"

namespace Orbel::Document {

namespace {

// Addresses a browser would run as a script rather than follow. Exported
// pages of shared documents carry this HTML, so such a link is not written.
// Browsers drop blanks and control characters inside a scheme, so they do
// not count here either.
bool isScriptAddress(const QString& address)
{
    QString scheme;
    for (const QChar c : address) {
        if (c == QLatin1Char(':')) {
            return scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript")
                   || scheme == QLatin1String("data");
        }
        if (c.unicode() > 0x20)
            scheme.append(c.toLower());
        if (scheme.size() > 10)
            return false;
    }
    return false;
}

} // namespace

QString IdeaNode::hyperlinkContentHtml(int, int) const
{
    if (m_kind != IdeaNodeTypes::Hyperlink)
        return QString();
    const QString title = this->title().toHtmlEscaped();
    const QString address = m_url.toString();
    if (isScriptAddress(address))
        return QStringLiteral("<p>%1</p>").arg(title);
    return QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(UIUtil::escapeXmlEntities(address), title);
}

QString IdeaNode::hyperlinkShortText(int layer) const
{
    return hyperlinkContentHtml(layer, 0);
}

bool IdeaNode::saveFileBlob(const QString& path) const
{
    try {
        return Util::BlobIO::writeFile(path, m_fileBlob);
    } catch (const Util::Exception& failure) {
        qCWarning(lcModel, "%s", failure.message().toLocal8Bit().constData());
        return false;
    }
}

} // namespace Orbel::Document
