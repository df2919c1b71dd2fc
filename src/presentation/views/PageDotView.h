#pragma once

#include "base/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::presentation {

// One page indicator under a grid (main pages or the open folder's): a white dot, bright for
// the current page and dim for the others, that turns to its page when clicked. Its click
// target reaches 5 points beyond the dot on every side. An accessibility button. Main thread.
class PageDotView final : public ui::View {
public:
    // The dot of page `index` (zero-based) drawn in `dotRect` (the superview's coordinates).
    PageDotView(std::int64_t index, base::Rect dotRect);

    // The page the dot stands for.
    std::int64_t pageIndex() const { return pageIndex_; }
    // The visible dot.
    ui::Layer& dotLayer() const { return *dotLayer_; }
    // Moves the dot to `dotRect`, its click target with it.
    void setDotRect(base::Rect dotRect);
    // Shows the dot as the current page's (bright) or another page's (dim).
    void setCurrent(bool isCurrent);
    // Run when the dot is clicked; it may rebuild the dots, this one included.
    std::function<void()> onActivate = nullptr;

private:
    // Runs onActivate.
    void mouseDown(const ui::MouseEvent& event) override;

    std::int64_t pageIndex_ = 0;
    std::shared_ptr<ui::Layer> dotLayer_ =
        ui::Layer::make(); // owned; the view layer's one sublayer
};

} // namespace velmora::presentation
