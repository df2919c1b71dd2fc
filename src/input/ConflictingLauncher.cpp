/*
 * Supplies the launcher to watch from two build macros, each of which falls back to the default
 * here unless the build defines it.
 */
#include "input/ConflictingLauncher.h"

#ifndef VELMORA_CONFLICTING_LAUNCHER_BUNDLE_IDENTIFIER
#define VELMORA_CONFLICTING_LAUNCHER_BUNDLE_IDENTIFIER ""
#endif
#ifndef VELMORA_CONFLICTING_LAUNCHER_NAME
#define VELMORA_CONFLICTING_LAUNCHER_NAME ""
#endif

namespace velmora::input {

ConflictingLauncher ConflictingLauncher::configured() {
    return {VELMORA_CONFLICTING_LAUNCHER_BUNDLE_IDENTIFIER, VELMORA_CONFLICTING_LAUNCHER_NAME};
}

} // namespace velmora::input
