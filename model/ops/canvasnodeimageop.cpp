/*
 * Fixes PNG as the format in both directions, giving CanvasNodeImageOp the one-argument
 * conversions its template takes.
 */
#include "model/ops/canvasnodeimageop.h"

#include "core/uiutil/binarytext.h"

namespace Orbel::Document {

QString pngImageToString(const QImage& image)
{
    return UIUtil::imageToString(&image, QStringLiteral("PNG"));
}

QImage stringToPngImage(const QString& text)
{
    // Must name the same format as pngImageToString().
    return UIUtil::stringToImage(text, QStringLiteral("PNG"));
}

CanvasNodeImageOp::~CanvasNodeImageOp() = default;

} // namespace Orbel::Document
