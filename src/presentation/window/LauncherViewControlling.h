#pragma once

#include <memory>

namespace velmora::ui {
class Image;
class Layer;
class View;
} // namespace velmora::ui

namespace velmora::presentation {

// What the launcher window controller asks of the launcher's view controller: its content
// view, the backdrop layer behind the grid, a render pass and the backdrop image. Main thread.
class LauncherViewControlling {
public:
    virtual ~LauncherViewControlling() = default;

    // The launcher's content view; the window controller makes it the window's content and
    // first responder and sets its layer's anchor, position and scale.
    virtual const std::shared_ptr<ui::View>& view() const = 0;
    // The layer that draws the backdrop behind the grid; the window controller sets its
    // transform. Null when there is none.
    virtual ui::Layer* backgroundLayer() const = 0;
    // Rebuilds the grid, search results, folder panel, dots and status line; `animatedReflow`
    // animates moved items.
    virtual void render(bool animatedReflow) = 0;
    // Shows `image` behind the grid, aspect-filled; null shows the plain fallback colour.
    virtual void setBackgroundImage(std::shared_ptr<const ui::Image> image) = 0;
};

} // namespace velmora::presentation
