/*
 * Covers the login item from the bare decision up to a whole run. The first tests call
 * LoginItemService with lambdas in place of a system; the fixture then puts LiveShellServices over
 * a temporary home, where the login item and the dock icon are desktop entries on disk. The last
 * test joins these with the preferences: a successful registration is remembered and not repeated,
 * and a refused one leaves nothing remembered.
 */
#include "runtime/LoginItemService.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "coordinator/AppServices.h"
#include "runtime/LiveShellServices.h"
#include "runtime/LoginItemRegistration.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;

TEST(LoginItemServiceTest, DescribesEveryStatusAndUnknownCodes) {
    // The cast makes a value that has no enumerator. It must come out with its number, as
    // "unknown(7)", so that a log line still tells which code was seen.
    const std::vector<std::pair<LoginItemStatus, std::string>> cases = {
        {LoginItemStatus::notRegistered, "notRegistered"},
        {LoginItemStatus::enabled, "enabled"},
        {LoginItemStatus::requiresApproval, "requiresApproval"},
        {LoginItemStatus::notFound, "notFound"},
        {static_cast<LoginItemStatus>(7), "unknown(7)"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(LoginItemService::describe(status), text);
    }
}

TEST(LoginItemServiceTest, RegistersOnlyWhenNotRegisteredBefore) {
    int registrations = 0;
    LoginItemStatus status = LoginItemStatus::notRegistered;
    // Reads the variable by reference. As registerItem changes it, the "enabled" in the first
    // outcome proves that the status is read after the registration and not before.
    const auto readStatus = [&] { return status; };
    const auto registerItem = [&] {
        ++registrations;
        status = LoginItemStatus::enabled;
    };

    EXPECT_EQ(LoginItemService::registerIfNeeded(false, readStatus, registerItem),
              (LoginItemService::Outcome{true, "enabled"}));
    // Once remembered, never again, even when the user has removed the item meanwhile.
    status = LoginItemStatus::notRegistered;
    // The first argument decides: with true, a status of notRegistered is reported but not acted
    // on, and the counter stays at 1.
    EXPECT_EQ(LoginItemService::registerIfNeeded(true, readStatus, registerItem),
              (LoginItemService::Outcome{false, "notRegistered"}));
    EXPECT_EQ(registrations, 1);

    // The error must not escape: it becomes an outcome that holds the message alone, without
    // domain or code, and does not count as registered.
    const auto refused = [] {
        throw base::SystemError(std::string(base::kPosixErrorDomain), EEXIST, "in the way");
    };
    EXPECT_EQ(LoginItemService::registerIfNeeded(false, readStatus, refused),
              (LoginItemService::Outcome{false, "register failed: in the way"}));
}

// The live services over a throw-away user's folders.
class LiveShellServicesTest : public ::testing::Test {
protected:
    // Without the executable the field stays unset, which stands for a program that does not know
    // its own location.
    LiveShellServices::Configuration configuration(bool withExecutable = true) const {
        LiveShellServices::Configuration configuration;
        configuration.autostartFolder = home.path() / ".config/autostart";
        configuration.applicationsFolder = home.path() / ".local/share/applications";
        if (withExecutable) {
            // A folder name with a space, so the path needs care in a desktop entry. No file is
            // created there: registering and pinning work all the same, while a relaunch is
            // refused.
            configuration.executable = home.path() / "Velmora App" / "velmora";
        }
        return configuration;
    }

    base::TemporaryDirectory home;
    base::LiveFileSystem files;
};

TEST_F(LiveShellServicesTest, TheLoginItemAndTheDockIconAreDesktopEntries) {
    LiveShellServices services(configuration(), files);
    EXPECT_EQ(services.loginItemStatus(), LoginItemStatus::notRegistered);
    const LoginItemService::Outcome outcome = LoginItemService::registerIfNeeded(
        false, [&] { return services.loginItemStatus(); }, [&] { services.registerLoginItem(); });
    EXPECT_EQ(outcome, (LoginItemService::Outcome{true, "enabled"}));
    EXPECT_TRUE(
        fs::is_regular_file(home.path() / ".config/autostart/com.quillhaven.velmora.desktop"));

    EXPECT_FALSE(services.isDockPinned());
    // An empty result means success; a failure would return its reason as text.
    EXPECT_EQ(services.addToDock(), std::nullopt);
    EXPECT_TRUE(services.isDockPinned());
    EXPECT_TRUE(fs::is_regular_file(home.path() /
                                    ".local/share/applications/com.quillhaven.velmora.desktop"));

    // The relaunch is only asked for; a missing binary is refused at once.
    EXPECT_THROW(services.relaunch(), base::SystemError);
    // The refused call must leave no request behind, or a relaunch would be tried later anyway.
    EXPECT_EQ(services.relaunchIfRequested(), std::nullopt);
}

TEST_F(LiveShellServicesTest, WithoutItsOwnLocationNothingCanBeStarted) {
    LiveShellServices services(configuration(false), files);
    // With no program to start, the status is notFound, not notRegistered, so the two cases can be
    // told apart.
    EXPECT_EQ(services.loginItemStatus(), LoginItemStatus::notFound);
    EXPECT_THROW(services.registerLoginItem(), base::SystemError);
    EXPECT_EQ(services.addToDock(), "the program's own location is unknown");
    EXPECT_FALSE(services.isDockPinned());
    EXPECT_THROW(services.relaunch(), base::SystemError);
    // The refusals come before any folder is created, so the home is still empty.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST_F(LiveShellServicesTest, TheRunRegistersOnceAndRemembersItInThePreferences) {
    LiveShellServices shell(configuration(), files);
    // Built from ready results with default contents, so no store is involved and the flag starts
    // out false.
    coordinator::AppServices services(storage::LayoutStore::LoadResult::ready({}, false),
                                      storage::PreferencesLoadResult::ready({}));
    base::ManualExecutor main;
    std::vector<std::string> lines;
    int changes = 0;
    LoginItemRegistration::Context context;
    context.services = &services;
    context.shellServices = &shell;
    // Counts the calls, so the test can tell a run that saved the flag from one that left the
    // preferences alone.
    context.updatePreferences = [&](PreferencesChange change) -> base::Task<void> {
        core::PreferencesDocument preferences = services.effectivePreferences();
        change(preferences);
        services.setEffectivePreferences(preferences);
        ++changes;
        co_return;
    };
    context.log = [&](diagnostics::DiagnosticCategory category, std::string line) {
        EXPECT_EQ(category, diagnostics::DiagnosticCategory::system);
        lines.push_back(std::move(line));
    };

    EXPECT_TRUE(base::runToCompletion(main, LoginItemRegistration::registerIfNeeded(context))
                    .registeredNow);
    EXPECT_TRUE(services.effectivePreferences().loginItemRegistered);
    // The user removes the item; it stays removed.
    fs::remove(home.path() / ".config/autostart/com.quillhaven.velmora.desktop");
    // The entry is gone but the flag is still set, and the flag wins. Going by the status alone
    // would bring back an item the user had removed.
    EXPECT_FALSE(base::runToCompletion(main, LoginItemRegistration::registerIfNeeded(context))
                     .registeredNow);
    // The second run did not touch the preferences.
    EXPECT_EQ(changes, 1);

    // A refused registration is tried again next time: nothing is remembered.
    coordinator::AppServices fresh(storage::LayoutStore::LoadResult::ready({}, false),
                                   storage::PreferencesLoadResult::ready({}));
    // The first services already remember a registration and would stop the attempt early; fresh
    // ones let it reach the shell.
    context.services = &fresh;
    // A directory sits where the entry file belongs, so writing the entry fails.
    fs::create_directories(home.path() / ".config/autostart/com.quillhaven.velmora.desktop");
    const auto refused =
        base::runToCompletion(main, LoginItemRegistration::registerIfNeeded(context));
    EXPECT_FALSE(refused.registeredNow);
    EXPECT_FALSE(fresh.effectivePreferences().loginItemRegistered);
    // One line for each of the three runs, whether or not it registered. Asserted because the
    // lines are indexed next.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "login item registered status=enabled");
    EXPECT_EQ(lines[1], "login item unchanged status=notRegistered");
    EXPECT_TRUE(lines[2].starts_with("login item unchanged status=register failed: ")) << lines[2];
}

} // namespace
} // namespace velmora::runtime
