#pragma once

namespace velmora::live {

// Unblocks every signal and puts SIGPIPE back to its default, just before an exec: what this
// run blocked or ignored for itself is not the new program's business. Async-signal-safe, so a
// forked child of a threaded process may call it.
void restoreSignalsForExec() noexcept;

} // namespace velmora::live
