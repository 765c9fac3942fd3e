/*
 * Defines the layer type operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/layerednodesetlayertypeop.h"

namespace Orbel::Document {

LayeredNodeSetLayerTypeOp::~LayeredNodeSetLayerTypeOp() = default;

} // namespace Orbel::Document
