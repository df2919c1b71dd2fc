// The first-run panel and the earlier-layout prompt in Qt Widgets, offscreen: their renders
// (saved as PNG and checked by pixels), their buttons and keys driven by Qt's test events; and
// the alerts' message boxes.
#include "base/ManualExecutor.h"
#include "platform/qt/shell/QtAlerts.h"
#include "platform/qt/shell/QtLegacyRestorePromptView.h"
#include "platform/qt/shell/QtOnboardingView.h"
#include "platform/qt/shell/QtPanelStyle.h"
#include "platform/qt/shell/QtPanelWindow.h"
#include "platform/qt/shell/QtShellPanels.h"
#include "platform/qt/shell/QtShellTesting.h"
#include "shell/LegacyRestorePromptController.h"
#include "shell/OnboardingPanelController.h"
#include "shell/ShellTesting.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

using testing::pixelsNear;
using testing::rectIn;

std::vector<std::string> titles(const std::vector<QPushButton*>& buttons) {
    std::vector<std::string> found;
    for (const QPushButton* button : buttons) {
        found.push_back(button->text().toStdString());
    }
    return found;
}

// Runs the real controller and Qt view against a fake host and a hand-driven executor. The host's
// snapshot is changed by the test, and the panel learns of it when the executor is advanced to the
// next refresh.
class QtOnboardingPanelTest : public ::testing::Test {
protected:
    QtOnboardingPanelTest() {
        controller->onClose = [this] {
            ++closes;
            // This destroys the controller from inside its own callback, so it stands last here,
            // and the controller may not touch its members after calling onClose. From then on
            // window(), view(), button() and state() have nothing to work on; a test can read just
            // `closes`, `host`, `executor` and the null pointer.
            controller.reset(); // as the shell drops it
        };
        controller->show();
        QCoreApplication::processEvents(); // the activation, which the keys need
    }
    ~QtOnboardingPanelTest() override {
        // The controller goes first so that the window it drops is already queued when the
        // deferred deletions are flushed. If the test closed the panel, the reset does nothing.
        controller.reset();
        testing::deleteDroppedWindows();
    }

    // The cast is to a reference, so another kind of panel throws instead of giving null.
    QWidget& window() { return dynamic_cast<QtPanelWindow&>(controller->panel()).window(); }
    QtOnboardingView& view() { return *window().findChild<QtOnboardingView*>(); }
    // Searches the buttons of the step shown now, so the same title can be found again after a
    // step changes. A missing title throws, which ends the test with that title in the message.
    QPushButton& button(const std::string& title) {
        for (QPushButton* button : view().buttons()) {
            if (button->text().toStdString() == title) {
                return *button;
            }
        }
        throw std::runtime_error("no button " + title);
    }
    // Takes the last label of that name in child order; the current step must have one, since
    // back() needs a non-empty list.
    QLabel& state() { return *view().findChildren<QLabel*>(QStringLiteral("state")).back(); }

    base::ManualExecutor executor;
    shell::testing::FakeSettingsHost host;
    testing::MemoryShortcutStore shortcuts;
    QtShellPanels panels{shortcuts, QStringLiteral("Input")};
    // Declared after the panels, executor and host, which it is built from, and so destroyed
    // before them.
    std::unique_ptr<shell::OnboardingPanelController> controller =
        std::make_unique<shell::OnboardingPanelController>(panels, executor, host.weak());
    int closes = 0;
};

TEST_F(QtOnboardingPanelTest, WalksThroughItsStepsByButtonAndByReturn) {
    EXPECT_EQ(window().windowTitle(), "Set Up Velmora");
    EXPECT_EQ(window().objectName(), "palisor.onboarding");
    EXPECT_EQ(window().width(), 460);
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QImage welcome = testing::render(window(), "onboarding-welcome");
    // The area holds 300 x 30 = 9000 pixels and more than 30 dark ones are enough, so the check
    // proves that text was drawn without fixing the shape of its letters.
    EXPECT_GT(pixelsNear(welcome, Qt::black, QRect(24, 24, 300, 30)), 30) << "the bold title";

    // The key goes to the window, not to a button, so this covers the step's default action.
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_EQ(controller->model().step(), shell::OnboardingModel::Step::permission);
    EXPECT_EQ(titles(view().buttons()),
              (std::vector<std::string>{"Open System Settings\u2026", "Skip"}));
    const QImage waiting = testing::render(window(), "onboarding-permission");
    EXPECT_EQ(state().text(), "Not ready yet");
    EXPECT_GT(pixelsNear(waiting, QtPanelStyle::warning(), rectIn(window(), state())), 5);
    // No area is given, so the whole image is searched: the ready colour may not appear anywhere
    // while the permission is missing.
    EXPECT_EQ(pixelsNear(waiting, QtPanelStyle::ready()), 0);

    QTest::mouseClick(&button("Skip"), Qt::LeftButton);
    EXPECT_EQ(controller->model().step(), shell::OnboardingModel::Step::dock);
    EXPECT_EQ(titles(view().buttons()), (std::vector<std::string>{"Add to Dock", "Skip"}));
    testing::render(window(), "onboarding-dock");
    QTest::mouseClick(&button("Add to Dock"), Qt::LeftButton);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"addToDock"}));
    // The click merely recorded "addToDock" in the fake host. The pinned state is set by hand, and
    // the next refresh, one second on, turns the step's buttons into "Done".
    host.snapshot.dockPinned = true;
    executor.advance(1.0);
    EXPECT_EQ(titles(view().buttons()), (std::vector<std::string>{"Done"}));
    EXPECT_EQ(state().text(), "In the Dock");

    QTest::mouseClick(&button("Done"), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(controller, nullptr);
}

TEST_F(QtOnboardingPanelTest, WaitsAwayForThePermissionAndComesBackReady) {
    // Moves past the welcome step through the model, since the buttons of that step are covered by
    // the walk-through test.
    controller->model().next();
    QTest::mouseClick(&button("Open System Settings\u2026"), Qt::LeftButton);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"requestAccessibility"}));
    // The panel gets out of the way once the settings are asked for, and returns by itself when a
    // refresh finds the permission granted, still on the same step.
    EXPECT_FALSE(window().isVisible());
    host.snapshot.accessibilityTrusted = true;
    executor.advance(1.0);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(controller->model().step(), shell::OnboardingModel::Step::permission);
    const QImage ready = testing::render(window(), "onboarding-permission-ready");
    EXPECT_EQ(state().text(), "Ready");
    EXPECT_GT(pixelsNear(ready, QtPanelStyle::ready(), rectIn(window(), state())), 5);
    EXPECT_EQ(pixelsNear(ready, QtPanelStyle::warning()), 0);
    EXPECT_EQ(titles(view().buttons()), (std::vector<std::string>{"Continue"}));
}

TEST_F(QtOnboardingPanelTest, TheCloseButtonAtTheWelcomeEndsItToo) {
    window().close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(controller, nullptr);
    // A task left in the executor would outlive the controller that scheduled it.
    EXPECT_EQ(executor.pendingCount(), 0u) << "the refresh stopped";
}

// Both callbacks write into `events`, so a test can check their order as well as whether they ran.
class QtLegacyRestorePromptTest : public ::testing::Test {
protected:
    QtLegacyRestorePromptTest() {
        prompt->onClose = [this] {
            events.push_back("closed");
            prompt.reset();
        };
        prompt->show();
        QCoreApplication::processEvents(); // the activation, which the keys need
    }
    ~QtLegacyRestorePromptTest() override {
        prompt.reset();
        testing::deleteDroppedWindows();
    }
    QWidget& window() { return dynamic_cast<QtPanelWindow&>(prompt->panel()).window(); }

    testing::MemoryShortcutStore shortcuts;
    QtShellPanels panels{shortcuts, QStringLiteral("Input")};
    std::vector<std::string> events;
    // The last member, so `events` and `panels` still exist while the controller is destroyed. The
    // summary's first two numbers are the ones the label shows as pages and folders.
    std::unique_ptr<shell::LegacyRestorePromptController> prompt =
        std::make_unique<shell::LegacyRestorePromptController>(
            panels, legacy::LegacyLayoutSummary{3, 2, 40, 31},
            [this] { events.push_back("restore"); });
};

TEST_F(QtLegacyRestorePromptTest, TellsTheLayoutAndRestoresOnReturn) {
    EXPECT_EQ(window().windowTitle(), "Velmora");
    EXPECT_EQ(window().objectName(), "palisor.legacyRestorePrompt");
    EXPECT_EQ(window().width(), 440);
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QImage image = testing::render(window(), "legacy-restore-prompt");
    QLabel* summary = nullptr;
    // The label is found by its exact text; if the sentence differs, `summary` stays null and the
    // assertion stops the test before it is dereferenced.
    for (QLabel* label : window().findChildren<QLabel*>()) {
        if (label->text() == QString::fromUtf8("Pages: 3 \u00b7 Folders: 2")) {
            summary = label;
        }
    }
    ASSERT_NE(summary, nullptr);
    EXPECT_GT(pixelsNear(image, QtPanelStyle::secondary(), rectIn(window(), *summary)), 10);
    auto* view = window().findChild<QtLegacyRestorePromptView*>();
    EXPECT_LT(view->declineButton().x(), view->restoreButton().x());

    QTest::keyClick(&window(), Qt::Key_Return);
    // "closed" comes first, and its callback destroys the controller. The restore action therefore
    // has to outlive the controller that was given it.
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "restore"}));
}

TEST_F(QtLegacyRestorePromptTest, EscapeAndTheCloseButtonDecline) {
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    // Frees the first prompt's window before the second one opens.
    testing::deleteDroppedWindows();

    // This controller is a local whose onClose does not reset it, so it lives to the end of the
    // test; its window is flushed by the fixture's destructor. An all-default summary is accepted
    // as well.
    auto second = std::make_unique<shell::LegacyRestorePromptController>(
        panels, legacy::LegacyLayoutSummary{}, [this] { events.push_back("restore"); });
    second->onClose = [this] { events.push_back("closed again"); };
    second->show();
    QCoreApplication::processEvents();
    dynamic_cast<QtPanelWindow&>(second->panel()).window().close();
    // Neither way of declining may add a "restore".
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "closed again"}));
}

TEST(QtAlertsTest, TheRestoreAlertHasItsTextsAndButtonsInOrder) {
    const shell::Alert alert{"Replace the Current Layout?",
                             "The current layout will be replaced by the old Launchpad layout. A "
                             "copy of the current layout is kept.",
                             {"Restore", "Cancel"}};
    // The box is never shown or run. answer() reads the result off the box, so it can be checked
    // before and after a click.
    const auto box = QtAlerts::makeBox(alert);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "Replace the Current Layout?");
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->buttons()[0]->text(), "Restore");
    EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
    EXPECT_EQ(box->escapeButton(), box->buttons()[1]);
    // 1 is the index of "Cancel" in the alert's titles, the button that Escape also stands for.
    EXPECT_EQ(QtAlerts::answer(*box, alert), 1) << "closed without a choice: Cancel";
    box->buttons()[0]->click();
    EXPECT_EQ(QtAlerts::answer(*box, alert), shell::Alert::firstButton);
}

} // namespace
} // namespace velmora::qt
