#pragma once

#include "shell/PreferencesChange.h"
#include "shell/SettingsSnapshot.h"
#include "shell/ShortcutStore.h"

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace velmora::shell {
class SettingsHost;
class SettingsModel;
} // namespace velmora::shell

namespace velmora::qt {

class QtSettingsStepper;
class QtShortcutRecorder;
class QtUpdateRow;

// The settings form: how the launcher opens, the input permission, the grid's display and the
// application itself, in four grouped sections that scroll inside the panel. It shows the
// model's snapshot and follows each one published; every control sends its change to the
// model's host, and shows the change once a refresh publishes it. Main thread.
class QtSettingsView final : public QWidget {
public:
    // Over `model` (which outlives the view, or the view is dropped unused); the recorder keeps
    // the shortcut in `shortcuts`; `permissionPaneName` names where the permission is granted.
    QtSettingsView(shell::SettingsModel& model, shell::ShortcutStore& shortcuts,
                   const QString& permissionPaneName, QWidget* parent = nullptr);

    // The form width in points.
    static constexpr int formWidth = 520;

    // Shows `snapshot` in every control.
    void apply(const shell::SettingsSnapshot& snapshot);
    // Scrolls so that the update row is centred vertically.
    void revealUpdateRow();

    QScrollArea& scrollArea() const { return *scroll_; }
    QtUpdateRow& updateRow() const { return *updateRow_; }

private:
    // A switch bound to one Boolean preference, with the status text under it.
    using StatusText = const std::string shell::SettingsSnapshot::*;
    struct Toggle {
        QCheckBox* box = nullptr;
        shell::PreferenceField<bool> field = nullptr;
        QLabel* statusLabel = nullptr; // with its text, for an entry's switch
        StatusText status = nullptr;
    };

    QGroupBox* openSection();
    QGroupBox* permissionSection(const QString& paneName);
    QGroupBox* displaySection();
    QGroupBox* applicationSection();

    // Appends a switch to `section`, with the snapshot's `status` under it when given; answers
    // the switch.
    QCheckBox* addToggle(QVBoxLayout& section, std::string_view title, const QString& identifier,
                         shell::PreferenceField<bool> field, StatusText status = nullptr);
    QPushButton* button(std::string_view title, void (*operation)(shell::SettingsHost&));
    void change(shell::PreferencesChange change);
    void showPickers();

    shell::SettingsModel& model_;
    shell::ShortcutStore& shortcuts_;
    shell::SettingsSnapshot shown_ = {};
    std::vector<Toggle> toggles_; // children below, owned by the view
    QScrollArea* scroll_ = nullptr;
    QtShortcutRecorder* recorder_ = nullptr;
    QCheckBox* hotCornerToggle_ = nullptr;
    QComboBox* corner_ = nullptr;
    QLabel* cornerConflict_ = nullptr;
    QLabel* grantState_ = nullptr;
    QPushButton* openSystemSettings_ = nullptr;
    QLabel* permissionNote_ = nullptr;
    QComboBox* sort_ = nullptr;
    QtSettingsStepper* columns_ = nullptr;
    QtSettingsStepper* rows_ = nullptr;
    QLabel* dockState_ = nullptr;
    QPushButton* addToDock_ = nullptr;
    QPushButton* restore_ = nullptr;
    QtUpdateRow* updateRow_ = nullptr;
    QLabel* statusMessage_ = nullptr;
};

} // namespace velmora::qt
