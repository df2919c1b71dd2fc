// The settings panel in Qt Widgets over a real run of the demo home: a change made with its
// controls (Qt's test events) goes through the runtime's one preferences path into the
// preferences file, and the launcher's grid is drawn again with it.
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "core/model/PreferencesDocumentJson.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/qt/shell/QtShellPanels.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ManualMediaClock.h"
#include "presentation/display/InertForegroundEnvironment.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"
#include "runtime/AppRuntime.h"
#include "runtime/GlobalShortcutStore.h"
#include "runtime/ProductShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Passes work on to an executor it does not own, so the runtime can own one of these as its worker
// while the work still lands on the target's queue. The target must outlive it, since only a
// reference is held.
class ForwardingExecutor final : public base::Executor {
public:
    explicit ForwardingExecutor(base::Executor& target) : target_(target) {}
    void post(std::function<void()> work) override { target_.post(std::move(work)); }
    bool isCurrent() const override { return target_.isCurrent(); }

private:
    base::Executor& target_;
};

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string contentsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// Saves `image` as "<name>.png" in the build's renders folder.
void keep(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral(VELMORA_RENDERS_DIR));
    image.save(QStringLiteral(VELMORA_RENDERS_DIR "/%1.png").arg(name));
}

// Runs the runtime and the shell on one hand-driven queue over a private copy of the demo home.
// Both get raw pointers to members of this fixture, so the members have to outlive them; the
// destructor takes the two down by hand before any member goes.
class SettingsPanelInRunTest : public ::testing::Test {
protected:
    SettingsPanelInRunTest()
        : animator_(mediaClock_), server_(main_, &animator_),
          foreground_(std::make_unique<presentation::InertForegroundEnvironment>(1)) {
        // The run writes its preferences below this folder, so it works on a copy and the demo
        // home stays as it was for the next test.
        fs::copy(VELMORA_DEMO_HOME, home_.path(), fs::copy_options::recursive);
        runtime::RuntimePlatform platform;
        platform.mainExecutor = &main_;
        // One object is executor, scheduler and uptime clock, so timers and queued work move only
        // when the test drives main_.
        platform.mainScheduler = &main_;
        platform.wallClock = &wallClock_;
        platform.uptimeClock = &main_;
        platform.fileSystem = &files_;
        // Workers post back to main_, so background work also runs on this thread and
        // runUntilIdle() covers it. With real threads a drained queue would not mean that the work
        // is done.
        platform.makeWorker = [this] { return std::make_unique<ForwardingExecutor>(main_); };
        platform.bundle = runtime::BundleInfo::mainBundle();
        platform.applicationSupport = home_.path() / ".local" / "share";
        platform.homeDirectory = home_.path();
        platform.temporaryRoot = home_.path();
        platform.preferredLanguages = {"en"};
        platform.foregroundContext = &foreground_;
        platform.windowServer = &server_;
        platform.imageDecoder = &decoder_;
        platform.workspaceIcons = &icons_;
        runtime_ = std::make_unique<runtime::AppRuntime>(std::move(platform));
        // The task makes progress only while main_ is driven, so the queue is drained before the
        // shell is built on the runtime. The handle is kept in a member and so lives as long as
        // the fixture.
        bootstrap_ = base::startTask(main_, runtime_->bootstrap(runtime::LaunchMode::normal()));
        main_.runUntilIdle();
        statusBar_.setTrayAvailableForTesting(false);
        runtime::ProductShellPlatform shellPlatform;
        shellPlatform.panels = &panels_;
        shellPlatform.statusBar = &statusBar_;
        shell_ = std::make_unique<runtime::ProductShell>(*runtime_, runtime::LaunchMode::normal(),
                                                         shellPlatform);
        shell_->start();
        main_.runUntilIdle();
    }
    // The shell holds a reference to the runtime and therefore goes first. Work that shutdown()
    // queues is run while the runtime still exists, and widgets waiting in deleteLater() are
    // deleted last, because no event loop runs here to do it.
    ~SettingsPanelInRunTest() override {
        shell_.reset();
        runtime_->shutdown();
        main_.runUntilIdle();
        runtime_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finds the window by its object name among the top-level widgets. It throws when there is
    // none, so the reference returned is always to a real widget.
    QWidget& settingsWindow() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("palisor.settings")) {
                return *widget;
            }
        }
        throw std::runtime_error("no settings window");
    }
    // Reads the file from disk instead of asking the runtime, so a change that was applied but not
    // saved fails the test.
    core::PreferencesDocument savedPreferences() const {
        return core::decodePreferencesDocument(base::parseJson(
            contentsOf(home_.path() / ".local/share/com.quillhaven.velmora/preferences.json")));
    }
    QImage launcherImage() const {
        return qt::QtWindowServer::renderToImage(runtime_->windowController()->window());
    }
    // Lets queued work and the grid's animations run to their end.
    void settle() {
        // 120 steps of 1/60 second make two seconds of animation time, however long they really
        // take. The queue is drained before each step so that the step sees the latest state, and
        // once more at the end for work that the last step or Qt's events posted.
        for (int i = 0; i < 120; ++i) {
            main_.runUntilIdle();
            mediaClock_.advance(1.0 / 60);
            animator_.step(mediaClock_.now());
            QCoreApplication::processEvents();
        }
        main_.runUntilIdle();
    }

    base::TemporaryDirectory home_;
    base::ManualExecutor main_;
    base::LiveWallClock wallClock_;
    base::LiveFileSystem files_;
    ui::ManualMediaClock mediaClock_;
    ui::Animator animator_;
    qt::QtWindowServer server_;
    qt::QtImageDecoder decoder_;
    qt::QtWorkspaceIcons icons_;
    presentation::ForegroundContext foreground_;
    std::unique_ptr<runtime::AppRuntime> runtime_;
    base::TaskHandle<void> bootstrap_;
    // Looks the runtime up at each call: this member is built before the constructor's body
    // creates runtime_, so a pointer taken here would be null for good. The answer is null before
    // that and again after the runtime is reset.
    runtime::GlobalShortcutStore shortcuts_{[this]() -> input::GlobalShortcutCenter* {
        return runtime_ ? &runtime_->input().shortcuts() : nullptr;
    }};
    qt::QtShellPanels panels_{shortcuts_, QStringLiteral("Accessibility")};
    qt::QtStatusBar statusBar_;
    std::unique_ptr<runtime::ProductShell> shell_;
};

TEST_F(SettingsPanelInRunTest, TheControlsChangeThePreferencesFileAndTheGridIsDrawnAgain) {
    runtime_->display().toggle();
    runtime_->display().tick(1);
    settle();
    ASSERT_TRUE(runtime_->display().state().isVisible());
    // Taken before the settings window opens, as the picture to compare with at the end.
    const QImage before = launcherImage();
    keep(before, QStringLiteral("launcher-before-settings"));

    shell_->showSettings();
    settle();
    QWidget& window = settingsWindow();
    ASSERT_TRUE(window.isVisible());
    keep(window.grab().toImage(), QStringLiteral("settings-in-run"));
    auto* hideNames = window.findChild<QCheckBox*>(QStringLiteral("hideNames"));
    auto* morecolumns = window.findChild<QToolButton*>(QStringLiteral("columns.plus"));
    ASSERT_NE(hideNames, nullptr);
    ASSERT_NE(morecolumns, nullptr);
    // The click below toggles the box, so it turns names off only if the box starts unchecked.
    ASSERT_FALSE(hideNames->isChecked());

    // Clicks 8 pixels from the left edge at half height, on the box itself. The default point is
    // the widget's centre, which may lie beyond the label in a wide row, where a check box ignores
    // clicks.
    QTest::mouseClick(hideNames, Qt::LeftButton, {}, QPoint(8, hideNames->height() / 2));
    settle();
    QTest::mouseClick(morecolumns, Qt::LeftButton);
    settle();

    const core::PreferencesDocument saved = savedPreferences();
    EXPECT_TRUE(saved.hideNames);
    // The 8 follows from the column count the run starts with and one click on the plus button;
    // another starting count needs another number here and below.
    EXPECT_EQ(saved.gridColumns, 8);
    EXPECT_TRUE(hideNames->isChecked()) << "the switch shows the saved value";
    // The saved file and the options the grid is drawn with are checked apart, since either could
    // change without the other.
    const presentation::DisplayOptions& shown =
        runtime_->viewController()->contentForTesting().displayOptions();
    EXPECT_TRUE(shown.hideNames);
    EXPECT_EQ(shown.grid.columns, 8);
    const QImage after = launcherImage();
    keep(after, QStringLiteral("launcher-after-settings"));
    EXPECT_NE(before, after) << "the grid is drawn with the new columns and without names";
}

} // namespace
} // namespace velmora
