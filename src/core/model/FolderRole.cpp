/*
 * Maps folder roles to their stored text and back by exact match; both functions must use the same
 * spellings, or a saved role could not be read again.
 */
#include "core/model/FolderRole.h"

namespace velmora::core {

std::string_view toString(FolderRole role) {
    switch (role) {
    case FolderRole::user:
        return "user";
    case FolderRole::games:
        return "games";
    }
    return {};
}

std::optional<FolderRole> folderRoleFromString(std::string_view text) {
    if (text == "user") {
        return FolderRole::user;
    }
    if (text == "games") {
        return FolderRole::games;
    }
    return std::nullopt;
}

} // namespace velmora::core
