#pragma once

namespace velmora::ui {

// How the lines of a text sit in their box.
enum class TextAlignment { natural, left, center, right };

// Where a text that does not fit loses characters, replaced by an ellipsis.
enum class TextTruncation { none, start, middle, end };

} // namespace velmora::ui
