#include "catalog/CatalogService.h"

#include "base/SystemError.h"
#include "base/Unicode.h"
#include "core/model/GameCategory.h"
#include "core/model/LauncherError.h"

#include <algorithm>
#include <coroutine>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace velmora::catalog {

namespace {

namespace fs = std::filesystem;

bool hasAppExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension == ".app";
}

bool isHidden(const std::string& name) {
    return name.starts_with('.');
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
                               const base::FileSystem& fileManager,
                               std::vector<std::string> preferredLanguages)
    : executor_(executor), roots_(std::move(roots)), distributionChecker_(distributionChecker),
      fileManager_(fileManager), bundleReader_(fileManager, std::move(preferredLanguages)) {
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
        std::string canonicalPath; // NFC, so that equal names compare equal
    };
    std::map<std::string, Entry> table; // by id, in byte order (code-point order of NFC text)
    for (std::size_t rootIndex = 0; rootIndex < roots_.size(); ++rootIndex) {
        for (auto& record : co_await scanRoot(rootIndex)) {
            std::string canonicalPath = normalized(record.url.native());
            const auto found = table.find(record.id);
            if (found == table.end()) {
                const std::string id = record.id;
                table.emplace(id, Entry{std::move(record), rootIndex, std::move(canonicalPath)});
            } else if (found->second.rootIndex == rootIndex &&
                       canonicalPath < found->second.canonicalPath) {
                found->second = Entry{std::move(record), rootIndex, std::move(canonicalPath)};
            }
            // An entry from an earlier root, or with an earlier path, stays.
        }
    }
    std::vector<core::AppRecord> apps;
    apps.reserve(table.size());
    for (auto& [id, entry] : table) {
        apps.push_back(std::move(entry.record));
    }
    if (currentSnapshot_ && currentSnapshot_->apps == apps) {
        co_return *currentSnapshot_;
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
        records.push_back(co_await makeRecord(std::move(leaf)));
    }
    co_return records;
}

std::vector<AppLeaf> CatalogService::collectLeaves(const fs::path& root,
                                                   std::size_t rootIndex) const {
    std::vector<AppLeaf> leaves;
    std::set<std::pair<dev_t, ino_t>> visited; // a bind mount can lead back into the tree
    std::vector<fs::path> stack{root};
    while (!stack.empty()) {
        const fs::path folder = std::move(stack.back());
        stack.pop_back();
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 &&
            !visited.insert({status.st_dev, status.st_ino}).second) {
            continue;
        }
        for (const auto& name : fileManager_.list(folder)) { // a failure ends the whole walk
            const fs::path entry = folder / name;
            std::optional<base::FileType> type;
            try {
                type = fileManager_.typeOf(entry);
            } catch (const base::SystemError&) {
                continue; // flags unreadable
            }
            if (type == base::FileType::directory) {
                if (isHidden(name)) {
                    continue;
                }
                if (hasAppExtension(entry)) {
                    leaves.push_back(AppLeaf{entry, entry, false, rootIndex});
                } else {
                    stack.push_back(entry);
                }
            } else if (type == base::FileType::symbolicLink && hasAppExtension(entry)) {
                std::error_code error;
                const fs::path target = fs::canonical(entry, error);
                if (!error && fs::is_directory(target, error) && !error) {
                    leaves.push_back(AppLeaf{entry, target, true, rootIndex});
                }
            }
        }
    }
    return leaves;
}

base::Task<core::AppRecord> CatalogService::makeRecord(AppLeaf leaf) {
    const BundleInfo info = bundleReader_.read(leaf.canonicalURL);
    const auto& information = info.information;
    const auto& localized = info.localized;
    const std::string fallbackName = leaf.canonicalURL.stem().string();

    core::AppRecord record;
    if (auto bundleID = textOf(information, "CFBundleIdentifier")) {
        record.bundleID = normalized(*bundleID);
        record.id = "bundle:" + *record.bundleID;
    } else {
        record.id = "path:" + normalized(leaf.canonicalURL.native());
    }
    record.url = leaf.canonicalURL;
    record.sourceURL = leaf.sourceURL;
    record.isSymbolicLink = leaf.isSymbolicLink;
    record.displayName = normalized(
        firstPresent(textOf(localized, "CFBundleDisplayName"),
                     textOf(information, "CFBundleDisplayName"), textOf(localized, "CFBundleName"),
                     textOf(information, "CFBundleName"), std::optional(fallbackName)));
    record.bundleName =
        normalized(firstPresent(textOf(localized, "CFBundleName"),
                                textOf(information, "CFBundleName"), std::optional(fallbackName)));
    record.iconName = textOf(information, "CFBundleIconName");
    record.iconURL = info.iconURL;
    record.isSystem = isUnderSystem(leaf.canonicalURL) || isUnderSystem(leaf.sourceURL);
    record.deletionCandidate = !record.isSystem;
    record.categoryType = textOf(information, "LSApplicationCategoryType");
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
    co_return record;
}

} // namespace velmora::catalog
