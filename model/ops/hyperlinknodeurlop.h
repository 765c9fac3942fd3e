#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a hyperlink idea's target. Applying it, in redo and undo
// alike, swaps the held value with the idea's.
class HyperlinkNodeURLOp
    : public NodeValueOp<HyperlinkNodeURLOp, IdeaNode, QUrl, &IdeaNode::url, &IdeaNode::setURL_p,
                         &UIUtil::urlToString, &UIUtil::stringToUrl>
{
public:
    static constexpr int TypeId = 177;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "HyperlinkNodeURLOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change hyperlink");
    static constexpr auto Handler = &DocumentOpActor::handleHyperlinkNodeURLOp;

    using NodeValueOp::NodeValueOp;
    ~HyperlinkNodeURLOp() override;
};

} // namespace Orbel::Document
