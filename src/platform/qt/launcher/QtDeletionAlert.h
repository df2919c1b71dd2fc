#pragma once

#include "presentation/launcher/DeletionAlerting.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QMessageBox;

namespace velmora::qt {

// The deletion question as a message box that does not block: the texts as plain text (the
// application's name comes from its bundle), "Delete" first and the default, "Cancel" on Escape
// and on closing, kept above the window that had the focus (the launcher's). Keys reach it only
// once it is on screen, and a held key's repeats never do, so a Return meant for the launcher
// cannot delete. Main thread; needs a QApplication.
class QtDeletionAlert final : public presentation::DeletionAlerting {
public:
    QtDeletionAlert() = default;
    // Closes the boxes still open, unanswered.
    ~QtDeletionAlert() override;

    QtDeletionAlert(const QtDeletionAlert&) = delete;
    QtDeletionAlert& operator=(const QtDeletionAlert&) = delete;

    void showDeletionAlert(const presentation::DeletionPrompt& prompt,
                           std::function<void(bool confirmed)> answer) override;

    // The boxes on screen, oldest first; for tests.
    std::vector<QMessageBox*> openBoxesForTesting() const;

private:
    // Owned: each box is deleted once answered, or with this object.
    std::vector<QPointer<QMessageBox>> boxes_;
};

} // namespace velmora::qt
