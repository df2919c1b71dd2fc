/*
 * Makes a blurred backdrop from a screen's desktop picture. A request first takes a ticket and
 * gathers a self-contained job, then a coroutine renders it on another executor and compares its
 * ticket with the newest one. The counter is shared with running requests, so they can still read
 * it after the background is destroyed. It has no lock, which is why numbering belongs on the main
 * thread.
 */
#include "presentation/views/DesktopBackground.h"

#include "platform/ui/DesktopPictureProviding.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoding.h"
#include "platform/ui/ImageFiltering.h"
#include "presentation/scene/VisualProfile.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace velmora::presentation {
namespace {

// `points` × `scale` rounded to whole pixels (halves away from zero), or nothing when it is not
// finite or falls outside 1 to the largest side.
std::optional<int> pixelLength(double points, double scale) {
    const double pixels = std::round(points * scale);
    // Checked before the cast, because converting a double outside int's range is undefined. 1512
    // points at scale 2 give 3024; 0.2 points at scale 2 round to 0 and are refused.
    if (!std::isfinite(pixels) || pixels < 1 || pixels > DesktopBackground::largestPixelSide) {
        return std::nullopt;
    }
    return static_cast<int>(pixels);
}

} // namespace

DesktopBackground::DesktopBackground(Services services) : services_(services) {
    assert(services_.decoder && services_.filter && services_.renderer);
}

DesktopBackground::~DesktopBackground() = default;

base::Task<DesktopBackground::Result>
DesktopBackground::blurredImage(const ui::Screen& screen, const std::vector<ui::Screen>& screens,
                                const ui::DesktopPictureProviding& workspace,
                                const VisualProfile& profile) {
    // Numbered and looked up now, at the call on the main thread; only the rendering waits for
    // the task.
    const std::uint64_t ticket = ++*generation_;
    // Done in this plain function, not in the coroutine, so no reference argument has to outlive
    // the call.
    std::optional<Job> found = job(screen, screens, workspace, profile);
    return run(generation_, ticket, services_, std::move(found));
}

// Parameters are taken by value so that the coroutine frame owns them across the wait.
base::Task<DesktopBackground::Result>
DesktopBackground::run(std::shared_ptr<const std::uint64_t> generation, std::uint64_t ticket,
                       Services services, std::optional<Job> job) {
    ImagePtr image;
    if (job) {
        image = co_await renderAway(services, std::move(*job));
    }
    // Compared after the wait: if request 2 was made while request 1 rendered, request 1 finds 2
    // here and drops its image. A request without a job also took a number, so it overtakes older
    // ones too.
    if (*generation != ticket) {
        co_return Result{true, nullptr};
    }
    co_return Result{false, std::move(image)};
}

base::Task<DesktopBackground::ImagePtr> DesktopBackground::renderAway(Services services, Job job) {
    // Everything after this line runs on the renderer executor, so decoding does not hold up the
    // caller's.
    co_await base::resumeOn(*services.renderer);
    co_return render(job, *services.decoder, *services.filter);
}

std::optional<DesktopBackground::Job>
DesktopBackground::job(const ui::Screen& screen, const std::vector<ui::Screen>& screens,
                       const ui::DesktopPictureProviding& workspace, const VisualProfile& profile) {
    const ui::Screen* display = nullptr;
    for (const ui::Screen& candidate : screens) {
        if (candidate.id == screen.id) {
            display = &candidate;
            break;
        }
    }
    if (!display) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> picture = workspace.desktopPicture(*display);
    if (!picture) {
        return std::nullopt;
    }
    // The scale comes from the matching entry in `screens`, the size from the caller's `screen`.
    const double scale = display->backingScaleFactor;
    const auto width = pixelLength(screen.frame.width(), scale);
    const auto height = pixelLength(screen.frame.height(), scale);
    // Points to pixels: a radius of 110 at scale 2 blurs by 220, so the blur looks equally strong
    // on each display.
    const double radius = scale * profile.backgroundBlurRadius;
    if (!width || !height || !std::isfinite(radius) || radius < 0) {
        return std::nullopt;
    }
    return Job{std::move(*picture),         *width, *height, radius, profile.backgroundBrightness,
               profile.backgroundSaturation};
}

DesktopBackground::ImagePtr DesktopBackground::render(const Job& job,
                                                      const ui::ImageDecoding& decoder,
                                                      const ui::ImageFiltering& filter) {
    ui::ImageDecoding::Options options;
    options.allocationLimitBytes = pictureAllocationLimit;
    options.fileSizeLimitBytes = pictureFileSizeLimit;
    const ImagePtr picture = decoder.decodeFile(job.picture.string(), options);
    if (!picture) {
        return nullptr;
    }
    // Filled before blurring, since the radius is in screen pixels; blurring first would make its
    // strength depend on the picture's own size.
    const ImagePtr filled = filter.aspectFilled(picture, job.pixelWidth, job.pixelHeight);
    if (!filled) {
        return nullptr;
    }
    // The blur repeats the edge pixels outward (the clamp), so the borders keep their light.
    const ImagePtr blurred = filter.gaussianBlurred(filled, job.blurRadius);
    if (!blurred) {
        return nullptr;
    }
    return filter.colorControlled(blurred, job.brightness, job.saturation, 1);
}

} // namespace velmora::presentation
