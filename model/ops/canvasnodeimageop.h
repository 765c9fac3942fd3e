#pragma once

#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

#include <QImage>
#include <QString>

namespace Orbel::Document {

// The value texts of the operation: PNG bytes as a byte list, the empty text
// for a null image, and back.
QString pngImageToString(const QImage& image);
QImage stringToPngImage(const QString& text);

// Changes the background image of one canvas layer. The image is written
// as PNG bytes in the byte-list form; the empty text is no image.
class CanvasNodeImageOp
    : public CanvasNodeValueOp<CanvasNodeImageOp, QImage, &CanvasNode::image, &CanvasNode::setImage_p,
                               &pngImageToString, &stringToPngImage>
{
public:
    static constexpr int TypeId = 147;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeImageOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change canvas background image");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeImageOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeImageOp() override;
};

} // namespace Orbel::Document
