/*
 * Builds the entries of an earlier layout and walks its pages to flatten or count them; both walks
 * run afresh on each call.
 */
#include "legacy/LegacyLayout.h"

#include <utility>

namespace velmora::legacy {

LegacyLayout::Entry LegacyLayout::Entry::app(std::string bundleID) {
    return Entry(App{std::move(bundleID)});
}

LegacyLayout::Entry LegacyLayout::Entry::folder(std::string name,
                                                std::vector<std::string> bundleIDs) {
    return Entry(Folder{std::move(name), std::move(bundleIDs)});
}

LegacyLayout::Entry::Entry(Payload payload) : payload_(std::move(payload)) {}

std::vector<std::string> LegacyLayout::bundleIDs() const {
    std::vector<std::string> ids;
    for (const Page& page : pages) {
        for (const Entry& entry : page) {
            // The kind is tested first because bundleID() and bundleIDs() each throw on the other
            // kind.
            if (entry.isApp()) {
                ids.push_back(entry.bundleID());
            } else {
                // Repeats are kept and an empty folder adds nothing: app a, folder {b, c}, app b
                // gives a, b, c, b.
                ids.insert(ids.end(), entry.bundleIDs().begin(), entry.bundleIDs().end());
            }
        }
    }
    return ids;
}

std::size_t LegacyLayout::folderCount() const {
    std::size_t count = 0;
    for (const Page& page : pages) {
        for (const Entry& entry : page) {
            count += entry.isFolder() ? 1 : 0;
        }
    }
    return count;
}

} // namespace velmora::legacy
