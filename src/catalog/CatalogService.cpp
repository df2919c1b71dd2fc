#include "catalog/CatalogService.h"

#include "base/SystemError.h"
#include "base/Unicode.h"
#include "core/model/GameCategory.h"
#include "core/model/LauncherError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <coroutine>
#include <exception>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace velmora::catalog {

namespace {

namespace fs = std::filesystem;

// The entry's extension is "app" in any case. A name that is only ".app" has none.
bool hasAppExtension(std::string_view name) {
    constexpr std::string_view extension = ".app";
    if (name.size() <= extension.size()) {
        return false;
    }
    const std::string_view last = name.substr(name.size() - extension.size());
    return std::equal(last.begin(), last.end(), extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// An lstat takes a few microseconds, about what waking the readers costs, so only a longer
// listing is examined in parallel.
constexpr std::size_t kEntriesPerReader = 16;
// Copying or comparing a record takes a microsecond or two.
constexpr std::size_t kRecordsPerReader = 32;

bool isHidden(const std::string& name) {
    return name.starts_with('.');
}

// The listing failed because the folder is no longer there (removed, or a file in its place):
// an uninstaller at work, not a folder that cannot be read.
bool vanished(const base::SystemError& error, bool wasFolder) {
    return error.isPosix(ENOENT) || (wasFolder && error.isPosix(ENOTDIR));
}

bool isUnderSystem(const fs::path& path) {
    const std::string& text = path.native();
    return text == "/System" || text.starts_with("/System/");
}

// ASCII text is already NFC; most names and identifiers are.
std::string normalized(std::string text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? text : base::unicode::nfc(text);
}

std::optional<std::string> textOf(const std::optional<InfoDictionary>& dictionary,
                                  std::string_view key) {
    return dictionary ? dictionary->text(key) : std::nullopt;
}

template <typename... Candidates>
std::string firstPresent(std::optional<std::string> first, Candidates&&... rest) {
    if (first) {
        return *first;
    }
    if constexpr (sizeof...(rest) == 0) {
        return {};
    } else {
        return firstPresent(std::forward<Candidates>(rest)...);
    }
}

// The fields of a record that the bundle at `url` gives itself, whichever leaf led to it.
core::AppRecord descriptionOf(const fs::path& url, const BundleInfo& info) {
    const auto& information = info.information;
    const auto& localized = info.localized;
    const std::string fallbackName = url.stem().string();

    core::AppRecord record;
    if (auto bundleID = textOf(information, "CFBundleIdentifier")) {
        record.bundleID = normalized(std::move(*bundleID));
        record.id = "bundle:" + *record.bundleID;
    } else {
        record.id = "path:" + normalized(url.native());
    }
    record.displayName = normalized(
        firstPresent(textOf(localized, "CFBundleDisplayName"),
                     textOf(information, "CFBundleDisplayName"), textOf(localized, "CFBundleName"),
                     textOf(information, "CFBundleName"), std::optional(fallbackName)));
    record.bundleName =
        normalized(firstPresent(textOf(localized, "CFBundleName"),
                                textOf(information, "CFBundleName"), std::optional(fallbackName)));
    record.iconName = textOf(information, "CFBundleIconName");
    record.iconURL = info.iconURL;
    record.categoryType = textOf(information, "LSApplicationCategoryType");
    return record;
}

} // namespace

// The scan now running and the callers that joined it. Touched only on the service's executor.
class CatalogService::InFlight {
public:
    class Joiner {
    public:
        explicit Joiner(InFlight& flight) : flight_(flight) {}
        bool await_ready() const noexcept { return flight_.done_; }
        template <typename Promise> void await_suspend(std::coroutine_handle<Promise> waiter) {
            flight_.waiters_.push_back({waiter, waiter.promise().executor});
        }
        core::CatalogSnapshot await_resume() const {
            if (flight_.error_) {
                std::rethrow_exception(flight_.error_);
            }
            return *flight_.result_;
        }

    private:
        InFlight& flight_;
    };

    // Suspends until the scan ends; yields its snapshot or throws its error.
    Joiner join() { return Joiner(*this); }

    // Records the outcome and resumes every joiner on its executor. No one can join once the
    // scan's owner has cleared inFlight_, so the snapshot is kept only for those waiting.
    void finish(const std::optional<core::CatalogSnapshot>& result, std::exception_ptr error) {
        if (!waiters_.empty()) {
            result_ = result;
        }
        error_ = std::move(error);
        done_ = true;
        for (const auto& waiter : std::exchange(waiters_, {})) {
            waiter.executor->post([handle = waiter.handle] { handle.resume(); });
        }
    }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        base::Executor* executor = nullptr; // the joiner's own executor; not owned
    };

    std::vector<Waiter> waiters_ = {};
    std::optional<core::CatalogSnapshot> result_ = std::nullopt;
    std::exception_ptr error_ = nullptr;
    bool done_ = false;
};

CatalogService::CatalogService(base::Executor& executor, std::vector<fs::path> roots,
                               AppDistributionChecking& distributionChecker,
                               const base::FileSystem& fileManager, const base::WallClock& clock,
                               std::vector<std::string> preferredLanguages,
                               std::size_t readingThreads)
    : executor_(executor), roots_(std::move(roots)), distributionChecker_(distributionChecker),
      fileManager_(fileManager), clock_(clock),
      bundleReader_(fileManager, std::move(preferredLanguages)), bundleCache_(fileManager),
      readers_(readingThreads) {
    for (auto& root : roots_) {
        root = root.lexically_normal();
        if (root.has_relative_path() && !root.has_filename()) {
            root = root.parent_path(); // "/Applications/" is "/Applications"
        }
    }
}

base::Task<core::CatalogSnapshot> CatalogService::refresh() {
    co_await base::resumeOn(executor_);
    if (inFlight_) {
        const auto flight = inFlight_; // keeps it alive after the scan's owner clears inFlight_
        co_return co_await flight->join();
    }
    const auto flight = std::make_shared<InFlight>();
    inFlight_ = flight;
    std::optional<core::CatalogSnapshot> snapshot;
    std::exception_ptr error;
    try {
        snapshot = co_await performRefresh();
    } catch (...) {
        error = std::current_exception();
    }
    inFlight_.reset();
    flight->finish(snapshot, error);
    if (error) {
        std::rethrow_exception(error);
    }
    co_return std::move(*snapshot);
}

std::vector<fs::path>
CatalogService::productionRoots(const std::optional<fs::path>& homeDirectory) {
    std::vector<fs::path> roots{"/Applications"};
    if (homeDirectory && homeDirectory->is_absolute()) {
        roots.push_back(*homeDirectory / "Applications");
    }
    roots.emplace_back("/System/Applications");
    return roots;
}

// One leaf's bundle as a refresh found it.
struct CatalogService::Description {
    std::optional<core::AppRecord> record = std::nullopt; // nothing when the bundle is gone
    bool kept = false;                                    // from the cache
    // What the cache is to keep, when the bundle was read rather than kept.
    std::optional<core::AppRecord> readDescription = std::nullopt;
    std::optional<BundleSignature> signature = std::nullopt;
};

base::Task<core::CatalogSnapshot> CatalogService::performRefresh() {
    bundleCache_.beginScan(clock_.now());
    std::vector<AppLeaf> leaves;
    std::vector<Description> descriptions;
    for (std::size_t rootIndex = 0; rootIndex < roots_.size(); ++rootIndex) {
        const std::size_t first = leaves.size();
        collectRoot(rootIndex, leaves);
        describeBundles(leaves, first, descriptions);
        for (std::size_t i = first; i < descriptions.size(); ++i) {
            core::AppRecord* record = descriptions[i].record ? &*descriptions[i].record : nullptr;
            if (record && record->categoryType &&
                core::GameCategory::isGame(*record->categoryType)) {
                record->isAppStoreGame = co_await isStoreGame(*record);
            }
        }
    }
    bundleCache_.endScan();
    std::vector<core::AppRecord> apps = mergedByID(leaves, descriptions);
    if (currentSnapshot_ && sameRecords(currentSnapshot_->apps, apps)) {
        // The same list: hand out the new one rather than copy the kept one, with the names
        // already folded for it.
        co_return core::CatalogSnapshot{currentSnapshot_->generation, std::move(apps),
                                        currentSnapshot_->names};
    }
    const std::uint64_t generation = currentSnapshot_ ? currentSnapshot_->generation + 1 : 1;
    currentSnapshot_ = core::CatalogSnapshot{generation, std::move(apps)};
    co_return copyOf(*currentSnapshot_);
}

std::vector<core::AppRecord> CatalogService::mergedByID(const std::vector<AppLeaf>& leaves,
                                                        std::vector<Description>& descriptions) {
    std::vector<std::size_t> order; // of the leaves with a record, by id, else in leaf order
    order.reserve(descriptions.size());
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        if (descriptions[i].record) {
            order.push_back(i);
        }
    }
    const auto recordOf = [&](std::size_t i) -> core::AppRecord& {
        return *descriptions[i].record;
    };
    // Byte order of the ids: code-point order of NFC text.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return recordOf(a).id < recordOf(b).id; });
    std::vector<core::AppRecord> apps;
    for (std::size_t start = 0; start < order.size();) {
        std::size_t winner = order[start];
        std::size_t end = start + 1;
        for (; end < order.size() && recordOf(order[end]).id == recordOf(winner).id; ++end) {
            // An entry from an earlier root, or with an earlier path, stays; NFC, so that equal
            // names compare equal.
            const std::size_t candidate = order[end];
            if (leaves[candidate].rootIndex == leaves[winner].rootIndex &&
                normalized(recordOf(candidate).url.native()) <
                    normalized(recordOf(winner).url.native())) {
                winner = candidate;
            }
        }
        apps.push_back(std::move(recordOf(winner)));
        start = end;
    }
    return apps;
}

bool CatalogService::sameRecords(const std::vector<core::AppRecord>& a,
                                 const std::vector<core::AppRecord>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    std::atomic<bool> differ = false;
    readers_.forEach(
        a.size(),
        [&](std::size_t i) {
            if (!differ.load(std::memory_order_relaxed) && a[i] != b[i]) {
                differ.store(true, std::memory_order_relaxed);
            }
        },
        kRecordsPerReader);
    return !differ.load();
}

core::CatalogSnapshot CatalogService::copyOf(const core::CatalogSnapshot& snapshot) {
    core::CatalogSnapshot copy{snapshot.generation,
                               std::vector<core::AppRecord>(snapshot.apps.size()), snapshot.names};
    readers_.forEach(
        snapshot.apps.size(), [&](std::size_t i) { copy.apps[i] = snapshot.apps[i]; },
        kRecordsPerReader);
    return copy;
}

void CatalogService::collectRoot(std::size_t rootIndex, std::vector<AppLeaf>& leaves) {
    const fs::path& root = roots_[rootIndex];
    if (!fileManager_.exists(root)) {
        return;
    }
    try {
        collectLeaves(root, rootIndex, leaves);
    } catch (const base::SystemError&) {
        throw core::LauncherError::catalogUnavailable(
            "a configured root failed enumeration (root " + std::to_string(rootIndex) + ")");
    }
}

void CatalogService::collectLeaves(const fs::path& root, std::size_t rootIndex,
                                   std::vector<AppLeaf>& leaves) {
    struct Folder {
        fs::path path;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> identity; // (device, inode)
        bool wasFolder = true; // a folder when the walk found it
    };
    struct Found {
        fs::path path;
        std::optional<base::FileStatus> status; // nothing when gone or unreadable
    };
    std::set<std::pair<std::uint64_t, std::uint64_t>> visited; // a bind mount can lead back
    std::vector<Folder> stack(1, Folder{root, std::nullopt, false});
    if (struct stat status{}; ::stat(root.c_str(), &status) == 0) {
        stack.front().identity = {status.st_dev, status.st_ino}; // the root may be a link
        stack.front().wasFolder = S_ISDIR(status.st_mode);
    }
    std::vector<Found> found;
    while (!stack.empty()) {
        const Folder folder = std::move(stack.back());
        stack.pop_back();
        if (folder.identity && !visited.insert(*folder.identity).second) {
            continue;
        }
        std::vector<std::string> names;
        try {
            names = fileManager_.list(folder.path);
        } catch (const base::SystemError& error) {
            if (vanished(error, folder.wasFolder)) {
                continue; // and everything below it with it
            }
            throw; // any other failure ends the walk
        }
        found.assign(names.size(), Found{});
        readers_.forEach(
            names.size(),
            [&](std::size_t i) {
                found[i].path = folder.path / names[i];
                try {
                    found[i].status = fileManager_.status(found[i].path);
                } catch (const base::SystemError&) {
                    // flags unreadable: skipped like a vanished entry
                }
            },
            kEntriesPerReader);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            fs::path& entry = found[i].path;
            const auto& status = found[i].status;
            if (!status) {
                continue;
            }
            if (status->type == base::FileType::directory) {
                if (isHidden(name)) {
                    continue;
                }
                if (hasAppExtension(name)) {
                    fs::path source = entry;
                    leaves.push_back(
                        AppLeaf{std::move(source), std::move(entry), false, rootIndex, *status});
                } else {
                    // Not a link, so its own status names the folder the walk will list.
                    stack.push_back(Folder{std::move(entry), {{status->device, status->inode}}});
                }
            } else if (status->type == base::FileType::symbolicLink && hasAppExtension(name)) {
                std::error_code error;
                fs::path target = fs::canonical(entry, error);
                if (error) {
                    continue;
                }
                try {
                    // Every link resolved, so the status is that of the real folder.
                    const auto real = fileManager_.status(target);
                    if (real && real->type == base::FileType::directory) {
                        leaves.push_back(
                            AppLeaf{std::move(entry), std::move(target), true, rootIndex, *real});
                    }
                } catch (const base::SystemError&) {
                    continue;
                }
            }
        }
    }
}

void CatalogService::describeBundles(std::vector<AppLeaf>& leaves, std::size_t first,
                                     std::vector<Description>& descriptions) {
    descriptions.resize(leaves.size());
    readers_.forEach(leaves.size() - first, [&](std::size_t n) {
        const std::size_t i = first + n;
        Description& description = descriptions[i];
        description = describeBundle(leaves[i]);
        if (!description.record) {
            return;
        }
        if (!description.kept) {
            description.readDescription = *description.record;
        }
        description.record = makeRecord(std::move(leaves[i]), std::move(*description.record));
    });
    for (std::size_t i = first; i < leaves.size(); ++i) {
        Description& description = descriptions[i];
        if (!description.record) {
            continue;
        }
        const fs::path& bundle = description.record->url; // the leaf's canonical path
        if (description.kept) {
            bundleCache_.retain(bundle);
        } else {
            bundleCache_.keep(bundle, leaves[i].status, std::move(description.signature),
                              std::move(*description.readDescription));
        }
    }
}

CatalogService::Description CatalogService::describeBundle(const AppLeaf& leaf) const {
    if (const auto* kept = bundleCache_.find(leaf.canonicalURL, leaf.status)) {
        return Description{*kept, true};
    }
    Description description;
    const auto info = bundleReader_.read(leaf.canonicalURL, description.signature);
    if (info) {
        description.record = descriptionOf(leaf.canonicalURL, *info);
    }
    return description;
}

core::AppRecord CatalogService::makeRecord(AppLeaf leaf, core::AppRecord description) {
    core::AppRecord record = std::move(description);
    record.isSymbolicLink = leaf.isSymbolicLink;
    record.isSystem = isUnderSystem(leaf.canonicalURL) || isUnderSystem(leaf.sourceURL);
    record.deletionCandidate = !record.isSystem;
    record.url = std::move(leaf.canonicalURL);
    record.sourceURL = std::move(leaf.sourceURL);
    return record;
}

base::Task<bool> CatalogService::isStoreGame(const core::AppRecord& record) {
    AppDistribution distribution = AppDistribution::unknown;
    try {
        distribution = co_await distributionChecker_.distribution(record.url, record.bundleID);
    } catch (...) {
        distribution = AppDistribution::unknown; // not a store game
    }
    co_return distribution == AppDistribution::macAppStore;
}

} // namespace velmora::catalog
