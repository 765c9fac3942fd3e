/*
 * Describes the visited date to NodeValueOp through a getter, a setter and two QDateTime/text
 * converters; no code of its own is needed for the change.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's visited date.
class DrawableNodeDateVisitedOp
    : public NodeValueOp<DrawableNodeDateVisitedOp, DrawableNode, QDateTime, &DrawableNode::dateVisited,
                         &DrawableNode::setDateVisited_p, &UIUtil::dateTimeToString, &UIUtil::stringToDateTime>
{
public:
    static constexpr int TypeId = 80;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeDateVisitedOp";
    // QT_TRANSLATE_NOOP only marks the text for extraction, so a translation has to be looked up
    // under the same context.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change visited date");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeDateVisitedOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeDateVisitedOp() override;
};

} // namespace Orbel::Document
