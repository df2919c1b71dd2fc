// A preferences document from disk: decoded, validated, written and read again unchanged.
#include "base/Json.h"
#include "core/model/PreferencesDocument.h"
#include "core/model/PreferencesDocumentJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

using namespace velmora;

// Decoding and validation share one try block, so a refusal by either ends the run normally. An
// accepted document goes through toJson, dump and a second parse outside that block, where an
// exception is a failure just as a difference is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    core::PreferencesDocument document;
    try {
        document = core::decodePreferencesDocument(base::parseJson(bytes));
        document.validated();
    } catch (const std::exception&) {
        return 0;
    }
    const base::Json written = core::toJson(document);
    if (!(core::decodePreferencesDocument(base::parseJson(written.dump())) == document)) {
        std::abort();
    }
    return 0;
}
