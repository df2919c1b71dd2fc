#pragma once

#include "base/CallbackChain.h"
#include "base/Geometry.h"
#include "platform/ui/Screen.h"

#include <memory>
#include <optional>
#include <vector>

namespace velmora::ui {

class ImageRendering;
class TextMeasuring;
class Window;
class WindowHost;

// The platform's window system: displays, the pointer, native window surfaces and text
// measurement. The live one is Qt's (velmora::qt::QtWindowServer). Main thread.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // The attached displays in the system's order; the first holds the menu bar.
    virtual std::vector<Screen> screens() const = 0;
    // The display of the key window, else the first; nothing without displays.
    virtual std::optional<Screen> mainScreen() const = 0;
    // The pointer in global screen space (bottom left of the first display, y up).
    virtual base::Point mouseLocation() const = 0;
    // Measures text as the windows draw it.
    virtual const TextMeasuring& textMeasurer() const = 0;
    // Draws layer trees into images as the windows draw them.
    virtual const ImageRendering& imageRenderer() const = 0;
    // The height of the system's status bar at the top of the primary display (0 when the
    // platform has none; a desktop panel shows in the screens' visible frames instead).
    virtual double statusBarThickness() const { return 0; }
    // Makes the native surface of `window`; called once, by the window's constructor.
    virtual std::unique_ptr<WindowHost> makeWindowHost(Window& window) = 0;
    // Brings the application to the front, so that its key window takes the keyboard.
    virtual void activateApplication() = 0;

    // Told after every change of the attached displays or of their frames, visible frames or
    // scale; the backend calls it.
    base::CallbackChain<> onScreenParametersChanged;
    // Told when this application stops being the active one (another application's window has
    // the focus now); the backend calls it.
    base::CallbackChain<> onApplicationResignedActive;
};

} // namespace velmora::ui
