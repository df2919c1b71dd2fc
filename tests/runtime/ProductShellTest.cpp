// The product shell over a real runtime: its start on a first and a later run, the snapshot,
// the settings panel following the launcher, changes from the menus reaching the preferences
// file and the open panel, and the earlier layout's offer and restore.
#include "runtime/RuntimeTesting.h"

#include "core/model/LayoutDocumentJson.h"
#include "core/model/PreferencesDocumentJson.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "presentation/window/ActiveSpaceObserving.h"
#include "runtime/EntryStatusTexts.h"
#include "runtime/ProductShell.h"
#include "shell/ShellTesting.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace velmora::runtime::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Tells items still held from items ever made: an icon that is hidden and shown again leaves
// `alive` at 1 and `made` at 2.
class FakeStatusBar final : public ui::StatusBar {
public:
    // Counts itself in and out through a reference to the bar's counter, so the bar has to outlive
    // its items.
    struct Item final : ui::StatusItem {
        explicit Item(int& alive) : alive_(alive) { ++alive_; }
        ~Item() override { --alive_; }
        int& alive_;
    };
    std::unique_ptr<ui::StatusItem> makeItem(const ui::StatusItemAppearance&,
                                             MenuSource menu) override {
        ++made;
        // Kept so that a test can open the menu as the user would: each call of lastMenu() asks
        // the source for the menu anew.
        lastMenu = std::move(menu);
        return std::make_unique<Item>(alive);
    }
    int made = 0;
    int alive = 0;
    MenuSource lastMenu;
};

class FakeShellServices final : public ShellServices {
public:
    // The status follows the registrations. The fake belongs to the fixture and survives endRun(),
    // so a second run finds the login item enabled already.
    LoginItemStatus loginItemStatus() const override {
        return registrations > 0 ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
    }
    void registerLoginItem() override { ++registrations; }
    bool isDockPinned() const override { return pinned; }
    std::optional<std::string> addToDock() override { return dockFailure; }
    void relaunch() override { ++relaunches; }
    std::optional<base::SystemError> relaunchIfRequested() override { return std::nullopt; }

    int registrations = 0;
    bool pinned = false;
    std::optional<std::string> dockFailure = std::nullopt;
    int relaunches = 0;
};

class FakeSpaces final : public presentation::ActiveSpaceObserving {
public:
    Cancel observeActiveSpaceChanges(std::function<void()> handler) override {
        handlers.push_back(std::move(handler));
        // Cancelling does nothing here: the handler stays listed, and a later switchDesktop()
        // would still call it.
        return [] {};
    }
    void switchDesktop() const {
        for (const auto& handler : handlers) {
            handler();
        }
    }
    std::vector<std::function<void()>> handlers;
};

// The first item of `menu` (or of its submenus) titled `title`.
const ui::Menu::Item* itemTitled(const ui::Menu& menu, std::string_view title) {
    for (const ui::Menu::Item& item : menu.items()) {
        // An item that opens a submenu is never the result, even when its title matches; the
        // search goes into its submenu instead, before moving on to the next item.
        if (item.title == title && !item.submenu) {
            // Points into `menu`, so callers keep the menu in a local variable for as long as they
            // use the item.
            return &item;
        }
        if (item.submenu) {
            if (const ui::Menu::Item* inner = itemTitled(*item.submenu, title)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// Adds a shell with faked panels, status bar, services and desktops to the harness's runtime.
// Tests call startShell() themselves, so they can prepare the home before the first bootstrap.
class ProductShellTest : public RuntimeHarness {
protected:
    // The shell refers to the runtime, so it goes before the harness's destructor shuts the
    // runtime down.
    ~ProductShellTest() override { shell.reset(); }

    // Bootstraps the runtime over the harness's home and starts a shell on it.
    void startShell() {
        RuntimePlatform composed = platform();
        // The harness's platform() leaves this field alone; without it the desktop switches of the
        // fake would not reach the run.
        composed.activeSpaces = &spaces;
        runtime = std::make_unique<AppRuntime>(std::move(composed));
        bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
        // Lets the bootstrap finish before a shell is built over its runtime.
        main.runUntilIdle();
        ProductShellPlatform shellPlatform;
        shellPlatform.panels = &panels;
        shellPlatform.statusBar = &statusBar;
        shellPlatform.services = &services;
        shellPlatform.terminate = [this] { ++terminations; };
        shell = std::make_unique<ProductShell>(*runtime, LaunchMode::normal(), shellPlatform);
        shell->start();
        main.runUntilIdle();
    }
    // Ends the run in order, keeping the home.
    void endRun() {
        // The shell refers to the runtime and has to go first. The executor then runs what the
        // shutdown left queued while the runtime still exists. The fakes stay as well, with their
        // counts, so the next startShell() is a later run of the same user.
        shell.reset();
        runtime->shutdown();
        main.runUntilIdle();
        runtime.reset();
    }
    // Reads the file on disk, so a change shows here only once it has been saved; effective()
    // gives the running services' view instead.
    core::PreferencesDocument savedPreferences() const {
        return core::decodePreferencesDocument(
            base::parseJson(contentsOf(storeDirectory() / "preferences.json")));
    }
    // The reference belongs to the running services, so it must not be kept past endRun().
    const core::PreferencesDocument& effective() const {
        return runtime->services()->effectivePreferences();
    }
    // Shows the launcher and lets it settle fully shown.
    void showLauncher() {
        // toggle() reverses the current direction, so this expects a hidden launcher. A single
        // tick of 1 carries the movement to its end, where the tests use 0.03 to stop on the way.
        runtime->display().toggle();
        runtime->display().tick(1);
        main.runUntilIdle();
    }

    shell::testing::FakeShellPanels panels;
    FakeStatusBar statusBar;
    FakeShellServices services;
    FakeSpaces spaces;
    int terminations = 0;
    std::unique_ptr<ProductShell> shell;
};

TEST_F(ProductShellTest, AFirstRunOpensTheFirstRunPanelAndALaterRunOnlyTheStatusItem) {
    startShell();
    ASSERT_NE(panels.onboardingPanel, nullptr);
    EXPECT_TRUE(panels.onboardingPanel->visible);
    EXPECT_EQ(statusBar.alive, 1);
    EXPECT_EQ(services.registrations, 1);
    EXPECT_TRUE(effective().loginItemRegistered);

    panels.onboardingPanel->close();
    main.runUntilIdle();
    EXPECT_EQ(shell->onboarding(), nullptr);
    EXPECT_TRUE(savedPreferences().onboardingShown);
    EXPECT_TRUE(savedPreferences().loginItemRegistered);
    EXPECT_FALSE(shell->legacyOffer().hasPendingPrompt()) << "this home has no earlier layout";
    EXPECT_EQ(panels.promptPanel, nullptr);
    // Reading the messages shuts the runtime down, so it comes after everything else asked of the
    // first run.
    const std::vector<std::string> firstRun = loggedMessages();
    EXPECT_THAT(firstRun, Contains("login item registered status=enabled"));

    endRun();
    // The fake panels outlive the run; without this the first run's pointer would pass for a newly
    // opened panel.
    panels.onboardingPanel = nullptr;
    startShell();
    EXPECT_EQ(panels.onboardingPanel, nullptr);
    // The count includes the first run, so 1 means that the later run registered nothing.
    EXPECT_EQ(services.registrations, 1);
    EXPECT_THAT(loggedMessages(), Contains("login item unchanged status=enabled"));
}

TEST_F(ProductShellTest, TheSnapshotTellsTheRunsState) {
    startShell();
    // Set after the start, so the snapshot below has to ask the services for the current state
    // rather than repeat what held at launch.
    services.pinned = true;
    const shell::SettingsSnapshot snapshot = shell->settingsSnapshot();
    EXPECT_EQ(snapshot.preferences, effective());
    EXPECT_TRUE(snapshot.accessibilityTrusted);
    EXPECT_EQ(snapshot.hotCornerStatus, "Off \u2014 macOS handles it");
    EXPECT_EQ(snapshot.hotkeyStatus, "Not ready: record a shortcut");
    EXPECT_EQ(snapshot.launchpadKeyStatus, "Not ready") << "this platform gives no takeover tap";
    EXPECT_FALSE(snapshot.hotCornerConflict);
    EXPECT_TRUE(snapshot.dockPinned);
    EXPECT_EQ(snapshot.version, runtime->platform().bundle.shortVersion.value_or(std::string("?")));
    EXPECT_EQ(snapshot.statusMessage, std::nullopt);
    EXPECT_FALSE(snapshot.legacyRestoreAvailable);
    EXPECT_EQ(snapshot.update.text, std::nullopt);

    services.dockFailure = "no applications folder";
    shell->addToDock();
    // No executor run is needed in between: the message is in place when addToDock() returns.
    EXPECT_EQ(shell->settingsSnapshot().statusMessage,
              "Could not add to the Dock: no applications folder");
    services.dockFailure = std::nullopt;
    shell->addToDock();
    EXPECT_EQ(shell->settingsSnapshot().statusMessage, std::nullopt);
}

TEST(EntryStatusTextsTest, EachColumnTakesTheFirstRowThatApplies) {
    using Facts = EntryStatusTexts::Facts;
    // The baseline in which every column reads "Ready". Each case spoils a few facts, so a text
    // that changes can be traced to them.
    Facts ready;
    ready.entries = {true, true, true, true};
    ready.trusted = true;
    ready.permissionPane = "Accessibility";
    ready.takeoverTapInstalled = true;
    ready.inputRunning = true;
    ready.shortcutRecorded = true;
    ready.hotkeyEnabled = true;
    ready.cornerChosen = true;
    ready.cornerWatched = true;
    struct Case {
        std::string name;
        std::function<void(Facts&)> change;
        std::vector<std::string> texts; // pinch, key, shortcut, corner
    };
    const std::vector<Case> cases = {
        {"all ready", [](Facts&) {}, {"Ready", "Ready", "Ready", "Ready"}},
        {"switched off",
         [](Facts& f) {
             f.entries = {false, false, false, false};
         },
         std::vector<std::string>(4, "Off \u2014 macOS handles it")},
        {"conflict",
         [](Facts& f) {
             // The corner is switched off as well, which shows the order of the rows: off wins
             // over the conflict, while the three other columns name the running launcher.
             f.conflict = true;
             f.conflictingLauncherName = "Other";
             f.entries.hotCorner = false;
         },
         {"Paused: Other is running", "Paused: Other is running", "Paused: Other is running",
          "Off \u2014 macOS handles it"}},
        {"untrusted, nothing recorded, no corner",
         [](Facts& f) {
             // Missing trust holds back only the pinch and the key. The shortcut and the corner
             // ask for their own missing choice instead, although trust is gone for them too.
             f.trusted = false;
             f.shortcutRecorded = false;
             f.cornerChosen = false;
         },
         {"Not ready: allow Accessibility", "Not ready: allow Accessibility",
          "Not ready: record a shortcut", "Not ready: choose a corner"}},
        {"tap but input not running",
         [](Facts& f) { f.inputRunning = false; },
         {"Not ready", "Ready", "Ready", "Ready"}},
        {"entries not applied",
         [](Facts& f) {
             f.hotkeyEnabled = false;
             f.cornerWatched = false;
             // The lost tap alone accounts for two columns, the pinch and the key; the two facts
             // above account for the shortcut and the corner.
             f.takeoverTapInstalled = false;
         },
         {"Not ready", "Not ready", "Not ready", "Not ready"}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no change carries over into the next one.
        Facts facts = ready;
        c.change(facts);
        const EntryStatusTexts texts = EntryStatusTexts::make(facts);
        EXPECT_EQ((std::vector<std::string>{texts.pinch, texts.launchpadKey, texts.hotkey,
                                            texts.hotCorner}),
                  c.texts)
            << c.name;
    }
}

TEST_F(ProductShellTest, SettingsOpenedWhileHiddenRiseWithTheLauncherAndStayWhenItFallsBack) {
    startShell();
    shell->showSettings();
    shell::testing::FakePanelWindow& panel = *panels.settingsPanel;
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.level(), shell::PanelLevel::normal);
    // Opened while the launcher was hidden, the panel is not tied to it. This is what keeps it
    // open at the end of the test.
    EXPECT_FALSE(shell->settingsFollowLauncher());

    runtime->display().toggle(); // on its way up
    runtime->display().tick(0.03);
    // Makes sure that the tick stopped on the way: the panel has to be raised while the launcher
    // is still moving, not just once it has arrived.
    ASSERT_TRUE(runtime->display().state().settling());
    EXPECT_EQ(panel.level(), shell::PanelLevel::aboveLauncher);
    runtime->display().toggle(); // and back down
    runtime->display().tick(1);
    main.runUntilIdle();
    ASSERT_TRUE(runtime->display().state().isHidden());
    EXPECT_EQ(panel.level(), shell::PanelLevel::normal);
    EXPECT_TRUE(panel.visible);
    // A panel that does not follow the launcher is not faded with it either.
    EXPECT_EQ(panel.alpha(), 1);
}

TEST_F(ProductShellTest, SettingsOpenedOverTheLauncherFadeWithItAndCloseWhenItIsGone) {
    startShell();
    showLauncher();
    // The order matters: opening the settings after the launcher is shown is what makes them
    // follow it.
    shell->showSettings();
    shell::testing::FakePanelWindow& panel = *panels.settingsPanel;
    EXPECT_EQ(panel.level(), shell::PanelLevel::aboveLauncher);
    EXPECT_TRUE(shell->settingsFollowLauncher());

    runtime->display().toggle();
    runtime->display().tick(0.03);
    const double progress = runtime->display().state().progress();
    // Strictly between the ends, the comparison below means something; at 0 or 1 a panel that is
    // simply hidden or opaque could match by chance.
    ASSERT_GT(progress, 0);
    ASSERT_LT(progress, 1);
    EXPECT_DOUBLE_EQ(panel.alpha(), progress);
    runtime->display().tick(1);
    main.runUntilIdle();
    EXPECT_FALSE(panel.visible);
    // The fade is undone once the panel is closed, so it does not stay transparent for its next
    // opening.
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_FALSE(shell->settingsFollowLauncher());
}

TEST_F(ProductShellTest, MenuChangesAreSavedAndShowInTheOpenPanel) {
    startShell();
    shell->showSettings();
    ASSERT_TRUE(runtime->viewController()->backgroundMenuProvider);
    // Held in a local because itemTitled() returns a pointer into this menu.
    const auto background = runtime->viewController()->backgroundMenuProvider();
    itemTitled(*background, "Name")->action();
    main.runUntilIdle();
    EXPECT_EQ(savedPreferences().sortMode, core::SortMode::name);
    EXPECT_EQ(shell->settingsController().model().snapshot().preferences.sortMode,
              core::SortMode::name)
        << "the saved change refreshes the open panel";

    // The status item's menu is made as it opens: it shows the new order and changes it too.
    const auto status = statusBar.lastMenu();
    EXPECT_TRUE(itemTitled(*status, "Name")->checked);
    itemTitled(*status, "Date Added")->action();
    main.runUntilIdle();
    EXPECT_EQ(savedPreferences().sortMode, core::SortMode::dateAdded);

    shell->changePreferences([](core::PreferencesDocument& p) { p.showMenuBarIcon = false; });
    main.runUntilIdle();
    EXPECT_EQ(statusBar.alive, 0);
    shell->changePreferences([](core::PreferencesDocument& p) { p.showMenuBarIcon = true; });
    main.runUntilIdle();
    EXPECT_EQ(statusBar.alive, 1);
    // Hiding destroyed the first item and showing made a second, so two were made in all and one
    // is alive.
    EXPECT_EQ(statusBar.made, 2);
}

TEST_F(ProductShellTest, CheckingForUpdatesOpensSettingsAtTheUpdateRowOnce) {
    startShell();
    shell->checkForUpdates();
    main.runUntilIdle();
    EXPECT_TRUE(panels.settingsPanel->visible);
    EXPECT_EQ(shell->settingsController().model().revealUpdateRow(), 1);
    shell->checkForUpdates();
    main.runUntilIdle();
    // The second check finds the settings already open and leaves the count at 1, so the row is
    // not revealed again.
    EXPECT_EQ(shell->settingsController().model().revealUpdateRow(), 1);
    EXPECT_TRUE(shell->hasVisiblePanel());
}

TEST_F(ProductShellTest, TheOpeningOfSettingsAndADesktopSwitchSoonAfterAreLogged) {
    startShell();
    spaces.switchDesktop(); // before any opening: nothing
    shell->showSettings();
    main.advance(0.6);
    // Together with the step before, 0.6 + 1.9 = 2.5 s have passed since the opening, the time the
    // expected line gives.
    main.advance(1.9);
    spaces.switchDesktop();
    main.advance(0.5);
    spaces.switchDesktop(); // 3 s after: nothing
    // This shuts the run down, so all three desktop switches have to come before it.
    const std::vector<std::string> lines = loggedMessages();
    EXPECT_THAT(lines,
                Contains("settings shown onActiveSpace=true visible=true launcherShown=false"));
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.starts_with("active space changed"); }),
              1);
    EXPECT_THAT(lines, Contains("active space changed 2.50 s after opening settings"));
}

TEST_F(ProductShellTest, TheEarlierLayoutIsOfferedAfterTheFirstRunPanelAndRestoredAfterABackup) {
    fs::copy(fs::path(VELMORA_DEMO_HOME) / "Library", home.path() / "Library",
             fs::copy_options::recursive);
    // The harness has already put its own applications into this folder; skip_existing keeps them
    // and adds the demo ones around them. Both copies have to be in place before the bootstrap
    // looks at the home.
    fs::copy(fs::path(VELMORA_DEMO_HOME) / "Applications", home.path() / "Applications",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    startShell();
    ASSERT_NE(panels.onboardingPanel, nullptr);
    // The offer exists from the start but has no panel yet; closing the first-run panel is what
    // brings it up.
    EXPECT_TRUE(shell->legacyOffer().hasPendingPrompt());
    EXPECT_EQ(panels.promptPanel, nullptr) << "held back behind the first-run panel";

    panels.onboardingPanel->close();
    main.runUntilIdle();
    ASSERT_NE(panels.promptPanel, nullptr);
    EXPECT_TRUE(panels.promptPanel->visible);
    EXPECT_TRUE(savedPreferences().legacyRestorePromptShown);
    EXPECT_TRUE(shell->hasVisiblePanel());
    // A copy taken before the restore, since committed() gives the new layout afterwards.
    const core::LayoutDocument before = runtime->coordinator()->committed();

    panels.restore();
    main.runUntilIdle();
    // The stamp in the name is the harness's clock in UTC: 2026-03-14 09:26:53 becomes
    // 20260314T092653Z.
    const fs::path backup = storeDirectory() / "layout.before-restore.20260314T092653Z.json";
    ASSERT_TRUE(fs::exists(backup));
    // The backup holds the layout as it was before the restore, so the replaced one can still be
    // recovered.
    EXPECT_EQ(core::decodeLayoutDocument(base::parseJson(contentsOf(backup))), before);
    const core::LayoutDocument restored =
        core::decodeLayoutDocument(base::parseJson(contentsOf(storeDirectory() / "layout.json")));
    EXPECT_EQ(restored.folders.size(), 4u);
    // The file and the layout in memory have to agree, or the next start would bring up a
    // different one.
    EXPECT_EQ(restored, runtime->coordinator()->committed());
    EXPECT_EQ(shell->lastMessage(), "The old Launchpad layout is restored.");
    EXPECT_EQ(shell->legacyOffer().prompt(), nullptr);
    const std::vector<std::string> lines = loggedMessages();
    EXPECT_THAT(lines, Contains("first open prompt shown"));
    EXPECT_THAT(lines, Contains("backup written: layout.before-restore.20260314T092653Z.json"));
}

} // namespace
} // namespace velmora::runtime::testing
