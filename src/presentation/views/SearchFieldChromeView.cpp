#include "presentation/views/SearchFieldChromeView.h"

#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {

SearchFieldChromeView::SearchFieldChromeView(VisualProfile profile, base::Rect frame)
    : View(frame, true), profile_(std::move(profile)) {
    // The layer's border is a one-point line inside the bounds: the stroke of the bounds inset by
    // half a point, with the radius less half a point.
    layer().setBackgroundColor(
        ui::Color::white(profile_.searchBackgroundWhite, profile_.searchBackgroundAlpha));
    layer().setBorderColor(ui::Color::white(1, profile_.searchBorderAlpha));
    layer().setBorderWidth(1);
    updateChrome();
}

double SearchFieldChromeView::cornerRadius() const {
    return std::max(0.0, std::min(bounds().height() / 2, profile_.searchCornerRadius));
}

void SearchFieldChromeView::sizeDidChange() {
    updateChrome();
}

void SearchFieldChromeView::updateChrome() {
    ui::Transaction transaction;
    transaction.setDisableActions(true);
    layer().setCornerRadius(cornerRadius());
}

} // namespace velmora::presentation
