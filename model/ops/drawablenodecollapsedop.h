/*
 * Hands NodeValueOp the collapsed flag's getter, its setter and the two bool/text converters, so
 * the class body holds only constants, inherited constructors and a destructor.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's collapsed flag of one layer.
class DrawableNodeCollapsedOp
    : public NodeValueOp<DrawableNodeCollapsedOp, DrawableNode, bool, &DrawableNode::isCollapsed,
                         &DrawableNode::setCollapsed_p, &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    // Reading a stored history tries an element's id before its tag name, so 77 has to stay unique
    // and unchanged.
    static constexpr int TypeId = 77;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeCollapsedOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "collapse/expand");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeCollapsedOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeCollapsedOp() override;
};

} // namespace Orbel::Document
