/*
 * Builds a single notice window with a label and an OK button, then refills and shows it for each
 * failed launch. The constructor sets up the views and a first layout; notifyLaunchFailure() sets
 * the texts, measures them, lays the views out again, places the window and brings it forward.
 * close() leaves the window object in place for the next failure, and a failure reported while the
 * notice is up replaces its text.
 */
#include "features/launching/LaunchFailureNoticePanel.h"
#include "core/model/AccessibilityIdentifier.h"

#include "base/Localized.h"
#include "features/launching/LaunchFailureNoticeLayout.h"
#include "features/launching/LaunchFailureNoticeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowServer.h"

namespace velmora::launching {
namespace {

using Layout = LaunchFailureNoticeLayout;

} // namespace

LaunchFailureNoticePanel::LaunchFailureNoticePanel(ui::WindowServer& windowServer)
    : windowServer_(windowServer) {
    const base::Rect contentRect = base::Rect::make(0, 0, Layout::width, Layout::minimumHeight);

    messageLabel_ = std::make_shared<ui::Label>();
    // Wrapping and the layout width must be set before the label is measured, as the layout
    // expects the height of text wrapped at messageWidth.
    messageLabel_->setWraps(true);
    // Takes effect when the layout gives the message less height than its text needs.
    messageLabel_->setTruncation(ui::TextTruncation::end);
    messageLabel_->setFont(ui::Font::system());
    messageLabel_->setPreferredMaxLayoutWidth(Layout::messageWidth);

    panel_ = std::make_unique<LaunchFailureNoticeWindow>(windowServer_, contentRect);
    panel_->setFloatingPanel(true);
    panel_->setCollectionBehavior(collectionBehavior);
    // Keeps the notice visible when another application becomes active.
    panel_->setHidesOnDeactivate(false);
    panel_->setAccessibilityIdentifier(core::accessibilityIdentifier("launchFailureNotice"));

    okButton_ = std::make_shared<ui::Button>(base::localized("OK"));
    okButton_->setKeyEquivalent("\r");
    // Capturing `this` relies on the notice staying at one address, which the deleted copy
    // operations ensure by also ruling out moves.
    okButton_->setAction([this] { close(); });

    auto content = std::make_shared<ui::View>(contentRect, true);
    content->addSubview(messageLabel_);
    content->addSubview(okButton_);
    panel_->setContentView(content);
    // No screen is chosen yet, so the height has no upper limit here; each notification computes
    // the frames anew.
    const auto layout =
        Layout::make(messageLabel_->intrinsicSize(windowServer_.textMeasurer()).height,
                     okButton_->intrinsicSize(windowServer_.textMeasurer()), std::nullopt);
    messageLabel_->setFrame(layout.messageFrame);
    okButton_->setFrame(layout.buttonFrame);
    panel_->makeFirstResponder(okButton_.get());
}

LaunchFailureNoticePanel::~LaunchFailureNoticePanel() = default;

void LaunchFailureNoticePanel::notifyLaunchFailure(const std::string& appName,
                                                   const core::LauncherError& error) {
    panel_->setTitle(LaunchFailureNoticeText::title(appName));
    // Must come before the measuring below, or the panel would be sized for the previous message.
    messageLabel_->setText(LaunchFailureNoticeText::message(error));

    // The screen is picked anew each time, because the pointer or the set of screens may have
    // changed since the last notice.
    const auto screen = Layout::targetScreen(windowServer_.screens(), windowServer_.mainScreen(),
                                             windowServer_.mouseLocation());
    std::optional<double> maximumHeight;
    if (screen) {
        maximumHeight = screen->visibleFrame.height();
    }
    const auto& measurer = windowServer_.textMeasurer();
    const auto layout = Layout::make(messageLabel_->intrinsicSize(measurer).height,
                                     okButton_->intrinsicSize(measurer), maximumHeight);
    // Both frames are renewed, since a longer message also moves the button down.
    messageLabel_->setFrame(layout.messageFrame);
    okButton_->setFrame(layout.buttonFrame);
    panel_->setContentSize(layout.contentSize);
    if (screen) {
        // Uses the same size just given to the window, already capped to this screen's visible
        // height. Without any screen the window centres itself and its height stays uncapped.
        panel_->setFrameOrigin(Layout::centredOrigin(layout.contentSize, *screen));
    } else {
        panel_->center();
    }

    // The application is activated first so that the window can take the keyboard; focus then
    // returns to OK, wherever it was left when the reused panel was last shown.
    windowServer_.activateApplication();
    panel_->makeKeyAndOrderFront();
    panel_->makeFirstResponder(okButton_.get());
}

void LaunchFailureNoticePanel::close() {
    panel_->close();
}

} // namespace velmora::launching
