#pragma once

#include <string_view>

namespace velmora::input {

// What becomes of one event the takeover tap saw: it goes on to the system unchanged (`pass`),
// is removed because the product acts on it (`swallow`), or is removed from the stream and
// handed to this application (`deliverToApp`).
enum class TakeoverVerdict { pass, swallow, deliverToApp };

// The verdict's case name, as diagnostics print it.
std::string_view toString(TakeoverVerdict verdict);

} // namespace velmora::input
