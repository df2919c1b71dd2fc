#pragma once

#include "base/Geometry.h"
#include "platform/ui/AccessibilityNotification.h"
#include "platform/ui/Color.h"
#include "platform/ui/ColorSpace.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

class AccessibilityElement;
class FieldEditor;
class Menu;
class TextField;
class View;
class WindowHost;
class WindowServer;

// A top-level window: a frame in global screen space (origin at the bottom left of the first
// display, y up), a content view that fills it, a stacking level, an opacity, and the keyboard
// focus among its views. On this platform the frame is the content area; the window manager
// draws any title bar outside it. Windows have identity and are never copied. Main thread.
class Window {
public:
    enum class Level : int {
        normal = 0,
        floating = 3,
        mainMenu = 24,
        status = 25,
        popUpMenu = 101
    };

    // The parts of the window's chrome.
    enum class Style : unsigned {
        borderless = 0,
        titled = 1u << 0,
        closable = 1u << 1,
        miniaturizable = 1u << 2,
        resizable = 1u << 3,
        nonactivatingPanel = 1u << 7,
    };

    // How a window joins workspaces and full-screen applications (the platform's bits).
    enum CollectionBehavior : std::uint64_t {
        canJoinAllSpaces = 1u << 0,
        stationary = 1u << 4,
        fullScreenAuxiliary = 1u << 8,
        canJoinAllApplications = 1u << 18,
    };

    // A hidden window covering `contentRect` with the chrome of `style`.
    Window(WindowServer& windowServer, base::Rect contentRect, unsigned style);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The chrome it was made with, as a combination of Style bits.
    unsigned style() const { return style_; }
    // True for panels: auxiliary windows that stay out of the window list.
    bool isPanel() const { return panel_; }

    // The view that fills the window.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<View> view);

    // The window's rectangle in global screen space.
    base::Rect frame() const { return frame_; }
    void setFrame(base::Rect frame);
    void setFrameOrigin(base::Point origin);
    // Resizes the window keeping its top-left corner in place.
    void setContentSize(base::Size size);
    // Centres the window on the visible part of the main screen; without screens, nothing.
    void center();
    // The display that holds most of the window, or nothing.
    std::optional<Screen> screen() const;
    // Pixels per point of the window's display, else of the main screen, else 1.
    double backingScaleFactor() const;
    // The colour space the window's pixels are meant in (sRGB unless set).
    std::optional<ColorSpace> colorSpace() const { return colorSpace_; }
    void setColorSpace(std::optional<ColorSpace> space) { colorSpace_ = space; }
    // Converts between the window's coordinates (bottom left, y up) and global screen space.
    base::Rect convertRectToScreen(base::Rect rect) const;
    base::Point convertPointFromScreen(base::Point point) const;
    // Whether the window is on the workspace the user sees now, as the platform tells.
    bool isOnActiveSpace() const;

    Level level() const { return level_; }
    void setLevel(Level level);
    // The window's opacity, 0 to 1.
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // The fill behind the content view.
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color);
    // A window that is not opaque lets the desktop show through where it draws transparent
    // pixels (set it before the window is first shown).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    // How the window joins workspaces and full-screen applications (CollectionBehavior bits;
    // the platform honours those it can: canJoinAllSpaces shows it on every desktop).
    std::uint64_t collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(std::uint64_t behavior);
    // Whether the window hides while the application is inactive.
    bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
    void setHidesOnDeactivate(bool hides) { hidesOnDeactivate_ = hides; }
    // The window's identifier for automation.
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier);

    // Whether the window may take the keyboard and become the main window (overridden by
    // windows that never should, like a cover panel).
    virtual bool canBecomeKeyWindow() const { return true; }
    virtual bool canBecomeMainWindow() const { return !panel_; }

    // Shows the window in front of the others of its level.
    void orderFront();
    // Shows the window in front and gives it the keyboard (when it can take it).
    void makeKeyAndOrderFront();
    // Gives a shown window the keyboard (when it can take it).
    void makeKeyWindow();
    // Hides the window.
    void orderOut();
    // Closes the window; it can be shown again.
    virtual void close();
    bool isVisible() const { return visible_; }
    bool isKeyWindow() const { return key_; }

    // The view that receives keys first, or nullptr.
    View* firstResponder() const;
    // Gives the keyboard focus to `view` (a view of this window that accepts it, or nullptr for
    // none), when the current one resigns and the new one agrees; returns whether the focus is
    // now there.
    bool makeFirstResponder(View* view);

    // The editor `client` is edited with: the provider's when it gives one, else the window's
    // shared one.
    FieldEditor& fieldEditor(const TextField& client);
    // Lends a field its editor in place of the shared one: return one (the provider's owner
    // keeps it alive) or nullptr for the shared editor.
    using FieldEditorProvider = std::function<FieldEditor*(const TextField& client)>;
    void setFieldEditorProvider(FieldEditorProvider provider);
    // The editor of the field that has the focus, or nullptr (input methods type into it).
    FieldEditor* activeFieldEditor() const;

    // Dispatches an event from the platform: a key or a change of modifiers to the focused view
    // and up through its superviews, then to the window; a press to the view under the pointer,
    // and the drags and the release after it to the same view; a secondary press and a scroll
    // to the view under the pointer.
    void sendEvent(const KeyEvent& event);
    void sendEvent(const MouseEvent& event);
    void sendEvent(const ScrollEvent& event);
    // The last stop of a key nobody took: offers it to the controls as a shortcut, and turns an
    // unclaimed Escape into cancelOperation().
    virtual void keyDown(const KeyEvent& event);
    // The user asked to cancel (Escape); by default nothing.
    virtual void cancelOperation() {}
    // Shows `menu` as a pop-up at `locationInWindow` (a context menu); the chosen item's action
    // runs later, from the event loop.
    void popUpMenu(const Menu& menu, base::Point locationInWindow);

    // For the host: the platform hid the window or took its keyboard away.
    void hostDidOrderOut();
    void hostDidResignKey();

    // The first exposed accessibility element with `identifier` among the window's views and
    // the elements they stand up, or nullptr.
    AccessibilityElement* accessibilityElement(std::string_view identifier) const;
    // Called with every accessibility notification an element of the window posts.
    using AccessibilityObserver =
        std::function<void(const AccessibilityElement&, AccessibilityNotification)>;
    void setAccessibilityObserver(AccessibilityObserver observer);
    // Passes a posted notification to the observer.
    void accessibilityNotificationPosted(const AccessibilityElement& element,
                                         AccessibilityNotification notification);

    // The window server the window lives on.
    WindowServer& windowServer() const { return windowServer_; }
    // Test seam: the native surface.
    WindowHost& host() const { return *host_; }

protected:
    // A window or, when `panel` is true, a panel.
    Window(WindowServer& windowServer, base::Rect contentRect, unsigned style, bool panel);

private:
    friend class View;

    // Drops the focus and the mouse tracking that lie inside `view`'s subtree.
    void viewWillLeave(View& view);

    WindowServer& windowServer_; // not owned; outlives every window
    unsigned style_ = 0;
    bool panel_ = false;
    base::Rect frame_;
    Level level_ = Level::normal;
    double alpha_ = 1;
    std::string title_;
    Color backgroundColor_ = Color::windowBackground();
    bool opaque_ = true;
    std::uint64_t collectionBehavior_ = 0;
    bool hidesOnDeactivate_ = false;
    std::string accessibilityIdentifier_;
    std::optional<ColorSpace> colorSpace_ = ColorSpace::sRGB;
    AccessibilityObserver accessibilityObserver_;
    bool visible_ = false;
    bool key_ = false;
    std::shared_ptr<View> contentView_;              // owned
    std::unique_ptr<FieldEditor> sharedFieldEditor_; // owned; made on first use
    FieldEditorProvider fieldEditorProvider_;
    std::weak_ptr<View> firstResponder_;
    std::weak_ptr<View> mouseTarget_;  // the view that took the last press
    std::unique_ptr<WindowHost> host_; // owned; last, so it goes first
};

// Combines Style bits.
constexpr unsigned operator|(Window::Style a, Window::Style b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, Window::Style b) {
    return a | static_cast<unsigned>(b);
}

} // namespace velmora::ui
