#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;

namespace velmora::qt {

// A stepper of the settings form: its label with the value ("Columns: 7"), and minus and plus
// buttons that ask for the value one below or above it, within its range. It shows the value it
// is given, never one of its own.
class QtSettingsStepper final : public QWidget {
public:
    // Labelled by the format `format` with the value put in for "%lld"; `onStep` receives each
    // value asked for. `name` names the buttons (name + ".minus", name + ".plus").
    QtSettingsStepper(std::string_view format, std::int64_t minimum, std::int64_t maximum,
                      const QString& name, std::function<void(std::int64_t)> onStep,
                      QWidget* parent = nullptr);

    // Shows `value`; a button whose step would leave the range is disabled.
    void setValue(std::int64_t value);

    QLabel& label() const { return *label_; }
    QToolButton& minus() const { return *minus_; }
    QToolButton& plus() const { return *plus_; }

private:
    void step(std::int64_t delta);

    std::string format_;
    std::int64_t minimum_ = 0;
    std::int64_t maximum_ = 0;
    std::int64_t value_ = 0;
    std::function<void(std::int64_t)> onStep_;
    QLabel* label_ = nullptr; // children, owned by the stepper
    QToolButton* minus_ = nullptr;
    QToolButton* plus_ = nullptr;
};

} // namespace velmora::qt
