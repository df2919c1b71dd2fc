/*
 * Records one key combination in place of QKeySequenceEdit's own key handling. A key press goes
 * through isAcceptable to keep, which writes the store and then reloads the control from it; the
 * clear button reaches keep through keySequenceChanged. What is shown therefore comes from the
 * store, not from the keys typed.
 */
#include "platform/qt/shell/QtShortcutRecorder.h"

#include "core/model/LauncherError.h"

#include <QKeyEvent>

namespace velmora::qt {

QtShortcutRecorder::QtShortcutRecorder(shell::ShortcutStore& store, std::string name,
                                       std::function<void()> onChange, QWidget* parent)
    : QKeySequenceEdit(parent), store_(store), name_(std::move(name)),
      onChange_(std::move(onChange)) {
    setClearButtonEnabled(true);
    showStored();
    // The clear button empties the sequence; a typed key is taken in keyPressEvent.
    QObject::connect(this, &QKeySequenceEdit::keySequenceChanged, this,
                     [this](const QKeySequence& sequence) {
                         if (sequence.isEmpty()) {
                             keep(std::nullopt);
                         }
                     });
}

// Modifier keys are refused first, since pressing Control alone may arrive with its own modifier
// set. Shift+A fails because Shift is not in the mask, Ctrl+Shift+A passes, and F5 passes with
// nothing held.
bool QtShortcutRecorder::isAcceptable(QKeyCombination combination) {
    const Qt::Key key = combination.key();
    if (key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr) {
        return false;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return true;
    }
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    return (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

void QtShortcutRecorder::keyPressEvent(QKeyEvent* event) {
    const QKeyCombination combination = event->keyCombination();
    // Accepted even when the combination is refused, so the key does not travel on to a parent
    // widget.
    event->accept();
    if (!isAcceptable(combination)) {
        return; // a plain letter would be taken from every application
    }
    keep(combination);
}

void QtShortcutRecorder::showStored() {
    // setKeySequence emits keySequenceChanged; unblocked, loading an empty sequence would look
    // like a click on the clear button and write to the store.
    const QSignalBlocker quiet(this);
    const auto stored = store_.shortcut(name_);
    setKeySequence(stored ? QKeySequence::fromString(QString::fromStdString(*stored),
                                                     QKeySequence::PortableText)
                          : QKeySequence());
}

void QtShortcutRecorder::keep(std::optional<QKeyCombination> combination) {
    std::optional<std::string> text;
    if (combination) {
        // Must be the format showStored parses. PortableText does not depend on the language:
        // Control, Alt and K give "Ctrl+Alt+K".
        text = QKeySequence(*combination).toString(QKeySequence::PortableText).toStdString();
    }
    try {
        store_.setShortcut(name_, text);
    } catch (const core::LauncherError&) {
        // Not kept: the control goes on showing what the store holds.
    }
    // Runs after a failed write too, so a shortcut that could not be cleared reappears. Dropping
    // the focus then ends the recording.
    showStored();
    clearFocus();
    if (onChange_) {
        onChange_();
    }
}

} // namespace velmora::qt
