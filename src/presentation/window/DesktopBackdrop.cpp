/*
 * Turns a set of service pointers into a coroutine that looks up the screen, awaits its blurred
 * picture and matches its colours. A failed lookup or picture ends it early with null.
 */
#include "presentation/window/DesktopBackdrop.h"

#include "platform/ui/Image.h"
#include "presentation/views/DesktopBackground.h"
#include "presentation/views/SceneRasterCache.h"
#include "presentation/window/ScreenProviding.h"

#include <cassert>

namespace velmora::presentation {
namespace {

using ImagePtr = std::shared_ptr<const ui::Image>;

base::Task<ImagePtr> makeBackdrop(DesktopBackdrop services, ScreenInfo screen,
                                  ui::ColorSpace space) {
    std::optional<ui::Screen> display = services.screens->display(screen.frame);
    if (!display) {
        co_return nullptr;
    }
    display->id = screen.id;
    const std::vector<ui::Screen> displays{*display};
    const DesktopBackground::Result result = co_await services.background->blurredImage(
        *display, displays, *services.workspace, *services.profile);
    // A superseded request gives null even when it carries an image.
    if (result.superseded || !result.image) {
        co_return nullptr;
    }
    // The switch comes before colorMatched so that the conversion runs on the converter.
    co_await base::resumeOn(*services.converter);
    ImagePtr matched = SceneRasterCache::colorMatched(*services.renderer, result.image, space);
    co_return matched ? matched : result.image;
}

} // namespace

BackgroundImage DesktopBackdrop::operation() const {
    assert(background && screens && workspace && profile && renderer && converter);
    // The closure copies the struct, so it may outlive this object but not the services.
    return [services = *this](ScreenInfo screen, ui::ColorSpace space) {
        return makeBackdrop(services, std::move(screen), space);
    };
}

} // namespace velmora::presentation
