#pragma once

#include "shell/Alert.h"

#include <QMessageBox>

#include <memory>

namespace velmora::qt {

// The shell's alerts as message boxes. Main thread.
struct QtAlerts {
    QtAlerts() = delete;

    // The box for `alert`: its texts as plain text, its buttons in order with the first the
    // default; "Cancel" (or, without one, the last button) answers Escape and the close button.
    static std::unique_ptr<QMessageBox> makeBox(const shell::Alert& alert);
    // The index in `alert.buttons` of the button `box` was answered with; the cancelling
    // button's when it was closed otherwise.
    static int answer(const QMessageBox& box, const shell::Alert& alert);
    // Shows `alert` application-modal and answers the chosen button's index.
    static int run(const shell::Alert& alert);
};

} // namespace velmora::qt
