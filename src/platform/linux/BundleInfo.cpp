/*
 * Parses an Info.plist with libplist and copies two of its strings out of the tree before the tree
 * is freed.
 */
#include "platform/linux/BundleInfo.h"

#include <plist/plist.h>

#include <limits>
#include <memory>

namespace velmora::platform_linux {
namespace {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Nothing for a missing key and for a value of another type.
std::optional<std::string> stringValue(plist_t dictionary, const char* key) {
    plist_t node = plist_dict_get_item(dictionary, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    // The text belongs to the node, so it is copied, by its length.
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

std::optional<BundleInfo> BundleInfo::parse(std::string_view bytes) {
    // plist_from_memory takes a 32-bit length, so a longer input is refused instead of cut.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    // Owns the tree from here on, so each return below frees it.
    const PlistPtr owner(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return std::nullopt;
    }
    BundleInfo info;
    info.executableName = stringValue(root, "CFBundleExecutable");
    info.bundleIdentifier = stringValue(root, "CFBundleIdentifier");
    return info;
}

std::optional<BundleInfo> BundleInfo::read(const base::FileSystem& fileSystem,
                                           const std::filesystem::path& bundle) {
    return parse(fileSystem.readAll(bundle / "Contents" / "Info.plist", maximumSize));
}

} // namespace velmora::platform_linux
