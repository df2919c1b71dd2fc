#pragma once

#include "shell/UpdateLine.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora::qt {

class QtBusySpinner;

// The settings panel's update row: "Version" with the running version and "Check for Updates",
// and under it the update status with its spinner or progress bar. Named
// "palisor.settings.update"; the status text "palisor.settings.update.status".
class QtUpdateRow final : public QWidget {
public:
    // `check` runs when "Check for Updates" is clicked.
    explicit QtUpdateRow(std::function<void()> check, QWidget* parent = nullptr);

    // Shows `version` and `line`.
    void apply(const std::string& version, const shell::UpdateLine& line);

    QPushButton& checkButton() const { return *check_; }
    QLabel& status() const { return *status_; }
    QtBusySpinner& spinner() const { return *spinner_; }
    QProgressBar& bar() const { return *bar_; }

private:
    QLabel* version_ = nullptr; // children, owned by the row
    QPushButton* check_ = nullptr;
    QWidget* statusRow_ = nullptr;
    QtBusySpinner* spinner_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

} // namespace velmora::qt
