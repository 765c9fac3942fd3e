#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

#include <QUuid>

namespace Orbel::Document {

// Turns a link round so that it starts at the idea with the id; undone, it
// starts at the end it started at before.
class LinkNodeFromIdeaOp
    : public NodeValueOp<LinkNodeFromIdeaOp, LinkNode, QUuid,
                         &LinkNode::fromIdeaId, &LinkNode::setFromIdeaId_p,
                         &UIUtil::uuidToString,
                         &UIUtil::stringToUuid>
{
public:
    static constexpr int TypeId = 286;
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "LinkNodeFromIdeaOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change link start");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeFromIdeaOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeFromIdeaOp() override;
};

} // namespace Orbel::Document
