/*
 * Binds the content value operation to the number of an idea's image set. Only that number is kept
 * and converted to text; the set's own contents are not part of the operation.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Moves an image idea to another image-style set.
class ImageNodeImageSetOp
    : public IdeaContentValueOp<ImageNodeImageSetOp, int, &IdeaNode::imageSet, &IdeaNode::setImageSet_p,
                                &UIUtil::intToString, &UIUtil::stringToInt>
{
public:
    // Distinct from the ids of the neighbouring image operations.
    static constexpr int TypeId = 372;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "ImageNodeImageSetOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change image set");
    static constexpr auto Handler = &DocumentOpActor::handleImageNodeImageSetOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~ImageNodeImageSetOp() override;
};

} // namespace Orbel::Document
