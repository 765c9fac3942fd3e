#pragma once

#include "model/node/layerednode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a layer's name. Applying it, in redo and undo alike, swaps the held
// name with the layer's; an index that is no longer a layer changes nothing
// and leaves the empty name held.
class LayeredNodeSetLayerNameOp
    : public NodeValueOp<LayeredNodeSetLayerNameOp, LayeredNode, QString, &LayeredNode::layerName,
                         &LayeredNode::setLayerName_p, &textAsIs, &textAsIs>
{
public:
    static constexpr int TypeId = 53;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LayeredNodeSetLayerNameOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "rename layer");
    static constexpr auto Handler = &DocumentOpActor::handleLayeredNodeSetLayerNameOp;
    static constexpr char ValueAttribute[] = "name";
    static constexpr char LayerAttribute[] = "layerno";

    using NodeValueOp::NodeValueOp;
    ~LayeredNodeSetLayerNameOp() override;

    QString name() const { return value(); }
};

} // namespace Orbel::Document
