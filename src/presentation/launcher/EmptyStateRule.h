#pragma once

#include "core/model/LayoutItem.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {

// The message the launcher shows in place of its grid, if any.
struct EmptyStateMessage {
    std::string text; // the English text, looked up when shown
    bool glyphVisible = false;

    friend bool operator==(const EmptyStateMessage&, const EmptyStateMessage&) = default;
};

// What the surface says when it has nothing to show: "Loading…" before the first catalog (even
// over an open folder), nothing while a folder is open, "No Results" with the glyph for a
// search that finds nothing, nothing during a search with results, "No Applications Found"
// when every page is empty, else nothing. The query is not trimmed: spaces are a search. Pure.
std::optional<EmptyStateMessage>
emptyStateMessage(bool hasCatalog, bool folderOpen, const std::string& query, bool hasSearchResults,
                  const std::vector<std::vector<core::LayoutItem>>& pages);

} // namespace velmora::presentation
