/*
 * Formats an image's width and height as decimal integers around an "x".
 */
#include "core/uiutil/imagesizetext.h"

#include <QImage>
#include <QString>

namespace Orbel::UIUtil {

QString imageSizeText(const QImage& image)
{
    return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

} // namespace Orbel::UIUtil
