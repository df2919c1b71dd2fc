// A layout document from disk: decoded, validated, saved and loaded again unchanged.
#include "base/Json.h"
#include "core/model/LayoutDocument.h"
#include "core/model/LayoutDocumentJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    core::LayoutDocument document;
    try {
        document = core::decodeLayoutDocument(base::parseJson(bytes));
        document.validated();
    } catch (const std::exception&) {
        return 0; // most bytes are refused, which is the expected outcome
    }
    const base::Bytes saved = core::encodeLayoutDocument(document);
    if (!(core::decodeLayoutDocument(base::parseJson(saved)) == document)) {
        std::abort();
    }
    return 0;
}
