// IdeaNode's part in deleting a layer: the idea's own values of the layer are
// recorded as operations, so that undoing the deletion puts them back.
#include "model/idea/ideanode.h"

#include "model/ops/ideanodecirclecentreop.h"
#include "model/ops/ideanodelevelop.h"
#include "model/ops/ideanodeorientationop.h"
#include "model/ops/ideanodepriorityop.h"
#include "model/ops/ideanodeshowtitleintextviewop.h"
#include "model/ops/ideanodesubtreelayoutop.h"
#include "model/ops/ideanodexyop.h"
#include "model/ops/ideanodezop.h"

namespace Orbel::Document {

void IdeaNode::pushIdeaLayerStateOps(int layer)
{
    if (!isStorableLayer(layer))
        return;
    // The central flag is recorded by the layered node, after every child's
    // values (see LayeredNode::pushLayerStateOps).
    pushOp(new IdeaNodePriorityOp(this, layer, priority(layer)), true);
    pushOp(new IdeaNodeLevelOp(this, layer, level(layer)), true);
    pushOp(new IdeaNodeOrientationOp(this, layer, orientation(layer)), true);
    pushOp(new IdeaNodeSubtreeLayoutOp(this, layer, subtreeLayout(layer)), true);
    pushOp(new IdeaNodeShowTitleInTextViewOp(this, layer, showTitleInTextView(layer)), true);
    pushOp(new IdeaNodeXYOp(this, layer, position(layer), false, false, false), true);
    pushOp(new IdeaNodeZOp(this, layer, z(layer)), true);
    pushOp(new IdeaNodeCircleCentreOp(this, layer, circleCentre(layer)), true);
}

} // namespace Orbel::Document
