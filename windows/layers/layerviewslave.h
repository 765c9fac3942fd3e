#pragma once

namespace Orbel::LayerMan {

// A view that follows the layer its window's layer master shows (the text
// editing view).
class LayerViewSlave
{
public:
    virtual ~LayerViewSlave();
    virtual void setCurrentLayer(int index) = 0;
};

} // namespace Orbel::LayerMan
