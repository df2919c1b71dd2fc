#pragma once

#include "shell/ShortcutStore.h"

#include <QKeySequenceEdit>

#include <functional>
#include <string>

namespace velmora::qt {

// The control that records a global shortcut: it shows the one kept in the store under its
// name, takes the next key combination typed while it has the focus (one that holds Control,
// Alt or Meta, or a function key), keeps it in the store and reports the change; its clear
// button removes the shortcut. Main thread.
class QtShortcutRecorder final : public QKeySequenceEdit {
public:
    // Records the shortcut named `name` in `store`, which outlives the control; `onChange` runs
    // after each recorded or cleared shortcut.
    QtShortcutRecorder(shell::ShortcutStore& store, std::string name,
                       std::function<void()> onChange, QWidget* parent = nullptr);

    // Whether `combination` may be a global shortcut: a key with Control, Alt or Meta held, or
    // a function key with any modifiers.
    static bool isAcceptable(QKeyCombination combination);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showStored();
    void keep(std::optional<QKeyCombination> combination);

    shell::ShortcutStore& store_;
    std::string name_;
    std::function<void()> onChange_;
};

} // namespace velmora::qt
