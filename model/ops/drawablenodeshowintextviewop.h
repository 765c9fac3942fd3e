/*
 * Uses NodeValueOp for the flag that shows a node in the text view, naming its accessors and the
 * bool/text converters shared with the other flags.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes whether a drawable node shows in the text view on one layer.
class DrawableNodeShowInTextViewOp
    : public NodeValueOp<DrawableNodeShowInTextViewOp, DrawableNode, bool, &DrawableNode::showInTextView,
                         &DrawableNode::setShowInTextView_p, &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 72;
    static constexpr int KindFlags = PatchChange;
    // Registered under this same text with id 72, so renaming it here alone would separate the
    // class from its registry entry.
    static constexpr char ElementName[] = "DrawableNodeShowInTextViewOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change visibility in text view");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeShowInTextViewOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeShowInTextViewOp() override;
};

} // namespace Orbel::Document
