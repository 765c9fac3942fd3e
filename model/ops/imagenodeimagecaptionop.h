/*
 * Binds the content value operation to the caption accessors. A caption is already text, so the
 * same pass-through function serves for writing and reading.
 */
#pragma once

#include "model/ops/nodevalueop.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Changes an image or table idea's caption.
class ImageNodeImageCaptionOp
    : public IdeaContentValueOp<ImageNodeImageCaptionOp, QString, &IdeaNode::caption, &IdeaNode::setCaption_p,
                                &textAsIs, &textAsIs>
{
public:
    static constexpr int TypeId = 369;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "ImageNodeImageCaptionOp";
    // Marked for translation in the context that the node operations share.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change caption");
    static constexpr auto Handler = &DocumentOpActor::handleImageNodeImageCaptionOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~ImageNodeImageCaptionOp() override;
};

} // namespace Orbel::Document
