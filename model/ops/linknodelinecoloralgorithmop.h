/*
 * Ties LinkNode's lineColorAlgorithm getter and setter to their own pair of Global::Enums
 * converters through NodeValueOp. The value is a plain int, as in the title colour operations, so
 * the compiler would not notice if the converters of another property were named here.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes how a link's line colour is chosen, written by its key.
class LinkNodeLineColorAlgorithmOp
    : public NodeValueOp<LinkNodeLineColorAlgorithmOp, LinkNode, int,
                         &LinkNode::lineColorAlgorithm, &LinkNode::setLineColorAlgorithm_p,
                         &Global::Enums::linkLineColorAlgorithmToString,
                         &Global::Enums::stringToLinkLineColorAlgorithm>
{
public:
    // Has to stay distinct from the ids of the other link operations, 273 to 286.
    static constexpr int TypeId = 276;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeLineColorAlgorithmOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change line color algorithm");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeLineColorAlgorithmOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeLineColorAlgorithmOp() override;
};

} // namespace Orbel::Document
