/*
 * Turns a shell alert into a message box, and the user's click back into an index. makeBox and
 * answer take the titles and the cancelling index from the same two helpers, so the fallback in
 * answer names the button that makeBox tied to Escape. run blocks in exec between the two; a
 * caller that must not block shows makeBox's box itself.
 */
#include "platform/qt/shell/QtAlerts.h"

#include "base/Localized.h"

#include <QAbstractButton>
#include <QPushButton>

namespace velmora::qt {
namespace {

std::vector<std::string> buttonTitles(const shell::Alert& alert) {
    if (alert.buttons.empty()) {
        return {base::localized("OK")};
    }
    return alert.buttons;
}

// The first exact match with the localized "Cancel" wins, otherwise the last title: {"Delete",
// "Keep"} gives 1. `titles` must not be empty, or the result is -1; buttonTitles ensures that.
int cancellingIndex(const std::vector<std::string>& titles) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i] == base::localized("Cancel")) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(titles.size()) - 1;
}

} // namespace

std::unique_ptr<QMessageBox> QtAlerts::makeBox(const shell::Alert& alert) {
    auto box = std::make_unique<QMessageBox>();
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(QString::fromStdString(base::localized("Velmora")));
    box->setText(QString::fromStdString(alert.messageText));
    box->setInformativeText(QString::fromStdString(alert.informativeText));
    box->setWindowModality(Qt::ApplicationModal);
    const std::vector<std::string> titles = buttonTitles(alert);
    const int cancel = cancellingIndex(titles);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto role =
            static_cast<int>(i) == cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(QString::fromStdString(titles[i]), role);
        if (i == 0) {
            box->setDefaultButton(button);
        }
        if (static_cast<int>(i) == cancel) {
            box->setEscapeButton(button);
        }
    }
    return box;
}

int QtAlerts::answer(const QMessageBox& box, const shell::Alert& alert) {
    const QList<QAbstractButton*> buttons = box.buttons();
    // -1 when no button was clicked, since indexOf then finds no null in the list.
    const int clicked = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return clicked >= 0 ? clicked : cancellingIndex(buttonTitles(alert));
}

int QtAlerts::run(const shell::Alert& alert) {
    const std::unique_ptr<QMessageBox> box = makeBox(alert);
    box->exec();
    return answer(*box, alert);
}

} // namespace velmora::qt
