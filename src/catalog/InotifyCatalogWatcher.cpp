#include "catalog/InotifyCatalogWatcher.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::catalog {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR;
constexpr std::uint32_t kStructuralEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

bool isHidden(const fs::path& name) {
    return name.native().starts_with('.');
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace

// One watch from start to stop: the inotify descriptor, the watches below the roots and the
// batch being gathered. Made and first synced by start(); from then on touched only by the
// watcher thread.
class InotifyCatalogWatcher::Session {
public:
    Session(std::vector<fs::path> roots, double latency)
        : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), roots_(std::move(roots)),
          latency_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(latency > 0 ? latency : 0))) {}

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool usable() const { return inotify_.get() >= 0; }
    int descriptor() const { return inotify_.get(); }

    // Watches every folder below the roots, and the nearest existing parent of a missing root.
    // Folders no longer present lose their watch.
    void syncWatches() {
        std::map<int, Watch> watches;
        for (const auto& root : roots_) {
            std::error_code error;
            if (fs::is_directory(root, error)) {
                watchTree(root, watches);
            } else {
                watchAncestorOf(root, watches);
            }
        }
        for (const auto& [descriptor, watch] : watches_) {
            if (!watches.contains(descriptor)) {
                ::inotify_rm_watch(inotify_.get(), descriptor);
            }
        }
        watches_ = std::move(watches);
    }

    // How long poll may wait before the batch being gathered is due: milliseconds, -1 for
    // as long as it takes when no batch has begun.
    int pollTimeout() const {
        if (!gathering_) {
            return -1;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
        return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    }

    // Takes in the events that arrived (when `readable`); true when a batch is now due, the
    // watches already brought up to date for the refresh its report causes.
    bool advance(bool readable) {
        if (readable) {
            bool changed = false;
            drainEvents(changed, structureChanged_);
            if (changed && !gathering_) {
                gathering_ = true;
                deadline_ = Clock::now() + latency_;
            }
        }
        if (!gathering_ || Clock::now() < deadline_) {
            return false;
        }
        gathering_ = false;
        if (structureChanged_) {
            structureChanged_ = false;
            syncWatches();
        }
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Watch {
        fs::path path;
        bool tree = false;                  // a folder of the watched trees
        std::set<std::string> awaitedNames; // for the parent of a missing root: its next name
    };

    int addWatch(const fs::path& path, bool followLink) {
        const std::uint32_t mask = kFolderEvents | (followLink ? 0 : IN_DONT_FOLLOW);
        return ::inotify_add_watch(inotify_.get(), path.c_str(), mask);
    }

    void watchTree(const fs::path& root, std::map<int, Watch>& watches) {
        std::set<std::pair<dev_t, ino_t>> visited;
        std::vector<std::pair<fs::path, bool>> stack{{root, true}};
        while (!stack.empty()) {
            auto [folder, isRoot] = std::move(stack.back());
            stack.pop_back();
            struct stat status {};
            const int statResult =
                isRoot ? ::stat(folder.c_str(), &status) : ::lstat(folder.c_str(), &status);
            if (statResult != 0 || !S_ISDIR(status.st_mode) ||
                !visited.insert({status.st_dev, status.st_ino}).second) {
                continue;
            }
            // The watch comes before the listing, so a folder made meanwhile is still seen.
            const int descriptor = addWatch(folder, isRoot);
            if (descriptor < 0) {
                continue; // out of watches or gone: the rest of the tree stays unwatched
            }
            auto& watch = watches[descriptor];
            watch.path = folder;
            watch.tree = true;
            std::error_code error;
            for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
                 entries.increment(error)) {
                const auto& entry = *entries;
                std::error_code typeError;
                if (entry.is_directory(typeError) && !entry.is_symlink(typeError) &&
                    !isHidden(entry.path().filename())) {
                    stack.emplace_back(entry.path(), false);
                }
            }
        }
    }

    void watchAncestorOf(const fs::path& root, std::map<int, Watch>& watches) {
        fs::path child = root.lexically_normal();
        while (child.has_relative_path()) {
            const fs::path parent = child.parent_path();
            std::error_code error;
            if (fs::is_directory(parent, error)) {
                const int descriptor = addWatch(parent, true);
                if (descriptor >= 0) {
                    auto& watch = watches[descriptor];
                    watch.path = parent;
                    watch.awaitedNames.insert(child.filename().string());
                }
                return;
            }
            child = parent;
        }
    }

    void drainEvents(bool& changed, bool& structureChanged) {
        alignas(inotify_event) char buffer[16 * 1024];
        while (true) {
            const auto length = ::read(inotify_.get(), buffer, sizeof buffer);
            if (length <= 0) {
                return; // EAGAIN: drained
            }
            for (std::size_t offset = 0; offset < static_cast<std::size_t>(length);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += sizeof(inotify_event) + event->len;
                classify(*event, changed, structureChanged);
            }
        }
    }

    void classify(const inotify_event& event, bool& changed, bool& structureChanged) {
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
            changed = structureChanged = true; // events were lost; look at everything again
            return;
        }
        const auto found = watches_.find(event.wd);
        if (found == watches_.end() || (event.mask & IN_IGNORED) != 0) {
            return;
        }
        const Watch& watch = found->second;
        const std::string name = event.len > 0 ? std::string(event.name) : std::string();
        if (watch.tree) {
            changed = true;
            if ((event.mask & kStructuralEvents) != 0) {
                structureChanged = true;
            }
        }
        if (!watch.awaitedNames.empty() && ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0 ||
                                            watch.awaitedNames.contains(name))) {
            changed = structureChanged = true;
        }
    }

    FileDescriptor inotify_;
    std::vector<fs::path> roots_ = {};
    Clock::duration latency_{};
    std::map<int, Watch> watches_ = {};
    bool gathering_ = false;          // a batch has begun; report it at deadline_
    Clock::time_point deadline_ = {}; // when the batch being gathered is due
    bool structureChanged_ = false;   // folders came or went since the watches were synced
};

// What the watcher shares with its thread, which outlives the watcher when it is destroyed
// from inside its own callback. Every start and stop raises the generation; the thread
// serves the session of the generation it last saw and reports only while that generation is
// current, so a report never reaches a callback that a start or stop has replaced.
struct InotifyCatalogWatcher::State {
    State() : wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Makes the thread look at the generation again.
    void wakeThread() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
    }

    // The watcher thread's loop, until the watcher goes.
    void run() {
        while (true) {
            std::shared_ptr<Session> current;
            std::uint64_t seen = 0;
            {
                std::lock_guard guard(lock);
                if (shuttingDown) {
                    return;
                }
                current = session;
                seen = generation;
            }
            pollfd descriptors[2] = {{wake.get(), POLLIN, 0},
                                     {current ? current->descriptor() : -1, POLLIN, 0}};
            const int ready = ::poll(descriptors, 2, current ? current->pollTimeout() : -1);
            if (ready < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return; // the watcher goes silent
            }
            if ((descriptors[0].revents & POLLIN) != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto got = ::read(wake.get(), &count, sizeof count);
                continue;
            }
            if (current && current->advance((descriptors[1].revents & POLLIN) != 0)) {
                deliver(seen);
            }
        }
    }

    // Calls the callback of generation `seen` while it is still current, outside the lock so
    // that it may start or stop the watcher.
    void deliver(std::uint64_t seen) {
        std::function<void()> callback;
        {
            std::lock_guard guard(lock);
            if (shuttingDown || seen != generation || !onChange) {
                return;
            }
            callback = onChange;
            inCallback = true;
            callbackGeneration = seen;
            ++callbacksBegun;
        }
        callback();
        callback = nullptr; // before stop() may return: nothing of it is held after
        {
            std::lock_guard guard(lock);
            inCallback = false;
        }
        callbackEnded.notify_all();
    }

    const FileDescriptor wake; // an eventfd; its value is unused

    std::mutex lock; // guards everything below
    std::condition_variable callbackEnded;
    std::shared_ptr<Session> session = nullptr; // the watch wanted; nothing when stopped
    std::function<void()> onChange = nullptr;
    std::uint64_t generation = 0;
    std::thread::id threadID = {}; // of the watcher thread, once it runs
    bool inCallback = false;
    std::uint64_t callbackGeneration = 0; // what the running callback's own calls last made it
    std::uint64_t callbacksBegun = 0;
    bool shuttingDown = false;
};

InotifyCatalogWatcher::InotifyCatalogWatcher(double latency)
    : latency_(latency), state_(std::make_shared<State>()) {}

InotifyCatalogWatcher::~InotifyCatalogWatcher() {
    std::shared_ptr<Session> session;
    std::function<void()> onChange;
    std::thread thread;
    {
        std::lock_guard guard(state_->lock);
        state_->shuttingDown = true;
        ++state_->generation; // a callback running now can no longer start anything
        session = std::exchange(state_->session, nullptr);
        onChange = std::exchange(state_->onChange, nullptr);
        thread = std::move(thread_);
    }
    state_->wakeThread();
    if (!thread.joinable()) {
        return;
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach(); // destroyed from its own callback: the thread ends when that returns
    } else {
        thread.join();
    }
}

void InotifyCatalogWatcher::start(std::vector<std::filesystem::path> roots,
                                  std::function<void()> onChange) {
    auto session = std::make_shared<Session>(std::move(roots), latency_);
    if (!session->usable() || state_->wake.get() < 0) {
        replace(nullptr, nullptr); // inotify is unavailable: stay silent
        return;
    }
    session->syncWatches(); // here, so that a change right after start() returns is seen
    replace(std::move(session), std::move(onChange));
}

void InotifyCatalogWatcher::stop() {
    replace(nullptr, nullptr);
}

void InotifyCatalogWatcher::replace(std::shared_ptr<Session> session,
                                    std::function<void()> onChange) {
    State& state = *state_;
    std::unique_lock guard(state.lock);
    const bool fromCallback = std::this_thread::get_id() == state.threadID;
    if (fromCallback && state.callbackGeneration != state.generation) {
        return; // a start or stop from another thread came after this callback began: it wins
    }
    ++state.generation;
    if (fromCallback) {
        state.callbackGeneration = state.generation;
    }
    // The replaced ones go when this returns, outside the lock, in case they hold the watcher.
    std::swap(state.session, session);
    std::swap(state.onChange, onChange);
    if (state.session && !thread_.joinable()) {
        try {
            thread_ = std::thread([shared = state_] {
                ::pthread_setname_np(::pthread_self(), "catalog-watcher");
                shared->run();
            });
            state.threadID = thread_.get_id();
        } catch (const std::system_error&) {
            state.session = nullptr; // no thread: the watcher stays silent
            state.onChange = nullptr;
        }
    }
    state.wakeThread();
    if (!fromCallback) {
        const auto begun = state.callbacksBegun;
        state.callbackEnded.wait(
            guard, [&] { return !state.inCallback || state.callbacksBegun != begun; });
    }
}

} // namespace velmora::catalog
