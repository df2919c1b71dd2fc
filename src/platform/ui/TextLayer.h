#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextStyle.h"

#include <memory>
#include <string>

namespace velmora::ui {

// A layer that draws a text inside its bounds: one line, truncated as asked, or wrapped at word
// boundaries into as many lines as fit (the last one truncated when text remains).
class TextLayer : public Layer {
public:
    // A new text layer with no text.
    static std::shared_ptr<TextLayer> make() { return std::make_shared<TextLayer>(); }

    // The text, UTF-8.
    const std::string& string() const { return string_; }
    void setString(std::string string);
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(Color color);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    TextTruncation truncation() const { return truncation_; }
    void setTruncation(TextTruncation truncation);
    // Breaks the text into lines at the width of the bounds.
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool wrapped);

private:
    std::string string_;
    Font font_ = Font::system();
    Color foregroundColor_ = Color::white(1);
    TextAlignment alignment_ = TextAlignment::natural;
    TextTruncation truncation_ = TextTruncation::none;
    bool wrapped_ = false;
};

} // namespace velmora::ui
