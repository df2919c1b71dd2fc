#pragma once

namespace velmora::presentation {

// Why the launcher hides. The first three are ordinary and may animate; `suspend` and
// `screenLost` always hide at once.
enum class DismissReason { escape, background, appOpened, suspend, screenLost };

} // namespace velmora::presentation
