#pragma once

#include "model/ops/contentvaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Replaces a hyperlink idea's preview picture. Applying it, in redo and undo
// alike, swaps the held value with the idea's.
class HyperlinkNodePreviewOp
    : public NodeValueOp<HyperlinkNodePreviewOp, IdeaNode, QImage, &IdeaNode::preview, &IdeaNode::setPreview_p,
                         &pngToString, &stringToPng>
{
public:
    static constexpr int TypeId = 180;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "HyperlinkNodePreviewOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change preview");
    static constexpr auto Handler = &DocumentOpActor::handleHyperlinkNodePreviewOp;

    using NodeValueOp::NodeValueOp;
    ~HyperlinkNodePreviewOp() override;
};

} // namespace Orbel::Document
