#include "platform/ui/Window.h"

#include "platform/ui/FieldEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WindowServer.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora::ui {
namespace {

bool isInside(const View* view, const View& ancestor) {
    for (; view != nullptr; view = view->superview()) {
        if (view == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

Window::Window(WindowServer& windowServer, base::Rect contentRect, unsigned style)
    : Window(windowServer, contentRect, style, false) {}

Window::Window(WindowServer& windowServer, base::Rect contentRect, unsigned style, bool panel)
    : windowServer_(windowServer), style_(style), panel_(panel),
      frame_(contentRect.standardized()) {
    host_ = windowServer_.makeWindowHost(*this);
    assert(host_);
    setContentView(std::make_shared<View>(base::Rect{base::Point{}, frame_.size}));
    host_->setFrame(frame_);
}

Window::~Window() {
    if (contentView_) {
        contentView_->layer().setDisplayObserver({});
        contentView_->window_ = nullptr;
    }
}

void Window::setContentView(std::shared_ptr<View> view) {
    assert(view && view->superview() == nullptr);
    if (contentView_) {
        viewWillLeave(*contentView_);
        contentView_->layer().setDisplayObserver({});
        contentView_->window_ = nullptr;
    }
    contentView_ = std::move(view);
    contentView_->window_ = this;
    contentView_->setFrame(base::Rect{base::Point{}, frame_.size});
    contentView_->layer().setDisplayObserver([this] { host_->setNeedsDisplay(); });
    host_->setNeedsDisplay();
}

void Window::setFrame(base::Rect frame) {
    frame_ = frame.standardized();
    contentView_->setFrame(base::Rect{base::Point{}, frame_.size});
    host_->setFrame(frame_);
}

void Window::setFrameOrigin(base::Point origin) {
    setFrame(base::Rect{origin, frame_.size});
}

void Window::setContentSize(base::Size size) {
    const double top = frame_.maxY();
    setFrame(base::Rect::make(frame_.minX(), top - size.height, size.width, size.height));
}

void Window::center() {
    const auto screen = windowServer_.mainScreen();
    if (!screen) {
        return;
    }
    const base::Rect visible = screen->visibleFrame;
    setFrameOrigin(
        base::Point{visible.midX() - frame_.width() / 2, visible.midY() - frame_.height() / 2});
}

std::optional<Screen> Window::screen() const {
    std::optional<Screen> best;
    double bestArea = 0;
    for (const Screen& candidate : windowServer_.screens()) {
        const auto shared = candidate.frame.intersection(frame_);
        const double area = shared ? shared->width() * shared->height() : 0;
        if (area > bestArea) {
            best = candidate;
            bestArea = area;
        }
    }
    return best;
}

double Window::backingScaleFactor() const {
    if (const auto shown = screen()) {
        return shown->backingScaleFactor;
    }
    if (const auto main = windowServer_.mainScreen()) {
        return main->backingScaleFactor;
    }
    return 1;
}

base::Rect Window::convertRectToScreen(base::Rect rect) const {
    return rect.standardized().offsetBy(frame_.minX(), frame_.minY());
}

base::Point Window::convertPointFromScreen(base::Point point) const {
    return base::Point{point.x - frame_.minX(), point.y - frame_.minY()};
}

bool Window::isOnActiveSpace() const {
    return host_->isOnActiveSpace();
}

void Window::setCollectionBehavior(std::uint64_t behavior) {
    collectionBehavior_ = behavior;
    host_->setCollectionBehavior(behavior);
}

void Window::setLevel(Level level) {
    level_ = level;
    host_->setLevel(static_cast<int>(level));
}

void Window::setAlphaValue(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    host_->setAlpha(alpha_);
}

void Window::setTitle(std::string title) {
    title_ = std::move(title);
    host_->setTitle(title_);
}

void Window::setBackgroundColor(Color color) {
    backgroundColor_ = color;
    host_->setNeedsDisplay();
}

void Window::setOpaque(bool opaque) {
    opaque_ = opaque;
    host_->setOpaque(opaque);
}

void Window::setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
}

void Window::orderFront() {
    visible_ = true;
    host_->orderFront(false);
}

void Window::makeKeyAndOrderFront() {
    visible_ = true;
    key_ = canBecomeKeyWindow();
    host_->orderFront(key_);
}

void Window::makeKeyWindow() {
    if (visible_ && canBecomeKeyWindow()) {
        key_ = true;
        host_->orderFront(true);
    }
}

void Window::orderOut() {
    visible_ = false;
    key_ = false;
    mouseTarget_.reset();
    host_->orderOut();
}

void Window::close() {
    orderOut();
}

void Window::hostDidOrderOut() {
    visible_ = false;
    key_ = false;
    mouseTarget_.reset();
}

void Window::hostDidResignKey() {
    key_ = false;
}

View* Window::firstResponder() const {
    return firstResponder_.lock().get();
}

bool Window::makeFirstResponder(View* view) {
    std::shared_ptr<View> current = firstResponder_.lock();
    if (current.get() == view) {
        return true;
    }
    if (view != nullptr && (!isInside(view, *contentView_) || !view->acceptsFirstResponder())) {
        return false;
    }
    std::shared_ptr<View> next = view != nullptr ? view->weak_from_this().lock() : nullptr;
    if (view != nullptr && !next) {
        return false;
    }
    if (current && !current->resignFirstResponder()) {
        return false;
    }
    firstResponder_.reset();
    if (next && !next->becomeFirstResponder()) {
        return false;
    }
    firstResponder_ = next;
    return true;
}

void Window::sendEvent(const KeyEvent& event) {
    if (event.type == KeyEvent::Type::keyUp) {
        return;
    }
    // Hold the chain alive: a handler may close the window or rearrange its views.
    std::shared_ptr<View> responder = firstResponder_.lock();
    if (event.type == KeyEvent::Type::flagsChanged) {
        for (View* view = responder.get(); view != nullptr; view = view->superview()) {
            if (view->flagsChanged(event)) {
                return;
            }
        }
        return;
    }
    for (View* view = responder.get(); view != nullptr; view = view->superview()) {
        if (view->keyDown(event)) {
            return;
        }
    }
    keyDown(event);
}

void Window::sendEvent(const ScrollEvent& event) {
    View* hit = contentView_->hitTest(event.locationInWindow);
    if (std::shared_ptr<View> target = hit != nullptr ? hit->weak_from_this().lock() : nullptr) {
        target->scrollWheel(event);
    }
}

void Window::sendEvent(const MouseEvent& event) {
    switch (event.type) {
    case MouseEvent::Type::leftMouseDown: {
        View* hit = contentView_->hitTest(event.locationInWindow);
        std::shared_ptr<View> target = hit != nullptr ? hit->weak_from_this().lock() : nullptr;
        mouseTarget_ = target;
        if (target) {
            if (target->acceptsFirstResponder()) {
                makeFirstResponder(target.get());
            }
            target->mouseDown(event);
        }
        return;
    }
    case MouseEvent::Type::leftMouseDragged:
        if (auto target = mouseTarget_.lock()) {
            target->mouseDragged(event);
        }
        return;
    case MouseEvent::Type::leftMouseUp:
        if (auto target = mouseTarget_.lock()) {
            mouseTarget_.reset();
            target->mouseUp(event);
        }
        return;
    case MouseEvent::Type::rightMouseDown: {
        View* hit = contentView_->hitTest(event.locationInWindow);
        if (auto target = hit != nullptr ? hit->weak_from_this().lock() : nullptr) {
            target->rightMouseDown(event);
        }
        return;
    }
    case MouseEvent::Type::rightMouseUp:
        return;
    }
}

FieldEditor& Window::fieldEditor(const TextField& client) {
    if (fieldEditorProvider_) {
        if (FieldEditor* provided = fieldEditorProvider_(client)) {
            return *provided;
        }
    }
    if (!sharedFieldEditor_) {
        sharedFieldEditor_ = std::make_unique<FieldEditor>();
    }
    return *sharedFieldEditor_;
}

void Window::setFieldEditorProvider(FieldEditorProvider provider) {
    fieldEditorProvider_ = std::move(provider);
}

FieldEditor* Window::activeFieldEditor() const {
    const auto* field = dynamic_cast<const TextField*>(firstResponder());
    return field != nullptr ? field->currentEditor() : nullptr;
}

AccessibilityElement* Window::accessibilityElement(std::string_view identifier) const {
    return contentView_->findAccessibilityElement(identifier);
}

void Window::setAccessibilityObserver(AccessibilityObserver observer) {
    accessibilityObserver_ = std::move(observer);
}

void Window::accessibilityNotificationPosted(const AccessibilityElement& element,
                                             AccessibilityNotification notification) {
    if (accessibilityObserver_) {
        accessibilityObserver_(element, notification);
    }
}

void Window::keyDown(const KeyEvent& event) {
    std::shared_ptr<View> content = contentView_;
    if (content->performKeyEquivalent(event)) {
        return;
    }
    if (event.keyCode == keyCode::escape) {
        cancelOperation();
    }
}

void Window::popUpMenu(const Menu& menu, base::Point locationInWindow) {
    host_->popUpMenu(menu, locationInWindow);
}

void Window::viewWillLeave(View& view) {
    if (std::shared_ptr<View> responder = firstResponder_.lock();
        responder && isInside(responder.get(), view)) {
        // It goes whatever it answers: a field ends its editing.
        firstResponder_.reset();
        responder->resignFirstResponder();
    }
    if (isInside(mouseTarget_.lock().get(), view)) {
        mouseTarget_.reset();
    }
}

} // namespace velmora::ui
