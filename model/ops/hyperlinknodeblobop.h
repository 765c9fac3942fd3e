#pragma once

#include "core/uiutil/binarytext.h"
#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Replaces the bytes of the file a hyperlink idea holds. Applying it, in redo and undo
// alike, swaps the held value with the idea's.
class HyperlinkNodeBlobOp
    : public NodeValueOp<HyperlinkNodeBlobOp, IdeaNode, QByteArray, &IdeaNode::fileBlob, &IdeaNode::setFileBlob_p,
                         &UIUtil::byteArrayToString, &UIUtil::stringToByteArray>
{
public:
    static constexpr int TypeId = 179;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "HyperlinkNodeBlobOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change contained file");
    static constexpr auto Handler = &DocumentOpActor::handleHyperlinkNodeBlobOp;

    using NodeValueOp::NodeValueOp;
    ~HyperlinkNodeBlobOp() override;
};

} // namespace Orbel::Document
