#include "platform/qt/launcher/QtDeletionAlert.h"

#include "platform/qt/shell/QtAlerts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace velmora::qt {
namespace {

// Drops the keys that reach a box before it is on screen, and every repeat of a held key: a
// Return typed for the launcher as the box comes up, or still held, must not choose "Delete".
class KeysOnceShown final : public QObject {
public:
    explicit KeysOnceShown(QMessageBox& box) : QObject(&box), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            return key->isAutoRepeat() || !isOnScreen();
        }
        if (event->type() == QEvent::Shortcut) {
            return !isOnScreen();
        }
        return false;
    }

private:
    bool isOnScreen() const {
        const QWindow* window = box_.windowHandle();
        return box_.isVisible() && window != nullptr && window->isExposed();
    }

    QMessageBox& box_; // the parent
};

void guardKeys(QMessageBox& box) {
    auto* guard = new KeysOnceShown(box); // owned by the box
    box.installEventFilter(guard);
    for (QWidget* child : box.findChildren<QWidget*>()) {
        child->installEventFilter(guard);
    }
}

// Keeps `box` above the window that has the focus now, the launcher's: stacked above others and
// a transient of it, so that the window manager puts it in front of the full-screen window.
void placeAbove(QMessageBox& box, QWindow* launcher) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.winId(); // the native window, to be given its transient parent before it is mapped
    if (launcher != nullptr && launcher != box.windowHandle()) {
        box.windowHandle()->setTransientParent(launcher);
    }
}

} // namespace

QtDeletionAlert::~QtDeletionAlert() {
    for (const QPointer<QMessageBox>& box : boxes_) {
        if (box) {
            QObject::disconnect(box, nullptr, nullptr, nullptr);
            delete box.data();
        }
    }
}

void QtDeletionAlert::showDeletionAlert(const presentation::DeletionPrompt& prompt,
                                        std::function<void(bool confirmed)> answer) {
    const shell::Alert alert{
        prompt.message, prompt.informativeText, {prompt.confirmTitle, prompt.cancelTitle}};
    QMessageBox* box = QtAlerts::makeBox(alert).release(); // owned through boxes_
    box->setWindowModality(Qt::NonModal);
    const QList<QAbstractButton*> buttons = box->buttons();
    QAbstractButton* confirm = buttons.at(0);
    QAbstractButton* cancel = buttons.at(1);
    confirm->setObjectName(QString::fromStdString(prompt.confirmIdentifier));
    cancel->setObjectName(QString::fromStdString(prompt.cancelIdentifier));
    box->setEscapeButton(cancel);
    guardKeys(*box);
    placeAbove(*box, QGuiApplication::focusWindow());

    std::erase_if(boxes_, [](const QPointer<QMessageBox>& open) { return open.isNull(); });
    boxes_.emplace_back(box);
    QObject::connect(box, &QDialog::finished, box,
                     [this, box, confirm, answer = std::move(answer)](int) mutable {
                         // Answered once: a second finish finds the answer taken.
                         std::function<void(bool)> reply = std::exchange(answer, nullptr);
                         const bool confirmed = box->clickedButton() == confirm;
                         std::erase(boxes_, box);
                         box->deleteLater();
                         if (reply) {
                             reply(confirmed);
                         }
                     });
    box->show();
    box->raise();
    box->activateWindow();
}

std::vector<QMessageBox*> QtDeletionAlert::openBoxesForTesting() const {
    std::vector<QMessageBox*> open;
    for (const QPointer<QMessageBox>& box : boxes_) {
        if (box) {
            open.push_back(box.data());
        }
    }
    return open;
}

} // namespace velmora::qt
