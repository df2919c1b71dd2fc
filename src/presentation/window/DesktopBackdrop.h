#pragma once

#include "base/Task.h"
#include "platform/ui/ColorSpace.h"
#include "presentation/window/ScreenInfo.h"

#include <functional>
#include <memory>

namespace velmora::base {
class Executor;
}
namespace velmora::ui {
class DesktopPictureProviding;
class Image;
class ImageRendering;
} // namespace velmora::ui

namespace velmora::presentation {

class DesktopBackground;
class ScreenProviding;
struct VisualProfile;

// Produces the launcher's backdrop for a screen, in a colour space; ends with null when there
// is none. Started on the main thread; the heavy work runs away from it.
using BackgroundImage = std::function<base::Task<std::shared_ptr<const ui::Image>>(
    ScreenInfo screen, ui::ColorSpace space)>;

// The backdrop the launcher shows by default: the blurred desktop picture of the screen from
// `background`, converted to the window's colour space on `converter` (the unconverted image
// when the conversion fails). None of the services is owned; each must outlive the requests.
struct DesktopBackdrop {
    DesktopBackground* background = nullptr;
    const ScreenProviding* screens = nullptr;
    const ui::DesktopPictureProviding* workspace = nullptr;
    const VisualProfile* profile = nullptr;
    const ui::ImageRendering* renderer = nullptr; // any thread
    base::Executor* converter = nullptr;          // off the main thread

    // The operation over these services.
    BackgroundImage operation() const;
};

} // namespace velmora::presentation
