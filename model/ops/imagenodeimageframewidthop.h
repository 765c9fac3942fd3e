/*
 * Binds the content value operation to an idea's integer frame width. Writing and reading use the
 * plain number as text, and no range is checked at this level.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Changes the width of the frame drawn around an image idea's picture.
class ImageNodeImageFrameWidthOp
    : public IdeaContentValueOp<ImageNodeImageFrameWidthOp, int, &IdeaNode::frameWidth, &IdeaNode::setFrameWidth_p,
                                &UIUtil::intToString, &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 373;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "ImageNodeImageFrameWidthOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change frame width");
    // Names the handler for this exact type, so it has to change with the class.
    static constexpr auto Handler = &DocumentOpActor::handleImageNodeImageFrameWidthOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~ImageNodeImageFrameWidthOp() override;
};

} // namespace Orbel::Document
