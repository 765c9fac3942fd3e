/*
 * Round-trips pictures through UIUtil's PNG text codec, settling null pictures and empty text here
 * before the codec is called.
 */
#include "model/ops/contentvaluetext.h"

#include "core/uiutil/binarytext.h"

namespace Orbel::Document {

QString pngToString(const QImage& image)
{
    if (image.isNull())
        return QString();
    return UIUtil::imageToString(&image, QStringLiteral("PNG"));
}

QImage stringToPng(const QString& text)
{
    if (text.isEmpty())
        return QImage();
    return UIUtil::stringToImage(text, QStringLiteral("PNG"));
}

} // namespace Orbel::Document
