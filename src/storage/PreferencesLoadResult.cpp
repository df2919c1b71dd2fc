/*
 * Builds the two load outcomes, pairing a reason with readOnly and none with ready; the braces
 * follow the struct's field order of kind, document, reason.
 */
#include "storage/PreferencesLoadResult.h"

#include <utility>

namespace velmora::storage {

PreferencesLoadResult PreferencesLoadResult::ready(core::PreferencesDocument document) {
    return {Kind::ready, std::move(document), std::nullopt};
}

PreferencesLoadResult PreferencesLoadResult::readOnly(core::PreferencesDocument document,
                                                      core::LauncherError reason) {
    return {Kind::readOnly, std::move(document), std::move(reason)};
}

} // namespace velmora::storage
