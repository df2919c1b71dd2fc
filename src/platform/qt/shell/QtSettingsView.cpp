/*
 * Builds the settings form section by section inside a scroll area, then keeps it in step with the
 * model's snapshots. Data comes in through apply(), which writes a whole snapshot into the
 * widgets; a user's choice goes out to the host, mostly through change(), button() or a toggle's
 * binding. The widgets keep no setting of their own: after a click, toggles and pickers are set
 * back to the value the model or the last snapshot holds. The sections must all be built before
 * the first apply(), which writes to widgets from each of them.
 */
#include "platform/qt/shell/QtSettingsView.h"

#include "core/model/ScreenCorner.h"
#include "core/model/SortMode.h"
#include "input/GlobalShortcut.h"
#include "platform/qt/shell/QtPanelStyle.h"
#include "platform/qt/shell/QtSettingsStepper.h"
#include "platform/qt/shell/QtShortcutRecorder.h"
#include "platform/qt/shell/QtUpdateRow.h"
#include "shell/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::qt {
namespace {

using shell::PreferenceField;
namespace fields = shell::preferenceFields;

// The corner picker's choices in order; none first.
const std::vector<std::pair<std::string_view, std::optional<core::ScreenCorner>>>& cornerChoices() {
    // Built once, on the first call. The order is also the picker's item order, so an index in one
    // is an index in the other: 0 is no corner, 4 is the bottom right.
    static const std::vector<std::pair<std::string_view, std::optional<core::ScreenCorner>>>
        choices = {{"None", std::nullopt},
                   {"Top left", core::ScreenCorner::topLeft},
                   {"Top right", core::ScreenCorner::topRight},
                   {"Bottom left", core::ScreenCorner::bottomLeft},
                   {"Bottom right", core::ScreenCorner::bottomRight}};
    return choices;
}

// Gives the English text that callers pass to QtPanelStyle::text(). The empty result after the
// switch is reached only by a value that is none of the enumerators.
std::string_view sortTitle(core::SortMode mode) {
    switch (mode) {
    case core::SortMode::custom:
        return "Custom";
    case core::SortMode::name:
        return "Name";
    case core::SortMode::dateAdded:
        return "Date added";
    case core::SortMode::lastOpened:
        return "Last opened";
    }
    return {};
}

// The stretch pushes `trailing` to the right edge. Widgets passed without a parent get one when
// the caller adds the row to a section's layout.
QHBoxLayout* spacedRow(QWidget* leading, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(leading);
    row->addStretch(1);
    if (trailing != nullptr) {
        row->addWidget(trailing);
    }
    return row;
}

QVBoxLayout* sectionLayout(QGroupBox& section) {
    auto* layout = new QVBoxLayout(&section);
    layout->setSpacing(10);
    return layout;
}

} // namespace

QtSettingsView::QtSettingsView(shell::SettingsModel& model, shell::ShortcutStore& shortcuts,
                               const QString& permissionPaneName, QWidget* parent)
    : QWidget(parent), model_(model), shortcuts_(shortcuts) {
    // The form is filled before setWidget() gets it, since a scroll area does not show a widget
    // whose layout is added afterwards. The scroll area then owns it.
    auto* form = new QWidget;
    form->setFixedWidth(formWidth);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(openSection());
    column->addWidget(permissionSection(permissionPaneName));
    column->addWidget(displaySection());
    column->addWidget(applicationSection());
    statusMessage_ = QtPanelStyle::caption(QString(), form);
    statusMessage_->setObjectName(QStringLiteral("statusMessage"));
    column->addWidget(statusMessage_);
    column->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setWidget(form);
    // Lets the form grow to the height of a taller viewport, where the stretch at the column's end
    // takes up the spare room. Its width stays fixed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    // By now the layouts have given each widget a parent. That matters because apply() calls
    // setVisible(true), which would open a widget without a parent as a window of its own.
    apply(model_.snapshot());
    // The model keeps both callbacks after the view is gone, so each checks a pointer that turns
    // null with the view.
    const QPointer<QtSettingsView> view(this);
    model_.onSnapshotChanged.add([view, &model] {
        if (view) {
            view->apply(model.snapshot());
        }
    });
    model_.onRevealUpdateRow.add([view] {
        if (view) {
            view->revealUpdateRow();
        }
    });
}

QGroupBox* QtSettingsView::openSection() {
    auto* section = new QGroupBox(QtPanelStyle::text("Open Velmora with"));
    QVBoxLayout* layout = sectionLayout(*section);
    addToggle(*layout, "Pinch with four or five fingers",
              QStringLiteral("palisor.settings.entry.pinch"), fields::pinchEntry,
              &shell::SettingsSnapshot::pinchStatus);
    addToggle(*layout, "Launchpad key and Fn-Shift-A",
              QStringLiteral("palisor.settings.entry.launchpad"), fields::launchpadKeyEntry,
              &shell::SettingsSnapshot::launchpadKeyStatus);
    addToggle(*layout, "Custom shortcut", QStringLiteral("palisor.settings.entry.custom"),
              fields::hotkeyEntry, &shell::SettingsSnapshot::hotkeyStatus);

    // The recorder gets the shortcut store directly instead of going through change(). Its
    // callback refreshes the model, whose snapshots are what the rest of the form shows.
    recorder_ = new QtShortcutRecorder(
        shortcuts_, std::string(input::GlobalShortcut::toggleLauncher),
        [this] { model_.refresh(); }, section);
    recorder_->setObjectName(QStringLiteral("shortcutRecorder"));
    layout->addLayout(spacedRow(QtPanelStyle::label(QtPanelStyle::text("Shortcut")), recorder_));

    // Kept apart from the other toggles because apply() also enables or disables it, depending on
    // whether a corner is chosen.
    hotCornerToggle_ =
        addToggle(*layout, "Hot corner", QStringLiteral("palisor.settings.entry.hot"),
                  fields::hotCornerEntry, &shell::SettingsSnapshot::hotCornerStatus);

    corner_ = new QComboBox(section);
    corner_->setObjectName(QStringLiteral("cornerPicker"));
    for (const auto& [title, corner] : cornerChoices()) {
        corner_->addItem(QtPanelStyle::text(title));
    }
    // activated is sent for the user's choices only, so showPickers() can set the index without
    // coming back here.
    QObject::connect(corner_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(cornerChoices().size())) {
            change(
                shell::choosingHotCorner(cornerChoices()[static_cast<std::size_t>(index)].second));
        }
        // The box already displays the user's choice. This sets it to the corner in shown_: the
        // new one if the change has brought a new snapshot by now, otherwise the old one until a
        // snapshot arrives.
        showPickers();
    });
    layout->addLayout(spacedRow(QtPanelStyle::label(QtPanelStyle::text("Corner")), corner_));

    // Made once with the form; apply() shows it only while the snapshot reports a conflict, and a
    // hidden label takes no room in the layout.
    cornerConflict_ = QtPanelStyle::label(
        QtPanelStyle::text("macOS already uses this corner for a Hot Corner action. Choose another "
                           "corner, or change it in System Settings \u203a Desktop & Dock \u203a "
                           "Hot Corners."),
        section, true);
    cornerConflict_->setObjectName(QStringLiteral("cornerConflict"));
    cornerConflict_->setFont(QtPanelStyle::captionFont());
    QtPanelStyle::setColor(*cornerConflict_, QtPanelStyle::warning());
    layout->addWidget(cornerConflict_);
    return section;
}

QGroupBox* QtSettingsView::permissionSection(const QString& paneName) {
    auto* section = new QGroupBox(QtPanelStyle::text("Permission"));
    QVBoxLayout* layout = sectionLayout(*section);
    grantState_ = QtPanelStyle::label(QString(), section);
    grantState_->setObjectName(QStringLiteral("grantState"));
    layout->addLayout(spacedRow(QtPanelStyle::label(paneName, section), grantState_));
    // This button and the note below are on screen only while the permission is missing; apply()
    // hides both once the snapshot says it is granted.
    openSystemSettings_ = button("Open System Settings\u2026", [](shell::SettingsHost& host) {
        host.requestAccessibility(); // the answer matters only to the first-run panel
    });
    layout->addWidget(openSystemSettings_, 0, Qt::AlignLeft);
    permissionNote_ = QtPanelStyle::caption(
        QtPanelStyle::text("Used only to recognise the pinch and the Launchpad key; it never reads "
                           "what you type."),
        section);
    layout->addWidget(permissionNote_);
    return section;
}

QGroupBox* QtSettingsView::displaySection() {
    auto* section = new QGroupBox(QtPanelStyle::text("Display"));
    QVBoxLayout* layout = sectionLayout(*section);
    sort_ = new QComboBox(section);
    sort_->setObjectName(QStringLiteral("sortPicker"));
    // Items follow the order of allSortModes(), which the handler below and showPickers() rely on
    // to turn an index into a mode and back.
    for (const core::SortMode mode : core::allSortModes()) {
        sort_->addItem(QtPanelStyle::text(sortTitle(mode)));
    }
    QObject::connect(sort_, &QComboBox::activated, this, [this](int index) {
        const auto modes = core::allSortModes();
        if (index >= 0 && index < static_cast<int>(modes.size())) {
            change(shell::settingField(fields::sortMode, modes[static_cast<std::size_t>(index)]));
        }
        showPickers();
    });
    layout->addLayout(spacedRow(QtPanelStyle::label(QtPanelStyle::text("Sort by")), sort_));

    // The stepper only asks for a value: the click sends a change to the host, and the number on
    // screen moves when apply() passes the new snapshot's value back. At 12 columns plus is
    // disabled, at 4 minus is.
    columns_ = new QtSettingsStepper(
        "Columns: %lld", 4, 12, QStringLiteral("columns"),
        [this](std::int64_t value) { change(shell::settingField(fields::gridColumns, value)); });
    rows_ = new QtSettingsStepper(
        "Rows: %lld", 3, 8, QStringLiteral("rows"),
        [this](std::int64_t value) { change(shell::settingField(fields::gridRows, value)); });
    layout->addWidget(columns_);
    layout->addWidget(rows_);
    addToggle(*layout, "Hide app names", QStringLiteral("hideNames"), fields::hideNames);
    return section;
}

QGroupBox* QtSettingsView::applicationSection() {
    auto* section = new QGroupBox(QtPanelStyle::text("Velmora"));
    QVBoxLayout* layout = sectionLayout(*section);
    dockState_ = QtPanelStyle::label(QString(), section);
    addToDock_ = button("Add to Dock", [](shell::SettingsHost& host) { host.addToDock(); });
    layout->addLayout(spacedRow(dockState_, addToDock_));
    addToggle(*layout, "Show menu bar icon", QStringLiteral("showMenuBarIcon"),
              fields::showMenuBarIcon);
    // Visible only while the snapshot says that an old layout can be restored.
    restore_ = button("Restore Old Launchpad Layout\u2026",
                      [](shell::SettingsHost& host) { host.restoreLegacyLayout(); });
    layout->addWidget(restore_, 0, Qt::AlignLeft);
    updateRow_ = new QtUpdateRow(
        [this] {
            if (shell::SettingsHost* host = model_.host()) {
                host->checkForUpdates();
            }
        },
        section);
    layout->addWidget(updateRow_);
    QPushButton* exportLog = button("Export Diagnostic Log\u2026",
                                    [](shell::SettingsHost& host) { host.exportDiagnostics(); });
    QPushButton* quit = button("Quit Velmora", [](shell::SettingsHost& host) { host.quit(); });
    layout->addLayout(spacedRow(exportLog, quit));
    return section;
}

// Makes a checkbox with an optional status line under it and records both in toggles_, so that
// apply() updates them with no code for the single toggle. `status` points to the snapshot member
// holding the status text; null means no line. The returned box is owned by the section's widget,
// not by the caller.
QCheckBox* QtSettingsView::addToggle(QVBoxLayout& section, std::string_view title,
                                     const QString& identifier, PreferenceField<bool> field,
                                     StatusText status) {
    Toggle toggle;
    toggle.field = field;
    toggle.status = status;
    toggle.box = new QCheckBox(QtPanelStyle::text(title));
    toggle.box->setObjectName(identifier);
    auto* row = new QVBoxLayout;
    row->setSpacing(2);
    row->addWidget(toggle.box);
    if (status != nullptr) {
        toggle.statusLabel = QtPanelStyle::caption(QString());
        toggle.statusLabel->setObjectName(identifier + ".status");
        row->addWidget(toggle.statusLabel);
    }
    section.addLayout(row);
    QCheckBox* box = toggle.box;
    // clicked, unlike toggled, is not sent by setChecked(), so neither the line that resets the
    // box here nor apply() can set off another change.
    QObject::connect(box, &QCheckBox::clicked, this, [this, box, field](bool checked) {
        model_.binding(field).set(checked);
        // The switch shows the host's value: the new one once a refresh publishes it.
        const QSignalBlocker quiet(box);
        // A click has already flipped the box. Reading the binding back undoes that if the value
        // was not taken over or is not published yet; apply() sets the box again with the next
        // snapshot.
        box->setChecked(model_.binding(field).value());
    });
    toggles_.push_back(toggle);
    return box;
}

// `operation` is a plain function pointer, so the lambdas passed in can capture nothing and get
// the host as their argument. The host is looked up at each click, and without one the click does
// nothing. The button has no parent until a layout takes it.
QPushButton* QtSettingsView::button(std::string_view title,
                                    void (*operation)(shell::SettingsHost&)) {
    auto* button = new QPushButton(QtPanelStyle::text(title));
    QObject::connect(button, &QPushButton::clicked, this, [this, operation] {
        if (shell::SettingsHost* host = model_.host()) {
            operation(*host);
        }
    });
    return button;
}

// Without a host the change is dropped; the pickers then go back to the old value through
// showPickers().
void QtSettingsView::change(shell::PreferencesChange change) {
    if (shell::SettingsHost* host = model_.host()) {
        host->changePreferences(std::move(change));
    }
}

// Sets both pickers from shown_, so apply() must store the new snapshot before calling this. It
// serves both, even when only one was used.
void QtSettingsView::showPickers() {
    const core::PreferencesDocument& preferences = shown_.preferences;
    const auto& corners = cornerChoices();
    // An empty hotCorner equals the nullopt of the first choice, which gives index 0, "None";
    // topRight gives index 2.
    const auto corner = std::find_if(corners.begin(), corners.end(), [&](const auto& choice) {
        return choice.second == preferences.hotCorner;
    });
    const QSignalBlocker quietCorner(corner_);
    corner_->setCurrentIndex(static_cast<int>(corner - corners.begin()));
    const auto modes = core::allSortModes();
    const auto mode = std::find(modes.begin(), modes.end(), preferences.sortMode);
    const QSignalBlocker quietSort(sort_);
    sort_->setCurrentIndex(static_cast<int>(mode - modes.begin()));
}

// Writes every part of the snapshot each time instead of looking for differences, so the widgets
// never depend on which snapshot came before.
void QtSettingsView::apply(const shell::SettingsSnapshot& snapshot) {
    shown_ = snapshot;
    const core::PreferencesDocument& preferences = snapshot.preferences;
    for (const Toggle& toggle : toggles_) {
        const QSignalBlocker quiet(toggle.box);
        toggle.box->setChecked(shell::fieldValue(toggle.field, preferences));
        if (toggle.statusLabel != nullptr) {
            // The dot binds tighter than `.*`, so this reads the snapshot member that
            // toggle.status points to. addToggle() makes a label only for a non-null pointer, so
            // the check above covers both.
            toggle.statusLabel->setText(QString::fromStdString(snapshot.*toggle.status));
        }
    }
    // With no corner chosen there is nothing to switch on, so the toggle is greyed out until the
    // picker names one.
    hotCornerToggle_->setEnabled(preferences.hotCorner.has_value());
    cornerConflict_->setVisible(snapshot.hotCornerConflict);
    showPickers();

    grantState_->setText(
        QtPanelStyle::text(snapshot.accessibilityTrusted ? "Granted" : "Not granted"));
    QtPanelStyle::setColor(*grantState_, snapshot.accessibilityTrusted ? QtPanelStyle::secondary()
                                                                       : QtPanelStyle::warning());
    openSystemSettings_->setVisible(!snapshot.accessibilityTrusted);
    permissionNote_->setVisible(!snapshot.accessibilityTrusted);

    columns_->setValue(preferences.gridColumns);
    rows_->setValue(preferences.gridRows);

    dockState_->setText(
        QtPanelStyle::text(snapshot.dockPinned ? "In the Dock" : "Not in the Dock"));
    addToDock_->setEnabled(!snapshot.dockPinned);
    restore_->setVisible(snapshot.legacyRestoreAvailable);
    updateRow_->apply(snapshot.version, snapshot.update);
    // Without a message the label is emptied and hidden, so no old text lingers.
    statusMessage_->setVisible(snapshot.statusMessage.has_value());
    statusMessage_->setText(QString::fromStdString(snapshot.statusMessage.value_or(std::string())));
}

// Scrolls so that the update row's middle lies in the middle of the viewport, as far as the form's
// ends allow.
void QtSettingsView::revealUpdateRow() {
    QWidget* form = scroll_->widget();
    // Measured in the form's own coordinates, so the result does not depend on how far it is
    // scrolled now. mapTo() needs the form to be an ancestor of the row.
    const QPoint top = updateRow_->mapTo(form, QPoint(0, 0));
    const int centre = top.y() + updateRow_->height() / 2;
    QScrollBar* bar = scroll_->verticalScrollBar();
    // With a viewport 600 high and the row's middle at 900, the target is 600; if the bar ends at
    // 400, it stops there. A middle at 200 gives -100, which becomes the minimum, 0.
    bar->setValue(
        std::clamp(centre - scroll_->viewport()->height() / 2, bar->minimum(), bar->maximum()));
}

} // namespace velmora::qt
