#pragma once

#include "base/Geometry.h"
#include "base/Scheduler.h"
#include "core/model/SortMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::ui {
class TextMeasuring;
}

namespace velmora::presentation {

// A small capsule above the page dots telling the user that icons cannot be dragged while a
// sort order other than custom is active, with a button that switches to the custom order. It
// hides itself four seconds after it was last shown. An accessibility group,
// "palisor.sortNotice". Starts hidden. Flipped; main thread; held by a shared pointer.
class SortNoticeView final : public ui::View {
public:
    // A hidden notice covering `frame`; `measurer` sizes its texts and `scheduler` (the main
    // thread's) runs its hide timer.
    SortNoticeView(const ui::TextMeasuring& measurer, base::Scheduler& scheduler,
                   base::Rect frame = {});
    ~SortNoticeView() override;

    // Shows `message` and a button titled `action`, centred 16 points above the first page dot
    // of `layout` (above the screen's bottom edge when it has none), and hides the notice four
    // seconds later; a new show restarts the four seconds.
    void show(std::string message, std::string action, const GridLayoutEngine::Layout& layout);
    // Hides the notice now and drops its hide timer.
    void hide();
    // The button's action: hides the notice, then runs onAction.
    void performAction();
    // The message shown for a sort order.
    static std::string sortedMessage(core::SortMode mode);

    // Run when the button is pressed (the view controller switches to the custom order).
    std::function<void()> onAction = nullptr;

    // The message label and the button.
    ui::Label& label() const { return *label_; }
    ui::Button& button() const { return *button_; }

private:
    static constexpr double kShownSeconds = 4;

    const ui::TextMeasuring& measurer_; // not owned; the window server's, outlives the view
    base::Scheduler& scheduler_;        // not owned; the main thread's, outlives the view
    std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>();    // owned, as a subview
    std::shared_ptr<ui::Button> button_ = std::make_shared<ui::Button>(); // owned, as a subview
    base::TimerHandle hideTimer_ = {}; // the pending hide, if any
};

} // namespace velmora::presentation
