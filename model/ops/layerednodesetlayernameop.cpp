/*
 * Defines the rename operation's destructor out of line, giving its vtable one home.
 */
#include "model/ops/layerednodesetlayernameop.h"

namespace Orbel::Document {

LayeredNodeSetLayerNameOp::~LayeredNodeSetLayerNameOp() = default;

} // namespace Orbel::Document
