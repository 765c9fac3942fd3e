/*
 * Binds the content value operation to an idea's animation as a QByteArray. The bytes go through a
 * text form because XML cannot carry arbitrary binary data.
 */
#pragma once

#include "core/uiutil/binarytext.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Replaces an image idea's animation bytes.
class ImageNodeMovieOp
    : public IdeaContentValueOp<ImageNodeMovieOp, QByteArray, &IdeaNode::movie, &IdeaNode::setMovie_p,
                                &UIUtil::byteArrayToString, &UIUtil::stringToByteArray>
{
public:
    static constexpr int TypeId = 374;
    static constexpr int KindFlags = PatchChange;
    // Kept apart from the still picture's name, since the two are separate operations.
    static constexpr char ElementName[] = "ImageNodeMovieOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change movie");
    static constexpr auto Handler = &DocumentOpActor::handleImageNodeMovieOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~ImageNodeMovieOp() override;
};

} // namespace Orbel::Document
