#pragma once

#include <filesystem>
#include <memory>

namespace velmora::ui {

class Image;

// The icons the desktop shows for files, as bitmaps of a requested size. Any thread; an
// implementation keeps no state between calls.
class WorkspaceIconProviding {
public:
    virtual ~WorkspaceIconProviding() = default;

    // The icon of the file or bundle at `path`, fitted into a square of `pixelSide` pixels, or
    // nothing.
    virtual std::shared_ptr<const Image> iconForFile(const std::filesystem::path& path,
                                                     int pixelSide) const = 0;
    // The system's icon for an application that has none of its own, `pixelSide` pixels square,
    // or nothing.
    virtual std::shared_ptr<const Image> genericApplicationIcon(int pixelSide) const = 0;
};

} // namespace velmora::ui
