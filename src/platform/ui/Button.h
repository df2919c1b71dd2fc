#pragma once

#include "base/Geometry.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::ui {

class TextLayer;
class TextMeasuring;

// A push button with a rounded bezel and a centred title. It runs its action when clicked, when
// Space is pressed while it has the focus, and when its key equivalent is pressed anywhere in
// its window.
class Button : public View {
public:
    // A button titled `title` covering `frame`.
    explicit Button(std::string title = {}, base::Rect frame = {});
    ~Button() override;

    const std::string& title() const;
    void setTitle(std::string title);
    const Font& font() const;
    void setFont(Font font);
    // The characters that press the button from the keyboard ("\r" for Return); empty for none.
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string characters) { keyEquivalent_ = std::move(characters); }
    // What a press does.
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // Runs the action, as a click does.
    void performClick();
    // The size of the bezel around the title.
    base::Size intrinsicSize(const TextMeasuring& measurer) const;
    // True between a press inside the button and its release.
    bool isHighlighted() const { return highlighted_; }

    bool acceptsFirstResponder() const override { return true; }
    bool performKeyEquivalent(const KeyEvent& event) override;
    std::string accessibilityLabel() const override;
    // Clicks the button.
    bool accessibilityPerformPress() override;

    // The bezel's inner spacing around the title.
    static constexpr double horizontalPadding = 14;
    static constexpr double verticalPadding = 4;

private:
    void mouseDown(const MouseEvent& event) override;
    void mouseUp(const MouseEvent& event) override;
    bool keyDown(const KeyEvent& event) override;
    void sizeDidChange() override;
    void setHighlighted(bool highlighted);

    std::shared_ptr<TextLayer> titleLayer_; // owned; a sublayer of the bezel
    std::string keyEquivalent_;
    std::function<void()> action_;
    bool highlighted_ = false;
};

} // namespace velmora::ui
