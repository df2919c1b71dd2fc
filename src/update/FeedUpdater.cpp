/*
 * Runs the whole update cycle, from reading the feed to swapping in a new bundle. startUpdater
 * validates the configuration and arms a timer; each tick may start checkSession, a main-executor
 * coroutine that awaits the fetch, download and prepare steps on the network executor. Those steps
 * work on copies and return failures as values, so they never touch the updater itself. After each
 * step the session must ask abandoned() before using its weak pointer again. The result is kept in
 * staged_, which offer, installNow and the destructor share, while checking_ and installing_ keep
 * sessions from overlapping.
 */
#include "update/FeedUpdater.h"

#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "update/HttpFetch.h"
#include "update/UpdateFeed.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <variant>

namespace velmora::update {
namespace {

namespace fs = std::filesystem;

// Holds either a step's result or its UpdateError, so an expected failure crosses the co_await as
// a value that the session inspects with std::get_if.
template <typename T> using Outcome = std::variant<T, UpdateError>;
using FeedChoice = std::variant<UpdateItem, NoUpdateReason>;

UpdateError invalidConfiguration(const std::string& why) {
    return UpdateError::of(UpdateErrorCode::invalidConfiguration, why);
}

// What one check reads and decides, away from the main thread.
Outcome<FeedChoice> fetchFeed(const Url& feed, const Ed25519PublicKey& key,
                              const SoftwareVersion& running, const HostSystem& system,
                              const std::string& userAgent,
                              const base::CancellationToken& cancellation) {
    std::string bytes;
    try {
        // The transfer blocks this thread until it ends, so bytes is complete, and no longer
        // written to, when parsing begins.
        HttpFetch::get(
            feed, UpdateFeed::maximumBytes, [&](std::string_view piece) { bytes.append(piece); },
            cancellation, userAgent);
    } catch (const HttpFetchError& error) {
        return UpdateError::of(UpdateErrorCode::feedUnavailable,
                               std::string("the update feed could not be fetched: ") +
                                   error.what());
    }
    try {
        // Releases are chosen only from a feed that parseSigned accepted with the key. It throws
        // otherwise, and the handler below turns that into the outcome.
        const UpdateFeed parsed = UpdateFeed::parseSigned(bytes, key);
        std::variant<UpdateItem, NoUpdateReason> choice = parsed.choose(running, system);
        return FeedChoice(std::move(choice));
    } catch (const UpdateError& error) {
        return error;
    }
}

// An archive fetched whole into a private folder.
struct DownloadedArchive {
    // Owns the folder that holds the file, so the archive lives only as long as this object or
    // whichever one its folder is moved into.
    base::TemporaryDirectory folder;
    fs::path file = {};
};

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered: if 4 of 10 go through, the view shrinks to the
        // remaining 6 and the loop goes round again.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Thrown from inside the fetch's sink, this travels through HttpFetch::get and reaches
            // downloadArchive's HttpFetchError handler like a network failure.
            throw HttpFetchError(std::string("the download could not be kept: ") +
                                 std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

Outcome<DownloadedArchive> downloadArchive(const UpdateItem& item, const fs::path& temporaryRoot,
                                           const std::string& userAgent,
                                           const base::CancellationToken& cancellation) {
    const auto failed = [](const std::string& why) {
        return UpdateError::of(UpdateErrorCode::downloadFailed, why);
    };
    const std::optional<Url> url = Url::parse(item.url);
    if (!url) {
        return failed("the archive's address is not an address: " + item.url);
    }
    try {
        // The folder belongs to this local, so each early return or exception below gives it up
        // together with whatever was partly written.
        DownloadedArchive archive{base::TemporaryDirectory(temporaryRoot, "velmora-update-")};
        archive.file = archive.folder.path() / "update.zip";
        // O_EXCL insists on creating the file anew, so an existing file or link of that name fails
        // the open. Mode 0600 lets only the owner read or write it.
        const int fd = ::open(archive.file.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            return failed(std::string("the download could not be kept: ") + std::strerror(errno));
        }
        std::uint64_t received = 0;
        try {
            received = HttpFetch::get(
                *url, item.length, [fd](std::string_view piece) { writeAll(fd, piece); },
                cancellation, userAgent);
        } catch (...) {
            ::close(fd);
            // Passed on only after the descriptor is closed; the outer handlers then turn it into
            // a downloadFailed outcome.
            throw;
        }
        // A file system may report a delayed write error only at close, so the result counts as
        // part of the download.
        if (::close(fd) != 0) {
            return failed(std::string("the download could not be kept: ") + std::strerror(errno));
        }
        // HttpFetch already refuses more than item.length, so this catches a shorter body: 990
        // bytes of an expected 1000 end here, although the transfer itself succeeded.
        if (received != item.length) {
            return failed("the download was cut short: " + std::to_string(received) + " of " +
                          std::to_string(item.length) + " bytes");
        }
        return archive;
    } catch (const HttpFetchError& error) {
        return failed(error.what());
    } catch (const base::SystemError& error) {
        return failed("no private folder for the download: " + error.localizedDescription());
    }
}

Outcome<std::shared_ptr<const StagedUpdate>> prepareArchive(const UpdateItem& item,
                                                            const DownloadedArchive& archive,
                                                            const Ed25519PublicKey& key,
                                                            const fs::path& bundle,
                                                            const fs::path& executableInBundle) {
    try {
        return std::shared_ptr<const StagedUpdate>(
            StagedUpdate::prepare(item, archive.file, key, bundle, executableInBundle));
    } catch (const UpdateError& error) {
        return error;
    }
}

// The steps of a session that run away from the main thread. Each is a coroutine of plain
// parameters that moves onto the network executor; its awaiter resumes on its own executor
// with the outcome.

struct FeedRequest {
    // Everything fetchFeed needs, held by value, because the updater may be destroyed on the main
    // thread while the request is still being worked on elsewhere.
    Url feed;
    Ed25519PublicKey key;
    SoftwareVersion running;
    HostSystem system;
    std::string userAgent;
};

base::Task<Outcome<FeedChoice>> fetchFeedAway(base::Executor& network, FeedRequest request) {
    // The token is handed down to HttpFetch, which polls it during the transfer; that is how a
    // blocking download can be stopped early.
    const base::CancellationToken cancellation = co_await base::currentCancellation();
    co_await base::resumeOn(network);
    co_return fetchFeed(request.feed, request.key, request.running, request.system,
                        request.userAgent, cancellation);
}

base::Task<Outcome<DownloadedArchive>> downloadAway(base::Executor& network, UpdateItem item,
                                                    fs::path temporaryRoot, std::string userAgent) {
    const base::CancellationToken cancellation = co_await base::currentCancellation();
    co_await base::resumeOn(network);
    co_return downloadArchive(item, temporaryRoot, userAgent, cancellation);
}

// Verifies and unpacks the archive, then removes its download folder whatever the outcome.
base::Task<Outcome<std::shared_ptr<const StagedUpdate>>>
prepareAway(base::Executor& network, UpdateItem item, std::shared_ptr<DownloadedArchive> archive,
            Ed25519PublicKey key, fs::path bundle, fs::path executableInBundle) {
    co_await base::resumeOn(network);
    auto outcome = prepareArchive(item, *archive, key, bundle, executableInBundle);
    // The session's frame also holds the shared archive, so without this move the folder would
    // last until that frame ends. Moved into a local, it goes when this coroutine finishes, still
    // on the network executor.
    const base::TemporaryDirectory gone = std::move(archive->folder);
    co_return outcome;
}

// Takes no cancellation token, so a swap that has begun is not broken off by one here. An empty
// result means success.
base::Task<std::optional<UpdateError>> installAway(base::Executor& network,
                                                   std::shared_ptr<const StagedUpdate> staged) {
    co_await base::resumeOn(network);
    try {
        staged->install();
        co_return std::nullopt;
    } catch (const UpdateError& error) {
        co_return error;
    }
}

} // namespace

// Nothing is validated here; a bad bundle or environment shows up only in startUpdater.
FeedUpdater::FeedUpdater(UpdateBundle bundle, UserDriver& driver, UpdaterDelegate& delegate,
                         UpdaterEnvironment environment)
    : bundle_(std::move(bundle)), driver_(driver), delegate_(delegate),
      environment_(std::move(environment)) {}

FeedUpdater::~FeedUpdater() {
    checkTimer_.cancel();
    checkTask_.cancel();
    installTask_.cancel();
    // The delegate took over a verified update it never installed: it goes in as the program
    // quits, so the next start runs it. A failed swap leaves the installation as it was, and
    // the next check offers the update again.
    if (staged_ && !installing_) {
        try {
            staged_->install();
        } catch (const UpdateError&) {
        }
    }
}

void FeedUpdater::startUpdater() {
    if (started_) {
        return;
    }
    if (!environment_.mainExecutor || !environment_.mainScheduler ||
        !environment_.networkExecutor) {
        throw invalidConfiguration("the updater has nowhere to run");
    }
    feed_ = Url::parse(bundle_.feedURL);
    if (!feed_ || !feed_->isSecure()) {
        throw invalidConfiguration("the update feed is not an https address: " + bundle_.feedURL);
    }
    key_ = Ed25519PublicKey::fromBase64(bundle_.publicKey);
    if (!key_) {
        throw invalidConfiguration("the update key is not an Ed25519 public key");
    }
    running_ = SoftwareVersion::parse(bundle_.version);
    if (!running_) {
        throw invalidConfiguration("the running version is not a version number: " +
                                   bundle_.version);
    }
    std::error_code error;
    // Resolves links and requires the folder to exist, so the update is prepared against the real
    // folder even when the configured path is a link to it.
    bundleFolder_ = fs::canonical(bundle_.bundle, error);
    if (error || !fs::is_directory(bundleFolder_) || bundleFolder_.extension() != ".app") {
        throw invalidConfiguration("the program has no bundle folder to update: " +
                                   bundle_.bundle.string());
    }
    // Both paths are compared as configured, without touching the disk; measuring against the
    // canonical folder could fail when the bundle is reached through a link. For example,
    // /opt/Velmora.app/bin/velmora gives bin/velmora, while /opt/velmora gives ../velmora and is
    // refused.
    const fs::path relative =
        bundle_.executable.lexically_normal().lexically_relative(bundle_.bundle.lexically_normal());
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw invalidConfiguration("the program is not inside its bundle folder: " +
                                   bundle_.executable.string());
    }
    executableInBundle_ = relative;
    // Set only once every check has passed: after a throw the updater still counts as not started,
    // so checks stay disabled and startUpdater can be called again.
    started_ = true;
    if (delegate_.shouldPromptForPermissionToCheckAutomatically()) {
        driver_.showUpdatePermissionRequest(
            [self = weakFactory_.weak()](UpdatePermission permission) {
                // A refusal arms no timer, but the updater remains started, so a direct call to
                // checkForUpdatesInBackground still works.
                if (self && permission.automaticChecks) {
                    self->scheduleCheck(self->environment_.firstCheckDelay);
                }
            });
    } else {
        scheduleCheck(environment_.firstCheckDelay);
    }
}

void FeedUpdater::checkForUpdatesInBackground() {
    if (!started_ || sessionInProgress()) {
        return;
    }
    // Set before the task exists, so that a second request is turned away from this moment on. It
    // stays set while the driver's reply to an error or offer is pending.
    checking_ = true;
    checkTask_ = base::startTask(*environment_.mainExecutor, checkSession(weakFactory_.weak()));
}

// Tells a session resuming from a co_await whether to stop. It must come before any use of self,
// since the updater may have been destroyed while the step ran.
bool FeedUpdater::abandoned(const base::WeakPtr<FeedUpdater>& self) {
    if (!self) {
        return true;
    }
    if (self->installing_) {
        // An install began meanwhile; the process is about to be replaced.
        self->checking_ = false;
        return true;
    }
    return false;
}

base::Task<void> FeedUpdater::checkSession(base::WeakPtr<FeedUpdater> self) {
    base::Executor& network = *self->environment_.networkExecutor;
    // Arguments of the steps are named values: g++ 12 miscopies a temporary handed to a
    // coroutine inside a co_await.
    const std::string userAgent = self->userAgent();
    const FeedRequest request{*self->feed_, *self->key_, *self->running_, self->environment_.system,
                              userAgent};
    Outcome<FeedChoice> fetched = co_await fetchFeedAway(network, request);
    if (abandoned(self)) {
        co_return;
    }
    // The delegate hears of the error first; the cycle ends only when the driver acknowledges it,
    // through fail.
    if (const auto* error = std::get_if<UpdateError>(&fetched)) {
        self->delegate_.didAbortWithError(*error);
        self->fail(*error);
        co_return;
    }
    const FeedChoice& choice = std::get<FeedChoice>(fetched);
    if (const auto* reason = std::get_if<NoUpdateReason>(&choice)) {
        // Finding nothing newer is handed to the delegate in the form of an error but bypasses the
        // driver, so the cycle ends at once.
        const UpdateError noUpdate = UpdateError::noUpdateFound(*reason);
        self->delegate_.didNotFindUpdate(noUpdate);
        self->finishCheck(noUpdate);
        co_return;
    }
    const UpdateItem item = std::get<UpdateItem>(choice);
    self->delegate_.didFindValidUpdate(item);
    // A staged update for a different item is not dropped here. It stays installable until the new
    // one is prepared, so a failed download does not lose it.
    if (self->staged_ && self->staged_->item() == item) {
        self->offer(item); // already verified and unpacked
        co_return;
    }

    self->delegate_.willDownloadUpdate(item, item.url);
    const fs::path temporaryRoot = self->environment_.temporaryRoot;
    Outcome<DownloadedArchive> downloaded =
        co_await downloadAway(network, item, temporaryRoot, userAgent);
    if (abandoned(self)) {
        co_return;
    }
    if (const auto* error = std::get_if<UpdateError>(&downloaded)) {
        self->delegate_.failedToDownloadUpdate(item, *error);
        self->fail(*error);
        co_return;
    }
    self->delegate_.didDownloadUpdate(item);

    // Shared, so the coroutine argument is a cheap pointer copy; prepareAway takes the folder out
    // of this same object when it is done.
    auto archive =
        std::make_shared<DownloadedArchive>(std::move(std::get<DownloadedArchive>(downloaded)));
    // Copied while self is known to be alive, because prepareAway runs without access to the
    // updater.
    const Ed25519PublicKey key = *self->key_;
    const fs::path bundle = self->bundleFolder_;
    const fs::path executable = self->executableInBundle_;
    Outcome<std::shared_ptr<const StagedUpdate>> prepared =
        co_await prepareAway(network, item, archive, key, bundle, executable);
    if (abandoned(self)) {
        co_return;
    }
    if (const auto* error = std::get_if<UpdateError>(&prepared)) {
        self->delegate_.didAbortWithError(*error);
        self->fail(*error);
        co_return;
    }
    // Must precede offer: a driver may answer from within the call, and installNow does nothing
    // without staged_.
    self->staged_ = std::get<std::shared_ptr<const StagedUpdate>>(prepared);
    self->offer(item);
}

// Shows the error and ends the cycle only once it is acknowledged. Until then checking_ stays set,
// and timer ticks start no further check.
void FeedUpdater::fail(const UpdateError& error) {
    driver_.showUpdaterError(error, [self = weakFactory_.weak(), error] {
        if (self) {
            self->finishCheck(error);
        }
    });
}

void FeedUpdater::offer(const UpdateItem& item) {
    driver_.showUpdateFound(
        item, UpdateStage::downloaded, [self = weakFactory_.weak(), item](UpdateChoice choice) {
            if (!self) {
                return;
            }
            if (choice == UpdateChoice::install) {
                // The check's cycle is closed before the install begins, so the delegate hears the
                // end of one before anything of the other.
                self->finishCheck(std::nullopt);
                self->installNow();
                return;
            }
            // The delegate takes the install over; without it the update stays staged until
            // the next check offers it again.
            self->delegate_.willInstallUpdateOnQuit(item, [weak = self->weakFactory_.weak()] {
                // The delegate may keep this function and call it much later or repeatedly;
                // installNow ignores it while an install runs or when nothing is staged.
                if (weak) {
                    weak->installNow();
                }
            });
            // Tested again because the delegate's code has just run and may have destroyed the
            // updater.
            if (self) {
                self->finishCheck(std::nullopt);
            }
        });
}

// Ends a cycle at most once: with checking_ already cleared, a late or repeated driver reply has
// no effect.
void FeedUpdater::finishCheck(const std::optional<UpdateError>& error) {
    if (!checking_) {
        return;
    }
    // Cleared before the delegate is told, so that it no longer blocks a new check started from
    // within didFinishUpdateCycle.
    checking_ = false;
    delegate_.didFinishUpdateCycle(error);
}

void FeedUpdater::installNow() {
    if (!staged_ || installing_) {
        return;
    }
    installing_ = true;
    // The session gets its own reference to the staged update, which therefore outlives the
    // updater if that is destroyed during the swap.
    installTask_ =
        base::startTask(*environment_.mainExecutor, installSession(weakFactory_.weak(), staged_));
}

base::Task<void> FeedUpdater::installSession(base::WeakPtr<FeedUpdater> self,
                                             std::shared_ptr<const StagedUpdate> staged) {
    std::optional<UpdateError> failure =
        co_await installAway(*self->environment_.networkExecutor, staged);
    if (!self) {
        co_return;
    }
    // Reset on failure too: staged_ is kept in that case, so the same update can be installed by a
    // later attempt.
    self->installing_ = false;
    if (failure) {
        self->delegate_.didAbortWithError(*failure);
        // The acknowledgement is empty because the check's cycle is not what failed here.
        self->driver_.showUpdaterError(*failure, [] {});
        co_return;
    }
    // Dropped before the relaunch, or the destructor would install the same update a second time.
    self->staged_.reset();
    self->delegate_.willRelaunchApplication();
    if (self->environment_.relaunch) {
        // The configured path is reused: after the swap it leads to the program in the new bundle.
        self->environment_.relaunch(self->bundle_.executable);
    }
}

void FeedUpdater::scheduleCheck(double delay) {
    checkTimer_.cancel();
    checkTimer_ = environment_.mainScheduler->schedule(delay, [self = weakFactory_.weak()] {
        if (self) {
            // Armed again before the check, so the series goes on even if this check is skipped
            // because a session is in progress. With a first delay of 10 and an interval of 3600,
            // ticks come at about 10, 3610 and 7210.
            self->scheduleCheck(self->environment_.checkInterval);
            self->checkForUpdatesInBackground();
        }
    });
}

std::string FeedUpdater::userAgent() const {
    return "Velmora/" + bundle_.version;
}

} // namespace velmora::update
