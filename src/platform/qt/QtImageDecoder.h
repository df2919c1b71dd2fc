#pragma once

#include "platform/ui/ImageDecoding.h"

namespace velmora::qt {

// Decodes image files with QImageReader (PNG and JPEG built in; ICNS through Qt's image-format
// plugins), under Qt's allocation limit, on any thread.
class QtImageDecoder final : public ui::ImageDecoding {
public:
    std::shared_ptr<const ui::Image> decodeFile(const std::string& path,
                                                const Options& options) const override;
    std::shared_ptr<const ui::Image> decodeData(std::string_view data,
                                                const Options& options) const override;
};

} // namespace velmora::qt
