// The settings panel in Qt Widgets, offscreen: what it draws for a snapshot (saved as PNG and
// checked by its pixels), and its controls driven by Qt's test events, which reach the host.
#include "base/ManualExecutor.h"
#include "platform/qt/shell/QtBusySpinner.h"
#include "platform/qt/shell/QtPanelStyle.h"
#include "platform/qt/shell/QtPanelWindow.h"
#include "platform/qt/shell/QtSettingsStepper.h"
#include "platform/qt/shell/QtSettingsView.h"
#include "platform/qt/shell/QtShellPanels.h"
#include "platform/qt/shell/QtShellTesting.h"
#include "platform/qt/shell/QtShortcutRecorder.h"
#include "platform/qt/shell/QtUpdateRow.h"
#include "shell/SettingsPanelController.h"
#include "shell/ShellTesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

using testing::pixelsNear;
using testing::rectIn;

// Each test sets up `host.snapshot` first and calls open() afterwards; the helpers that reach into
// the window need the open panel. Later changes to the snapshot show up after refresh() or after
// the executor has been advanced.
class QtSettingsPanelTest : public ::testing::Test {
protected:
    QtSettingsPanelTest() {
        host.snapshot.version = "1.4.0";
        host.snapshot.pinchStatus = "Not ready: allow Input";
        host.snapshot.launchpadKeyStatus = "Ready";
        host.snapshot.hotkeyStatus = "Not ready: record a shortcut";
        host.snapshot.hotCornerStatus = "Off \u2014 macOS handles it";
    }
    ~QtSettingsPanelTest() override {
        // Dropping the controller queues its window for deletion, and the flush after it then
        // frees the window while the fixture's other members still exist.
        controller.reset();
        testing::deleteDroppedWindows();
    }

    void open() {
        controller =
            std::make_unique<shell::SettingsPanelController>(panels, executor, host.weak());
        controller->show(false);
    }
    QWidget& window() { return dynamic_cast<QtPanelWindow&>(controller->panel()).window(); }
    QtSettingsView& view() { return *window().findChild<QtSettingsView*>(); }
    // The scroll area's content, not its viewport: rendering it draws the whole form, including
    // what is scrolled out of sight.
    QWidget& form() { return *view().scrollArea().widget(); }
    // Finds by object name and by type together, so a switch has to be asked for as QCheckBox and
    // its status line as QLabel.
    template <typename Widget> Widget& child(const char* name) {
        auto* found = window().findChild<Widget*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Hidden buttons are found too, which lets a test ask whether a button is hidden. Texts are
    // compared as UTF-8 because several titles end in an ellipsis character.
    QPushButton& button(const char* title) {
        for (QPushButton* button : window().findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8(title)) {
                return *button;
            }
        }
        throw std::runtime_error(std::string("no button ") + title);
    }
    // A click on a switch's box, at its left end.
    static void click(QCheckBox& box) {
        // A check box reacts on its indicator and label alone. The default click at the widget's
        // centre could miss them when the layout stretches the switch.
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box.height() / 2));
    }
    // Publishes what the host holds now, as the shell does after an applied change.
    void refresh() { controller->model().refresh(); }

    base::ManualExecutor executor;
    shell::testing::FakeSettingsHost host;
    testing::MemoryShortcutStore shortcuts;
    QtShellPanels panels{shortcuts, QStringLiteral("Input")};
    // Stays null until open(). It is declared last so that it is destroyed before the panels,
    // executor and host it uses.
    std::unique_ptr<shell::SettingsPanelController> controller;
};

TEST_F(QtSettingsPanelTest, DrawsTheFormOfTheSnapshot) {
    // A chosen corner enables the hot-corner switch, and the conflict flag brings up the orange
    // sentence. The permission is left ungranted, which gives the second orange label.
    host.snapshot.preferences.hotCorner = core::ScreenCorner::topRight;
    host.snapshot.hotCornerConflict = true;
    host.snapshot.update =
        shell::UpdateLine::make(update::UpdateActivity::downloading("1.5", 0), false);
    host.snapshot.statusMessage = "The old Launchpad layout is restored.";
    open();
    EXPECT_EQ(window().windowTitle(), "Velmora Settings");
    EXPECT_EQ(window().objectName(), "palisor.settings");
    EXPECT_EQ(window().width(), 520);
    EXPECT_TRUE(window().isVisible());

    const QImage panel = testing::render(window(), "settings-panel");
    EXPECT_EQ(panel.width(), 520);
    const QImage image = testing::render(form(), "settings-form");
    const QColor orange = QtPanelStyle::warning();
    // Orange: the conflict sentence and "Not granted", nowhere else.
    auto& conflict = child<QLabel>("cornerConflict");
    auto& grant = child<QLabel>("grantState");
    EXPECT_TRUE(conflict.isVisible());
    EXPECT_GT(pixelsNear(image, orange, rectIn(form(), conflict)), 20);
    EXPECT_EQ(grant.text(), "Not granted");
    EXPECT_GT(pixelsNear(image, orange, rectIn(form(), grant)), 5);
    // Whatever orange remains after taking away both labels must be zero: with 60 pixels in the
    // sentence and 15 in the grant label the whole form may hold exactly 75. This needs the two
    // labels not to overlap, or shared pixels would be subtracted twice.
    EXPECT_EQ(pixelsNear(image, orange) - pixelsNear(image, orange, rectIn(form(), conflict)) -
                  pixelsNear(image, orange, rectIn(form(), grant)),
              0);
    // The update row: its sentence with a bar under it, the check disabled.
    QtUpdateRow& update = view().updateRow();
    EXPECT_EQ(update.status().text(), QString::fromUtf8("Downloading 1.5\u2026"));
    EXPECT_TRUE(update.bar().isVisible());
    EXPECT_FALSE(update.checkButton().isEnabled());
    // Both positions are mapped to the form, because y() is relative to each widget's own parent
    // and could not be compared directly.
    EXPECT_GT(update.bar().mapTo(&form(), QPoint(0, 0)).y(),
              update.status().mapTo(&form(), QPoint(0, 0)).y());
    EXPECT_TRUE(child<QLabel>("statusMessage").isVisible());
    // isHidden() asks about the button's own state, whereas isVisible() would also be false
    // because of a hidden ancestor.
    EXPECT_TRUE(button("Restore Old Launchpad Layout\u2026").isHidden());
    EXPECT_TRUE(child<QCheckBox>("palisor.settings.entry.hot").isEnabled());
    EXPECT_EQ(child<QLabel>("palisor.settings.entry.pinch.status").text(),
              "Not ready: allow Input");
}

TEST_F(QtSettingsPanelTest, FollowsEachPublishedSnapshot) {
    open();
    // The default snapshot has no corner, so there is nothing for the switch to turn on.
    EXPECT_FALSE(child<QCheckBox>("palisor.settings.entry.hot").isEnabled()) << "no corner";
    EXPECT_FALSE(child<QLabel>("cornerConflict").isVisible());
    EXPECT_FALSE(child<QLabel>("statusMessage").isVisible());
    EXPECT_FALSE(view().updateRow().status().isVisible()) << "idle: no status line";

    host.snapshot.accessibilityTrusted = true;
    host.snapshot.dockPinned = true;
    host.snapshot.legacyRestoreAvailable = true;
    host.snapshot.update = shell::UpdateLine::make(update::UpdateActivity::checking(), false);
    // Changing the host's snapshot tells the panel nothing. Its repeating refresh runs on the
    // executor, so a second has to pass there first.
    executor.advance(1.0); // the panel's own refresh
    const QImage image = testing::render(form(), "settings-form-trusted");
    EXPECT_EQ(child<QLabel>("grantState").text(), "Granted");
    EXPECT_TRUE(button("Open System Settings\u2026").isHidden());
    // With the permission granted and no corner conflict, the form has no reason left to draw
    // orange anywhere.
    EXPECT_EQ(pixelsNear(image, QtPanelStyle::warning()), 0);
    EXPECT_FALSE(button("Add to Dock").isEnabled());
    EXPECT_TRUE(button("Restore Old Launchpad Layout\u2026").isVisible());
    // A running check shows the spinner without the bar; a download, as in the test above, shows
    // the bar.
    EXPECT_TRUE(view().updateRow().spinner().isVisible());
    EXPECT_FALSE(view().updateRow().bar().isVisible());
}

TEST_F(QtSettingsPanelTest, ClickedSwitchesReachTheHostAndShowOnceRefreshed) {
    open();
    auto& pinch = child<QCheckBox>("palisor.settings.entry.pinch");
    // The click must turn the switch off, so the test needs it to start out on.
    ASSERT_TRUE(pinch.isChecked());
    click(pinch);
    ASSERT_EQ(host.changes.size(), 1u);
    // The fake host applies the change at once, but the switch follows the published snapshot. The
    // path is click, host, refresh, control; a control never keeps a value of its own.
    EXPECT_FALSE(host.snapshot.preferences.entries.pinch);
    EXPECT_TRUE(pinch.isChecked()) << "shows the published snapshot until a refresh";
    refresh();
    EXPECT_FALSE(pinch.isChecked());

    click(child<QCheckBox>("hideNames"));
    click(child<QCheckBox>("showMenuBarIcon"));
    EXPECT_TRUE(host.snapshot.preferences.hideNames);
    EXPECT_FALSE(host.snapshot.preferences.showMenuBarIcon);

    click(child<QCheckBox>("palisor.settings.entry.hot"));
    // Still the three changes from the pinch, names and menu bar switches: a click on the disabled
    // switch sends nothing.
    EXPECT_EQ(host.changes.size(), 3u) << "without a corner the hot-corner switch is off limits";
}

TEST_F(QtSettingsPanelTest, PickersAndSteppersSendOneChangeEach) {
    host.snapshot.preferences.hotCorner = core::ScreenCorner::topLeft;
    host.snapshot.preferences.entries.hotCorner = true;
    host.snapshot.preferences.gridColumns = 11;
    open();
    auto& corner = child<QComboBox>("cornerPicker");
    // Index 0 is "None", so the top left corner sits at 1 and a single Up reaches "None".
    EXPECT_EQ(corner.currentIndex(), 1);
    corner.setFocus();
    QTest::keyClick(&corner, Qt::Key_Up); // to "None"
    // Clearing the corner and turning its switch off have to arrive together, so the host never
    // receives preferences with the switch on and no corner.
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_FALSE(host.snapshot.preferences.hotCorner);
    EXPECT_FALSE(host.snapshot.preferences.entries.hotCorner) << "turned off in the same change";
    EXPECT_NO_THROW(host.snapshot.preferences.validated());
    refresh();
    EXPECT_FALSE(child<QCheckBox>("palisor.settings.entry.hot").isEnabled());

    auto& sort = child<QComboBox>("sortPicker");
    sort.setFocus();
    QTest::keyClick(&sort, Qt::Key_Down);
    EXPECT_EQ(host.snapshot.preferences.sortMode, core::SortMode::name);

    auto& columns = child<QtSettingsStepper>("columns");
    EXPECT_EQ(columns.label().text(), "Columns: 11");
    QTest::mouseClick(&columns.plus(), Qt::LeftButton);
    // The published 11 plus one. After the refresh shows 12 the plus button is disabled, so the
    // further click on it adds no change.
    EXPECT_EQ(host.snapshot.preferences.gridColumns, 12);
    refresh();
    EXPECT_EQ(columns.label().text(), "Columns: 12");
    EXPECT_FALSE(columns.plus().isEnabled());
    QTest::mouseClick(&columns.plus(), Qt::LeftButton);
    auto& rows = child<QtSettingsStepper>("rows");
    QTest::mouseClick(&rows.minus(), Qt::LeftButton);
    QTest::mouseClick(&rows.minus(), Qt::LeftButton); // from the shown 5 both times
    // Without a refresh in between each click works out 5 - 1 = 4, so the second sends 4 again and
    // not 3.
    EXPECT_EQ(host.snapshot.preferences.gridRows, 4);
    // One for the corner, one for the sort order, one for the columns and two for the rows.
    EXPECT_EQ(host.changes.size(), 5u);
}

TEST_F(QtSettingsPanelTest, ButtonsRunTheirHostOperations) {
    // Makes the restore button visible. The default snapshot, with no permission and no Dock
    // entry, keeps the first two buttons usable.
    host.snapshot.legacyRestoreAvailable = true;
    open();
    for (const char* title :
         {"Open System Settings\u2026", "Add to Dock", "Restore Old Launchpad Layout\u2026",
          "Check for Updates", "Export Diagnostic Log\u2026", "Quit Velmora"}) {
        QTest::mouseClick(&button(title), Qt::LeftButton);
    }
    // The fake host just records the calls, in click order, so "quit" ends nothing.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"requestAccessibility", "addToDock", "restoreLegacyLayout",
                                        "checkForUpdates", "exportDiagnostics", "quit"}));
}

TEST_F(QtSettingsPanelTest, TheRecorderKeepsOneShortcutWithAModifierAndRefreshes) {
    open();
    auto& recorder = child<QtShortcutRecorder>("shortcutRecorder");
    // A widget receives keyboard focus only in the active window, and it is the focus that starts
    // the recording.
    QApplication::setActiveWindow(&window());
    recorder.setFocus();
    EXPECT_TRUE(panels.isShortcutRecordingActive());
    QTest::keyClick(&recorder, Qt::Key_L);
    EXPECT_TRUE(shortcuts.shortcuts.empty()) << "a plain letter is not a global shortcut";

    // Set before the keys are pressed, and the executor is not advanced afterwards, so the new
    // status can reach the label only if recording a shortcut triggers a refresh itself.
    host.snapshot.hotkeyStatus = "Ready";
    QTest::keyClick(&recorder, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shortcuts.shortcuts.at("toggleLauncher"), "Ctrl+Shift+L");
    EXPECT_EQ(child<QLabel>("palisor.settings.entry.custom.status").text(), "Ready")
        << "refreshed at once";
    EXPECT_FALSE(panels.isShortcutRecordingActive()) << "recording ends with the shortcut";

    // Moving the focus away must not start the recording again.
    child<QCheckBox>("hideNames").setFocus();
    EXPECT_FALSE(panels.isShortcutRecordingActive());
    recorder.clear(); // the clear button
    // Clearing reaches the store as an empty combination, which erases the entry instead of
    // keeping a blank one.
    EXPECT_TRUE(shortcuts.shortcuts.empty());
}

TEST_F(QtSettingsPanelTest, RevealingTheUpdateRowCentresIt) {
    panels.mainScreenVisibleHeight(); // the offscreen screen
    open();
    // Makes the panel too low for its form, so there is something to scroll. The events processed
    // next apply the new size, and with it the scroll bar's range.
    controller->panel().setContentSize(520, 320);
    QCoreApplication::processEvents();
    QScrollArea& scroll = view().scrollArea();
    EXPECT_EQ(scroll.verticalScrollBar()->value(), 0);
    controller->model().requestUpdateRowReveal();
    QWidget& row = view().updateRow();
    // Measured in the viewport after the reveal, so a centred row lies at half the viewport's
    // height.
    const int centre = row.mapTo(scroll.viewport(), QPoint(0, row.height() / 2)).y();
    QScrollBar& bar = *scroll.verticalScrollBar();
    EXPECT_GT(bar.value(), 0);
    // Centred, unless the form ends first.
    if (bar.value() < bar.maximum()) {
        EXPECT_NEAR(centre, scroll.viewport()->height() / 2, 2);
    } else {
        // The bar is at its end and cannot lift the row further, so the row stays below the
        // middle.
        EXPECT_GT(centre, scroll.viewport()->height() / 2);
    }
    // Shown nearer the top when the form goes on below it.
    row.parentWidget()->layout()->setContentsMargins(0, 0, 0, 400);
    // Lets the layout take in the 400 points added below the row, so the scroll range has grown
    // before the second reveal.
    QCoreApplication::processEvents();
    controller->model().requestUpdateRowReveal();
    // The bar is short of its end, so the centring checked next is not cut off as it may have been
    // the first time.
    EXPECT_LT(bar.value(), bar.maximum());
    EXPECT_NEAR(row.mapTo(scroll.viewport(), QPoint(0, row.height() / 2)).y(),
                scroll.viewport()->height() / 2, 2);
}

TEST_F(QtSettingsPanelTest, ClosingHidesThePanelAndShowingAgainReusesIt) {
    open();
    int closes = 0;
    // Counts and leaves the controller alive, unlike the onboarding fixture, so the same panel can
    // be shown again.
    controller->onClose = [&] { ++closes; };
    QWidget* first = &window();
    window().close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window().isVisible());
    // A closed settings panel stays in memory, so its refresh has to be stopped explicitly by the
    // closing.
    EXPECT_FALSE(controller->isRefreshing());
    controller->show(true);
    // The same address while the first window was merely hidden: show() brought it back and built
    // no second one.
    EXPECT_EQ(&window(), first);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(controller->panel().level(), shell::PanelLevel::aboveLauncher);
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace
} // namespace velmora::qt
