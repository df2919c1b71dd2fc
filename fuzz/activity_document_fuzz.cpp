// The application-activity document from disk: decoded, encoded and decoded again unchanged.
#include "catalog/AppActivityDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

using namespace velmora;

// Bytes that decode refuses end the run normally. The second decode stands outside the try block,
// so an exception from re-reading encoded output counts as a failure just as an unequal document
// does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    catalog::AppActivityDocument document;
    try {
        document = catalog::AppActivityDocument::decode(bytes);
    } catch (const std::exception&) {
        return 0;
    }
    if (!(catalog::AppActivityDocument::decode(document.encode()) == document)) {
        std::abort();
    }
    return 0;
}
