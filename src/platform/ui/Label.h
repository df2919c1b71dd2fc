#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

#include <string>

namespace velmora::ui {

class TextLayer;
class TextMeasuring;

// A view that shows a text: one line, or wrapped at its width when it wraps.
class Label : public View {
public:
    // An empty label covering `frame`.
    explicit Label(base::Rect frame = {});

    const std::string& text() const;
    void setText(std::string text);
    const Font& font() const;
    void setFont(Font font);
    Color textColor() const;
    void setTextColor(Color color);
    TextAlignment alignment() const;
    void setAlignment(TextAlignment alignment);
    TextTruncation truncation() const;
    void setTruncation(TextTruncation truncation);
    // Whether the text breaks into lines at the label's width.
    bool wraps() const;
    void setWraps(bool wraps);
    // The width a wrapping label's intrinsic size wraps at; 0 for none (one line).
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

    // The size the text needs: one line, or wrapped at preferredMaxLayoutWidth when the label
    // wraps and that width is set.
    base::Size intrinsicSize(const TextMeasuring& measurer) const;

    // The text itself.
    std::string accessibilityLabel() const override;

private:
    Label(base::Rect frame, std::shared_ptr<TextLayer> layer);

    TextLayer& textLayer_; // the backing layer, owned through View
    double preferredMaxLayoutWidth_ = 0;
};

} // namespace velmora::ui
