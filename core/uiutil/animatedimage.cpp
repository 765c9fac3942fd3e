#include "core/uiutil/animatedimage.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/imagesizetext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMovie>

namespace Orbel::UIUtil {

QImage firstFrameOfAnimation(const QByteArray& bytes, const QString& format)
{
    // The first image the reader gives is the first frame; reading it
    // through the shared reader refuses a picture whose header claims a size
    // beyond the limits before anything is decoded.
    return imageFromBytes(bytes, format);
}

bool isAnimatedImageData(const QByteArray& bytes, const QString& format)
{
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    QMovie movie(&buffer, format.toLatin1());
    return movie.frameCount() > 1;
}

bool isAnimatedImageFile(const QString& fileName)
{
    QMovie movie(fileName);
    return movie.isValid() && movie.frameCount() > 1;
}

QString animationFormat(const QMovie* movie)
{
    return movie ? QString::fromLatin1(movie->format()) : QString();
}

QString animationFrameSizeText(const QMovie* movie)
{
    return movie ? imageSizeText(movie->currentImage()) : QString();
}

QString animationInfoText(const QMovie* movie)
{
    if (!movie)
        return QString();
    const int delay = movie->nextFrameDelay();
    if (delay < 1)
        return QCoreApplication::translate("Orbel::UIUtil", "%1 frames").arg(movie->frameCount());
    return QCoreApplication::translate("Orbel::UIUtil", "%1 frames, %2 fps")
        .arg(movie->frameCount())
        .arg(1000 / delay);
}

} // namespace Orbel::UIUtil
