#pragma once

#include <array>
#include <string_view>

namespace velmora::presentation {

// Why the launcher hides. The first three are ordinary and animate; `suspend` and `screenLost`
// always hide at once.
enum class DismissReason { escape, background, appOpened, suspend, screenLost };

// Every reason, in declaration order.
constexpr std::array<DismissReason, 5> allDismissReasons() {
    return {DismissReason::escape, DismissReason::background, DismissReason::appOpened,
            DismissReason::suspend, DismissReason::screenLost};
}
// The text of a reason in logs: its case name.
std::string_view toString(DismissReason reason);

} // namespace velmora::presentation
