/*
 * Lets NodeValueOp change LinkNode's lineWidthStyle, an int that lineWidthStyleToString and
 * stringToLineWidthStyle turn into text and back. Those two must stay inverse to each other, or a
 * style written out would come back as another.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes whether a link's width is constant or graduated, written by its key.
class LinkNodeLineWidthStyleOp
    : public NodeValueOp<LinkNodeLineWidthStyleOp, LinkNode, int,
                         &LinkNode::lineWidthStyle, &LinkNode::setLineWidthStyle_p,
                         &Global::Enums::lineWidthStyleToString,
                         &Global::Enums::stringToLineWidthStyle>
{
public:
    static constexpr int TypeId = 277;
    // The same kind as the line style and line colour operations.
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeLineWidthStyleOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change line width style");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeLineWidthStyleOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeLineWidthStyleOp() override;
};

} // namespace Orbel::Document
