#include "media/markup/clipboardfragments.h"

#include "core/uiutil/binarytext.h"
#include "media/markup/htmltagfinders.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace Orbel::UIUtil {

namespace {

// The Base64 text of an embedded image is at most this long (24 MB of image
// file), so that a hostile clipboard cannot make us decode without end.
constexpr qsizetype maxDataUriDataLength = 32 * 1024 * 1024;
// A fragment that is one embedded image is little more than its data; a
// longer text is refused before it is read at all.
constexpr qsizetype maxDataUriFragmentLength = maxDataUriDataLength + 1024 * 1024;

const QLatin1String startMarker("<!--StartFragment-->");
const QLatin1String endMarker("<!--EndFragment-->");

bool isBrowserFragment(const QString& html)
{
    const bool hasStart = html.contains(startMarker);
    const bool hasEnd = html.contains(endMarker);
    if (hasStart && hasEnd)
        return html.contains(QLatin1String("<html>")) && html.contains(QLatin1String("<body>"));
    if (hasStart || hasEnd)
        return false;
    // The unmarked form is the bare fragment.
    return !html.contains(QLatin1String("<html"), Qt::CaseInsensitive)
           && !html.contains(QLatin1String("<body"), Qt::CaseInsensitive);
}

// The only image tag of a browser fragment. Whether the fragment holds
// nothing else (isSingleImageHtml) is for the caller to ask last, as that
// reads the whole text into a document.
bool singleImageTag(const QString& html, ImgTag* tag)
{
    if (!isBrowserFragment(html) || !html.contains(QLatin1String("<img ")))
        return false;
    const QList<ImgTag> tags = findImgTags(html);
    if (tags.size() != 1)
        return false;
    *tag = tags.first();
    return true;
}

QString imageName(const ImgTag& tag)
{
    if (!tag.title().isEmpty())
        return tag.title();
    if (!tag.alt().isEmpty())
        return tag.alt();
    return QStringLiteral("image");
}

} // namespace

bool isSingleImageHtml(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    bool imageFound = false;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const bool isImage = format.isCharFormat()
                                 && format.objectType() == QTextFormat::ImageObject;
            if (!isImage || imageFound)
                return false;
            imageFound = true;
        }
    }
    return true;
}

QPair<QImage, QString> dataUriImageFromHtmlFragment(const QString& html)
{
    const QPair<QImage, QString> rejected;
    ImgTag tag;
    if (html.size() > maxDataUriFragmentLength || !singleImageTag(html, &tag))
        return rejected;

    const QString src = tag.src();
    if (!src.startsWith(QLatin1String("data:")))
        return rejected;
    const QStringList parts = src.mid(5).split(QLatin1Char(','));
    if (parts.size() != 2)
        return rejected;
    const QStringList header = parts.at(0).split(QLatin1Char(';'));
    if (header.size() != 2)
        return rejected;
    const QStringList mediaType = header.at(0).split(QLatin1Char('/'));
    if (mediaType.size() != 2 || header.at(1) != QLatin1String("base64"))
        return rejected;
    if (parts.at(1).size() > maxDataUriDataLength || !isSingleImageHtml(html))
        return rejected;

    return { imageFromBase64(parts.at(1), mediaType.at(1)), imageName(tag) };
}

QPair<QUrl, QString> imageUrlFromHtmlFragment(const QString& html)
{
    const QPair<QUrl, QString> rejected;
    ImgTag tag;
    if (!singleImageTag(html, &tag))
        return rejected;

    const QUrl url(tag.src(), QUrl::TolerantMode);
    // The caller downloads the address: nothing but the web, so that a page
    // cannot make us read local files or other schemes.
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !isSingleImageHtml(html)) {
        return rejected;
    }
    return { url, imageName(tag) };
}

QPair<QUrl, QString> anchorUrlFromHtmlFragment(const QString& html)
{
    const QPair<QUrl, QString> rejected;
    if (!isBrowserFragment(html))
        return rejected;
    const QList<AnchorTag> anchors = findAnchorTags(html);
    if (anchors.size() != 1)
        return rejected;
    return { anchors.first().href(), anchors.first().text };
}

} // namespace Orbel::UIUtil
