#include "catalog/CatalogService.h"

#include "base/SystemError.h"
#include "base/Unicode.h"
#include "core/model/GameCategory.h"
#include "core/model/LauncherError.h"

#include <algorithm>
#include <cerrno>
#include <coroutine>
#include <exception>
#include <map>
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
                               std::vector<std::string> preferredLanguages)
    : executor_(executor), roots_(std::move(roots)), distributionChecker_(distributionChecker),
      fileManager_(fileManager), clock_(clock),
      bundleReader_(fileManager, std::move(preferredLanguages)), bundleCache_(fileManager) {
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

base::Task<core::CatalogSnapshot> CatalogService::performRefresh() {
    struct Entry {
        core::AppRecord record;
        std::size_t rootIndex = 0;
    };
    std::map<std::string, Entry> table; // by id, in byte order (code-point order of NFC text)
    bundleCache_.beginScan(clock_.now());
    for (std::size_t rootIndex = 0; rootIndex < roots_.size(); ++rootIndex) {
        for (auto& record : co_await scanRoot(rootIndex)) {
            const auto [found, inserted] = table.try_emplace(record.id);
            if (inserted) {
                found->second = Entry{std::move(record), rootIndex};
            } else if (found->second.rootIndex == rootIndex &&
                       normalized(record.url.native()) <
                           normalized(found->second.record.url.native())) {
                // NFC, so that equal names compare equal.
                found->second.record = std::move(record);
            }
            // An entry from an earlier root, or with an earlier path, stays.
        }
    }
    bundleCache_.endScan();
    std::vector<core::AppRecord> apps;
    apps.reserve(table.size());
    for (auto& [id, entry] : table) {
        apps.push_back(std::move(entry.record));
    }
    if (currentSnapshot_ && currentSnapshot_->apps == apps) {
        // The same list: hand out the new one rather than copy the kept one.
        co_return core::CatalogSnapshot{currentSnapshot_->generation, std::move(apps)};
    }
    const std::uint64_t generation = currentSnapshot_ ? currentSnapshot_->generation + 1 : 1;
    currentSnapshot_ = core::CatalogSnapshot{generation, std::move(apps)};
    co_return *currentSnapshot_;
}

base::Task<std::vector<core::AppRecord>> CatalogService::scanRoot(std::size_t rootIndex) {
    const fs::path& root = roots_[rootIndex];
    if (!fileManager_.exists(root)) {
        co_return {};
    }
    std::vector<AppLeaf> leaves;
    bool listed = true;
    try {
        leaves = collectLeaves(root, rootIndex);
    } catch (const base::SystemError&) {
        listed = false;
    }
    if (!listed) {
        throw core::LauncherError::catalogUnavailable(
            "a configured root failed enumeration (root " + std::to_string(rootIndex) + ")");
    }
    std::vector<core::AppRecord> records;
    records.reserve(leaves.size());
    for (auto& leaf : leaves) {
        if (auto record = co_await makeRecord(std::move(leaf))) {
            records.push_back(std::move(*record));
        }
    }
    co_return records;
}

std::vector<AppLeaf> CatalogService::collectLeaves(const fs::path& root,
                                                   std::size_t rootIndex) const {
    struct Folder {
        fs::path path;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> identity; // (device, inode)
        bool wasFolder = true; // a folder when the walk found it
    };
    std::vector<AppLeaf> leaves;
    std::set<std::pair<std::uint64_t, std::uint64_t>> visited; // a bind mount can lead back
    std::vector<Folder> stack(1, Folder{root, std::nullopt, false});
    if (struct stat status{}; ::stat(root.c_str(), &status) == 0) {
        stack.front().identity = {status.st_dev, status.st_ino}; // the root may be a link
        stack.front().wasFolder = S_ISDIR(status.st_mode);
    }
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
        for (const auto& name : names) {
            fs::path entry = folder.path / name;
            std::optional<base::FileStatus> status;
            try {
                status = fileManager_.status(entry);
            } catch (const base::SystemError&) {
                continue; // flags unreadable
            }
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
    return leaves;
}

std::optional<core::AppRecord> CatalogService::describeBundle(const AppLeaf& leaf) {
    if (const auto* kept = bundleCache_.find(leaf.canonicalURL, leaf.status)) {
        return *kept;
    }
    std::optional<BundleSignature> signature;
    const auto info = bundleReader_.read(leaf.canonicalURL, signature);
    if (!info) {
        return std::nullopt; // removed since the walk found it
    }
    core::AppRecord description = descriptionOf(leaf.canonicalURL, *info);
    bundleCache_.keep(leaf.canonicalURL, leaf.status, std::move(signature), description);
    return description;
}

base::Task<std::optional<core::AppRecord>> CatalogService::makeRecord(AppLeaf leaf) {
    auto described = describeBundle(leaf);
    if (!described) {
        co_return std::nullopt;
    }
    core::AppRecord record = std::move(*described);
    record.isSymbolicLink = leaf.isSymbolicLink;
    record.isSystem = isUnderSystem(leaf.canonicalURL) || isUnderSystem(leaf.sourceURL);
    record.deletionCandidate = !record.isSystem;
    if (record.categoryType && core::GameCategory::isGame(*record.categoryType)) {
        AppDistribution distribution = AppDistribution::unknown;
        try {
            distribution =
                co_await distributionChecker_.distribution(leaf.canonicalURL, record.bundleID);
        } catch (...) {
            distribution = AppDistribution::unknown; // not a store game
        }
        record.isAppStoreGame = distribution == AppDistribution::macAppStore;
    }
    record.url = std::move(leaf.canonicalURL);
    record.sourceURL = std::move(leaf.sourceURL);
    co_return record;
}

} // namespace velmora::catalog
