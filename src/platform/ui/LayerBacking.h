#pragma once

namespace velmora::ui {

// What a compositor keeps with a layer between frames (laid-out text, scaled contents, a
// baked shadow). The layer owns it and drops it with itself; the compositor checks the
// layer's content revision before it reuses anything.
class LayerBacking {
public:
    virtual ~LayerBacking() = default;
};

} // namespace velmora::ui
