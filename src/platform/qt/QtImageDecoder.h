#pragma once

#include "platform/ui/ImageDecoding.h"

namespace velmora::qt {

// Decodes image files with QImageReader (PNG and JPEG built in; ICNS through Qt's image-format
// plugins), under Qt's allocation limit, on any thread. The format is told from the bytes; an
// ICNS file whose blocks overrun it is refused before Qt reads it.
class QtImageDecoder final : public ui::ImageDecoding {
public:
    std::shared_ptr<const ui::Image> decodeFile(const std::string& path,
                                                const Options& options) const override;
    std::shared_ptr<const ui::Image> decodeData(std::string_view data,
                                                const Options& options) const override;
};

} // namespace velmora::qt
