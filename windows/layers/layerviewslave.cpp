/*
 * Gives the interface's virtual destructor its single out-of-line definition here.
 */
#include "windows/layers/layerviewslave.h"

namespace Orbel::LayerMan {

LayerViewSlave::~LayerViewSlave() = default;

} // namespace Orbel::LayerMan
