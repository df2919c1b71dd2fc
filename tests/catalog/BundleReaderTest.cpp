/*
 * Builds bundles in a temporary directory, reads them through the live file system and compares
 * the parsed Info.plist and localized strings with what was written. Refused input shows as an
 * absent dictionary or path, not as an exception. The last two tests touch no disk: they run
 * tables of input through the static choice of a localization and the static parsing of the locale
 * variables.
 */
#include "catalog/BundleReader.h"

#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"
#include "catalog/BundleFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;
using testing::addLocalizedStrings;
using testing::makeBundle;
using testing::writeFile;

class BundleReaderTest : public ::testing::Test {
protected:
    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
};

TEST_F(BundleReaderTest, ReadsTheInformationAndThePreferredLocalization) {
    const auto bundle =
        makeBundle(folder.path(), "Notes.app",
                   {{"CFBundleName", "Notes"}, {"CFBundleDevelopmentRegion", "en"}});
    addLocalizedStrings(bundle, "en", {{"CFBundleDisplayName", "Notes"}});
    addLocalizedStrings(bundle, "de", {{"CFBundleDisplayName", "Notizen"}});

    // There is no de-CH.lproj, so the region is dropped and de.lproj answers for "de-CH".
    const auto german = BundleReader(files, {"de-CH"}).read(bundle);
    ASSERT_TRUE(german.information);
    EXPECT_EQ(german.information->text("CFBundleName"), "Notes");
    ASSERT_TRUE(german.localized);
    EXPECT_EQ(german.localized->text("CFBundleDisplayName"), "Notizen");

    // A language the bundle lacks falls back to its development region.
    const auto french = BundleReader(files, {"fr"}).read(bundle);
    ASSERT_TRUE(french.localized);
    EXPECT_EQ(french.localized->text("CFBundleDisplayName"), "Notes");
}

TEST_F(BundleReaderTest, AnUnreadableInfoPlistGivesNoDictionaries) {
    const auto bundle = folder.path() / "Broken.app";
    fs::create_directories(bundle / "Contents/Info.plist"); // a folder where the file belongs
    // These strings are readable and in the preferred language, yet the result must equal an empty
    // BundleInfo: without an Info.plist the localized part is dropped too.
    addLocalizedStrings(bundle, "en", {{"CFBundleDisplayName", "Broken"}});
    EXPECT_EQ(BundleReader(files, {"en"}).read(bundle), BundleInfo{});

    // Real ones are a few kilobytes; a huge one is not read at all.
    const auto huge = makeBundle(folder.path(), "Huge.app", {});
    // The padding alone is as long as the limit, so the XML around it carries the file past it.
    writeFile(huge / "Contents/Info.plist",
              testing::xmlPropertyList(
                  {{"Padding", std::string(BundleReader::kMaxPropertyListBytes, 'x')}}));
    EXPECT_EQ(BundleReader(files).read(huge).information, std::nullopt);
}

TEST_F(BundleReaderTest, NothingIsReadThroughLinksThatLeaveTheBundle) {
    writeFile(folder.path() / "outside/Info.plist",
              testing::xmlPropertyList({{"CFBundleName", "X"}}));
    // Makes outside/Contents/Resources/en.lproj, so the Resources link further down leads to
    // strings that would turn up if it were followed.
    testing::addLocalizedStrings(folder.path() / "outside", "en", {{"CFBundleDisplayName", "X"}});

    const auto linkedPlist = folder.path() / "A.app";
    fs::create_directories(linkedPlist / "Contents");
    fs::create_symlink(folder.path() / "outside/Info.plist", linkedPlist / "Contents/Info.plist");
    EXPECT_EQ(BundleReader(files, {"en"}).read(linkedPlist).information, std::nullopt);

    const auto linkedResources = makeBundle(folder.path(), "B.app", {{"CFBundleName", "B"}});
    fs::create_symlink(folder.path() / "outside/Contents/Resources",
                       linkedResources / "Contents/Resources");
    const auto info = BundleReader(files, {"en"}).read(linkedResources);
    // The refused link costs the bundle its localized strings, while its own Info.plist is still
    // read.
    EXPECT_TRUE(info.information);
    EXPECT_EQ(info.localized, std::nullopt);
}

TEST_F(BundleReaderTest, PathInsideAcceptsOnlyPlainNamesThatStayInside) {
    const auto bundle = makeBundle(folder.path(), "C.app", {});
    writeFile(bundle / "Contents/Resources/Real.png", "png");
    writeFile(folder.path() / "secret", "s");
    fs::create_symlink("Real.png", bundle / "Contents/Resources/Inner.png");
    fs::create_symlink(folder.path() / "secret", bundle / "Contents/Resources/Outer.png");
    // A relative link resolves from the folder that holds it: three steps up from
    // C.app/Contents/Resources reach the temporary folder, where "secret" lies.
    fs::create_symlink("../../../secret", bundle / "Contents/Resources/Relative.png");

    const BundleReader reader(files);
    // Inside does not mean existing: Missing.icns is accepted. "Contents/./Info.plist" stays in
    // the bundle but is refused for its dot component, and an empty name does not stand for the
    // bundle itself.
    const std::map<std::string, bool> cases{
        {"Contents/Resources/Real.png", true},
        {"Contents/Resources/Inner.png", true},
        {"Contents/Resources/Missing.icns", true},
        {"Contents/Resources/Outer.png", false},
        {"Contents/Resources/Relative.png", false},
        {"Contents/Resources/../../../secret", false},
        {"Contents/./Info.plist", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& [relative, inside] : cases) {
        const auto path = reader.pathInside(bundle, relative);
        EXPECT_EQ(path.has_value(), inside) << relative;
        if (path) {
            // The answer is the joined path, not a link's target: Inner.png comes back as
            // Inner.png, not as Real.png.
            EXPECT_EQ(*path, bundle / relative);
        }
    }
}

TEST(BundleReaderLocalizationTest, ChoosesTheBestLocalization) {
    struct Case {
        std::vector<std::string> available;
        std::vector<std::string> preferred;
        std::optional<std::string> region;
        std::optional<std::string> chosen;
    };
    // Preferred languages are tried first, then the region, and English stands in when no region
    // is given. With "ja" and "ko" available, "fr" preferred and region "en", nothing matches and
    // nothing is chosen, so the first available one is no last resort.
    const std::vector<Case> cases{
        {{"en", "de", "fr"}, {"fr", "de"}, "en", "fr"},
        {{"en", "de"}, {"de-CH"}, "en", "de"}, // region falls back to its language
        {{"en", "pt-BR", "pt-PT"}, {"pt-PT"}, "en", "pt-PT"},
        {{"en", "zh_CN"}, {"zh-CN"}, "en", "zh_CN"}, // "_" and "-" are the same
        {{"English", "German"}, {"de"}, std::nullopt, "German"},
        {{"en", "de-DE"}, {"de"}, "en", "de-DE"},
        {{"en", "ja"}, {"ko"}, std::nullopt, "en"}, // no region: English
        {{"ja", "ko"}, {"fr"}, "ja", "ja"},
        {{"ja", "ko"}, {"fr"}, "en", std::nullopt},
        {{}, {"en"}, "en", std::nullopt},
    };
    for (const auto& c : cases) {
        // The failure text takes the first preferred language, so each row needs at least one.
        EXPECT_EQ(BundleReader::chooseLocalization(c.available, c.preferred, c.region), c.chosen)
            << c.preferred.front();
    }
}

TEST(BundleReaderLocalizationTest, ReadsTheLanguagesOfTheLocaleEnvironment) {
    const auto languagesOf = [](std::map<std::string, std::string> environment) {
        return BundleReader::languagesFromEnvironment(
            [&](const char* name) -> std::optional<std::string> {
                const auto found = environment.find(name);
                return found == environment.end() ? std::nullopt
                                                  : std::optional<std::string>(found->second);
            });
    };
    using Languages = std::vector<std::string>;
    EXPECT_EQ(languagesOf({{"LANG", "de_CH.UTF-8"}}), Languages{"de-CH"});
    // The colon-separated LANGUAGE list comes first, then the locale: "fr_FR.UTF-8@euro" loses its
    // encoding and modifier and becomes "fr-FR".
    EXPECT_EQ(languagesOf({{"LANGUAGE", "fr:de_DE"}, {"LC_ALL", "fr_FR.UTF-8@euro"}}),
              (Languages{"fr", "de-DE", "fr-FR"}));
    // LC_MESSAGES outranks LANG even when it is "C", which names no language, so en_GB is not
    // used.
    EXPECT_EQ(languagesOf({{"LC_MESSAGES", "C"}, {"LANG", "en_GB.UTF-8"}}), Languages{});
    EXPECT_EQ(languagesOf({{"LANG", "POSIX"}}), Languages{});
    EXPECT_EQ(languagesOf({{"LANG", "../../x"}}), Languages{});
    EXPECT_EQ(languagesOf({}), Languages{});
}

} // namespace
} // namespace velmora::catalog
