/*
 * Builds an undoable arrow style change from LinkNode's getter and setter and two Global::Enums
 * converters, all passed to NodeValueOp as template arguments, so the class body holds no logic of
 * its own.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a link's arrow heads, written by their key; -1 is never stored.
class LinkNodeArrowStyleOp
    : public NodeValueOp<LinkNodeArrowStyleOp, LinkNode, int,
                         &LinkNode::arrowStyle, &LinkNode::setArrowStyle_p,
                         &Global::Enums::arrowStyleToString,
                         &Global::Enums::stringToArrowStyle>
{
public:
    static constexpr int TypeId = 274;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeArrowStyleOp";
    // The macro yields the literal unchanged, so translation has to happen where the text is used.
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change arrow style");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeArrowStyleOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeArrowStyleOp() override;
};

} // namespace Orbel::Document
