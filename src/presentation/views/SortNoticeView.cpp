/*
 * Lays out and times a small notice made of a label and a button. show fills in the texts, sizes
 * the view around them, places it and schedules a hide; hide, the timer and the button all lead
 * back to the hidden state. The shared state is hideTimer_, which is replaced on each show and
 * cleared on each way of hiding.
 */
#include "presentation/views/SortNoticeView.h"
#include "core/model/AccessibilityIdentifier.h"

#include "base/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMeasuring.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {
namespace {

// Used three times across the width: before the label, between label and button, and after the
// button.
constexpr double kHorizontalPadding = 14;
constexpr double kVerticalPadding = 8;
constexpr double kGapAboveDots = 16;

} // namespace

SortNoticeView::SortNoticeView(const ui::TextMeasuring& measurer, base::Scheduler& scheduler,
                               base::Rect frame)
    : View(frame, true), measurer_(measurer), scheduler_(scheduler) {
    label_->setFont(ui::Font::system(13));
    label_->setTextColor(ui::Color::white(1, 0.9));
    button_->setAccessibilityIdentifier(core::accessibilityIdentifier("sortNotice.custom"));
    button_->setAction([this] { performAction(); }); // the button lives inside this view
    layer().setBackgroundColor(ui::Color::white(0, 0.35));
    layer().setCornerRadius(12);
    layer().setBorderWidth(1);
    layer().setBorderColor(ui::Color::white(1, 0.18));
    setAccessibilityElement(true);
    setAccessibilityRole(ui::AccessibilityRole::group);
    setAccessibilityIdentifier(core::accessibilityIdentifier("sortNotice"));
    addSubview(label_);
    addSubview(button_);
    setHidden(true);
}

SortNoticeView::~SortNoticeView() {
    hideTimer_.cancel();
}

void SortNoticeView::show(std::string message, std::string action,
                          const GridLayoutEngine::Layout& layout) {
    // The texts go in before anything is measured, because the sizes below depend on them.
    label_->setText(std::move(message));
    button_->setTitle(std::move(action));
    const base::Size labelSize = label_->intrinsicSize(measurer_);
    const base::Size buttonSize = button_->intrinsicSize(measurer_);
    label_->setFrameSize(labelSize);
    button_->setFrameSize(buttonSize);

    const double content = std::max(labelSize.height, buttonSize.height);
    // A 200 by 16 label and an 80 by 22 button give 200 + 80 + 42 = 322 wide and 22 + 16 = 38
    // high. The label then starts at x 14, y 11 and the button at x 228, y 8.
    const double width = labelSize.width + buttonSize.width + 3 * kHorizontalPadding;
    const double height = content + 2 * kVerticalPadding;
    // With y running down, the smallest y of the dots is their top edge: dots at 700 and a height
    // of 38 put the notice at 700 - 38 - 16 = 646.
    const double anchorY = layout.pageDotFrames.empty() ? layout.screenSize.height
                                                        : layout.pageDotFrames.front().minY();
    setFrame(base::Rect::make((layout.screenSize.width - width) / 2,
                              anchorY - height - kGapAboveDots, width, height));
    label_->setFrameOrigin(base::Point{kHorizontalPadding, (height - labelSize.height) / 2});
    button_->setFrameOrigin(
        base::Point{label_->frame().maxX() + kHorizontalPadding, (height - buttonSize.height) / 2});

    setHidden(false);
    // A hide left over from an earlier show must not cut this one short.
    hideTimer_.cancel();
    // Weak: the notice may be gone by the time the timer fires.
    hideTimer_ = scheduler_.schedule(kShownSeconds, [weak = weak_from_this()] {
        // The locked pointer keeps the notice alive through the callback. The cast holds because
        // the weak pointer was taken from this very object.
        if (const auto view = weak.lock()) {
            auto& notice = static_cast<SortNoticeView&>(*view);
            notice.hideTimer_ = {};
            notice.setHidden(true);
        }
    });
}

void SortNoticeView::hide() {
    hideTimer_.cancel();
    hideTimer_ = {};
    setHidden(true);
}

void SortNoticeView::performAction() {
    hide();
    // Runs a copy, so the closure stays intact even if it replaces or clears onAction while
    // running.
    if (const auto action = onAction) {
        action();
    }
}

std::string SortNoticeView::sortedMessage(core::SortMode mode) {
    switch (mode) {
    case core::SortMode::name:
        return base::localized("Sorted by name, so icons can\u2019t be dragged.");
    case core::SortMode::dateAdded:
        return base::localized("Sorted by date added, so icons can\u2019t be dragged.");
    case core::SortMode::lastOpened:
        return base::localized("Sorted by last opened, so icons can\u2019t be dragged.");
    // Without a default case, compilers can warn when a new sort order is left out here.
    case core::SortMode::custom:
        break;
    }
    return base::localized("Icons can be arranged only in Custom order.");
}

} // namespace velmora::presentation
