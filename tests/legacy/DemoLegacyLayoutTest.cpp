/*
 * Guards the sample home under examples/demo-home in two ways. Its stored database must read the
 * same as one rebuilt from the JSON description, and its layout must restore onto the demo
 * applications. Both tests use the live file system and the real reader, while a manual executor
 * runs the asynchronous steps to completion.
 */
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "legacy/LegacyFixture.h"
#include "legacy/LegacyLaunchpadReader.h"
#include "legacy/LegacyRestorePlanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

namespace velmora::legacy {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VELMORA_SOURCE_DIR;
const fs::path kDemoHome = kSource / "examples/demo-home";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DemoLegacyLayoutTest : public ::testing::Test {
protected:
    // The fixture's temporary folder is the root for the reader's private copies, apart from the
    // database folder being read.
    LegacyLaunchpadReader::ReadResult readFrom(const fs::path& databaseDirectory) {
        return LegacyLaunchpadReader(databaseDirectory, temporary.path(), files, executor).read();
    }

    base::TemporaryDirectory temporary;
    base::LiveFileSystem files;
    base::ManualExecutor executor;
};

TEST_F(DemoLegacyLayoutTest, TheCommittedSampleIsWhatItsDescriptionMakes) {
    // The dereference relies on an absolute source directory, since systemDirectory() gives
    // nothing for a relative home.
    const fs::path committed = *LegacyLaunchpadReader::systemDirectory(kDemoHome);
    const base::TemporaryDirectory rebuilt;
    testsupport::makeDatabase(fileText(kSource / "scripts/demo-legacy-layout.json"),
                              rebuilt.path());
    const auto fromCommitted = readFrom(committed);
    // Two equal failures would also compare equal, so the committed sample must first prove to be
    // a layout.
    ASSERT_TRUE(std::holds_alternative<LegacyLayout>(fromCommitted));
    EXPECT_EQ(fromCommitted, readFrom(rebuilt.path()));
    EXPECT_LT(fs::file_size(committed / "db"), 16u * 1024);
}

TEST_F(DemoLegacyLayoutTest, TheSampleIsWorthRestoringOverTheDemoApplications) {
    const base::TemporaryDirectory home;
    // The home is copied, so the catalog and the probe work outside the source tree.
    files.copyTree(kDemoHome, home.path() / "home");
    catalog::AppDistributionService distribution(executor, files);
    catalog::CatalogService service(executor, {home.path() / "home/Applications"}, distribution,
                                    files, {"en"});
    const core::CatalogSnapshot snapshot = base::runToCompletion(executor, service.refresh());

    const LegacyLaunchpadReader reader(LegacyLaunchpadReader::systemDirectory(home.path() / "home"),
                                       temporary.path(), files, executor);
    const LegacyLayoutProbe probe = base::runToCompletion(executor, reader.probe(snapshot));
    ASSERT_TRUE(probe.isAvailable()) << probe.diagnosticDescription();
    // Of the 20 applications in the old layout, 16 are in the catalog and 4 are not.
    EXPECT_EQ(probe.diagnosticDescription(), "available pages=3 folders=4 entries=20 matched=16");

    const core::LayoutDocument document =
        LegacyRestorePlanner::document(probe.layout(), snapshot, 35);
    EXPECT_NO_THROW(document.validated());
    // The document holds as many identifiers as there are applications in the catalog, so those
    // the old layout lacks must be placed too.
    EXPECT_EQ(document.allAppIDs().size(), snapshot.apps.size());
}

} // namespace
} // namespace velmora::legacy
