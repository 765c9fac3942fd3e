/*
 * Applies the NodeValueOp pattern to LinkNode's titleFillColorAlgorithm. Fill, text and line
 * colour each have their own getter, setter and converter pair although all three values are ints,
 * so a copy of this class for another property needs all four arguments changed together.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes how a link title's fill colour is chosen, written by its key.
class LinkNodeTitleFillColorAlgorithmOp
    : public NodeValueOp<LinkNodeTitleFillColorAlgorithmOp, LinkNode, int,
                         &LinkNode::titleFillColorAlgorithm, &LinkNode::setTitleFillColorAlgorithm_p,
                         &Global::Enums::linkTitleFillColorAlgorithmToString,
                         &Global::Enums::stringToLinkTitleFillColorAlgorithm>
{
public:
    static constexpr int TypeId = 282;
    static constexpr int KindFlags = PatchChange;
    // Equals the class name, so renaming the class alone would leave the two out of step.
    static constexpr char ElementName[] = "LinkNodeTitleFillColorAlgorithmOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change title fill color algorithm");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeTitleFillColorAlgorithmOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeTitleFillColorAlgorithmOp() override;
};

} // namespace Orbel::Document
