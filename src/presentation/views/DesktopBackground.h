#pragma once

#include "base/Task.h"
#include "platform/ui/Screen.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::base {
class Executor;
}

namespace velmora::ui {
class DesktopPictureProviding;
class Image;
class ImageDecoding;
class ImageFiltering;
} // namespace velmora::ui

namespace velmora::presentation {

struct VisualProfile;

// The backdrop behind the launcher's grid: the desktop picture of the screen it covers,
// enlarged to fill the screen, heavily blurred, slightly darkened and desaturated. The screen
// and its picture are looked up on the main thread; decoding and filtering run on the renderer
// executor. A request that a newer one overtook ends superseded. One per launcher window.
class DesktopBackground {
public:
    using ImagePtr = std::shared_ptr<const ui::Image>;

    // What the background draws with. None is owned; each must outlive the background and its
    // requests.
    struct Services {
        const ui::ImageDecoding* decoder = nullptr; // any thread
        const ui::ImageFiltering* filter = nullptr; // any thread
        base::Executor* renderer = nullptr; // where the backdrop is made, off the main thread
    };

    // The work of one backdrop, fixed on the main thread.
    struct Job {
        std::filesystem::path picture; // the desktop picture's file
        int pixelWidth = 0;            // the screen's size in pixels
        int pixelHeight = 0;
        double blurRadius = 0; // pixels
        double brightness = 0;
        double saturation = 1;

        friend bool operator==(const Job&, const Job&) = default;
    };

    // How a request ended.
    struct Result {
        bool superseded = false; // a newer request was made meanwhile: drop this one
        ImagePtr image;          // nullptr: no backdrop, show the plain colour

        friend bool operator==(const Result&, const Result&) = default;
    };

    // The largest side, in pixels, a backdrop is made for.
    static constexpr int largestPixelSide = 16384;
    // The most bytes a desktop picture may make the decoder allocate.
    static constexpr std::size_t pictureAllocationLimit = 512 * 1024 * 1024;
    // The largest desktop picture file read.
    static constexpr std::size_t pictureFileSizeLimit = 256 * 1024 * 1024;

    explicit DesktopBackground(Services services);
    ~DesktopBackground();

    DesktopBackground(const DesktopBackground&) = delete;
    DesktopBackground& operator=(const DesktopBackground&) = delete;

    // The backdrop of `screen` (its `id` and `frame` are read). Call it on the main thread: it
    // numbers the request and looks the display up in `screens` (the window server's list) and
    // its picture in `workspace` at once; the task makes the image on the renderer executor and
    // ends on the executor it was started on.
    base::Task<Result> blurredImage(const ui::Screen& screen,
                                    const std::vector<ui::Screen>& screens,
                                    const ui::DesktopPictureProviding& workspace,
                                    const VisualProfile& profile);

    // The job for `screen`: the first of `screens` with its identifier gives the backing
    // scale, `workspace` the picture, `profile` the blur and colour controls. None when the
    // display, its picture or a usable pixel size is missing. Main thread.
    static std::optional<Job> job(const ui::Screen& screen, const std::vector<ui::Screen>& screens,
                                  const ui::DesktopPictureProviding& workspace,
                                  const VisualProfile& profile);
    // The backdrop `job` describes: decoded, aspect-filled to the pixel size, clamped and
    // blurred, colour-adjusted; nullptr when any step fails, and when the picture is not a
    // regular file within the size limit (never waited on). Any thread.
    static ImagePtr render(const Job& job, const ui::ImageDecoding& decoder,
                           const ui::ImageFiltering& filter);

private:
    static base::Task<ImagePtr> renderAway(Services services, Job job);
    // Makes `job`'s image away and ends with it unless a request after `ticket` was made.
    static base::Task<Result> run(std::shared_ptr<const std::uint64_t> generation,
                                  std::uint64_t ticket, Services services, std::optional<Job> job);

    Services services_;
    // The number of the newest request; shared with running requests.
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
};

} // namespace velmora::presentation
