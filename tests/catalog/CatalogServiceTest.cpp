/*
 * Runs CatalogService over roots built in a temporary directory and checks the snapshots it
 * publishes: which bundles are listed, how they are described, when the generation rises and which
 * failures end a scan. Files are reached through a wrapper of the live file system that can inject
 * an error or an action at a chosen call, the test sets the clock, and refreshes run on an
 * executor driven by hand, so races and joined refreshes can be staged. A service keeps what it
 * read between refreshes: tests of reuse refresh one service repeatedly, and those that need a
 * cold start make a new one.
 */
#include "catalog/CatalogService.h"

#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/BundleFixture.h"
#include "catalog/FakeDistributionChecker.h"
#include "core/model/LauncherError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;
using testing::addLocalizedStrings;
using testing::makeBundle;
using testing::writeFile;

// The time a test says it is.
class SettableClock final : public base::WallClock {
public:
    explicit SettableClock(base::WallTime start) : time(start) {}
    base::WallTime now() const override { return time; }
    // Tests move the time by plain assignment; the next call of now() returns it.
    base::WallTime time;
};

// Services made here share the executor, the checker, the file system and the clock, but each
// keeps its own descriptions and its own generation count. A fault injected into the file system
// or an answer given to the checker therefore reaches all services of a test.
class CatalogServiceTest : public ::testing::Test {
protected:
    // Just names the folder. It comes into being when something is written below it, so a root
    // without content is a missing root.
    fs::path root(int index) const { return folder.path() / ("root" + std::to_string(index)); }

    // The order of the roots matters, as earlier ones win for a shared identifier. With 0 readers
    // the bundles are read on one thread, which the parallel test uses as its reference.
    CatalogService makeService(std::vector<fs::path> roots,
                               std::vector<std::string> languages = {"en"},
                               std::size_t readers = 3) {
        return CatalogService(executor, std::move(roots), checker, files, clock,
                              std::move(languages), readers);
    }

    // Drives the executor until the refresh has ended and passes on what it throws. Tests that
    // hold the checker start their tasks themselves, since such a refresh cannot end before the
    // release.
    core::CatalogSnapshot refresh(CatalogService& service) {
        return base::runToCompletion(executor, service.refresh());
    }

    // The result points into the snapshot, so the snapshot must be a named object that outlives
    // it, not the temporary of a refresh call. An unknown id gives nullptr; tests that dereference
    // without asking rely on the bundle being listed.
    static const core::AppRecord* find(const core::CatalogSnapshot& snapshot,
                                       const std::string& id) {
        for (const auto& app : snapshot.apps) {
            if (app.id == id) {
                return &app;
            }
        }
        return nullptr;
    }

    // Keeps the snapshot's order, so comparing with a list also checks the sorting: identifiers
    // ascend, which puts "bundle:" ones before "path:" ones.
    static std::vector<std::string> idsOf(const core::CatalogSnapshot& snapshot) {
        std::vector<std::string> ids;
        for (const auto& app : snapshot.apps) {
            ids.push_back(app.id);
        }
        return ids;
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    // Wraps the member above it, so the two must stay in this order: live is built first and
    // destroyed last.
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor executor;
    testing::FakeDistributionChecker checker;
    // An hour ahead: what a test wrote counts as settled, so a later refresh of the same service
    // keeps the descriptions that nothing changed under.
    SettableClock clock{std::chrono::system_clock::now() + std::chrono::hours(1)};
};

TEST_F(CatalogServiceTest, WalksFoldersButNotBundlesHiddenEntriesOrPlainLinks) {
    makeBundle(root(0), "Alpha.app", {{"CFBundleIdentifier", "com.alpha"}});
    // The extension is compared without regard to case, so ".APP" marks a bundle too.
    makeBundle(root(0), "Upper.APP", {{"CFBundleIdentifier", "com.upper"}});
    makeBundle(root(0) / "Utilities/Deep", "Deep.app", {{"CFBundleIdentifier", "com.deep"}});
    // Sits inside Alpha.app. A bundle ends the walk downwards, so this helper must not be listed
    // although it is a complete bundle itself.
    makeBundle(root(0) / "Alpha.app/Contents/Helpers", "Helper.app",
               {{"CFBundleIdentifier", "com.helper"}});
    makeBundle(root(0) / ".hidden", "Secret.app", {{"CFBundleIdentifier", "com.secret"}});
    makeBundle(root(0), ".Hidden.app", {{"CFBundleIdentifier", "com.hidden"}});
    writeFile(root(0) / "notes.txt", "not a bundle");
    // Lies outside the root and has no identifier, so it can be listed through a link alone and
    // gets an id made from its path.
    const auto tool = makeBundle(folder.path() / "elsewhere", "Tool.app", {});
    fs::create_symlink(tool, root(0) / "Tool");       // no extension: skipped
    fs::create_symlink(tool, root(0) / "Linked.app"); // followed to its target
    // Both of these links carry the right extension but lead to nothing or to a plain file. They
    // are left out without failing the scan.
    fs::create_symlink(root(0) / "missing.app", root(0) / "Dangling.app");
    fs::create_symlink(root(0) / "notes.txt", root(0) / "File.app");

    auto service = makeService({root(0)});
    const auto snapshot = refresh(service);
    EXPECT_EQ(idsOf(snapshot),
              (std::vector<std::string>{"bundle:com.alpha", "bundle:com.deep", "bundle:com.upper",
                                        "path:" + tool.string()}));
    const auto* linked = find(snapshot, "path:" + tool.string());
    ASSERT_TRUE(linked);
    // The record keeps both ends of the link: url is the bundle that it leads to, sourceURL the
    // entry found in the root.
    EXPECT_TRUE(linked->isSymbolicLink);
    EXPECT_EQ(linked->url, tool);
    EXPECT_EQ(linked->sourceURL, root(0) / "Linked.app");
    EXPECT_EQ(linked->displayName, "Tool"); // the target's name, not the link's
}

TEST_F(CatalogServiceTest, EarlierRootsAndEarlierPathsWinForOneIdentifier) {
    makeBundle(root(0), "Mail.app", {{"CFBundleIdentifier", "com.mail"}, {"CFBundleName", "A"}});
    makeBundle(root(2), "Mail.app", {{"CFBundleIdentifier", "com.mail"}, {"CFBundleName", "C"}});
    // Made before its twin, so creation order would favour it. The rule is path order within one
    // root, and "Dup.app" sorts before "Sub/Dup.app".
    makeBundle(root(1) / "Sub", "Dup.app",
               {{"CFBundleIdentifier", "com.dup"}, {"CFBundleName", "Sub"}});
    makeBundle(root(1), "Dup.app", {{"CFBundleIdentifier", "com.dup"}, {"CFBundleName", "Top"}});
    const auto tool = makeBundle(root(0), "Tool.app", {{"CFBundleIdentifier", "com.tool"}});
    fs::create_directories(root(1));
    // The link in root 1 leads to the bundle already found in root 0, so both entries have one
    // identifier. The earlier root wins, which leaves the record that is not a link.
    fs::create_symlink(tool, root(1) / "Tool.app");
    makeBundle(root(2), "NoID.app", {});

    auto service = makeService({root(0), root(1), root(2)});
    const auto snapshot = refresh(service);
    EXPECT_EQ(idsOf(snapshot),
              (std::vector<std::string>{"bundle:com.dup", "bundle:com.mail", "bundle:com.tool",
                                        "path:" + (root(2) / "NoID.app").string()}));
    EXPECT_EQ(find(snapshot, "bundle:com.mail")->bundleName, "A");
    EXPECT_EQ(find(snapshot, "bundle:com.dup")->bundleName, "Top"); // ".../Dup.app" < ".../Sub/..."
    EXPECT_FALSE(find(snapshot, "bundle:com.tool")->isSymbolicLink);
}

TEST_F(CatalogServiceTest, DescribesEachBundleFromItsInfoPlist) {
    // This bundle is written in the binary form and the next one as XML, so both parsers feed the
    // same fields.
    const auto full = makeBundle(root(0), "Full.app",
                                 {{"CFBundleIdentifier", "com.full"},
                                  {"CFBundleName", "FullName"},
                                  {"CFBundleDisplayName", "Full Display"},
                                  {"CFBundleIconName", "AppIcon"},
                                  {"CFBundleIconFile", "AppIcon"},
                                  {"LSApplicationCategoryType", "public.app-category.utilities"}},
                                 /*binary=*/true);
    makeBundle(root(0), "Png.app",
               {{"CFBundleIdentifier", "com.png"}, {"CFBundleIconFile", "icon.png"}});
    // A bundle folder with Contents but no Info.plist is still listed.
    fs::create_directories(root(0) / "Bare.app/Contents");

    auto service = makeService({root(0)});
    const auto snapshot = refresh(service);
    const auto* app = find(snapshot, "bundle:com.full");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleID, "com.full");
    EXPECT_EQ(app->url, full);
    EXPECT_EQ(app->sourceURL, full);
    EXPECT_EQ(app->displayName, "Full Display");
    EXPECT_EQ(app->bundleName, "FullName");
    EXPECT_EQ(app->iconName, "AppIcon");
    // A CFBundleIconFile without an extension gets ".icns", while "icon.png" below keeps its own.
    // Neither icon file is created here, so the URL tells where the icon belongs, not that it
    // exists.
    EXPECT_EQ(app->iconURL, full / "Contents/Resources/AppIcon.icns");
    EXPECT_EQ(app->categoryType, "public.app-category.utilities");
    EXPECT_FALSE(app->isSystem);
    EXPECT_TRUE(app->deletionCandidate);
    EXPECT_FALSE(app->isAppStoreGame);
    EXPECT_EQ(checker.calls, 0); // not a game: never asked

    EXPECT_EQ(find(snapshot, "bundle:com.png")->iconURL,
              root(0) / "Png.app/Contents/Resources/icon.png");

    // Without a readable Info.plist: a path identifier and the folder's name.
    core::AppRecord bare;
    // The whole record is compared below, so the fields not set here must have kept their
    // defaults: no bundle identifier, icon or category may be filled in.
    bare.id = "path:" + (root(0) / "Bare.app").string();
    bare.url = bare.sourceURL = root(0) / "Bare.app";
    bare.displayName = bare.bundleName = "Bare";
    bare.deletionCandidate = true;
    ASSERT_TRUE(find(snapshot, bare.id));
    EXPECT_EQ(*find(snapshot, bare.id), bare);
}

TEST_F(CatalogServiceTest, ACraftedPropertyListReadsAsNoneAndTheScanGoesOn) {
    // The same bytes are used as an Info.plist and as localized strings, the two places where a
    // bundle's property lists are parsed.
    const std::string crafted = testing::fixture("info-plist-nul-key.bplist");
    writeFile(root(0) / "Crafted.app/Contents/Info.plist", crafted);
    const auto strings = makeBundle(
        root(0), "Strings.app", {{"CFBundleIdentifier", "com.strings"}, {"CFBundleName", "Plain"}});
    writeFile(strings / "Contents/Resources/en.lproj/InfoPlist.strings", crafted);
    makeBundle(root(0), "Zeta.app", {{"CFBundleIdentifier", "com.zeta"}});

    auto service = makeService({root(0)});
    const auto snapshot = refresh(service);
    const std::string craftedID = "path:" + (root(0) / "Crafted.app").string();
    EXPECT_EQ(idsOf(snapshot),
              (std::vector<std::string>{"bundle:com.strings", "bundle:com.zeta", craftedID}));
    // With the Info.plist counted as none, the name comes from the folder; with the strings
    // counted as none, it comes from the Info.plist. Neither bundle is dropped.
    EXPECT_EQ(find(snapshot, craftedID)->displayName, "Crafted");
    EXPECT_EQ(find(snapshot, "bundle:com.strings")->displayName, "Plain");
}

TEST_F(CatalogServiceTest, NamesFollowTheLocalizationThenTheInfoPlist) {
    const auto both = makeBundle(root(0), "Both.app",
                                 {{"CFBundleIdentifier", "com.both"},
                                  {"CFBundleName", "InfoName"},
                                  {"CFBundleDisplayName", "InfoDisplay"}});
    addLocalizedStrings(both, "de", {{"CFBundleDisplayName", "Anzeige"}, {"CFBundleName", "Name"}});
    const auto nameOnly = makeBundle(root(0), "NameOnly.app",
                                     {{"CFBundleIdentifier", "com.nameonly"},
                                      {"CFBundleName", "InfoName"},
                                      {"CFBundleDisplayName", "InfoDisplay"}});
    // Translates CFBundleName alone. Each key is looked up in the strings and then in the
    // Info.plist before another key stands in, so the display name stays "InfoDisplay" and is not
    // replaced by the translated bundle name.
    addLocalizedStrings(nameOnly, "de", {{"CFBundleName", "DeutscherName"}});
    // An empty value counts as missing; otherwise this bundle would be shown without a name
    // instead of as "Plain".
    makeBundle(root(0), "Plain.app", {{"CFBundleIdentifier", "com.plain"}, {"CFBundleName", ""}});

    auto german = makeService({root(0)}, {"de"});
    auto snapshot = refresh(german);
    EXPECT_EQ(find(snapshot, "bundle:com.both")->displayName, "Anzeige");
    EXPECT_EQ(find(snapshot, "bundle:com.both")->bundleName, "Name");
    EXPECT_EQ(find(snapshot, "bundle:com.nameonly")->displayName, "InfoDisplay");
    EXPECT_EQ(find(snapshot, "bundle:com.nameonly")->bundleName, "DeutscherName");
    EXPECT_EQ(find(snapshot, "bundle:com.plain")->displayName, "Plain"); // empty name: absent

    auto english = makeService({root(0)}, {"en"}); // no English strings: the development region
    snapshot = refresh(english);                   // ("en") has none either
    EXPECT_EQ(find(snapshot, "bundle:com.both")->displayName, "InfoDisplay");
}

TEST_F(CatalogServiceTest, IconFilesMustStayInsideTheBundle) {
    writeFile(folder.path() / "secret.png", "s");
    const auto linked =
        makeBundle(root(0), "Linked.app",
                   {{"CFBundleIdentifier", "com.linked"}, {"CFBundleIconFile", "icon.png"}});
    fs::create_directories(linked / "Contents/Resources");
    // The name "icon.png" is harmless in itself; it is the link's target that lies outside, so
    // checking the text of the name would not be enough.
    fs::create_symlink(folder.path() / "secret.png", linked / "Contents/Resources/icon.png");
    // The lengths 19, 11, 2 and 12 differ, so they serve as distinct folder names and identifiers.
    // "sub/icon.png" would stay inside the bundle but is refused as well: an icon file must be a
    // single name.
    for (const std::string name : {"../../../secret.png", "/etc/passwd", "..", "sub/icon.png"}) {
        makeBundle(root(0), "Bad" + std::to_string(name.size()) + ".app",
                   {{"CFBundleIdentifier", "com.bad" + std::to_string(name.size())},
                    {"CFBundleIconFile", name}});
    }

    auto service = makeService({root(0)});
    const auto snapshot = refresh(service);
    // One linked bundle and four bad names make five. Without this check the loop would also pass
    // on an empty list.
    ASSERT_EQ(snapshot.apps.size(), 5u);
    for (const auto& app : snapshot.apps) {
        EXPECT_EQ(app.iconURL, std::nullopt) << app.id;
    }
}

TEST_F(CatalogServiceTest, IdentifiersAndNamesAreNfcButPathsStayAsOnDisk) {
    // The accent is a character of its own here, U+0301 after "e", while the composed form is the
    // single U+00E9. The two look alike but differ as bytes, so without normalization they would
    // give two identifiers.
    const std::string decomposed = "Cafe\xCC\x81"; // "Café" with a combining accent
    const std::string composed = "Caf\xC3\xA9";
    const auto bundle =
        makeBundle(root(0), decomposed + ".app", {{"CFBundleIdentifier", "com." + decomposed}});
    makeBundle(root(0), decomposed + "2.app", {});

    auto service = makeService({root(0)});
    const auto snapshot = refresh(service);
    const auto* app = find(snapshot, "bundle:com." + composed);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleID, "com." + composed);
    EXPECT_EQ(app->displayName, composed);
    EXPECT_EQ(app->url, bundle); // still opens the folder whose name is decomposed
    // Even an id made from a path is composed, so it need not name the folder on disk. Code that
    // opens the bundle must use url, which keeps the bytes of the disk.
    EXPECT_TRUE(find(snapshot, "path:" + (root(0) / (composed + "2.app")).string()));
}

TEST_F(CatalogServiceTest, OnlyGamesAreCheckedAndOnlyStoreGamesAreMarked) {
    // The category ends in "puzzle-games" and counts as a game, as plain "games" does. "Games"
    // with a capital does not, hence two calls of the checker for three bundles.
    const auto store =
        makeBundle(root(0), "Store.app",
                   {{"CFBundleIdentifier", "com.store"},
                    {"LSApplicationCategoryType", "public.app-category.puzzle-games"}});
    makeBundle(root(0), "Indie.app",
               {{"CFBundleIdentifier", "com.indie"},
                {"LSApplicationCategoryType", "public.app-category.games"}});
    makeBundle(root(0), "Cased.app",
               {{"CFBundleIdentifier", "com.cased"},
                {"LSApplicationCategoryType", "public.app-category.Games"}});
    checker.answers[store] = AppDistribution::macAppStore;

    auto service = makeService({root(0)});
    auto snapshot = refresh(service);
    EXPECT_TRUE(find(snapshot, "bundle:com.store")->isAppStoreGame);
    EXPECT_FALSE(find(snapshot, "bundle:com.indie")->isAppStoreGame);
    EXPECT_FALSE(find(snapshot, "bundle:com.cased")->isAppStoreGame);
    EXPECT_EQ(checker.calls, 2); // the category compares case-sensitively
    EXPECT_EQ(checker.expectedIDs.front().has_value(), true);

    // The bundle has not changed since the last refresh, yet its mark goes away. The distribution
    // is thus asked for again in each of these scans and not kept with the description.
    checker.throws = true; // a failing check is not a store game
    snapshot = refresh(service);
    EXPECT_FALSE(find(snapshot, "bundle:com.store")->isAppStoreGame);
}

TEST_F(CatalogServiceTest, TheGenerationRisesOnlyWhenTheListChanges) {
    const auto bundle = makeBundle(root(0), "A.app", {{"CFBundleIdentifier", "com.a"}});
    auto service = makeService({root(0)});
    const auto first = refresh(service);
    // The first published list has generation 1, and an equal list keeps its number, so a reader
    // can compare generations to learn whether anything changed.
    EXPECT_EQ(first.generation, 1u);
    const auto again = refresh(service);
    EXPECT_EQ(again, first);
    // The same list comes with the names already folded for the first.
    EXPECT_EQ(again.names.of(again.apps), first.names.of(first.apps));

    writeFile(bundle / "Contents/Info.plist",
              testing::xmlPropertyList({{"CFBundleIdentifier", "com.a"}, {"CFBundleName", "New"}}));
    const auto second = refresh(service);
    EXPECT_EQ(second.generation, 2u);
    EXPECT_EQ(second.apps.front().displayName, "New");

    // Fails a single listing of the root: the first refresh below throws and the next one finds
    // the disk working again.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::list, root(0),
                        base::SystemError::fromErrno(EIO), /*once=*/true);
    EXPECT_THROW(refresh(service), core::LauncherError);
    // Equal to the snapshot of generation 2, so the failed scan neither used up a number nor lost
    // the last good list.
    EXPECT_EQ(refresh(service), second); // a failed scan published nothing
}

TEST_F(CatalogServiceTest, ABundleIsReadAgainOnlyAfterItChanged) {
    const auto bundle = makeBundle(root(0), "A.app",
                                   {{"CFBundleIdentifier", "com.a"}, {"CFBundleIconFile", "Icon"}});
    addLocalizedStrings(bundle, "en", {{"CFBundleDisplayName", "English"}});
    writeFile(bundle / "Contents/Resources/Icon.icns", "icns");
    auto service = makeService({root(0)});
    const auto first = refresh(service);

    // Nothing changed: neither the Info.plist nor the strings are read, nor Resources listed.
    using Operation = base::FaultInjectingFileSystem::Operation;
    // Without a path the failure hits every readAll. Had the refresh read the Info.plist again,
    // the bundle would have lost its identifier, so the equal snapshot shows that the kept
    // description was used.
    files.injectFailure(Operation::readAll, std::nullopt, base::SystemError::fromErrno(EIO));
    files.injectFailure(Operation::list, bundle / "Contents/Resources",
                        base::SystemError::fromErrno(EIO));
    EXPECT_EQ(refresh(service), first);
    files.reset();

    // A scan that begins a second after the Info.plist was written does not trust it yet.
    const std::chrono::nanoseconds written(
        live.status(bundle / "Contents/Info.plist")->changedNanoseconds);
    // One second lies too close to the write: the file could be written once more and still show
    // the same time, so a description read now may not be kept on the strength of its status. The
    // fixture's clock, an hour ahead, avoids this for the other tests.
    clock.time = base::WallTime(std::chrono::duration_cast<base::WallTime::duration>(written)) +
                 std::chrono::seconds(1);
    // A new service, because the first one already holds a description it trusts. Its first
    // refresh reads the bundle at the early time, and the second must read it again.
    auto early = makeService({root(0)});
    refresh(early);
    files.injectFailure(Operation::readAll, bundle / "Contents/Info.plist",
                        base::SystemError::fromErrno(EIO));
    // The id made from the path proves the second reading: it met the injected error, and a bundle
    // with an unreadable Info.plist is listed by its path.
    EXPECT_EQ(refresh(early).apps.front().id, "path:" + bundle.string());
}

TEST_F(CatalogServiceTest, EveryChangeToWhatABundleSaysIsSeen) {
    const auto bundle =
        makeBundle(root(0), "A.app", {{"CFBundleIdentifier", "com.a"}, {"CFBundleName", "Name1"}});
    addLocalizedStrings(bundle, "en", {{"CFBundleDisplayName", "English"}});
    const auto linked = root(0) / "B.app";
    writeFile(linked / "Contents/Base.plist",
              testing::xmlPropertyList({{"CFBundleIdentifier", "com.b"}, {"CFBundleName", "B1"}}));
    fs::create_symlink("Base.plist", linked / "Contents/Info.plist"); // stays inside the bundle
    fs::create_directories(linked / "Contents/Resources");
    // German comes first but is missing at the start, so strings added later must displace the
    // English ones already in use.
    auto service = makeService({root(0)}, {"de", "en"});
    // Refreshes on each call and returns a copy, as the snapshot ends with the lambda. A missing
    // app gives an empty record, so the comparison fails instead of following a null pointer.
    const auto app = [&](const std::string& id) {
        const auto snapshot = refresh(service);
        const auto* found = find(snapshot, id);
        return found ? *found : core::AppRecord{};
    };
    ASSERT_EQ(app("bundle:com.a").displayName, "English");
    ASSERT_EQ(app("bundle:com.b").bundleName, "B1");

    // Rewrites a file in a folder that stays as it was, so looking at the folder alone would miss
    // the change.
    addLocalizedStrings(bundle, "en", {{"CFBundleDisplayName", "British English"}});
    EXPECT_EQ(app("bundle:com.a").displayName, "British English");
    // Here the old strings stay untouched and a new localization appears beside them, so checking
    // just the files read last time would miss it.
    addLocalizedStrings(bundle, "de", {{"CFBundleDisplayName", "Deutsch"}}); // preferred first
    EXPECT_EQ(app("bundle:com.a").displayName, "Deutsch");

    // A new file of the same size in the Info.plist's place.
    writeFile(
        folder.path() / "Info.plist",
        testing::xmlPropertyList({{"CFBundleIdentifier", "com.a"}, {"CFBundleName", "Name2"}}));
    // "Name1" and "Name2" have the same length, and a rename brings a different file along with
    // its own times. Comparing sizes would find nothing new.
    fs::rename(folder.path() / "Info.plist", bundle / "Contents/Info.plist");
    EXPECT_EQ(app("bundle:com.a").bundleName, "Name2");

    // Contents moved out of the bundle and linked back: nothing of it is read any more.
    fs::rename(bundle / "Contents", folder.path() / "Contents");
    // The files inside are the very ones read before, so their own status gives no hint. The
    // refresh has to notice that Contents has become a link out of the bundle, after which the
    // Info.plist counts as missing.
    fs::create_symlink(folder.path() / "Contents", bundle / "Contents");
    EXPECT_EQ(app("path:" + bundle.string()).displayName, "A");

    // Behind a link a file changes without any status the reading took.
    writeFile(linked / "Contents/Base.plist",
              testing::xmlPropertyList({{"CFBundleIdentifier", "com.b"}, {"CFBundleName", "B2"}}));
    // Info.plist is a link to Base.plist, and rewriting the target leaves the link itself as it
    // was. "B1" and "B2" are equally long too, so the new name shows that the bundle was read
    // again.
    EXPECT_EQ(app("bundle:com.b").bundleName, "B2");
}

TEST_F(CatalogServiceTest, AFolderThatCannotBeListedFailsTheRefresh) {
    makeBundle(root(0), "A.app", {{"CFBundleIdentifier", "com.a"}});
    makeBundle(root(1) / "Sub", "B.app", {{"CFBundleIdentifier", "com.b"}});
    files.injectFailure(base::FaultInjectingFileSystem::Operation::list, root(1) / "Sub",
                        base::SystemError::fromErrno(EACCES));
    // The missing root is skipped without an error but keeps its place in the count: starting from
    // 0, the failing folder belongs to root 2.
    auto service = makeService({root(0), folder.path() / "missing", root(1)});
    try {
        refresh(service);
        FAIL() << "expected a failure";
    } catch (const core::LauncherError& error) {
        // The error names the root by its number, even though the folder that failed lies below
        // it. The readable bundle in root 0 does not lead to a partial list.
        EXPECT_EQ(error, core::LauncherError::catalogUnavailable(
                             "a configured root failed enumeration (root 2)"));
    }
}

// An uninstaller removes a folder or a bundle while the scan walks past it: what vanished is
// absent, and the rest of the catalog is published.
TEST_F(CatalogServiceTest, WhatVanishesDuringTheScanIsAbsent) {
    using Operation = base::FaultInjectingFileSystem::Operation;
    struct Race {
        std::string name;
        Operation operation; // just before this call on `at`...
        fs::path at;         // (below the second root)
        fs::path removed;    // ...this is removed (below the second root)...
        bool fileInItsPlace; // ...and a file may take its place
        std::vector<std::string> ids;
    };
    // In "folder", Sub goes just before it is listed and takes B and C along, so A and D remain.
    // In "bundle", D.app goes after the walk has found it but before its Info.plist is read; it
    // must be absent and not turn into a "path:" entry as a bundle with an unreadable Info.plist
    // would.
    const std::vector<Race> races{
        {"folder", Operation::list, "Sub", "Sub", false, {"bundle:com.a", "bundle:com.d"}},
        {"parent folder, a file in its place",
         Operation::list,
         "Sub/Deeper",
         "Sub",
         true,
         {"bundle:com.a", "bundle:com.d"}},
        {"root", Operation::list, "", "", false, {"bundle:com.a"}},
        {"bundle",
         Operation::readAll,
         "D.app/Contents/Info.plist",
         "D.app",
         false,
         {"bundle:com.a", "bundle:com.b", "bundle:com.c"}},
        {"bundle, a file in its place",
         Operation::status,
         "Sub/B.app/Contents",
         "Sub/B.app",
         true,
         {"bundle:com.a", "bundle:com.c", "bundle:com.d"}},
    };
    for (const auto& race : races) {
        SCOPED_TRACE(race.name);
        const fs::path base = folder.path() / race.name;
        // Lies in the first root, which no race touches, so A must be listed in each of them.
        makeBundle(base / "first", "A.app", {{"CFBundleIdentifier", "com.a"}});
        const fs::path second = base / "second";
        makeBundle(second, "D.app", {{"CFBundleIdentifier", "com.d"}});
        makeBundle(second / "Sub", "B.app", {{"CFBundleIdentifier", "com.b"}});
        makeBundle(second / "Sub/Deeper", "C.app", {{"CFBundleIdentifier", "com.c"}});
        // Joining an empty path would add a trailing separator, and the result would no longer
        // equal the root's path that the injected action is matched against.
        const auto below = [&](const fs::path& relative) {
            return relative.empty() ? second : second / relative;
        };
        files.injectAction(race.operation, below(race.at), [&] {
            const fs::path removed = below(race.removed);
            fs::remove_all(removed);
            // With a file in the folder's place, calls below it fail because a parent is not a
            // folder, not because the path is missing. Both must count as vanished.
            if (race.fileInItsPlace) {
                writeFile(removed, "not a folder");
            }
        });
        auto service = makeService({base / "first", second});
        try {
            EXPECT_EQ(idsOf(refresh(service)), race.ids);
        } catch (const core::LauncherError& error) {
            // Records the failure and goes on, so the reset below still runs and the remaining
            // races are still tried.
            ADD_FAILURE() << error.what();
        }
        // The action refers to locals of this round, so it has to be dropped before the next one
        // begins.
        files.reset();
    }

    // A bundle kept from the last scan vanishes while the next one checks what it kept.
    const auto kept = makeBundle(root(0), "Kept.app", {{"CFBundleIdentifier", "com.kept"}});
    auto again = makeService({root(0)});
    ASSERT_EQ(idsOf(refresh(again)), std::vector<std::string>{"bundle:com.kept"});
    // This status call belongs to the check of the kept description. If its failure were taken for
    // "unchanged" or for an unreadable Info.plist, the removed bundle would stay in the list.
    files.injectAction(Operation::status, kept / "Contents/Info.plist",
                       [&] { fs::remove_all(kept); });
    EXPECT_TRUE(refresh(again).apps.empty());

    // A root that is a file did not vanish: it cannot be listed.
    writeFile(folder.path() / "file", "not a folder");
    auto service = makeService({folder.path() / "file"});
    EXPECT_THROW(refresh(service), core::LauncherError);
}

TEST_F(CatalogServiceTest, EntriesWhoseTypeCannotBeReadAreSkipped) {
    makeBundle(root(0), "A.app", {{"CFBundleIdentifier", "com.a"}});
    makeBundle(root(0), "B.app", {{"CFBundleIdentifier", "com.b"}});
    // Unlike a folder that cannot be listed, one entry of unknown type costs just that entry:
    // A.app is still published.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::status, root(0) / "B.app",
                        base::SystemError::fromErrno(EIO));
    auto service = makeService({root(0), folder.path() / "missing"});
    EXPECT_EQ(idsOf(refresh(service)), std::vector<std::string>{"bundle:com.a"});
}

TEST_F(CatalogServiceTest, RefreshesThatArriveDuringAScanShareIt) {
    makeBundle(root(0), "Game.app",
               {{"CFBundleIdentifier", "com.game"},
                {"LSApplicationCategoryType", "public.app-category.games"}});
    auto service = makeService({root(0)});
    // The bundle is a game, so the scan must ask the checker and stays in that call until the
    // release. That leaves a running scan for the second refresh to meet.
    checker.held = true;
    auto first = base::startTask(executor, service.refresh());
    executor.runUntilIdle(); // the scan now waits for the check
    auto second = base::startTask(executor, service.refresh());
    executor.runUntilIdle();
    EXPECT_FALSE(first.isDone());
    EXPECT_FALSE(second.isDone());
    checker.release();
    executor.runUntilIdle();
    ASSERT_TRUE(first.isDone() && second.isDone());
    EXPECT_EQ(first.result(), second.result());
    // A scan of its own for the second refresh would have asked about the game again, making two
    // calls.
    EXPECT_EQ(checker.calls, 1); // one walk
}

TEST_F(CatalogServiceTest, AScanThatFailsFailsEveryCallerThatJoinedIt) {
    makeBundle(root(0), "Game.app",
               {{"CFBundleIdentifier", "com.game"},
                {"LSApplicationCategoryType", "public.app-category.games"}});
    makeBundle(root(1), "B.app", {{"CFBundleIdentifier", "com.b"}});
    files.injectFailure(base::FaultInjectingFileSystem::Operation::list, root(1),
                        base::SystemError::fromErrno(EIO));
    auto service = makeService({root(0), root(1)});
    // The check of the game in root 0 keeps the scan open, so the second refresh can join before
    // the error of root 1 is handed out.
    checker.held = true;
    auto first = base::startTask(executor, service.refresh());
    executor.runUntilIdle();
    auto second = base::startTask(executor, service.refresh());
    executor.runUntilIdle();
    checker.release();
    executor.runUntilIdle();
    ASSERT_TRUE(first.isDone() && second.isDone());
    const auto expected =
        core::LauncherError::catalogUnavailable("a configured root failed enumeration (root 1)");
    // Both handles must give the error, so taking it from one may not use it up for the other. A
    // missing error is recorded without leaving the loop.
    for (const auto* handle : {&first, &second}) {
        try {
            handle->result();
            ADD_FAILURE() << "expected a failure";
        } catch (const core::LauncherError& error) {
            EXPECT_EQ(error, expected);
        }
    }
    EXPECT_EQ(checker.calls, 1);
}

// Many bundles of every kind the scan meets, read by several threads and by one: the same
// snapshots, the same generations, and the same bundles kept or read again.
TEST_F(CatalogServiceTest, ReadingInParallelGivesWhatReadingAloneGives) {
    const fs::path outside = folder.path() / "outside";
    writeFile(outside / "Icon.icns", "icns");
    // The different divisors spread the traits so that they overlap in changing ways: number 16 is
    // a store game and also has an icon link that leaves its bundle. Number 13 lies in a group
    // folder, as 13 % 9 is 4, and goes to root 1 / "Group1".
    for (int i = 0; i < 120; ++i) {
        const fs::path parent =
            i % 9 == 4 ? root(i % 2) / ("Group" + std::to_string(i % 3)) : root(i % 2);
        // Every tenth id is used twice, in both roots or twice in one.
        const std::string id = "com.example.app" + std::to_string(i % 10 == 7 ? i - 1 : i);
        // Bundles 2, 8, 10 and 15 are addressed by name further down. They are called "App ..."
        // because 11 does not divide them, and they lie directly in their root because none leaves
        // 4 when divided by 9.
        const std::string name = (i % 11 == 0 ? "Caf\u00E9 " : "App ") + std::to_string(i);
        const auto bundle = makeBundle(
            parent, name + ".app",
            {{"CFBundleIdentifier", id},
             {"CFBundleName", name},
             {"CFBundleIconFile", "Icon"},
             {"LSApplicationCategoryType", i % 8 == 0 ? "public.app-category.games" : "utilities"}},
            /*binary=*/i % 5 == 2);
        if (i % 6 == 1) {
            addLocalizedStrings(bundle, "en", {{"CFBundleDisplayName", "English " + name}});
        }
        if (i % 13 == 3) {
            // Most of these bundles have no Resources folder yet, as just those with English
            // strings got one above.
            fs::create_directories(bundle / "Contents/Resources");
            fs::create_symlink(outside / "Icon.icns", bundle / "Contents/Resources/Icon.icns");
        }
        if (i % 17 == 5) {
            // Replaces a good Info.plist with one that cannot be parsed, so numbers such as 5 and
            // 22 are listed by their path.
            writeFile(bundle / "Contents/Info.plist", "bplist00 not really");
        }
        if (i % 8 == 0) {
            checker.answers[bundle] =
                i % 16 == 0 ? AppDistribution::macAppStore : AppDistribution::other;
        }
    }
    fs::create_directories(root(0) / "Empty.app");
    fs::create_directories(root(1) / ".Hidden.app/Contents");
    fs::create_directory_symlink(root(0) / "App 2.app", root(1) / "Linked.app");

    // An entry of a long listing, examined in parallel, whose type cannot be read.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::status, root(0) / "App 8.app",
                        base::SystemError::fromErrno(EIO));

    auto alone = makeService({root(0), root(1)}, {"en"}, 0);
    auto together = makeService({root(0), root(1)}, {"en"}, 4);
    const auto first = refresh(alone);
    // Makes sure that the comparisons below cover a long list, since two nearly empty snapshots
    // could agree by chance.
    ASSERT_GT(first.apps.size(), 100u);
    EXPECT_EQ(find(first, "bundle:com.example.app8"), nullptr);
    // Equality includes the generation, which each service counts for itself: both stand at 1
    // after their first scan.
    EXPECT_EQ(refresh(together), first);
    EXPECT_EQ(refresh(together), first); // kept, generation and all
    EXPECT_EQ(refresh(alone), first);

    writeFile(root(0) / "App 10.app/Contents/Info.plist",
              testing::xmlPropertyList({{"CFBundleIdentifier", "com.changed"}}));
    // One bundle changed and one removed between two scans give a single step, from generation 1
    // to 2, not one step for each change.
    fs::remove_all(root(1) / "App 15.app");
    const auto second = refresh(alone);
    EXPECT_EQ(second.generation, 2u);
    EXPECT_EQ(refresh(together), second);
}

TEST(CatalogServiceRootsTest, ProductionRootsPutTheUsersFolderBetweenTheSystemOnes) {
    using Roots = std::vector<fs::path>;
    // Earlier roots win for a shared identifier, so the user's copy of an app hides the one in
    // /System/Applications but yields to the one in /Applications.
    EXPECT_EQ(CatalogService::productionRoots(fs::path("/home/ada")),
              (Roots{"/Applications", "/home/ada/Applications", "/System/Applications"}));
    EXPECT_EQ(CatalogService::productionRoots(std::nullopt),
              (Roots{"/Applications", "/System/Applications"}));
    // A home folder that is not absolute is treated like none, which keeps the roots independent
    // of the working directory.
    EXPECT_EQ(CatalogService::productionRoots(fs::path("relative")),
              (Roots{"/Applications", "/System/Applications"}));
}

} // namespace
} // namespace velmora::catalog
