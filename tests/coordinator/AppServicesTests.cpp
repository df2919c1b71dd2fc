/*
 * Checks what starting the services makes of the way its two stores load. A clean start leaves
 * both stores writable, while trouble in either one closes both and is listed as an issue, with a
 * usable document still in place. The stores work on their own queue and the start runs on the
 * main executor, so a test prepares files or faults first, then runs both until idle and looks at
 * the result. Trying a real save afterwards shows which write policy each store was given.
 */
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "coordinator/AppServices.h"
#include "core/model/LauncherError.h"
#include "storage/LayoutStore.h"
#include "storage/PreferencesStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::coordinator {
namespace {

namespace fs = std::filesystem;

// Passes everything through, except that reading `brokenPath` throws an error that is not a
// system error, as a store's load never expects.
class BrokenReadFileSystem final : public base::FileSystem {
public:
    // Keeps a reference only, so the wrapped file system has to outlive this one.
    explicit BrokenReadFileSystem(base::FileSystem& inner) : inner_(inner) {}

    base::Bytes readAll(const fs::path& path, std::size_t maxBytes) const override {
        // Compared as a whole path and before the inner file system is asked, so reads of other
        // files still reach it, along with any fault injected there.
        if (path == brokenPath) {
            throw std::runtime_error("the disk is on fire");
        }
        return inner_.readAll(path, maxBytes);
    }
    base::ReplaceResult replaceAtomically(const fs::path& path, const base::Bytes& bytes,
                                          unsigned mode) override {
        return inner_.replaceAtomically(path, bytes, mode);
    }
    void replaceWithLink(const fs::path& source, const fs::path& target) override {
        inner_.replaceWithLink(source, target);
    }
    void append(const fs::path& path, const base::Bytes& bytes, unsigned mode) override {
        inner_.append(path, bytes, mode);
    }
    std::unique_ptr<base::WritableFile> createExclusive(const fs::path& path,
                                                        unsigned mode) override {
        return inner_.createExclusive(path, mode);
    }
    int renameExclusive(const fs::path& from, const fs::path& to) override {
        return inner_.renameExclusive(from, to);
    }
    void createDirectories(const fs::path& path, unsigned mode) override {
        inner_.createDirectories(path, mode);
    }
    std::optional<base::FileType> typeOf(const fs::path& path) const override {
        return inner_.typeOf(path);
    }
    std::optional<base::FileStatus> status(const fs::path& path) const override {
        return inner_.status(path);
    }
    bool exists(const fs::path& path) const override { return inner_.exists(path); }
    std::vector<std::string> list(const fs::path& directory) const override {
        return inner_.list(directory);
    }
    void remove(const fs::path& path) override { inner_.remove(path); }
    void removeAll(const fs::path& path) override { inner_.removeAll(path); }
    void copyTree(const fs::path& from, const fs::path& to) override { inner_.copyTree(from, to); }
    std::unique_ptr<base::FileLock> tryLockExclusive(const fs::path& path, unsigned mode) override {
        return inner_.tryLockExclusive(path, mode);
    }

    // Empty until a test sets it, which matches neither store's file. It can be changed between
    // loads, and stores already built on this object see the new value at their next read.
    fs::path brokenPath = {};

private:
    base::FileSystem& inner_;
};

class AppServicesTest : public ::testing::Test {
protected:
    // Writes straight to the disk, past the wrapped file systems, so injected faults do not affect
    // it. Call it before the start that should read the file.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder.path() / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The error a save of each store ends with now; nothing when it succeeds.
    std::optional<core::LauncherError> layoutSaveFailure(const core::LayoutDocument& document) {
        try {
            // The document's own revision is passed as the expected one. For a document just
            // loaded the two agree, so a refusal comes from the write policy and not from a stale
            // revision. An exception of another type is not caught and fails the test.
            base::runToCompletion(storeQueue, layoutStore.save(document, document.revision));
        } catch (const core::LauncherError& error) {
            return error;
        }
        return std::nullopt;
    }
    std::optional<core::LauncherError> preferencesSaveFailure() {
        try {
            base::runToCompletion(storeQueue, preferencesStore.save(core::PreferencesDocument{}));
        } catch (const core::LauncherError& error) {
            return error;
        }
        return std::nullopt;
    }
    // Runs the main executor and the stores' queue until both are idle.
    void settle() {
        // Work on one executor can post work to the other, so a single pass is not enough. The
        // loop ends after a pass in which neither ran anything.
        while (main.runUntilIdle() + storeQueue.runUntilIdle() > 0) {
        }
    }
    AppServices::Bootstrapped bootstrapSettled() {
        // The start hops between both executors and cannot finish on the main one alone, so its
        // result is taken only after settling.
        auto handle =
            base::startTask(main, AppServices::bootstrap(layoutStore, preferencesStore, main));
        settle();
        return handle.takeResult();
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem faulty{live};
    // Three layers in declaration order: the real disk, injected system errors, then the
    // unexpected exception. The stores use the outermost layer, so a test can choose either kind
    // of failure.
    BrokenReadFileSystem files{faulty};
    base::ManualExecutor main;
    base::ManualExecutor storeQueue;
    storage::LayoutStore layoutStore{folder.path(), files, storeQueue};
    storage::PreferencesStore preferencesStore{folder.path(), files, storeQueue};
};

TEST_F(AppServicesTest, AFirstRunOpensEverythingForWriting) {
    const auto [services, coordinator] = bootstrapSettled();

    EXPECT_FALSE(services->globalReadOnly());
    EXPECT_TRUE(services->persistenceIssues().empty());
    EXPECT_EQ(services->layoutDocument().pages.size(), 1u);
    // Revision 0 means that nothing has been saved yet; the start itself writes no layout.
    EXPECT_EQ(services->layoutDocument().revision, 0u);
    EXPECT_EQ(services->effectivePreferences(), core::PreferencesDocument{});
    EXPECT_FALSE(coordinator->isReadOnly());
    EXPECT_EQ(coordinator->committed(), services->layoutDocument());
    // Both saves going through proves that the start opened the stores, not just that it reported
    // no issues.
    EXPECT_FALSE(layoutSaveFailure(services->layoutDocument()).has_value());
    EXPECT_FALSE(preferencesSaveFailure().has_value());
}

TEST_F(AppServicesTest, ANewerPreferencesFileMakesTheWholeRunReadOnly) {
    write("preferences.json", R"({"schemaVersion": 3})");

    const auto [services, coordinator] = bootstrapSettled();

    EXPECT_TRUE(services->globalReadOnly());
    // The number in the error is the one read from the file, and this is the only issue, as the
    // missing layout file counts as a normal first run.
    EXPECT_EQ(services->persistenceIssues(),
              (std::vector<core::LauncherError>{core::LauncherError::unsupportedVersion(3)}));
    EXPECT_EQ(services->effectivePreferences(), storage::PreferencesStore::fallbackDocument());
    EXPECT_TRUE(coordinator->isReadOnly());
    // The layout loaded cleanly, yet its store is closed by the policy.
    EXPECT_EQ(layoutSaveFailure(services->layoutDocument()),
              core::LauncherError::readOnlyStore("store write policy is read-only"));
}

TEST_F(AppServicesTest, IssuesAreListedLayoutFirst) {
    // The two stores fail in different ways, one on reading and one on decoding, so that both
    // issues can be told apart in the list.
    faulty.injectFailure(base::FaultInjectingFileSystem::Operation::readAll,
                         folder.path() / "layout.json", base::SystemError::fromErrno(EACCES));
    write("preferences.json", "not json");

    const auto [services, coordinator] = bootstrapSettled();

    ASSERT_EQ(services->persistenceIssues().size(), 2u);
    EXPECT_EQ(services->persistenceIssues()[0].kind(), core::LauncherError::Kind::storageFailure);
    // Only the beginning is compared, which leaves the text after it free to vary.
    EXPECT_TRUE(services->persistenceIssues()[0].reason().starts_with("layout is read-only: "));
    EXPECT_EQ(services->persistenceIssues()[1],
              core::LauncherError::storageFailure("preferences file is not decodable"));
    EXPECT_TRUE(coordinator->isReadOnly());
}

TEST_F(AppServicesTest, ALoadThatThrowsCountsAsReadOnlyInsteadOfFailingTheStart) {
    files.brokenPath = folder.path() / "layout.json";
    // The file exists, so its absence cannot explain the result.
    write("layout.json", "{}");

    const auto [services, coordinator] = bootstrapSettled();

    EXPECT_TRUE(services->globalReadOnly());
    EXPECT_EQ(services->persistenceIssues(),
              (std::vector<core::LauncherError>{
                  core::LauncherError::storageFailure("layout could not be loaded")}));
    // The empty layout, so there is something to show.
    EXPECT_EQ(services->layoutDocument().pages.size(), 1u);
    EXPECT_TRUE(services->layoutDocument().pages[0].items.empty());
    EXPECT_TRUE(coordinator->isReadOnly());
    // The preferences loaded without trouble, yet their store is closed too: one failed load is
    // enough to stop writing everywhere.
    EXPECT_EQ(preferencesSaveFailure(),
              core::LauncherError::readOnlyStore("store write policy is read-only"));

    // Moves the fault to the other file, which makes the layout path readable again.
    files.brokenPath = folder.path() / "preferences.json";
    write("preferences.json", "{}");
    // New stores are needed because the first pair has already been loaded and closed. This one
    // points to a folder without a layout, so it loads like a first run and leaves the preferences
    // as the only issue.
    storage::LayoutStore otherLayout{folder.path() / "other", files, storeQueue};
    storage::PreferencesStore otherPreferences{folder.path(), files, storeQueue};
    auto handle =
        base::startTask(main, AppServices::bootstrap(otherLayout, otherPreferences, main));
    settle();
    const auto [other, otherCoordinator] = handle.takeResult();
    EXPECT_EQ(other->persistenceIssues(),
              (std::vector<core::LauncherError>{
                  core::LauncherError::storageFailure("preferences could not be loaded")}));
    EXPECT_EQ(other->effectivePreferences(), storage::PreferencesStore::fallbackDocument());
}

} // namespace
} // namespace velmora::coordinator
