/*
 * Checks how a marker file left by a store migration makes the next run clear the remembered login
 * item flag. The fixture starts with the flag set in the effective preferences, and the tests vary
 * the marker, the services, the write policy and the removal. Together they pin the order: the
 * cleared flag is saved first and the marker goes last, so a failure in between leaves the marker
 * for another try.
 */
#include "runtime/LoginItemReset.h"

#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "storage/LayoutStore.h"
#include "storage/StoreMigration.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;
using diagnostics::DiagnosticCategory;
using storage::StoreMigration;
using Line = std::pair<DiagnosticCategory, std::string>;

class LoginItemResetTest : public ::testing::Test {
protected:
    LoginItemResetTest() {
        bootstrapped = base::runToCompletion(
            executor, coordinator::AppServices::bootstrap(layoutStore, preferencesStore, executor));
        core::PreferencesDocument registered = bootstrapped.services->effectivePreferences();
        // Set in the effective preferences without a save, so a preferences.json that turns up
        // later was written by the reset.
        registered.loginItemRegistered = true;
        bootstrapped.services->setEffectivePreferences(registered);
    }

    fs::path marker() const { return folder.path() / StoreMigration::markerFileName; }
    // An empty file is enough, since its presence is the signal. The temporary stream closes it at
    // the end of the statement.
    void placeMarker() const { std::ofstream(marker()).flush(); }

    // Takes the services as a pointer so that a test can pass null; the overload below uses the
    // bootstrapped ones.
    void reset(coordinator::AppServices* services) {
        base::runToCompletion(executor,
                              resetLoginItemFlagAfterMigration(
                                  folder.path(), services, &preferencesStore, files,
                                  [this](DiagnosticCategory category, std::string message) {
                                      lines.emplace_back(category, std::move(message));
                                  }));
    }
    void reset() { reset(bootstrapped.services.get()); }

    bool effectiveFlag() const {
        return bootstrapped.services->effectivePreferences().loginItemRegistered;
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor executor;
    storage::LayoutStore layoutStore{folder.path(), files, executor};
    storage::PreferencesStore preferencesStore{folder.path(), files, executor};
    coordinator::AppServices::Bootstrapped bootstrapped;
    std::vector<Line> lines;
};

TEST_F(LoginItemResetTest, WithoutTheMarkerNothingIsWritten) {
    reset();
    EXPECT_FALSE(fs::exists(folder.path() / "preferences.json"));
    EXPECT_TRUE(effectiveFlag());
    EXPECT_TRUE(lines.empty());

    placeMarker();
    reset(nullptr); // no services: the marker waits for a run that has them
    EXPECT_TRUE(fs::exists(marker()));
    // Without services nothing is saved either, not even straight through the preferences store
    // that was passed along.
    EXPECT_FALSE(fs::exists(folder.path() / "preferences.json"));
}

TEST_F(LoginItemResetTest, TheMarkerClearsTheSavedFlagAndGoes) {
    placeMarker();
    reset();
    EXPECT_FALSE(effectiveFlag());
    EXPECT_FALSE(fs::exists(marker()));
    std::ifstream saved(folder.path() / "preferences.json");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text.
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"loginItemRegistered\": false"), std::string::npos) << text;
    EXPECT_EQ(lines, (std::vector<Line>{
                         {DiagnosticCategory::system, "login item flag reset after migration"}}));
}

TEST_F(LoginItemResetTest, AReadOnlyStoreKeepsTheMarkerAndNamesTheError) {
    placeMarker();
    // Makes the save fail while the marker is there and the services are present.
    base::runToCompletion(
        executor, preferencesStore.configureWritePolicy(storage::StoreWritePolicy::readOnly));
    reset();
    // The flag in memory follows the save: when nothing could be stored, it keeps its old value,
    // so memory and disk do not drift apart.
    EXPECT_TRUE(effectiveFlag());
    EXPECT_TRUE(fs::exists(marker()));
    EXPECT_EQ(lines, (std::vector<Line>{
                         {DiagnosticCategory::error,
                          "login item flag not reset after migration: Velmora.LauncherError 4"}}));
}

TEST_F(LoginItemResetTest, AMarkerThatCannotBeRemovedStaysForTheNextStart) {
    placeMarker();
    // Aimed at the marker's path alone, so the save before it still works.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::remove, marker(),
                        base::SystemError::fromErrno(EACCES));
    reset();
    EXPECT_FALSE(effectiveFlag()); // the save went through
    EXPECT_TRUE(fs::exists(marker()));
    // The line gives the error's domain and code; 13 is EACCES on Linux. The success line is
    // absent although the flag was cleared.
    EXPECT_EQ(lines, (std::vector<Line>{{DiagnosticCategory::error,
                                         "migration marker not removed: NSPOSIXErrorDomain 13"}}));
}

} // namespace
} // namespace velmora::runtime
