/*
 * Opens the deletion question, answers it with synthetic key events, clicks and closing, and
 * checks which answer comes back and how often. ask() passes a callback that counts into `answers`
 * and stores into `answer`; the tests read these two, the box itself and the alert's list of open
 * boxes. No event loop runs between statements, so a test must itself wait for exposure, process
 * events or flush deferred deletions before it relies on their effects.
 */
#include "platform/qt/launcher/QtDeletionAlert.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace velmora::qt {
namespace {

presentation::DeletionPrompt promptFor(const std::string& name) {
    return presentation::DeletionPrompt{
        "Delete “" + name + "”?",
        "The app will be moved to the Trash. Its place in Velmora is kept in case it is "
        "reinstalled.",
        "Delete",
        "palisor.delete.confirm",
        "Cancel",
        "palisor.delete.cancel",
    };
}

// Sends straight to `target` and returns after both handlers have run. Focus and exposure play no
// part in the delivery, so a key can also be aimed at a box that is not on screen yet.
void sendKey(QWidget& target, Qt::Key key, bool autoRepeat = false) {
    const QString text = key == Qt::Key_Escape  ? QStringLiteral("\x1b")
                         : key == Qt::Key_Space ? QStringLiteral(" ")
                                                : QStringLiteral("\r");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(&target, &press);
    // A button is clicked by Space on the release, not on the press, so the press alone would
    // prove nothing for it. Return or Escape may already have closed the box by now; the box
    // object has to survive until deferred deletions are flushed.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(&target, &release);
}

class QtDeletionAlertTest : public ::testing::Test {
protected:
    // Asks about `name`; the answer lands in `answer`.
    QMessageBox& ask(const std::string& name = "Atlas Maps") {
        alert->showDeletionAlert(promptFor(name), [this](bool confirmed) {
            ++answers;
            answer = confirmed;
        });
        // The box just opened is the last in the list.
        return *alert->openBoxesForTesting().back();
    }
    static void waitUntilShown(QMessageBox& box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    std::unique_ptr<QtDeletionAlert> alert = std::make_unique<QtDeletionAlert>();
    // Empty means unanswered, which a plain bool could not tell apart from a "no".
    std::optional<bool> answer;
    int answers = 0;
};

TEST_F(QtDeletionAlertTest, TheQuestionIsPlainTextAboveTheLauncherAndDoesNotBlock) {
    QWindow launcher;
    launcher.setGeometry(0, 0, 800, 600);
    launcher.show();
    launcher.requestActivate();
    // The launcher must be the active window before ask() runs, because the box is expected to
    // become transient for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&launcher));

    QMessageBox& box = ask("<b>Evil</b> <img src=\"x\">");

    EXPECT_FALSE(answer.has_value()) << "answered before the user did";
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.windowModality(), Qt::NonModal);
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), QString::fromUtf8("Delete “<b>Evil</b> <img src=\"x\">”?"));
    const QList<QAbstractButton*> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Delete");
    EXPECT_EQ(buttons[0]->objectName(), "palisor.delete.confirm");
    EXPECT_EQ(buttons[1]->text(), "Cancel");
    EXPECT_EQ(buttons[1]->objectName(), "palisor.delete.cancel");
    EXPECT_EQ(box.defaultButton(), buttons[0]);
    EXPECT_EQ(box.escapeButton(), buttons[1]);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), &launcher);
}

TEST_F(QtDeletionAlertTest, EachWayOfAnsweringAnswersOnceAndClosesTheBox) {
    struct Case {
        const char* way;
        std::function<void(QMessageBox&)> act;
        bool confirmed;
    };
    const std::vector<Case> cases = {
        {"Return", [](QMessageBox& box) { sendKey(box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox& box) { sendKey(box, Qt::Key_Escape); }, false},
        {"Delete button", [](QMessageBox& box) { box.buttons()[0]->click(); }, true},
        {"Cancel button", [](QMessageBox& box) { box.buttons()[1]->click(); }, false},
        {"closing", [](QMessageBox& box) { box.close(); }, false},
    };
    for (const Case& c : cases) {
        // All cases share the fixture, so without this reset the second one would count 2 answers.
        answer.reset();
        answers = 0;
        QMessageBox& box = ask();
        waitUntilShown(box);
        c.act(box);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 1) << c.way;
        EXPECT_EQ(answer, c.confirmed) << c.way;
        EXPECT_TRUE(alert->openBoxesForTesting().empty()) << c.way;
        // processEvents() does not carry out deferred deletions here, so they are flushed by hand.
        // `box` must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(QtDeletionAlertTest, KeysBeforeTheBoxIsOnScreenAndHeldKeysNeverAnswer) {
    QMessageBox& box = ask();
    // The keys below test something only while the box has a window that is not exposed; on a
    // platform that exposes it at once the test stops here.
    ASSERT_FALSE(box.windowHandle()->isExposed()) << "the box is on screen at once here";
    sendKey(box, Qt::Key_Return);
    ASSERT_FALSE(answer.has_value()) << "a Return typed before the box was shown deleted";
    // Aimed at the button itself, past the box's own key handling.
    sendKey(*box.buttons()[0], Qt::Key_Space);
    ASSERT_FALSE(answer.has_value()) << "a Space typed before the box was shown deleted";

    waitUntilShown(box);
    sendKey(box, Qt::Key_Return, true);
    ASSERT_FALSE(answer.has_value()) << "a held Return deleted";

    // A fresh key after the ignored ones still answers, so the box was not simply deaf to keys.
    sendKey(box, Qt::Key_Escape);
    EXPECT_EQ(answer, false);
}

TEST_F(QtDeletionAlertTest, ABoxStillOpenWhenTheAlertGoesIsClosedUnanswered) {
    QPointer<QMessageBox> box = &ask();
    waitUntilShown(*box);

    alert.reset();

    // Nothing flushes deferred deletions in between, so the alert's destructor has to delete the
    // box directly.
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(answers, 0);
}

} // namespace
} // namespace velmora::qt
