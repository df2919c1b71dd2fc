#include "catalog/InotifyCatalogWatcher.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// One watch from start to stop. After start() it is touched only by the watcher thread, except
// for requestStop(), which any thread may call.
class InotifyCatalogWatcher::Session {
public:
    Session(std::vector<fs::path> roots, std::function<void()> onChange, double latency)
        : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), roots_(std::move(roots)),
          latency_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(latency > 0 ? latency : 0))),
          onChange_(std::move(onChange)) {}

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool usable() const { return inotify_.get() >= 0 && wake_.get() >= 0; }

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

    // The watcher thread's loop: gathers events, and reports them once `latency` has passed
    // since the first of a batch.
    void run() {
        using Clock = std::chrono::steady_clock;
        bool gathering = false; // a batch has begun; report it at `deadline`
        Clock::time_point deadline = Clock::now();
        bool structureChanged = false;
        while (!stopping()) {
            int timeout = -1;
            if (gathering) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
                timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
            }
            pollfd descriptors[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
            const int ready = ::poll(descriptors, 2, timeout);
            if (ready < 0 && errno != EINTR) {
                return;
            }
            if (stopping() || (descriptors[1].revents & POLLIN) != 0) {
                return;
            }
            if ((descriptors[0].revents & POLLIN) != 0) {
                bool changed = false;
                drainEvents(changed, structureChanged);
                if (changed && !gathering) {
                    gathering = true;
                    deadline = Clock::now() + latency_;
                }
            }
            if (gathering && Clock::now() >= deadline) {
                gathering = false;
                if (structureChanged) {
                    structureChanged = false;
                    syncWatches(); // before the report, so the refresh it causes sees them all
                }
                deliver();
            }
        }
    }

    // Clears the callback and wakes the thread so that it ends. Any thread.
    void requestStop() {
        {
            std::lock_guard guard(callbackLock_);
            onChange_ = nullptr;
            stopping_ = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
    }

private:
    struct Watch {
        fs::path path;
        bool tree = false;                  // a folder of the watched trees
        std::set<std::string> awaitedNames; // for the parent of a missing root: its next name
    };

    bool stopping() {
        std::lock_guard guard(callbackLock_);
        return stopping_;
    }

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

    void deliver() {
        std::function<void()> callback;
        {
            std::lock_guard guard(callbackLock_);
            if (stopping_) {
                return;
            }
            callback = onChange_;
        }
        if (callback) {
            callback(); // outside the lock, so it may stop or restart the watcher
        }
    }

    FileDescriptor inotify_;
    FileDescriptor wake_;
    std::vector<fs::path> roots_ = {};
    std::chrono::steady_clock::duration latency_{};
    std::map<int, Watch> watches_ = {};

    std::mutex callbackLock_; // guards onChange_ and stopping_
    std::function<void()> onChange_ = nullptr;
    bool stopping_ = false;
};

InotifyCatalogWatcher::InotifyCatalogWatcher(double latency) : latency_(latency) {}

InotifyCatalogWatcher::~InotifyCatalogWatcher() {
    stop();
}

void InotifyCatalogWatcher::start(std::vector<std::filesystem::path> roots,
                                  std::function<void()> onChange) {
    stop();
    auto session = std::make_shared<Session>(std::move(roots), std::move(onChange), latency_);
    if (!session->usable()) {
        return;
    }
    session->syncWatches();
    std::thread thread;
    try {
        thread = std::thread([session] {
            ::pthread_setname_np(::pthread_self(), "catalog-watcher");
            session->run();
        });
    } catch (const std::system_error&) {
        return;
    }
    std::lock_guard guard(lock_);
    session_ = std::move(session);
    thread_ = std::move(thread);
}

void InotifyCatalogWatcher::stop() {
    std::shared_ptr<Session> session;
    std::thread thread;
    {
        std::lock_guard guard(lock_);
        session = std::move(session_);
        thread = std::move(thread_);
    }
    if (!session) {
        return;
    }
    session->requestStop();
    if (!thread.joinable()) {
        return;
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach(); // called from the callback: the thread ends when the callback returns
    } else {
        thread.join();
    }
}

} // namespace velmora::catalog
