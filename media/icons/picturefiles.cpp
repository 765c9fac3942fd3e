/*
 * Decodes picture files and stretches pixmaps for the icon databases, working on QImage and
 * converting to QPixmap last. A failure at any step comes back as a null pixmap, so callers test
 * isNull().
 */
#include "media/icons/picturefiles.h"

#include <QImage>
#include <QImageReader>

namespace Orbel::IconDB {

QPixmap readPixmapFile(const QString& fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The size is asked for before read(), so a 5000x10 picture is refused without being decoded.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxPictureSide || size.height() > MaxPictureSide)) {
        qWarning("Picture \"%s\" is too large (%dx%d)", fileName.toLocal8Bit().constData(), size.width(),
                 size.height());
        return QPixmap();
    }
    const QImage image = reader.read();
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image);
}

QPixmap stretchedPixmap(const QPixmap& pixmap, const QSize& size)
{
    const QImage image = pixmap.toImage();
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace Orbel::IconDB
