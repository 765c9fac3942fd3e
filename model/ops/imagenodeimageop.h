#pragma once

#include "model/ops/contentvaluetext.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Changes an image idea's still picture. The value it keeps is the picture the
// idea showed: the animation's first frame when there is an animation.
class ImageNodeImageOp
    : public IdeaContentValueOp<ImageNodeImageOp, QImage, &IdeaNode::image, &IdeaNode::setImage_p,
                                &pngToString, &stringToPng>
{
public:
    static constexpr int TypeId = 370;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "ImageNodeImageOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change image");
    static constexpr auto Handler = &DocumentOpActor::handleImageNodeImageOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~ImageNodeImageOp() override;
};

} // namespace Orbel::Document
