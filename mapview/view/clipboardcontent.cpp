/*
 * Turns a QMimeData into flags with their values beside them. The constructor runs readMimeData(),
 * which looks at HTML, text, addresses, picture bytes, SVG, built-in shapes and CSV in that order,
 * so a later source can replace the url or title of an earlier one. loadFileOrUrl() is a separate
 * second step: it needs the local path left by the first and adds what the file holds to the same
 * fields. Neither step starts by clearing old findings, so use a new object for each set of data.
 */
#include "mapview/view/clipboardcontent.h"

#include "core/uiutil/animatedimage.h"
#include "core/uiutil/binarytext.h"
#include "core/util/pathutils.h"
#include "core/util/wholefileio.h"
#include "mapview/view/csvmimedata.h"
#include "media/images/svgx.h"
#include "media/markup/clipboardfragments.h"

#include <QFileInfo>
#include <QMimeData>

namespace Orbel::MMView {

namespace {

// The id before the last "." of a built-in shape's name.
QUuid shapeIdFrom(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is parsed whole; text that is no UUID gives a null id.
    return QUuid::fromString(dot >= 0 ? name.left(dot) : name);
}

bool isPictureFormat(const QString& format)
{
    // "image/png" passes, "image/svg+xml" fails on the last test. SVG has its own reader below and
    // must not count as picture bytes that failed to decode.
    return format.startsWith(QLatin1String("image/")) && format != QLatin1String("image/svg")
        && format != QLatin1String("image/svgx") && !format.contains(QLatin1String("svg"));
}

} // namespace

QString ClipboardContent::pictureNameFrom(const QString& text)
{
    // Without a "/" lastIndexOf() gives -1, so mid() starts at 0 and keeps the whole text.
    QString name = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

ClipboardContent::ClipboardContent(const QMimeData* data)
{
    readMimeData(data);
}

bool ClipboardContent::isEmpty() const
{
    // hasSingleUrl and hasLocalFile need no test, as they are set only along with hasHtml or
    // hasUrls. A bad picture alone still counts as empty.
    return !hasImage && !hasPicture && !hasHtml && !hasText && !hasUrls && !hasBuiltinShape && !hasCsv;
}

void ClipboardContent::readMimeData(const QMimeData* data)
{
    if (!data)
        return;
    if (data->hasHtml()) {
        hasHtml = true;
        html = data->html();
        // An image embedded in the HTML wins over a linked one, and also keeps the loop below from
        // decoding picture bytes.
        const QPair<QImage, QString> embedded = UIUtil::dataUriImageFromHtmlFragment(html);
        if (!embedded.first.isNull()) {
            hasImage = true;
            image = embedded.first;
            hasTitle = true;
            title = embedded.second;
        } else {
            const QPair<QUrl, QString> linked = UIUtil::imageUrlFromHtmlFragment(html);
            if (!linked.first.isEmpty()) {
                hasSingleUrl = true;
                urlIsImage = true;
                url = linked.first;
                hasTitle = true;
                title = linked.second;
            }
        }
    }
    if (data->hasText()) {
        hasText = true;
        text = data->text();
    }
    if (data->hasUrls()) {
        hasUrls = true;
        urls = data->urls();
        // A lone address replaces a url taken from the HTML; several are kept in urls only.
        if (urls.size() == 1) {
            hasSingleUrl = true;
            url = urls.first();
            if (url.isLocalFile()) {
                const QFileInfo file(url.toLocalFile());
                // The file name alone carries the shape's id. hasLocalFile stays off, so
                // loadFileOrUrl() never opens such a file.
                if (file.suffix() == QLatin1String("builtinshape")) {
                    hasBuiltinShape = true;
                    builtinShapeId = shapeIdFrom(file.fileName());
                } else {
                    hasLocalFile = true;
                    localFilePath = file.absoluteFilePath();
                }
            }
        }
    }
    // Picture bytes go through the checked reader; only data that another
    // part of this process made is taken as it is.
    bool pictureBytesOffered = false;
    for (const QString& format : data->formats()) {
        // The first format that decodes ends the search; one that fails lets the next be tried.
        if (!isPictureFormat(format) || hasImage)
            continue;
        pictureBytesOffered = true;
        const QImage read = UIUtil::imageFromBytes(data->data(format), QString());
        if (!read.isNull()) {
            hasImage = true;
            image = read;
        }
    }
    // Once picture bytes were offered, even unreadable ones, the ready-made image is not used, so
    // it cannot stand in for a picture the reader refused.
    if (!hasImage && !pictureBytesOffered && data->formats().contains(QLatin1String("application/x-qt-image"))) {
        const QImage own = qvariant_cast<QImage>(data->imageData());
        // The product is taken in 64 bits: 50000 x 50000 is 2,500,000,000, more than a 32-bit int
        // holds.
        if (!own.isNull() && own.width() <= UIUtil::maxImageSide && own.height() <= UIUtil::maxImageSide
            && qint64(own.width()) * own.height() <= UIUtil::maxImagePixels) {
            hasImage = true;
            image = own;
        }
    }
    if (pictureBytesOffered && !hasImage)
        hasBadPicture = true;
    // A bad drawing sets hasBadPicture even when an image was found above; a good one may replace
    // the title.
    const auto readSvg = [this, data](const QByteArray& svg) {
        const QPicture rendered = svg.isEmpty() ? QPicture() : UIUtil::svgDataToPicture(svg);
        if (rendered.isNull() || rendered.boundingRect().isEmpty()) {
            hasBadPicture = true;
            return;
        }
        hasPicture = true;
        picture = rendered;
        svgBytes = svg;
        if (!data->text().isEmpty()) {
            hasTitle = true;
            title = pictureNameFrom(data->text());
        }
    };
    // Only the first format present is read; if it is broken, the others are not tried.
    if (data->hasFormat(QStringLiteral("image/svg")))
        readSvg(data->data(QStringLiteral("image/svg")));
    else if (data->hasFormat(QStringLiteral("image/svg+xml")))
        readSvg(data->data(QStringLiteral("image/svg+xml")));
    else if (data->hasFormat(QStringLiteral("image/svgx")))
        readSvg(UIUtil::svgxToSvg(data->data(QStringLiteral("image/svgx"))));
    if (data->hasFormat(QStringLiteral("builtinshape"))) {
        const QUuid id = shapeIdFrom(QString::fromLatin1(data->data(QStringLiteral("builtinshape"))));
        // An id that does not parse leaves a shape found through a file address in place.
        if (!id.isNull()) {
            hasBuiltinShape = true;
            builtinShapeId = id;
        }
    }
    if (hasCsvMimeData(data))
        hasCsv = csvRowsFromMimeData(data, &csvRows);
}

bool ClipboardContent::loadFileOrUrl(QString* refusal)
{
    if (refusal)
        refusal->clear();
    // Addresses on the web are left to the hyperlink ideas: nothing is
    // fetched while pasting.
    if (!hasLocalFile)
        return false;
    const QFileInfo file(localFilePath);
    const auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (!file.isFile() || !Util::isReadableFile(localFilePath))
        return refuse(tr("The file %1 cannot be read.").arg(file.fileName()));
    // Checking the size first gives large files their own message. The limit goes to the reader as
    // well, since the file may grow in between.
    if (file.size() > maxLoadedFileBytes)
        return refuse(tr("The file %1 is too large to be pasted.").arg(file.fileName()));
    const QByteArray bytes = Util::readFileBytes(localFilePath, maxLoadedFileBytes);
    if (bytes.isEmpty())
        return refuse(tr("The file %1 cannot be read.").arg(file.fileName()));
    // baseName() cuts at the first dot: "star.min.svg" gives "star".
    const QString name = hasTitle ? title : file.baseName();
    isAnimation = UIUtil::isAnimatedImageData(bytes, QString());
    if (isAnimation)
        animationBytes = bytes;
    QImage read = UIUtil::imageFromBytes(bytes, QString());
    if (!read.isNull()) {
        read.setText(QStringLiteral("Title"), name);
        hasImage = true;
        image = read;
        hasTitle = true;
        title = name;
    }
    const auto takeDrawing = [this, &name](const QPicture& drawing, const QByteArray& svg) {
        // A drawing already found, in the clipboard data or by the first call below, is kept.
        if (hasPicture || drawing.isNull() || drawing.boundingRect().isEmpty())
            return;
        hasPicture = true;
        picture = drawing;
        svgBytes = svg;
        if (!name.isEmpty()) {
            hasTitle = true;
            title = name;
        }
    };
    takeDrawing(UIUtil::svgDataToPicture(bytes), bytes);
    if (!hasPicture)
        takeDrawing(UIUtil::svgxDataToPicture(bytes), UIUtil::svgxToSvg(bytes));
    // True means the bytes were read, not that they held a picture; callers must look at the
    // flags.
    return true;
}

} // namespace Orbel::MMView
