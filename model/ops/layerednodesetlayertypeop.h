#pragma once

#include "core/global/enums.h"
#include "model/node/layerednode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a layer's type, written as its key. Applying it, in redo and undo
// alike, swaps the held type with the layer's. Its menu text is that of the
// name operation.
class LayeredNodeSetLayerTypeOp
    : public NodeValueOp<LayeredNodeSetLayerTypeOp, LayeredNode, int, &LayeredNode::layerType,
                         &LayeredNode::setLayerType_p, &Global::Enums::layerTypeToString,
                         &Global::Enums::stringToLayerType>
{
public:
    static constexpr int TypeId = 54;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LayeredNodeSetLayerTypeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "rename layer");
    static constexpr auto Handler = &DocumentOpActor::handleLayeredNodeSetLayerTypeOp;
    static constexpr char ValueAttribute[] = "type";
    static constexpr char LayerAttribute[] = "layerno";

    using NodeValueOp::NodeValueOp;
    ~LayeredNodeSetLayerTypeOp() override;

    int type() const { return value(); }
};

} // namespace Orbel::Document
