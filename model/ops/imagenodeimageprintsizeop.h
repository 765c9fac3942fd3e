/*
 * Binds the content value operation to an idea's print size. Width and height travel together as
 * one QSize, which holds whole numbers, so a change of either is one operation.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Changes the size an image idea's picture is printed at.
class ImageNodeImagePrintSizeOp
    : public IdeaContentValueOp<ImageNodeImagePrintSizeOp, QSize, &IdeaNode::printSize, &IdeaNode::setPrintSize_p,
                                &UIUtil::sizeToString, &UIUtil::stringToSize>
{
public:
    static constexpr int TypeId = 371;
    static constexpr int KindFlags = PatchChange;
    // Separate from the menu text, which can be reworded without touching this name.
    static constexpr char ElementName[] = "ImageNodeImagePrintSizeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change print size");
    static constexpr auto Handler = &DocumentOpActor::handleImageNodeImagePrintSizeOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~ImageNodeImagePrintSizeOp() override;
};

} // namespace Orbel::Document
