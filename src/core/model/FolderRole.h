#pragma once

#include <optional>
#include <string_view>

namespace velmora::core {

// What a folder is for. At most one folder of a document gathers the catalog's games.
enum class FolderRole { user, games };

// The stored text of a role ("user", "games").
std::string_view toString(FolderRole role);
// The role stored as `text` (exact, case-sensitive), or nothing.
std::optional<FolderRole> folderRoleFromString(std::string_view text);

} // namespace velmora::core
