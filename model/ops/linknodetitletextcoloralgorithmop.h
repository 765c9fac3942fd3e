/*
 * Sets up NodeValueOp for LinkNode's titleTextColorAlgorithm, with converters that belong to the
 * text colour and not to the fill. The rest of the class is constants, each with the same name as
 * in the other link operations, so that shared template code can use them alike.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes how a link title's text colour is chosen, written by its key.
class LinkNodeTitleTextColorAlgorithmOp
    : public NodeValueOp<LinkNodeTitleTextColorAlgorithmOp, LinkNode, int,
                         &LinkNode::titleTextColorAlgorithm, &LinkNode::setTitleTextColorAlgorithm_p,
                         &Global::Enums::linkTitleTextColorAlgorithmToString,
                         &Global::Enums::stringToLinkTitleTextColorAlgorithm>
{
public:
    // Follows directly on the title fill operation's 282, in the registration list too.
    static constexpr int TypeId = 283;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeTitleTextColorAlgorithmOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change title text color algorithm");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeTitleTextColorAlgorithmOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeTitleTextColorAlgorithmOp() override;
};

} // namespace Orbel::Document
