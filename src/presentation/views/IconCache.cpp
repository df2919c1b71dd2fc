/*
 * Loads app icons, converts them to one colour space at a time and composes folder tiles from
 * them, keeping the results in four linked stores: icons, the sources already converted, the
 * sources that failed, and tiles. Records are reduced to a Source, the part that decides the icon,
 * so records with equal sources share an entry. icon and folderIcon work at once through iconFor,
 * while prewarm collects what is missing, loads it on the loader and stores the results
 * afterwards. Each of these selects the colour space before touching the stores, since a change of
 * space empties them. retainCurrentDirectory drops what the current apps and folders no longer
 * use.
 */
#include "presentation/views/IconCache.h"

#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoding.h"
#include "platform/ui/ImageRendering.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/WorkspaceIconProviding.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/SceneRasterCache.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <system_error>

namespace velmora::presentation {
namespace fs = std::filesystem;

namespace {

// The largest pixel scale a screen is believed to have; anything else falls back to 2.
constexpr double kLargestScale = 8;

void combine(std::size_t& seed, std::size_t value) {
    // The shifted seed makes the result depend on order, so the same members in another order will
    // normally hash differently, matching keys that compare in order.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t limitOf(const VisualProfile& profile) {
    // A negative limit counts as 0, so such a folder's tile has no miniatures; cast directly it
    // would become a huge limit.
    return static_cast<std::size_t>(std::max<std::int64_t>(0, profile.folderThumbnailLimit));
}

// `candidate` resolved, when it is a regular file inside the bundle at `bundle` (links
// followed on both sides); the catalog confines icon paths already, this keeps a record made
// elsewhere from pointing the decoder outside.
std::optional<fs::path> insideBundle(const fs::path& bundle, const fs::path& candidate) {
    std::error_code error;
    // canonical fails on a path that does not exist, so a missing bundle or icon ends here as no
    // result and throws nothing.
    const fs::path root = fs::canonical(bundle, error);
    if (error) {
        return std::nullopt;
    }
    const fs::path resolved = fs::canonical(candidate, error);
    if (error || !fs::is_regular_file(resolved, error)) {
        return std::nullopt;
    }
    // Compared by path component, not by text prefix. With the root /Apps/A.app, the file
    // /Apps/A.app/Contents/i.png gives Contents/i.png and is accepted, while /Apps/A.apple/i.png
    // gives ../A.apple/i.png and is refused although its text starts the same way.
    const fs::path relative = resolved.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return resolved;
}

// The bundle's image resource `name`: "Contents/Resources/<name>" as given when it has an
// extension, else with ".icns" or ".png".
std::optional<fs::path> bundleResource(const fs::path& bundle, const std::string& name) {
    // The name must be a single path component, so that joining it cannot lead to another
    // directory. The length 2 is spelled out because the zero character is one of the two searched
    // for and would otherwise end the literal.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_directory(bundle, error)) {
        return std::nullopt;
    }
    const fs::path resources = bundle / "Contents" / "Resources";
    // Order matters, as the first file found wins. A dot inside a plain name counts as an
    // extension: App.v2 is tried as App.v2, then App.v2.icns, then App.v2.png.
    std::vector<fs::path> candidates;
    if (fs::path(name).has_extension()) {
        candidates.push_back(resources / name);
    }
    candidates.push_back(resources / (name + ".icns"));
    candidates.push_back(resources / (name + ".png"));
    for (const fs::path& candidate : candidates) {
        if (auto found = insideBundle(bundle, candidate)) {
            return found;
        }
    }
    return std::nullopt;
}

IconCache::ImagePtr decodeIcon(const ui::ImageDecoding& decoder, const fs::path& path,
                               int pixelSide) {
    ui::ImageDecoding::Options options;
    options.maximumPixelSize = pixelSide;
    options.allocationLimitBytes = IconCache::iconAllocationLimit;
    options.fileSizeLimitBytes = IconCache::iconFileSizeLimit;
    return decoder.decodeFile(path.string(), options);
}

} // namespace

// Built from an empty record by the same path as any other source, so its stored hash is computed
// the same way. The rest of the class uses this value as the key of the generic icon.
IconCache::Source::Source() : Source(SourceView::of(core::AppRecord{})) {}

IconCache::Source::Source(const SourceView& view)
    : hash(view.hash), kind(view.kind), url(view.url), name(view.name), file(view.file) {}

IconCache::Source IconCache::Source::of(const core::AppRecord& app) {
    return Source(SourceView::of(app));
}

IconCache::SourceView IconCache::SourceView::of(const core::AppRecord& app) {
    SourceView view;
    // The system flag is tested first, so a system app's icon name and icon file are left out of
    // its key. A record with neither flag nor icon leaves even its location out, and all such
    // records share one source.
    if (app.isSystem) {
        view.kind = Source::Kind::systemApplication;
        view.url = app.url.native();
    } else if (app.iconName || app.iconURL) {
        view.kind = Source::Kind::bundle;
        view.url = app.url.native();
        view.name = app.iconName;
        if (app.iconURL) {
            view.file = app.iconURL->native();
        }
    }
    // The hash is worked out once here and carried along by Source, so SourceHash and KeyHash
    // never go over the strings again. Any field that takes part in equality and is hashed must be
    // set before this point.
    const std::hash<std::string_view> text;
    view.hash = static_cast<std::size_t>(view.kind);
    combine(view.hash, text(view.url));
    // An absent name or file adds a fixed number, which keeps it apart from a name or file that is
    // present but empty.
    combine(view.hash, view.name ? text(*view.name) : 1);
    combine(view.hash, view.file ? text(*view.file) : 2);
    return view;
}

IconCache::SourceView IconCache::SourceView::of(const Source& source) {
    return SourceView{source.hash, source.kind, source.url, source.name, source.file};
}

std::size_t
IconCache::SourceViewHash::operator()(const std::vector<SourceView>& key) const noexcept {
    std::size_t seed = key.size();
    for (const SourceView& view : key) {
        combine(seed, view.hash);
    }
    return seed;
}

std::size_t IconCache::SourceHash::operator()(const Source& source) const noexcept {
    return source.hash;
}

std::size_t IconCache::KeyHash::operator()(const Key& key) const noexcept {
    // Starting from the length and mixing in order mirrors the hash for vectors of views above;
    // change the two together.
    std::size_t seed = key.size();
    for (const Source& source : key) {
        combine(seed, source.hash);
    }
    return seed;
}

IconCache::IconCache(Services services) : services_(std::move(services)) {
    // The screen scale function is left out on purpose: pixelScale copes without it.
    assert(services_.decoder && services_.renderer && services_.workspace && services_.loader);
}

IconCache::~IconCache() = default;

IconCache::ImagePtr IconCache::icon(const core::AppRecord& app,
                                    std::optional<ui::ColorSpace> colorSpace) {
    Stores& stores = stores_;
    const ui::ColorSpace space = resolvedSpace(stores, colorSpace);
    // Must come before any lookup. It empties the stores when the space changes, and an icon found
    // earlier would belong to the old space.
    selectSpace(stores, space);
    return iconFor(stores, services_, Source::of(app), space, iconPixelSide(pixelScale(services_)));
}

IconCache::ImagePtr IconCache::folderIcon(const std::vector<core::AppRecord>& members,
                                          const VisualProfile& profile,
                                          std::optional<ui::ColorSpace> colorSpace) {
    Stores& stores = stores_;
    const ui::ColorSpace space = resolvedSpace(stores, colorSpace);
    selectSpace(stores, space);
    // The key is cut to the profile's thumbnail limit, so members beyond it neither cause a new
    // tile nor get loaded.
    Key key = keyOf(members, profile);
    if (const auto found = stores.folders.find(key); found != stores.folders.end()) {
        return found->second;
    }
    const double scale = pixelScale(services_);
    std::vector<ImagePtr> icons;
    for (const Source& source : key) {
        // A member without any image, not even the generic one, is skipped, and the following
        // icons move up to fill its place.
        if (ImagePtr image = iconFor(stores, services_, source, space, iconPixelSide(scale))) {
            icons.push_back(std::move(image));
        }
    }
    ImagePtr tile =
        composeFolderIcon(*services_.renderer, icons, profile, iconPointSide, space, scale);
    // A member shown by the generic stand-in would freeze the tile with it: compose again
    // next time instead.
    const bool complete = std::all_of(key.begin(), key.end(), [&stores](const Source& source) {
        return stores.cache.contains(source);
    });
    if (tile && complete) {
        stores.folders.emplace(std::move(key), tile);
    }
    return tile;
}

base::Task<void> IconCache::prewarm(std::vector<core::AppRecord> apps,
                                    std::optional<ui::ColorSpace> colorSpace) {
    // The task gets a weak pointer and its own copy of the services, so it neither keeps the cache
    // alive nor needs it while loading.
    return runPrewarm(weakFactory_.weak(), services_, std::move(apps), colorSpace);
}

base::Task<void> IconCache::runPrewarm(base::WeakPtr<IconCache> weakCache, Services services,
                                       std::vector<core::AppRecord> apps,
                                       std::optional<ui::ColorSpace> colorSpace) {
    if (!weakCache) {
        co_return;
    }
    ui::ColorSpace space = defaultColorSpace;
    std::vector<Work> work;
    { // no reference into the cache lives across the wait below
        Stores& stores = weakCache->stores_;
        space = resolvedSpace(stores, colorSpace);
        selectSpace(stores, space);
        // The set removes duplicates, so an icon shared by many apps, such as the generic one, is
        // loaded once.
        SourceSet sources;
        for (const core::AppRecord& app : apps) {
            sources.insert(Source::of(app));
        }
        for (const Source& source : sources) {
            if (stores.matchedKeys.contains(source) || stores.failedSources.contains(source)) {
                continue;
            }
            const auto cached = stores.cache.find(source);
            // A source that is cached but not yet converted takes its image along, so only the
            // conversion is repeated and not the file access.
            work.emplace_back(source, cached == stores.cache.end() ? nullptr : cached->second);
        }
    }
    if (work.empty()) {
        co_return;
    }
    const int pixelSide = iconPixelSide(pixelScale(services));
    Loaded loaded = co_await loadAway(services, std::move(work), space, pixelSide);

    // Other calls may have run during the wait. If one of them selected another space, the stores
    // now belong to that space and the whole batch is dropped.
    if (!weakCache || weakCache->stores_.cachedSpace != space) {
        co_return; // the cache is gone, or the space changed while loading
    }
    Stores& stores = weakCache->stores_;
    for (auto& [source, image] : loaded.images) {
        // An icon converted by another call in the meantime is kept. An image whose conversion
        // failed still reports its old space and is not stored here; a later request handles it.
        if (stores.matchedKeys.contains(source) || image->colorSpace() != space) {
            continue;
        }
        stores.cache.insert_or_assign(source, std::move(image));
        stores.matchedKeys.insert(source);
    }
    for (Source& source : loaded.failed) {
        // A source that another call managed to load during the wait must not be marked as failed
        // as well, or the two stores would contradict each other.
        if (!stores.cache.contains(source)) {
            stores.failedSources.insert(std::move(source));
        }
    }
}

base::Task<IconCache::Loaded> IconCache::loadAway(Services services, std::vector<Work> work,
                                                  ui::ColorSpace space, int pixelSide) {
    // From here on the work runs on the loader, so it uses only its own arguments and never the
    // stores, which are left to runPrewarm.
    co_await base::resumeOn(*services.loader);
    Loaded loaded;
    for (auto& [source, cached] : work) {
        ImagePtr image = cached ? std::move(cached) : load(source, services, pixelSide);
        if (!image) {
            loaded.failed.push_back(std::move(source));
            continue;
        }
        // When the conversion gives nothing, the original image is handed back, and the caller
        // tells it apart by its colour space.
        if (ImagePtr matched = SceneRasterCache::colorMatched(*services.renderer, image, space)) {
            image = std::move(matched);
        }
        loaded.images.emplace_back(std::move(source), std::move(image));
    }
    co_return loaded;
}

void IconCache::retainCurrentDirectory(const std::vector<core::AppRecord>& apps,
                                       const std::vector<core::LayoutFolder>& folders,
                                       const VisualProfile& profile) {
    Stores& stores = stores_;
    const AppIndex index = indexByID(apps);
    std::unordered_set<SourceView, SourceViewHash> live;
    // The extra place is for the generic source, which stays live even when no app uses it
    // directly, because any failed icon falls back on it.
    live.reserve(index.size() + 1);
    for (const auto& entry : index) {
        live.insert(SourceView::of(*entry.second));
    }
    const Source generic;
    live.insert(SourceView::of(generic));
    std::unordered_set<std::vector<SourceView>, SourceViewHash> liveKeys;
    for (const core::LayoutFolder& folder : folders) {
        std::vector<SourceView> key;
        // Picks members by the same limit and order as the tiles were built with, so a tile
        // survives only if its folder would produce the same key today. Swapping two shown members
        // drops the old tile; a change beyond the limit does not.
        for (const core::AppRecord* member : folderTileRecords(folder.pages, index, profile)) {
            key.push_back(SourceView::of(*member));
        }
        liveKeys.insert(std::move(key));
    }
    const auto isLive = [&live](const Source& source) {
        return live.contains(SourceView::of(source));
    };
    // The three stores of sources are filtered by one test, so a source leaves all of them
    // together and no conversion mark outlives its icon.
    std::erase_if(stores.cache, [&](const auto& entry) { return !isLive(entry.first); });
    std::erase_if(stores.matchedKeys, [&](const Source& source) { return !isLive(source); });
    std::erase_if(stores.failedSources, [&](const Source& source) { return !isLive(source); });
    std::erase_if(stores.folders, [&liveKeys](const auto& entry) {
        // Rebuilt as views because the live keys are held in that form; the order of the members
        // is kept, as it is part of the key.
        std::vector<SourceView> key;
        key.reserve(entry.first.size());
        for (const Source& source : entry.first) {
            key.push_back(SourceView::of(source));
        }
        return !liveKeys.contains(key);
    });
}

std::optional<ui::ColorSpace> IconCache::cachedSpace() const {
    return stores_.cachedSpace;
}

bool IconCache::hasIcon(const core::AppRecord& app) const {
    // True also for an icon still waiting for conversion, and false for a failed source even
    // though icon returns the generic image for it.
    return stores_.cache.contains(Source::of(app));
}

bool IconCache::hasGenericIcon() const {
    return stores_.cache.contains(Source{});
}

bool IconCache::hasFolderTile(const std::vector<core::AppRecord>& members,
                              const VisualProfile& profile) const {
    return stores_.folders.contains(keyOf(members, profile));
}

IconCache::Usage IconCache::usage() const {
    const Stores& stores = stores_;
    Usage usage;
    usage.icons = stores.cache.size();
    usage.matchedIcons = stores.matchedKeys.size();
    usage.folderTiles = stores.folders.size();
    usage.failedSources = stores.failedSources.size();
    // One image can sit under several keys, so it is counted by address. An image of 128 rows at
    // 512 bytes each adds 65536 bytes once, however many entries hold it.
    std::unordered_set<const ui::Image*> counted;
    const auto count = [&](const ImagePtr& image) {
        if (image && counted.insert(image.get()).second) {
            usage.imageBytes += image->bytesPerRow() * static_cast<std::size_t>(image->height());
        }
    };
    for (const auto& entry : stores.cache) {
        count(entry.second);
    }
    for (const auto& entry : stores.folders) {
        count(entry.second);
    }
    return usage;
}

IconCache::AppIndex IconCache::indexByID(const std::vector<core::AppRecord>& apps) {
    AppIndex index;
    index.reserve(apps.size());
    for (const core::AppRecord& app : apps) {
        // The first record with an ID wins and later duplicates are ignored. The index points into
        // the given vector, which must stay alive and unchanged while the index is used.
        index.try_emplace(app.id, &app);
    }
    return index;
}

std::vector<core::AppRecord> IconCache::folderTileKey(const std::vector<core::FolderPage>& pages,
                                                      const AppIndex& apps,
                                                      const VisualProfile& profile) {
    std::vector<core::AppRecord> members;
    for (const core::AppRecord* member : folderTileRecords(pages, apps, profile)) {
        // Copies the records, so unlike the pointers from folderTileRecords the result does not
        // depend on the index or its vector.
        members.push_back(*member);
    }
    return members;
}

std::vector<const core::AppRecord*>
IconCache::folderTileRecords(const std::vector<core::FolderPage>& pages, const AppIndex& apps,
                             const VisualProfile& profile) {
    const std::size_t limit = limitOf(profile);
    std::vector<const core::AppRecord*> members;
    for (const core::FolderPage& page : pages) {
        for (const std::string& appID : page.appIDs) {
            if (members.size() >= limit) {
                return members;
            }
            // An ID without a record is skipped and uses up no place: with a limit of 2 and the
            // IDs a, x, b, c where x is unknown, the result is a and b. The order runs through the
            // pages one after another.
            if (const auto found = apps.find(appID); found != apps.end()) {
                members.push_back(found->second);
            }
        }
    }
    return members;
}

IconCache::ImagePtr IconCache::composeFolderIcon(const ui::ImageRendering& renderer,
                                                 const std::vector<ImagePtr>& icons,
                                                 const VisualProfile& profile, double size,
                                                 std::optional<ui::ColorSpace> colorSpace,
                                                 double pixelScale) {
    const double pixels = size * pixelScale;
    // Checked before the cast, since converting NaN or an oversized value to int is undefined. The
    // finite test comes first because NaN would pass both comparisons.
    if (!std::isfinite(pixels) || pixels < 1 || pixels > 16384) {
        return nullptr;
    }
    const auto pixelSide = static_cast<int>(pixels);
    auto root = ui::Layer::make();
    root->setBounds(base::Rect::make(0, 0, size, size));

    // The plate: centred, in layer space (y down) the same rectangle as with y up.
    const double side = profile.folderTileFraction * size;
    // A size of 100 with a tile fraction of 0.8 gives a plate of side 80 set in by 10 on every
    // edge.
    const double inset = (size - side) / 2;
    const double radius = profile.folderTileCornerFraction * side;
    const base::Rect plateRect = base::Rect::make(inset, inset, side, side);
    auto plate = ui::ShapeLayer::make();
    plate->setFrame(base::Rect::make(0, 0, size, size));
    plate->setPath(ui::Path::roundedRect(plateRect, radius));
    plate->setFillColor(ui::Color::white(0, profile.folderTileDarkAlpha));
    root->addSublayer(plate);

    // The rim: a gradient from the plate's bottom edge to its top, seen through the stroke.
    const double line = size / profile.iconSize;
    if (std::isfinite(line) && line > 0) {
        auto rim = ui::GradientLayer::make();
        rim->setFrame(plateRect);
        rim->setColors({ui::Color::white(1, 0.34), ui::Color::white(0, 0.30),
                        ui::Color::white(0, 0.45), ui::Color::white(1, 0.32)});
        rim->setLocations({0.0, 0.23, 0.62, 1.0});
        rim->setStartPoint({0.5, 1});
        rim->setEndPoint({0.5, 0});
        auto stroke = ui::ShapeLayer::make();
        stroke->setFrame(base::Rect::make(0, 0, side, side));
        // Moved in by half the line width, so the stroke stays within the plate; the radius
        // shrinks by the same amount to run parallel to the plate's corner.
        stroke->setPath(
            ui::Path::roundedRect(base::Rect::make(line / 2, line / 2, side - line, side - line),
                                  std::max(0.0, radius - line / 2)));
        stroke->setFillColor(std::nullopt);
        stroke->setStrokeColor(ui::Color::white(0));
        stroke->setLineWidth(line);
        rim->setMask(stroke);
        root->addSublayer(rim);
    }

    // The miniatures, row 0 at the top.
    const std::int64_t columns = std::max<std::int64_t>(1, profile.folderThumbnailColumns);
    // The grid has as many rows as columns, so 3 columns show at most 9 icons and further ones are
    // ignored. At least one column is forced above, which also keeps the division below from
    // dividing by zero.
    const std::size_t count = std::min(icons.size(), static_cast<std::size_t>(columns) *
                                                         static_cast<std::size_t>(columns));
    if (count > 0) {
        const double mini = profile.folderMiniCanvasFraction * side;
        const double step = profile.folderMiniStepFraction * side;
        // Centres the full grid, even when fewer icons fill it. With side 90, 3 columns,
        // miniatures of 20 and steps of 25, the grid spans 2 * 25 + 20 = 70 and the margin is 10.
        // Icon 4 falls in column 1, row 1, at inset + 35 both ways.
        const double margin = (side - (static_cast<double>(columns - 1) * step + mini)) / 2;
        for (std::size_t i = 0; i < count; ++i) {
            const auto column = static_cast<double>(static_cast<std::int64_t>(i) % columns);
            const auto row = static_cast<double>(static_cast<std::int64_t>(i) / columns);
            auto miniature = ui::Layer::make();
            miniature->setFrame(base::Rect::make(inset + margin + column * step,
                                                 inset + margin + row * step, mini, mini));
            miniature->setContents(icons[i]);
            miniature->setContentsGravity(ui::ContentsGravity::resizeAspect);
            root->addSublayer(miniature);
        }
    }
    return renderer.render(*root, pixelSide, pixelSide, pixelScale,
                           colorSpace.value_or(ui::ColorSpace::deviceRGB));
}

ui::ColorSpace IconCache::resolvedSpace(const Stores& stores,
                                        std::optional<ui::ColorSpace> colorSpace) {
    if (colorSpace) {
        return *colorSpace;
    }
    // A caller that names no space gets the one in use, so it never empties the stores of a cache
    // that already has a space.
    return stores.cachedSpace.value_or(defaultColorSpace);
}

void IconCache::selectSpace(Stores& stores, ui::ColorSpace space) {
    if (stores.cachedSpace == space) {
        return;
    }
    // All four go together: tiles are drawn from the icons, and the marks describe them. Clearing
    // the failures also gives those sources another try.
    stores.cache.clear();
    stores.folders.clear();
    stores.matchedKeys.clear();
    stores.failedSources.clear();
    stores.cachedSpace = space;
}

IconCache::ImagePtr IconCache::iconFor(Stores& stores, const Services& services,
                                       const Source& source, ui::ColorSpace space, int pixelSide) {
    ImagePtr base;
    // A cached icon is either converted, and returned as it is, or kept from a failed conversion,
    // and then only converted again without loading.
    if (const auto cached = stores.cache.find(source); cached != stores.cache.end()) {
        if (stores.matchedKeys.contains(source)) {
            return cached->second;
        }
        base = cached->second;
    } else {
        // A source known to have failed is not loaded again, so a broken icon does not cost a file
        // access on every request. The mark goes when the space changes or the source is no longer
        // live.
        if (!stores.failedSources.contains(source)) {
            base = load(source, services, pixelSide);
            if (!base) {
                stores.failedSources.insert(source);
            }
        }
        if (!base) {
            // Ends the recursion: the call below asks for the generic source, so if that fails too
            // the result is null after one extra level.
            if (source.kind == Source::Kind::generic) {
                return nullptr;
            }
            return iconFor(stores, services, Source{}, space, pixelSide);
        }
    }
    ImagePtr result = SceneRasterCache::colorMatched(*services.renderer, base, space);
    if (!result) {
        result = base; // kept unmatched, so the conversion is tried again next time
    }
    stores.cache.insert_or_assign(source, result);
    // The mark depends on the image's actual space, not on whether a conversion ran, because
    // folderIcon and runPrewarm rely on it to mean there is nothing left to do.
    if (result->colorSpace() == space) {
        stores.matchedKeys.insert(source);
    }
    return result;
}

IconCache::ImagePtr IconCache::load(const Source& source, const Services& services, int pixelSide) {
    // A damaged file that makes a decoder run out of memory fails its source like any other.
    try {
        switch (source.kind) {
        case Source::Kind::systemApplication:
            return services.workspace->iconForFile(source.url, pixelSide);
        case Source::Kind::bundle:
            // The named resource comes first, and the icon file is tried when the name is missing,
            // is not found or does not decode. Both have to lie inside the bundle.
            if (source.name) {
                if (const auto path = bundleResource(source.url, *source.name)) {
                    if (ImagePtr image = decodeIcon(*services.decoder, *path, pixelSide)) {
                        return image;
                    }
                }
            }
            if (source.file) {
                if (const auto path = insideBundle(source.url, fs::path(*source.file))) {
                    return decodeIcon(*services.decoder, *path, pixelSide);
                }
            }
            return nullptr;
        case Source::Kind::generic:
            return services.workspace->genericApplicationIcon(pixelSide);
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    return nullptr;
}

IconCache::Key IconCache::keyOf(const std::vector<core::AppRecord>& members,
                                const VisualProfile& profile) {
    // Uses the same limit as folderTileRecords, so a list already cut there gives the same key as
    // the full list. Order and repeated members are kept, since both change the tile.
    const std::size_t count = std::min(members.size(), limitOf(profile));
    Key key;
    key.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        key.push_back(Source::of(members[i]));
    }
    return key;
}

double IconCache::pixelScale(const Services& services) {
    if (services.mainScreenScale) {
        // A missing function, no value, 0, a negative number, NaN or 9 all lead to 2, while 8 is
        // still accepted. This bounds the pixel size that icons are loaded at.
        if (const auto scale = services.mainScreenScale();
            scale && std::isfinite(*scale) && *scale > 0 && *scale <= kLargestScale) {
            return *scale;
        }
    }
    return 2;
}

int IconCache::iconPixelSide(double scale) {
    // Rounds to the nearest pixel, so a fractional scale whose product falls just short of a whole
    // number does not lose one.
    return static_cast<int>(std::lround(iconPointSide * scale));
}

} // namespace velmora::presentation
