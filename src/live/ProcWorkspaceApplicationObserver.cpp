#include "live/ProcWorkspaceApplicationObserver.h"

#include "live/ProcProgramPaths.h"
#include "live/ProcRunningApplications.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace velmora::live {

class ProcWorkspaceApplicationObserver::Token final : public input::WorkspaceObservation {
public:
    Token(ProcWorkspaceApplicationObserver& owner, std::shared_ptr<bool> alive, int id)
        : owner_(owner), alive_(std::move(alive)), id_(id) {}
    ~Token() override {
        if (*alive_) {
            owner_.remove(id_);
        }
    }

private:
    ProcWorkspaceApplicationObserver& owner_;
    std::shared_ptr<bool> alive_;
    int id_;
};

ProcWorkspaceApplicationObserver::ProcWorkspaceApplicationObserver(
    const base::FileSystem& fileSystem, base::Scheduler& mainScheduler,
    std::filesystem::path procRoot, double pollInterval)
    : fileSystem_(fileSystem), mainScheduler_(mainScheduler), procRoot_(std::move(procRoot)),
      pollInterval_(pollInterval) {}

ProcWorkspaceApplicationObserver::~ProcWorkspaceApplicationObserver() {
    *alive_ = false;
    nextPoll_.cancel();
}

std::unique_ptr<input::WorkspaceObservation>
ProcWorkspaceApplicationObserver::add(const std::string& bundleIdentifier, bool launches,
                                      std::function<void()> handler) {
    const int id = nextObserverID_++;
    if (lastSeen_.count(bundleIdentifier) == 0) {
        lastSeen_[bundleIdentifier] = runningPIDs(bundleIdentifier);
    }
    observers_[id] = Observer{bundleIdentifier, launches, std::move(handler)};
    if (!nextPoll_.isActive()) {
        schedulePoll();
    }
    return std::make_unique<Token>(*this, alive_, id);
}

void ProcWorkspaceApplicationObserver::remove(int observerID) {
    observers_.erase(observerID);
    if (observers_.empty()) {
        nextPoll_.cancel();
        lastSeen_.clear();
    }
}

void ProcWorkspaceApplicationObserver::schedulePoll() {
    nextPoll_ = mainScheduler_.schedule(pollInterval_, [this, alive = alive_] {
        if (*alive) {
            poll();
        }
    });
}

void ProcWorkspaceApplicationObserver::poll() {
    std::vector<std::function<void()>> due;
    for (auto& [identifier, before] : lastSeen_) {
        std::vector<std::int32_t> now = runningPIDs(identifier);
        const bool launched = std::any_of(now.begin(), now.end(), [&](std::int32_t pid) {
            return std::find(before.begin(), before.end(), pid) == before.end();
        });
        const bool ended = std::any_of(before.begin(), before.end(), [&](std::int32_t pid) {
            return std::find(now.begin(), now.end(), pid) == now.end();
        });
        for (const auto& [id, observer] : observers_) {
            if (observer.bundleIdentifier == identifier &&
                (observer.launches ? launched : ended)) {
                due.push_back(observer.handler);
            }
        }
        before = std::move(now);
    }
    schedulePoll();
    for (const auto& handler : due) {
        handler();
    }
}

void ProcWorkspaceApplicationObserver::scan() const {
    std::map<std::int32_t, Process> current;
    std::error_code error;
    std::filesystem::directory_iterator entries(procRoot_, error);
    if (error) {
        processes_.clear();
        return;
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isProcessFolderName(name) || name.size() > 9) {
            continue;
        }
        struct stat status = {};
        if (::stat(entry.path().c_str(), &status) != 0) {
            continue;
        }
        const auto pid = static_cast<std::int32_t>(std::stol(name));
        const auto known = processes_.find(pid);
        if (known != processes_.end() && known->second.started.tv_sec == status.st_ctim.tv_sec &&
            known->second.started.tv_nsec == status.st_ctim.tv_nsec) {
            current.emplace(pid, std::move(known->second));
            continue;
        }
        Process process;
        process.started = status.st_ctim;
        for (const auto& program : programPathsOf(fileSystem_, entry.path())) {
            for (const auto& bundle : ProcRunningApplications::enclosingBundles(program)) {
                if (auto identifier = bundleIdentifierOf(fileSystem_, bundle)) {
                    process.bundleIdentifiers.insert(std::move(*identifier));
                }
            }
        }
        current.emplace(pid, std::move(process));
    }
    processes_ = std::move(current);
}

std::vector<std::int32_t>
ProcWorkspaceApplicationObserver::runningPIDs(const std::string& bundleIdentifier) const {
    std::vector<std::int32_t> pids;
    if (bundleIdentifier.empty()) {
        return pids;
    }
    scan();
    for (const auto& [pid, process] : processes_) {
        if (process.bundleIdentifiers.count(bundleIdentifier) == 0) {
            continue;
        }
        // A process that has ended but not been reaped runs nothing any more.
        std::error_code error;
        [[maybe_unused]] const auto exe =
            std::filesystem::read_symlink(procRoot_ / std::to_string(pid) / "exe", error);
        if (!error) {
            pids.push_back(pid);
        }
    }
    return pids;
}

} // namespace velmora::live
