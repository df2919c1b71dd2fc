/*
 * Draws each page dot as a rounded sublayer inside a view that is larger by a fixed margin, so the
 * view's own frame serves as the click target. Construction and later moves both go through
 * setDotRect, which keeps frame, sublayer and corner radius in step.
 */
#include "presentation/views/PageDotView.h"
#include "core/model/AccessibilityIdentifier.h"

#include "base/Localized.h"
#include "platform/ui/Layer.h"

#include <string>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kTargetMargin = 5;
constexpr double kDimOpacity = 0.35;

// "Page %lld" with the one-based page number.
std::string pageLabel(std::int64_t index) {
    std::string text = base::localized("Page %lld");
    const std::string number = std::to_string(index + 1);
    // Index 0 turns "Page %lld" into "Page 1"; a translation without the placeholder is returned
    // unchanged.
    if (const auto at = text.find("%lld"); at != std::string::npos) {
        text.replace(at, 4, number);
    }
    return text;
}

} // namespace

PageDotView::PageDotView(std::int64_t index, base::Rect dotRect)
    : View(dotRect.insetBy(-kTargetMargin, -kTargetMargin), true), pageIndex_(index) {
    dotLayer_->setBackgroundColor(ui::Color::white(1));
    dotLayer_->setOpacity(kDimOpacity);
    layer().addSublayer(dotLayer_);
    setDotRect(dotRect);
    setAccessibilityElement(true);
    setAccessibilityRole(ui::AccessibilityRole::button);
    setAccessibilityLabel(pageLabel(index));
    setAccessibilityIdentifier(core::accessibilityIdentifier("pageDot." + std::to_string(index)));
}

void PageDotView::setDotRect(base::Rect dotRect) {
    // A negative inset grows the rectangle: a dot 8 points wide at x 100 gets a view 18 wide at x
    // 95, with the dot 5 points inside it.
    setFrame(dotRect.insetBy(-kTargetMargin, -kTargetMargin));
    dotLayer_->setFrame(
        base::Rect::make(kTargetMargin, kTargetMargin, dotRect.width(), dotRect.height()));
    dotLayer_->setCornerRadius(dotRect.width() / 2);
}

void PageDotView::setCurrent(bool isCurrent) {
    dotLayer_->setBackgroundColor(ui::Color::white(1));
    dotLayer_->setOpacity(isCurrent ? 1.0 : kDimOpacity);
}

void PageDotView::mouseDown(const ui::MouseEvent&) {
    // The activation may rebuild the dots: keep this view and the closure alive until it
    // returns, whoever drops them meanwhile.
    const auto keepAlive = weak_from_this().lock();
    // With no closure set, a click does nothing.
    if (const auto activate = onActivate) {
        activate();
    }
}

} // namespace velmora::presentation
