#pragma once

#include "base/Task.h"
#include "base/WeakPtr.h"
#include "core/model/AppRecord.h"
#include "core/model/FolderPage.h"
#include "core/model/LayoutFolder.h"
#include "platform/ui/ColorSpace.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace velmora::base {
class Executor;
}

namespace velmora::ui {
class Image;
class ImageDecoding;
class ImageRendering;
class WorkspaceIconProviding;
} // namespace velmora::ui

namespace velmora::presentation {

struct VisualProfile;

// The launcher's bitmap icons: one per application, from its bundle or from the desktop,
// converted into the launcher window's colour space, and one composed tile per folder (a dark
// rounded plate with up to nine miniature member icons). Entries stay until a render no longer
// shows them or the colour space changes. One for the whole application, made by the runtime
// and used by the launcher view. Main thread; only the loading step of prewarm runs elsewhere.
class IconCache {
public:
    using ImagePtr = std::shared_ptr<const ui::Image>;

    // What the cache draws with. None is owned; each must outlive the cache and its prewarms.
    struct Services {
        const ui::ImageDecoding* decoder = nullptr;            // any thread
        const ui::ImageRendering* renderer = nullptr;          // any thread
        const ui::WorkspaceIconProviding* workspace = nullptr; // any thread
        base::Executor* loader = nullptr; // where prewarm loads: a background serial executor
        // The main screen's backing scale factor, nothing without a screen (2 is used then).
        // Called on the main thread.
        std::function<std::optional<double>()> mainScreenScale = {};
    };

    // Application records by identifier; a repeated identifier keeps its first record. Keys and
    // values point into the records indexed.
    using AppIndex = std::unordered_map<std::string_view, const core::AppRecord*>;

    // What the stores hold.
    struct Usage {
        std::size_t icons = 0;        // entries of the icon store
        std::size_t matchedIcons = 0; // of those, known to be in the current colour space
        std::size_t folderTiles = 0;
        std::size_t failedSources = 0; // icons remembered as unloadable
        std::size_t imageBytes = 0;    // pixel data of every image held, each counted once
    };

    // The box every icon is made for, and the canvas of a folder tile, in points.
    static constexpr double iconPointSide = 256;
    // The space a caller that names none gets while the cache has none yet: the launcher
    // window's own, and the numbers device RGB has on this platform.
    static constexpr ui::ColorSpace defaultColorSpace = ui::ColorSpace::sRGB;
    // The most bytes one icon file may make the decoder allocate.
    static constexpr std::size_t iconAllocationLimit = 32 * 1024 * 1024;
    // The largest icon file read; real ones, every size included, are a few megabytes.
    static constexpr std::size_t iconFileSizeLimit = 32 * 1024 * 1024;

    // An empty cache with no colour space.
    explicit IconCache(Services services);
    ~IconCache();

    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The icon of `app` in `colorSpace` (none keeps the cache's current space), loaded and
    // converted when not cached; the generic icon when the application's own cannot be had;
    // nullptr when neither can.
    ImagePtr icon(const core::AppRecord& app, std::optional<ui::ColorSpace> colorSpace);
    // The tile of a folder whose members are `members` in page order (pass folderTileKey()'s
    // answer); keyed by the first `folderThumbnailLimit` of them. nullptr when it cannot be
    // drawn.
    ImagePtr folderIcon(const std::vector<core::AppRecord>& members, const VisualProfile& profile,
                        std::optional<ui::ColorSpace> colorSpace);
    // Loads and converts the icons of `apps` that the cache lacks on the loader executor, then
    // merges them here; ends once merged. Start it on the main executor.
    base::Task<void> prewarm(std::vector<core::AppRecord> apps,
                             std::optional<ui::ColorSpace> colorSpace);
    // Prunes every store to the icons of `apps` (plus the generic icon) and the tiles of
    // `folders`; the launcher calls it at the end of every render.
    void retainCurrentDirectory(const std::vector<core::AppRecord>& apps,
                                const std::vector<core::LayoutFolder>& folders,
                                const VisualProfile& profile);

    // The space the stores were filled for; none before the first request.
    std::optional<ui::ColorSpace> cachedSpace() const;
    // Whether the icon store holds an entry for `app`'s own icon (not a fallback).
    bool hasIcon(const core::AppRecord& app) const;
    // Whether the icon store holds the generic icon.
    bool hasGenericIcon() const;
    // Whether a tile is stored for `members`.
    bool hasFolderTile(const std::vector<core::AppRecord>& members,
                       const VisualProfile& profile) const;
    // Counts and bytes of what the stores hold.
    Usage usage() const;

    // `apps` by identifier, the first record of a repeated identifier winning. The index points
    // into `apps`.
    static AppIndex indexByID(const std::vector<core::AppRecord>& apps);
    // The members a folder's tile shows: the applications of `pages` in page order that have a
    // record in `apps`, the first `folderThumbnailLimit` of them. Every caller (the grid, the
    // drag image, the pruning) builds the tile's key through this, so all ask for one tile.
    static std::vector<core::AppRecord> folderTileKey(const std::vector<core::FolderPage>& pages,
                                                      const AppIndex& apps,
                                                      const VisualProfile& profile);
    // Draws a folder tile of side `size` points at `pixelScale` pixels per point in
    // `colorSpace` (device RGB when none): the plate, its rim and up to
    // `folderThumbnailColumns`² of `icons`. nullptr when it cannot be drawn.
    static ImagePtr composeFolderIcon(const ui::ImageRendering& renderer,
                                      const std::vector<ImagePtr>& icons,
                                      const VisualProfile& profile, double size,
                                      std::optional<ui::ColorSpace> colorSpace, double pixelScale);

private:
    struct SourceView;
    // Where one icon comes from.
    struct Source {
        enum class Kind { generic, systemApplication, bundle };

        // The generic source.
        Source();
        // A copy of the fields `view` shows.
        explicit Source(const SourceView& view);
        // The source of `app`'s icon.
        static Source of(const core::AppRecord& app);

        // Sources are hashed and compared on every render: the hash is taken once, first in
        // the comparison, and paths are kept as their text.
        std::size_t hash = 0;
        Kind kind = Kind::generic;
        std::string url;                 // the bundle (system and bundle kinds)
        std::optional<std::string> name; // an image resource of the bundle
        std::optional<std::string> file; // an image file, inside the bundle

        friend bool operator==(const Source&, const Source&) = default;
    };
    // A source's fields seen in an application record or a Source, for pruning without
    // allocating.
    struct SourceView {
        // What the source of `app` would hold; `app` must outlive the view.
        static SourceView of(const core::AppRecord& app);
        // The fields of `source`, which must outlive the view.
        static SourceView of(const Source& source);

        std::size_t hash = 0;
        Source::Kind kind = Source::Kind::generic;
        std::string_view url;
        std::optional<std::string_view> name;
        std::optional<std::string_view> file;

        friend bool operator==(const SourceView&, const SourceView&) = default;
    };
    struct SourceViewHash {
        std::size_t operator()(const SourceView& view) const noexcept { return view.hash; }
        std::size_t operator()(const std::vector<SourceView>& key) const noexcept;
    };
    struct SourceHash {
        std::size_t operator()(const Source& source) const noexcept;
    };
    using Key = std::vector<Source>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    using SourceSet = std::unordered_set<Source, SourceHash>;

    // Icons, folder tiles, the space they were made for, and what is known about each source.
    struct Stores {
        std::unordered_map<Source, ImagePtr, SourceHash> cache;
        std::unordered_map<Key, ImagePtr, KeyHash> folders;
        std::optional<ui::ColorSpace> cachedSpace = std::nullopt;
        SourceSet matchedKeys;   // their image in `cache` is in `cachedSpace`
        SourceSet failedSources; // loaded nothing; not read again until emptied or pruned
    };
    // One source a prewarm loads, with the image cached for it when there is one.
    using Work = std::pair<Source, ImagePtr>;
    // What a background load answers.
    struct Loaded {
        std::vector<std::pair<Source, ImagePtr>> images;
        std::vector<Source> failed;
    };

    // The space a request for `colorSpace` works in.
    static ui::ColorSpace resolvedSpace(const Stores& stores,
                                        std::optional<ui::ColorSpace> colorSpace);
    // Switches the stores to `space`, emptying them when it differs.
    static void selectSpace(Stores& stores, ui::ColorSpace space);
    // Resolves one source in `space` (cached, loaded, or the generic fallback).
    static ImagePtr iconFor(Stores& stores, const Services& services, const Source& source,
                            ui::ColorSpace space, int pixelSide);
    // The raw icon of `source`, or nothing, also when the decoder throws. Any thread.
    static ImagePtr load(const Source& source, const Services& services, int pixelSide);
    // Loads `work` on the loader executor and converts it to `space`.
    static base::Task<Loaded> loadAway(Services services, std::vector<Work> work,
                                       ui::ColorSpace space, int pixelSide);
    // Running, it reaches the cache through `weakCache` only, so a cache destroyed meanwhile is
    // never touched.
    static base::Task<void> runPrewarm(base::WeakPtr<IconCache> weakCache, Services services,
                                       std::vector<core::AppRecord> apps,
                                       std::optional<ui::ColorSpace> colorSpace);
    // The key of `members`' tile.
    static Key keyOf(const std::vector<core::AppRecord>& members, const VisualProfile& profile);
    // folderTileKey() without copying the records.
    static std::vector<const core::AppRecord*>
    folderTileRecords(const std::vector<core::FolderPage>& pages, const AppIndex& apps,
                      const VisualProfile& profile);
    // Pixels per point of new images: the main screen's, else 2.
    static double pixelScale(const Services& services);
    // The pixel side of the box an icon is decoded for.
    static int iconPixelSide(double scale);

    Services services_;
    Stores stores_ = {};
    base::WeakPtrFactory<IconCache> weakFactory_{this}; // last: handles read null before teardown
};

} // namespace velmora::presentation
