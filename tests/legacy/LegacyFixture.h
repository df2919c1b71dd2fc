#pragma once

#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "core/model/AppRecord.h"
#include "core/model/CatalogSnapshot.h"
#include "legacy/LegacyLaunchpadReader.h"
#include "legacy/LegacyLayout.h"
#include "legacy/LegacyUnavailableReason.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::legacy {

// Failure messages name reasons and layouts readably.
void PrintTo(LegacyUnavailableReason reason, std::ostream* out);
void PrintTo(const LegacyLayout& layout, std::ostream* out);
void PrintTo(const LegacyLaunchpadReader::ReadResult& result, std::ostream* out);

namespace testsupport {

// Runs scripts/make-legacy-db on the JSON `description`, writing "db" (and its companions for
// a description with changes) into `folder`.
void makeDatabase(std::string_view description, const std::filesystem::path& folder);
// Runs the fixed statements `sql` on the database file `database`, opened for writing.
void execute(const std::filesystem::path& database, const char* sql);

// An installed application with a bundle identifier; its id is "bundle:" and the identifier.
core::AppRecord installed(const std::string& bundleID, const std::string& name = "",
                          bool isAppStoreGame = false);
// A catalog of `apps` in that order.
core::CatalogSnapshot catalog(std::vector<core::AppRecord> apps);

// A folder entry.
LegacyLayout::Entry folder(std::string name, std::vector<std::string> bundleIDs);
// An application entry.
LegacyLayout::Entry app(std::string bundleID);

} // namespace testsupport

// A home folder with the earlier launcher's database folder in it, a temporary root for the
// reader's private copies, and a reader over both.
class LegacyFixture : public ::testing::Test {
protected:
    // Builds the database of `description` in the home's database folder.
    void makeHomeDatabase(std::string_view description) const {
        testsupport::makeDatabase(description, databaseDirectory());
    }

    std::filesystem::path databaseDirectory() const {
        return home.path() / "Library/Darwin/com.apple.dock.launchpad/db";
    }
    std::filesystem::path temporaryRoot() const { return home.path() / "tmp"; }

    // A reader of the home's database folder through the fault-injecting file system.
    LegacyLaunchpadReader reader() {
        return LegacyLaunchpadReader(databaseDirectory(), temporaryRoot(), files, readExecutor);
    }
    // Reads the home's database; also checks that no private copy is left behind.
    LegacyLaunchpadReader::ReadResult read();

    // The entries of the temporary root.
    std::vector<std::string> temporaryEntries() const;

    void SetUp() override;

    base::TemporaryDirectory home;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor readExecutor;
};

} // namespace velmora::legacy
