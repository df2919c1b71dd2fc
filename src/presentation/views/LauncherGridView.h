#pragma once

#include "base/Geometry.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace velmora::ui {
class Menu;
}

namespace velmora::presentation {

// The launcher's root view. It holds no logic: keys, modifier changes, scrolls, presses of the
// primary button and context-menu requests go to the closures the view controller installs
// (each holds the controller weakly). A press of the secondary button only ever asks for a
// menu. An accessibility group, "palisor.grid". Flipped; main thread.
class LauncherGridView final : public ui::View {
public:
    // A grid view covering `frame`, with no closures.
    explicit LauncherGridView(base::Rect frame = {});

    // Handles a key; true when it was taken (otherwise the key goes on up the chain).
    std::function<bool(const ui::KeyEvent&)> onKeyDown = nullptr;
    // Handles a scroll of the wheel or the trackpad.
    std::function<void(const ui::ScrollEvent&)> onScroll = nullptr;
    // Told of a change of the held modifiers (the key chain hears it too).
    std::function<void(const ui::KeyEvent&)> onFlagsChanged = nullptr;
    // Handle a press, drag and release of the primary button.
    std::function<void(const ui::MouseEvent&)> onMouseDown = nullptr;
    std::function<void(const ui::MouseEvent&)> onMouseDragged = nullptr;
    std::function<void(const ui::MouseEvent&)> onMouseUp = nullptr;
    // Builds the context menu for a secondary press, or none.
    std::function<std::shared_ptr<const ui::Menu>(const ui::MouseEvent&)> contextMenuProvider =
        nullptr;
    // Told after the view's size changed, to lay the launcher out again.
    std::function<void()> onSizeChange = nullptr;

    // The menu for `event`: the provider's, or none when there is no provider.
    std::shared_ptr<const ui::Menu> menuForEvent(const ui::MouseEvent& event) const;

    // Takes the keyboard focus.
    bool acceptsFirstResponder() const override { return true; }

private:
    bool keyDown(const ui::KeyEvent& event) override;
    bool flagsChanged(const ui::KeyEvent& event) override;
    void scrollWheel(const ui::ScrollEvent& event) override;
    void mouseDown(const ui::MouseEvent& event) override;
    void mouseDragged(const ui::MouseEvent& event) override;
    void mouseUp(const ui::MouseEvent& event) override;
    // Shows the context menu; never treated as a click.
    void rightMouseDown(const ui::MouseEvent& event) override;
    void sizeDidChange() override;
};

} // namespace velmora::presentation
