/*
 * Exercises a cache that turns application records into icons and groups of records into folder
 * tiles. icon() and folderIcon() load on demand, while prewarm() is a task that loads on one
 * executor and merges the result on another, so the tests step those executors by hand to place
 * events between the two. Entries belong to one colour space at a time, and naming a different
 * space empties the stores, including the list of failed sources. Call counts on the decoder and
 * the workspace show whether a result was loaded or taken from the store. Solid colours show which
 * source was used.
 */
#include "presentation/views/IconCache.h"

#include "IconTestImages.h"
#include "base/ManualExecutor.h"
#include "base/SerialExecutor.h"
#include "base/TemporaryDirectory.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoding.h"
#include "platform/ui/WorkspaceIconProviding.h"
#include "presentation/scene/VisualProfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <new>

namespace velmora::presentation {
namespace {

namespace fs = std::filesystem;
using testing::colorAt;
using testing::writeSolidImage;
using ImagePtr = IconCache::ImagePtr;

const QColor kGenericGrey(90, 90, 90);
const QColor kSystemBlue(0, 0, 200);

// The real decoder, counting the files it is asked to read; or, told to, one that runs out of
// memory on every file.
class CountingDecoder final : public ui::ImageDecoding {
public:
    ImagePtr decodeFile(const std::string& path, const Options& options) const override {
        {
            // The lock covers the count alone, so decoding runs outside it. A file is counted
            // before it can fail, which lets the tests see that a failed read was attempted once.
            std::lock_guard lock(mutex_);
            ++calls_[path];
        }
        if (runsOutOfMemory) {
            throw std::bad_alloc();
        }
        return real_.decodeFile(path, options);
    }
    ImagePtr decodeData(std::string_view data, const Options& options) const override {
        return real_.decodeData(data, options);
    }
    int total() const {
        std::lock_guard lock(mutex_);
        int sum = 0;
        for (const auto& entry : calls_) {
            sum += entry.second;
        }
        return sum;
    }
    int callsFor(const fs::path& path) const {
        std::lock_guard lock(mutex_);
        const auto found = calls_.find(path.string());
        return found == calls_.end() ? 0 : found->second;
    }

    // Atomic because a decode may run on a loader's thread while the flag belongs to the test.
    std::atomic<bool> runsOutOfMemory = false;

private:
    qt::QtImageDecoder real_;
    // The decoding methods are const in the interface, so the counters and their lock have to be
    // mutable.
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> calls_;
};

// Solid icons that tell which path was taken: blue for a system application, grey generic.
class FakeWorkspace final : public ui::WorkspaceIconProviding {
public:
    // The path is ignored: a blue picture says that the workspace was asked for a file's icon, not
    // that the file exists.
    ImagePtr iconForFile(const fs::path&, int side) const override {
        ++fileCalls;
        return solid(kSystemBlue, side);
    }
    ImagePtr genericApplicationIcon(int side) const override {
        ++genericCalls;
        // The call is counted even when there is no generic icon, so a test can see whether the
        // missing icon is asked for again.
        return hasGeneric ? solid(kGenericGrey, side) : nullptr;
    }

    bool hasGeneric = true;
    mutable std::atomic<int> fileCalls = 0;
    mutable std::atomic<int> genericCalls = 0;

private:
    static ImagePtr solid(QColor color, int side) {
        return ui::Image::make(
            side, side, ui::ColorSpace::sRGB,
            std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), color.rgba()));
    }
};

class IconCacheTest : public ::testing::Test {
protected:
    // A bundle "<name>.app" whose icon file is a solid `color` image named `iconFile`.
    core::AppRecord bundleApp(const std::string& name, QColor color,
                              const std::string& iconFile = "AppIcon.png", int side = 32) {
        core::AppRecord app = bareApp(name);
        app.iconURL = app.url / "Contents" / "Resources" / iconFile;
        // bareApp() has already made the Resources folder and iconURL is set, so the picture lands
        // at the path the record declares.
        writeSolidImage(*app.iconURL, color, side, side);
        return app;
    }
    // A bundle "<name>.app" with no icon declared.
    core::AppRecord bareApp(const std::string& name) {
        core::AppRecord app;
        app.id = "bundle:test." + name;
        app.url = home.path() / "Applications" / (name + ".app");
        app.displayName = name;
        // The folder is made even without an icon, so that a test can put a damaged file or a link
        // in it later.
        fs::create_directories(app.url / "Contents" / "Resources");
        return app;
    }
    // Runs a prewarm to its end, the loader on the manual `loader`.
    void prewarm(std::vector<core::AppRecord> apps, std::optional<ui::ColorSpace> space) {
        auto handle = base::startTask(main, cache.prewarm(std::move(apps), space));
        while (main.runUntilIdle() + loader.runUntilIdle() > 0) {
        }
        ASSERT_TRUE(handle.isDone());
        handle.result();
    }
    static QColor centre(const ImagePtr& image) {
        return colorAt(*image, image->width() / 2, image->height() / 2);
    }

    // The cache is handed pointers to the services above it. Being declared after them, it is
    // destroyed first and they stay valid for its whole life.
    base::TemporaryDirectory home;
    CountingDecoder decoder;
    qt::QtImageRenderer renderer;
    FakeWorkspace workspace;
    base::ManualExecutor main;
    base::ManualExecutor loader;
    // The scale is fixed at 1, so the expected icon size is 256 pixels whatever screen the tests
    // run on.
    IconCache cache{{&decoder, &renderer, &workspace, &loader, [] { return std::optional(1.0); }}};
    const VisualProfile& profile = VisualProfile::defaultProfile();
};

TEST_F(IconCacheTest, LoadsPngAndIcnsFilesAtTheTargetSize) {
    const fs::path demo = fs::path(VELMORA_DEMO_HOME) / "Applications";
    core::AppRecord png;
    png.id = "bundle:demo.yarrow";
    png.url = demo / "Yarrow Recipes.app";
    png.iconURL = png.url / "Contents/Resources/AppIcon.png";
    core::AppRecord icns;
    icns.id = "bundle:demo.board";
    icns.url = demo / "Board Baron.app";
    icns.iconURL = icns.url / "Contents/Resources/AppIcon.icns";
    // A source of 1024 pixels has to be reduced to the target of 256.
    core::AppRecord large = bundleApp("Large", QColor(10, 200, 30), "AppIcon.icns", 1024);

    for (const core::AppRecord& app : {png, icns, large}) {
        SCOPED_TRACE(app.id);
        const ImagePtr image = cache.icon(app, ui::ColorSpace::sRGB);
        ASSERT_TRUE(image);
        // The longer side is checked, so a picture that is not square would still count.
        EXPECT_EQ(std::max(image->width(), image->height()), 256); // 256 points at scale 1
        EXPECT_NE(centre(image), kGenericGrey);
        EXPECT_TRUE(cache.hasIcon(app));
    }
    EXPECT_EQ(centre(cache.icon(large, std::nullopt)), QColor(10, 200, 30));
    EXPECT_EQ(decoder.total(), 3); // each read once
}

TEST_F(IconCacheTest, ChoosesTheSourceOfEachRecord) {
    // This bundle holds a red icon file and a green named resource, so the colour tells which one
    // won. The name has no extension, yet it finds Glyph.icns.
    core::AppRecord named = bundleApp("Named", QColor(200, 0, 0));
    writeSolidImage(named.url / "Contents/Resources/Glyph.icns", QColor(0, 160, 0), 32, 32);
    named.iconName = "Glyph";
    core::AppRecord missingName = bundleApp("MissingName", QColor(200, 0, 0));
    missingName.iconName = "Absent";
    // It has a red file and a name as well, so blue can come from nowhere but the workspace.
    core::AppRecord system = bundleApp("System", QColor(200, 0, 0));
    system.isSystem = true;
    system.iconName = "Glyph";
    const core::AppRecord bare = bareApp("Bare");

    struct Case {
        const core::AppRecord& app;
        QColor expected;
        bool cachedUnderItsOwnSource;
    };
    const Case cases[] = {
        {named, QColor(0, 160, 0), true},       // the named resource comes first
        {missingName, QColor(200, 0, 0), true}, // no such resource: the icon file
        {system, kSystemBlue, true},            // the workspace's icon, even with a name
        {bare, kGenericGrey, true},             // nothing declared: the generic source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app.id);
        const ImagePtr image = cache.icon(c.app, ui::ColorSpace::sRGB);
        ASSERT_TRUE(image);
        EXPECT_EQ(centre(image), c.expected);
        // The generic icon counts as the bare record's own source, so hasIcon() is true for it. A
        // record whose declared icon fails is different: it shows the same grey but has no icon of
        // its own.
        EXPECT_EQ(cache.hasIcon(c.app), c.cachedUnderItsOwnSource);
    }
    // The system application alone reaches the workspace's file lookup; the other records are
    // served from their bundles or from the generic icon.
    EXPECT_EQ(workspace.fileCalls, 1);
}

TEST_F(IconCacheTest, AnUnloadableIconFallsBackToGenericAndIsNotReadAgain) {
    core::AppRecord broken = bareApp("Broken");
    broken.iconURL = broken.url / "Contents/Resources/AppIcon.png";
    { std::ofstream(*broken.iconURL) << "not a picture"; }
    // The later renders must find the failure remembered. Otherwise each render would read the
    // damaged file again.
    for (int render = 0; render < 3; ++render) {
        const ImagePtr image = cache.icon(broken, ui::ColorSpace::sRGB);
        ASSERT_TRUE(image);
        EXPECT_EQ(centre(image), kGenericGrey);
    }
    EXPECT_EQ(decoder.callsFor(*broken.iconURL), 1);
    EXPECT_FALSE(cache.hasIcon(broken)); // the stand-in is cached under generic only
    EXPECT_TRUE(cache.hasGenericIcon());
    EXPECT_EQ(cache.usage().failedSources, 1u);

    prewarm({broken}, std::nullopt); // the warm-up does not retry it either
    EXPECT_EQ(decoder.callsFor(*broken.iconURL), 1);

    cache.icon(broken, ui::ColorSpace::displayP3); // a new space clears every store
    // Clearing the stores forgets the failure as well, so the file gets one new attempt per change
    // of space.
    EXPECT_EQ(decoder.callsFor(*broken.iconURL), 2);
}

TEST_F(IconCacheTest, AnIconTheDecoderFailsOnIsAFailedSource) {
    // Its table of contents gives one entry a length past the end of the file.
    core::AppRecord lying = bareApp("Lying");
    lying.iconURL = lying.url / "Contents/Resources/AppIcon.icns";
    // The damaged file is copied into the bundle because icon paths that lead out of it are
    // refused before decoding.
    fs::copy_file(fs::path(VELMORA_QT_FIXTURES) / "icon-toc-lies.icns", *lying.iconURL);
    EXPECT_EQ(centre(cache.icon(lying, std::nullopt)), kGenericGrey);
    EXPECT_EQ(cache.usage().failedSources, 1u);

    // Running out of memory while decoding, in a render and in a warm-up alike.
    decoder.runsOutOfMemory = true;
    const core::AppRecord rendered = bundleApp("Rendered", QColor(250, 0, 0));
    const core::AppRecord warmed = bundleApp("Warmed", QColor(0, 250, 0));
    EXPECT_EQ(centre(cache.icon(rendered, std::nullopt)), kGenericGrey);
    prewarm({warmed}, std::nullopt);
    EXPECT_EQ(centre(cache.icon(warmed, std::nullopt)), kGenericGrey);
    EXPECT_EQ(cache.usage().failedSources, 3u);
    for (const core::AppRecord& app : {lying, rendered, warmed}) {
        EXPECT_EQ(decoder.callsFor(*app.iconURL), 1) << app.id; // remembered, not read again
    }
}

TEST_F(IconCacheTest, WithoutAGenericIconAFailedSourceGivesNothing) {
    workspace.hasGeneric = false;
    const core::AppRecord bare = bareApp("Bare");
    EXPECT_FALSE(cache.icon(bare, std::nullopt));
    EXPECT_FALSE(cache.icon(bare, std::nullopt));
    // The missing generic icon is remembered as well: two requests lead to one call.
    EXPECT_EQ(workspace.genericCalls, 1);
}

TEST_F(IconCacheTest, RefusesIconPathsOutsideTheBundle) {
    const fs::path outside = home.path() / "elsewhere" / "secret.png";
    writeSolidImage(outside, QColor(255, 0, 255), 16, 16);
    core::AppRecord direct = bareApp("Direct");
    // Four steps up from Resources lead through Contents, the bundle and Applications to the home
    // folder, and from there into "elsewhere".
    direct.iconURL = direct.url / "Contents/Resources/../../../../elsewhere/secret.png";
    core::AppRecord linked = bareApp("Linked");
    linked.iconURL = linked.url / "Contents/Resources/AppIcon.png";
    // This path has no steps upwards and lies inside the bundle by its text; it is the link's
    // target that lies outside. Comparing the unresolved path would not notice that.
    fs::create_symlink(outside, *linked.iconURL);
    core::AppRecord named = bareApp("Named");
    named.iconName = "../../../elsewhere/secret";

    for (const core::AppRecord& app : {direct, linked, named}) {
        SCOPED_TRACE(app.id);
        EXPECT_EQ(centre(cache.icon(app, std::nullopt)), kGenericGrey);
    }
    // A grey icon could also come from a failed read; a count of zero shows that the decoder was
    // not asked for these paths at all.
    EXPECT_EQ(decoder.total(), 0);
}

TEST_F(IconCacheTest, SwitchesColourSpaceOnlyWhenOneIsNamedAndDiffers) {
    const core::AppRecord app = bundleApp("Paint", QColor(240, 40, 40));

    EXPECT_EQ(cache.icon(app, ui::ColorSpace::sRGB)->colorSpace(), ui::ColorSpace::sRGB);
    // Passing no space means "whatever is cached", so it neither converts nor empties anything.
    EXPECT_EQ(cache.icon(app, std::nullopt)->colorSpace(), ui::ColorSpace::sRGB); // kept
    EXPECT_EQ(decoder.total(), 1);

    const ImagePtr p3 = cache.icon(app, ui::ColorSpace::displayP3);
    EXPECT_EQ(p3->colorSpace(), ui::ColorSpace::displayP3);
    EXPECT_EQ(cache.cachedSpace(), ui::ColorSpace::displayP3);
    EXPECT_EQ(decoder.total(), 2); // emptied and loaded again
    // The same pointer comes back, so naming the space already in use counts as no change.
    EXPECT_EQ(cache.icon(app, ui::ColorSpace::displayP3), p3);
    EXPECT_EQ(decoder.total(), 2);
}

TEST_F(IconCacheTest, APrewarmWithoutASpaceFillsWhatTheWindowAsksForNext) {
    const core::AppRecord app = bundleApp("Early", QColor(0, 0, 250));
    prewarm({app}, std::nullopt);
    EXPECT_EQ(cache.cachedSpace(), IconCache::defaultColorSpace);
    EXPECT_EQ(cache.usage().matchedIcons, 1u);

    // This works because the default space of a warm-up is the one asked for here. If the two
    // differed, this call would empty the store and the file would be read twice.
    cache.icon(app, ui::ColorSpace::sRGB); // the launcher window's space: nothing emptied
    EXPECT_EQ(decoder.total(), 1);
}

TEST_F(IconCacheTest, PrewarmLoadsOnASerialExecutorAndMergesOnTheMainOne) {
    base::SerialExecutor background;
    // The scale function returns nothing, as when there is no screen; the cache then assumes 2 and
    // makes icons of 256 x 2 = 512 pixels.
    IconCache warmed{{&decoder, &renderer, &workspace, &background, [] { return std::nullopt; }}};
    const core::AppRecord first = bundleApp("First", QColor(250, 0, 0));
    const core::AppRecord second = bundleApp("Second", QColor(0, 250, 0));
    core::AppRecord broken = bareApp("Broken");
    broken.iconURL = broken.url / "Contents/Resources/missing.png";
    // The copy has a new identifier but the same bundle and icon file. Entries are kept by source,
    // so it adds neither an icon nor a second read.
    core::AppRecord again = first;
    again.id = "bundle:test.copy"; // another record of the same source

    auto handle = base::startTask(
        main, warmed.prewarm({first, second, broken, again}, ui::ColorSpace::displayP3));
    // The loading does not run on a manual executor here, so the rounds of the prewarm() helper
    // would not see its work.
    testing::drive(main, handle);
    handle.result();

    const IconCache::Usage usage = warmed.usage();
    // The failed record adds no entry, and the warm-up does not load the generic icon in its
    // place; that is left to a later render.
    EXPECT_EQ(usage.icons, 2u);
    EXPECT_EQ(usage.matchedIcons, 2u);
    EXPECT_EQ(usage.failedSources, 1u);
    // Two icons of 512 x 512 pixels at four bytes each make 2,097,152 bytes.
    EXPECT_EQ(usage.imageBytes, 2u * 512 * 512 * 4); // no screen: scale 2
    EXPECT_EQ(decoder.callsFor(*first.iconURL), 1);

    const ImagePtr image = warmed.icon(second, ui::ColorSpace::displayP3);
    EXPECT_EQ(image->colorSpace(), ui::ColorSpace::displayP3);
    // The missing file adds nothing to this count either: the two reads belong to the first and
    // second records, so the absent file was not handed to the decoder.
    EXPECT_EQ(decoder.total(), 2); // served from the store, no second read
}

TEST_F(IconCacheTest, APrewarmOvertakenByASpaceChangeIsDropped) {
    const core::AppRecord early = bundleApp("Early", QColor(250, 0, 0));
    const core::AppRecord late = bundleApp("Late", QColor(0, 250, 0));

    auto handle = base::startTask(main, cache.prewarm({early, late}, ui::ColorSpace::sRGB));
    main.runUntilIdle(); // the loading step is queued on the loader
    // This render names another space while the sRGB load is still waiting. It empties the stores
    // and puts its own P3 icon in, before the older result can be merged.
    const ImagePtr shown = cache.icon(late, ui::ColorSpace::displayP3);
    loader.runUntilIdle();
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());

    EXPECT_EQ(cache.cachedSpace(), ui::ColorSpace::displayP3);
    // Had the late result been merged, this sRGB icon would sit in a store that now stands for P3.
    EXPECT_FALSE(cache.hasIcon(early));
    EXPECT_EQ(cache.icon(late, std::nullopt), shown);
    // One entry remains, the icon loaded by the render; nothing from the warm-up was added.
    EXPECT_EQ(cache.usage().icons, 1u);
}

TEST_F(IconCacheTest, ConcurrentPrewarmsNeverReplaceAMatchedEntry) {
    const core::AppRecord app = bundleApp("Twice", QColor(250, 0, 0));
    auto one = base::startTask(main, cache.prewarm({app}, ui::ColorSpace::sRGB));
    auto two = base::startTask(main, cache.prewarm({app}, ui::ColorSpace::sRGB));
    // Both tasks get past their start and queue their loads before either has a result, so the
    // second cannot notice that its icon will already be there.
    main.runUntilIdle();
    // A single step finishes the first load while the second stays queued, which gives the test a
    // point at which to take the first icon.
    loader.runOne();
    main.runUntilIdle();
    ASSERT_TRUE(one.isDone());
    const ImagePtr first = cache.icon(app, std::nullopt);
    loader.runUntilIdle();
    main.runUntilIdle();
    ASSERT_TRUE(two.isDone());
    // The second merge brings an equal picture in a new object. Keeping the old pointer means that
    // an image already handed out stays the cached one.
    EXPECT_EQ(cache.icon(app, std::nullopt), first);
}

TEST_F(IconCacheTest, APrewarmThatOutlivesTheCacheDoesNothing) {
    const core::AppRecord app = bundleApp("Gone", QColor(250, 0, 0));
    // The cache is on the heap so that it can be destroyed halfway. The services belong to the
    // fixture and stay alive, so the queued load still has something to work with.
    auto doomed = std::make_unique<IconCache>(IconCache::Services{
        &decoder, &renderer, &workspace, &loader, [] { return std::optional(1.0); }});
    auto handle = base::startTask(main, doomed->prewarm({app}, std::nullopt));
    main.runUntilIdle();
    // The load is queued at this point and the merge has yet to come. Both have to run to the end
    // without touching the destroyed cache.
    doomed.reset();
    loader.runUntilIdle();
    main.runUntilIdle();
    EXPECT_TRUE(handle.isDone());
}

// Four members of distinct colours at the corners of the colour cube, and more.
std::vector<QColor> memberColours() {
    std::vector<QColor> colours;
    for (int i = 0; i < 12; ++i) {
        // The steps wrap at 256: index 0 gives (0, 40, 90) and index 1 gives (83, 191, 137). As 83
        // is odd, the red values of the twelve colours all differ, so a miniature in the wrong
        // place is noticed.
        colours.emplace_back((i * 83) % 256, (i * 151 + 40) % 256, (i * 47 + 90) % 256);
    }
    return colours;
}

TEST_F(IconCacheTest, ComposesTheFirstNineMembersOnThePlate) {
    std::vector<core::AppRecord> members;
    const std::vector<QColor> colours = memberColours();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        members.push_back(bundleApp("Member" + std::to_string(i), colours[i]));
    }
    const ImagePtr tile = cache.folderIcon(members, profile, ui::ColorSpace::sRGB);
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->width(), 256); // scale 1
    EXPECT_TRUE(cache.hasFolderTile(members, profile));
    // Twelve members were passed, so the limit of nine applies before loading, not just when
    // drawing.
    EXPECT_EQ(cache.usage().icons, 9u); // the tenth and later are not loaded

    // Plate 204.8 points wide from 25.6; miniatures of 51.2 every 53.0, from 25.6 + 23.7.
    const double side = 0.8 * 256;
    const double inset = (256 - side) / 2;
    // The sizes are fractions of the plate's side, so the expected positions follow from the
    // tile's width. Two steps and one miniature span the grid, and the margin splits what is left
    // evenly.
    const double mini = 0.25 * side;
    const double step = 22.0 / 85 * side;
    const double margin = (side - (2 * step + mini)) / 2;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // The remainder gives the column and the quotient the row: member 5 sits in column 2, row
        // 1. The first centre is 25.6 + 23.8 + 25.6, about 75, well away from the blended edges of
        // the miniature.
        const int x = static_cast<int>(inset + margin + (i % 3) * step + mini / 2);
        const int y = static_cast<int>(inset + margin + (i / 3) * step + mini / 2);
        EXPECT_EQ(colorAt(*tile, x, y), colours[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(tile->alphaAt(5, 5), 0);          // outside the plate
    // Row 40 lies below the plate's top edge at 25.6 and above the first miniatures at about 49.4,
    // so just the plate shows. An alpha of 26 is about a tenth of 255.
    EXPECT_NEAR(tile->alphaAt(128, 40), 26, 2); // the dark plate between rim and icons
    // One pixel inside the plate's edge, at 26, the sample falls on the rim.
    const QColor topRim = colorAt(*tile, 128, static_cast<int>(inset + 1));
    const QColor sideRim = colorAt(*tile, static_cast<int>(inset + 1), 128);
    EXPECT_GT(topRim.red(), 150); // light at the top edge
    EXPECT_LT(sideRim.red(), 40); // dark halfway down
    // The rim must still be there halfway down; without this check, a missing rim would also pass
    // as dark.
    EXPECT_GT(sideRim.alpha(), 80);
}

TEST_F(IconCacheTest, StoresATileOnlyWhenEveryMemberHasItsOwnIcon) {
    const core::AppRecord good = bundleApp("Good", QColor(0, 200, 0));
    core::AppRecord broken = bareApp("Broken");
    broken.iconURL = broken.url / "Contents/Resources/missing.png";

    const ImagePtr withStandIn = cache.folderIcon({good, broken}, profile, std::nullopt);
    EXPECT_TRUE(withStandIn);
    EXPECT_FALSE(cache.hasFolderTile({good, broken}, profile));
    // The first tile is still held, so its address cannot be reused, and a different pointer
    // proves that the tile was composed anew.
    EXPECT_NE(cache.folderIcon({good, broken}, profile, std::nullopt), withStandIn);

    const ImagePtr empty = cache.folderIcon({}, profile, std::nullopt); // plate and rim alone
    ASSERT_TRUE(empty);
    // With no members there is none that lacks its own icon, so the empty tile is stored under an
    // empty key.
    EXPECT_TRUE(cache.hasFolderTile({}, profile));
    EXPECT_EQ(cache.folderIcon({}, profile, std::nullopt), empty);
}

core::FolderPage page(std::vector<std::string> ids) {
    // Each page gets a random identifier, so a key that depended on page identity would not match
    // between two folders with the same members.
    return core::FolderPage{base::Uuid::random(), std::move(ids)};
}

TEST(IconCacheFolderTileKey, TakesTheFirstNineMembersWithARecordInPageOrder) {
    std::vector<core::AppRecord> apps;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
        core::AppRecord app;
        app.id = id;
        app.displayName = id;
        apps.push_back(app);
    }
    core::AppRecord shadow = apps[0];
    shadow.displayName = "second a";
    apps.push_back(shadow); // a repeated identifier: the first record wins
    // The index maps an identifier to its record. As the repeated "a" comes last in the list, this
    // also checks that a later record does not overwrite the first.
    const IconCache::AppIndex index = IconCache::indexByID(apps);
    const VisualProfile& profile = VisualProfile::defaultProfile();

    struct Case {
        std::vector<core::FolderPage> pages;
        std::string expected; // display names, joined
    };
    // Identifiers without a record are skipped and take no place among the nine. In the last case
    // "gone1" and "gone2" drop out, the first page gives a to g, the second adds h and i, and j is
    // left over.
    const Case cases[] = {
        {{}, ""},
        {{page({"x", "y"})}, ""},
        {{page({"c", "a"}), page({"b"})}, "cab"},
        {{page({"a", "gone", "b", "c", "d"}), page({"e", "f", "g", "h", "i", "j"})}, "abcdefghi"},
        {{page({"gone1", "gone2", "a", "b", "c", "d", "e", "f", "g"}), page({"h", "i", "j"})},
         "abcdefghi"},
    };
    for (const Case& c : cases) {
        std::string names;
        for (const core::AppRecord& member : IconCache::folderTileKey(c.pages, index, profile)) {
            // The second record named "a" is shown as "!", so picking it would break the expected
            // string plainly.
            names += member.displayName == "second a" ? "!" : member.displayName;
        }
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(IconCacheTest, RetainsWhatTheCatalogAndFoldersStillShow) {
    const core::AppRecord kept = bundleApp("Kept", QColor(0, 200, 0));
    const core::AppRecord removed = bundleApp("Removed", QColor(200, 0, 0));
    const core::AppRecord bare = bareApp("Bare");
    core::AppRecord broken = bareApp("Broken");
    broken.iconURL = broken.url / "Contents/Resources/missing.png";
    const std::vector<core::AppRecord> catalog = {kept, removed, bare, broken};
    // Filling the cache this way leaves icons for the first two records, the generic icon for the
    // bare one, and one failed source.
    for (const core::AppRecord& app : catalog) {
        cache.icon(app, std::nullopt);
    }
    // One of its two identifiers has no record, so the tile's key holds the first member alone.
    core::LayoutFolder stays{
        base::Uuid::random(), "Stays", core::FolderRole::user, {page({kept.id, "uninstalled"})}};
    // Its first member is the application that leaves the catalog, so the key worked out
    // afterwards no longer matches the one the tile was stored under.
    core::LayoutFolder changes{
        base::Uuid::random(), "Changes", core::FolderRole::user, {page({removed.id, kept.id})}};
    const IconCache::AppIndex index = IconCache::indexByID(catalog);
    const auto staysMembers = IconCache::folderTileKey(stays.pages, index, profile);
    const auto changesMembers = IconCache::folderTileKey(changes.pages, index, profile);
    cache.folderIcon(staysMembers, profile, std::nullopt);
    cache.folderIcon(changesMembers, profile, std::nullopt);
    ASSERT_EQ(cache.usage().folderTiles, 2u);

    // The kept tiles are found by computing each folder's key again from the new catalog. A tile
    // whose key no folder produces any more is dropped, just like an icon whose source no record
    // names.
    cache.retainCurrentDirectory({kept, bare}, {stays, changes}, profile);
    EXPECT_TRUE(cache.hasIcon(kept));
    EXPECT_FALSE(cache.hasIcon(removed));
    EXPECT_TRUE(cache.hasGenericIcon());
    EXPECT_TRUE(cache.hasFolderTile(staysMembers, profile));    // the same key as it was drawn with
    EXPECT_FALSE(cache.hasFolderTile(changesMembers, profile)); // its first member is gone
    EXPECT_EQ(cache.usage().failedSources, 0u);                 // the failing app left the catalog
    EXPECT_EQ(cache.usage().matchedIcons, 2u);                  // kept and generic

    cache.retainCurrentDirectory({}, {stays}, profile); // no catalog
    const IconCache::Usage usage = cache.usage();
    EXPECT_EQ(usage.icons, 1u);
    EXPECT_TRUE(cache.hasGenericIcon());
    // Without records the folder's key becomes empty, so the tile drawn for its former member goes
    // as well.
    EXPECT_EQ(usage.folderTiles, 0u); // the empty key was never drawn
    cache.folderIcon({}, profile, std::nullopt);
    cache.retainCurrentDirectory({}, {stays}, profile);
    EXPECT_EQ(cache.usage().folderTiles, 1u); // a folder without records keeps its empty tile
    cache.retainCurrentDirectory({}, {}, profile);
    EXPECT_EQ(cache.usage().folderTiles, 0u);
}

TEST_F(IconCacheTest, ARepeatedIdentifierKeepsTheFirstRecordsIcon) {
    const core::AppRecord first = bundleApp("First", QColor(0, 200, 0));
    core::AppRecord second = bundleApp("Second", QColor(200, 0, 0));
    // Same identifier, different bundles: the two icons are stored side by side because entries go
    // by source.
    second.id = first.id;
    cache.icon(first, std::nullopt);
    cache.icon(second, std::nullopt);
    // The catalog is looked up by identifier and the first record wins, so nothing refers to the
    // second bundle's icon any more and it is dropped.
    cache.retainCurrentDirectory({first, second}, {}, profile);
    EXPECT_TRUE(cache.hasIcon(first));
    EXPECT_FALSE(cache.hasIcon(second));
}

TEST(QtWorkspaceIconsTest, ABundleShowsTheGenericIconAndOtherFilesNone) {
    base::TemporaryDirectory home;
    fs::create_directories(home.path() / "Tool.app" / "Contents");
    const qt::QtWorkspaceIcons icons;
    const ImagePtr generic = icons.genericApplicationIcon(64);
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->width(), 64);
    // An opaque centre with a transparent corner shows that the generic icon is a shape on a clear
    // background and not a filled square.
    EXPECT_EQ(generic->alphaAt(32, 32), 255);
    EXPECT_EQ(generic->alphaAt(1, 1), 0);
    // A folder with the bundle's extension is enough here; it declares no icon and has no
    // executable.
    EXPECT_TRUE(icons.iconForFile(home.path() / "Tool.app", 64));
    EXPECT_FALSE(icons.iconForFile(home.path() / "Missing.app", 64));
    // A side of zero gives no image instead of an empty one, so callers have to expect null.
    EXPECT_FALSE(icons.genericApplicationIcon(0));
}

} // namespace
} // namespace velmora::presentation
