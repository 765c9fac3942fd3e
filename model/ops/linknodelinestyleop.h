/*
 * Specialises NodeValueOp for LinkNode's line style: the getter, the setter and the two text
 * converters are fixed at compile time, and an instance differs from another only in the data the
 * base holds.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes how a link's path is drawn, written by its key.
class LinkNodeLineStyleOp
    : public NodeValueOp<LinkNodeLineStyleOp, LinkNode, int,
                         &LinkNode::lineStyle, &LinkNode::setLineStyle_p,
                         &Global::Enums::lineStyleToString,
                         &Global::Enums::stringToLineStyle>
{
public:
    static constexpr int TypeId = 275;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeLineStyleOp";
    // Marked for translation under the NodeOperations context; a lookup must name the same context
    // to find it.
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change line style");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeLineStyleOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeLineStyleOp() override;
};

} // namespace Orbel::Document
