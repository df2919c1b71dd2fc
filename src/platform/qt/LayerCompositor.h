#pragma once

class QPainter;

namespace velmora::ui {
class Layer;
class Window;
} // namespace velmora::ui

namespace velmora::qt {

// Draws a layer tree with one QPainter pass, back to front. Opacity multiplies down the tree
// per drawing operation (overlapping sublayers of a translucent layer are not flattened first).
class LayerCompositor {
public:
    // Draws `root` and its sublayers; the painter's origin is the root's superlayer space.
    static void paint(QPainter& painter, const ui::Layer& root);
    // Fills the window's background and draws its content view's layer tree; the painter's
    // origin is the window's top left.
    static void paintWindow(QPainter& painter, const ui::Window& window);
};

} // namespace velmora::qt
