#pragma once

#include "base/Geometry.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora::presentation {

// The one line of status under the search field: an error's message or the runtime's status
// text, hidden when there is neither. Main thread.
class StatusLine {
public:
    StatusLine();

    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Shows `text` (an empty one too), or hides the line for none.
    void show(const std::optional<std::string>& text);
    // Places the line across `frame`.
    void setFrame(base::Rect frame) { label_->setFrame(frame); }

    // The label; the caller adds it to the view tree.
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>(); // owned with the tree
};

} // namespace velmora::presentation
