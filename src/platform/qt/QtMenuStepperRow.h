#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace velmora::ui {
class MenuStepper;
}

namespace velmora::qt {

// A menu row that steps a number down and up: its title, a minus button, the value and a plus
// button. A click steps once, on release inside the button, and leaves the menu open. Named
// after the stepper's identifier; its parts carry ".minus", ".plus" and ".value" after it.
class QtMenuStepperRow final : public QWidget {
public:
    explicit QtMenuStepperRow(std::shared_ptr<ui::MenuStepper> stepper, QWidget* parent = nullptr);

    QToolButton& minus() const { return *minus_; }
    QToolButton& plus() const { return *plus_; }
    QLabel& value() const { return *value_; }

    // The row's size in points.
    static constexpr int width = 220;
    static constexpr int height = 26;

private:
    void step(bool up);
    void updateButtons();

    std::shared_ptr<ui::MenuStepper> stepper_; // shared with the menu it came from
    QLabel* title_ = nullptr;                  // children, owned by the row
    QToolButton* minus_ = nullptr;
    QLabel* value_ = nullptr;
    QToolButton* plus_ = nullptr;
};

} // namespace velmora::qt
