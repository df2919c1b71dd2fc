/*
 * Finds out which shown applications may be deleted and carries an answered question through to
 * the recycler. Names flow from requestEligibilityForVisibleApps into queue_, through a single
 * worker coroutine, and into results_, which isEligible reads and requestDeletion requires. A
 * deletion then runs from requestDeletion through the confirmer to answered and runRecycle. Both
 * coroutines hold the controller weakly and test it after each wait, and token_ tells a worker
 * that clear has ended its round.
 */
#include "presentation/launcher/DeletionController.h"

#include "base/Localized.h"
#include "base/NumberFormat.h"
#include "core/model/AccessibilityIdentifier.h"
#include "features/recycling/ApplicationRecycling.h"
#include "presentation/display/DisplayCoordinator.h"
#include "presentation/launcher/DeletionConfirming.h"
#include "presentation/launcher/DeletionHost.h"
#include "presentation/launcher/LauncherContent.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {
namespace {

using core::LauncherError;

// A number as the state's textual form writes it: always with a fractional part.
std::string number(double value) {
    std::string text = base::numberFormat::shortest(value);
    // Text such as "1" becomes "1.0", while "0.5" and "1e+20" stay as they are. The letters n and
    // i keep "inf" and "nan" from gaining a fraction.
    if (text.find_first_of(".eEni") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

std::string describe(const DisplayState& state) {
    if (const auto* tracking = state.tracking()) {
        return "tracking(session: " + tracking->session.text() +
               ", originVisible: " + flag(tracking->originVisible) +
               ", originProgress: " + number(tracking->originProgress) +
               ", progress: " + number(tracking->progress) + ")";
    }
    if (const auto* settling = state.settling()) {
        return "settling(targetVisible: " + flag(settling->targetVisible) +
               ", progress: " + number(settling->progress) +
               ", velocity: " + number(settling->velocity) + ")";
    }
    return state.isVisible() ? "visible" : "hidden";
}

// The localised template with the name put in place of its marker. The name is outside input:
// it is substituted as text and never read as a format.
std::string confirmationMessage(const std::string& displayName) {
    std::string message = base::localized("Delete “%@”?");
    // Only the first marker is replaced, so a name that itself contains "%@" is not expanded
    // again. A template without the marker is shown without the name.
    if (const auto marker = message.find("%@"); marker != std::string::npos) {
        message.replace(marker, 2, displayName);
    }
    return message;
}

DeletionPrompt promptFor(const core::AppRecord& record) {
    return DeletionPrompt{
        confirmationMessage(record.displayName),
        base::localized("The app will be moved to the Trash. Its place in Velmora is kept in "
                        "case it is reinstalled."),
        base::localized("Delete"),
        core::accessibilityIdentifier("delete.confirm"),
        base::localized("Cancel"),
        core::accessibilityIdentifier("delete.cancel"),
    };
}

} // namespace

DeletionController::DeletionController(DeletionHost& host, const LauncherContent& content,
                                       const DisplayCoordinator& display,
                                       base::Executor& mainExecutor)
    : host_(host), content_(content), display_(display), mainExecutor_(mainExecutor) {}

// Eligibility.

void DeletionController::requestEligibilityForVisibleApps() {
    const LauncherSceneReducer& scene = host_.scene();
    if (!scene.isEditing || host_.activeRecycler() == nullptr || !content_.catalog()) {
        return;
    }
    std::vector<std::string> candidates;
    const std::vector<LauncherContent::Page> pages = content_.surfacePages(scene.query);
    const auto shown = static_cast<std::size_t>(
        std::clamp<std::int64_t>(scene.page, 0, static_cast<std::int64_t>(pages.size()) - 1));
    for (const core::LayoutItem& item : pages[shown]) {
        if (item.isApp()) {
            candidates.push_back(item.appID());
        }
    }
    // All pages of the open folder are queued, so turning its pages needs no further request.
    if (scene.openFolderID) {
        const auto& folderPages = content_.content().folderPages;
        if (const auto found = folderPages.find(*scene.openFolderID); found != folderPages.end()) {
            for (const core::FolderPage& page : found->second) {
                candidates.insert(candidates.end(), page.appIDs.begin(), page.appIDs.end());
            }
        }
    }
    for (const std::string& appID : candidates) {
        // pending_ also removes duplicates within one call: with an answer for a, b pending and
        // candidates a, b, c, c, only c is queued, and once.
        if (results_.contains(appID) || pending_.contains(appID) || !content_.app(appID)) {
            continue;
        }
        pending_.insert(appID);
        queue_.push_back(appID);
    }
    // Called even if nothing was added: it returns at once on an empty queue, and a running worker
    // reaches new entries by itself.
    startWorker();
}

// Leaves badgeRenderScheduled_ and confirmationShown_ alone, because the posted render and the
// open question each still come back to reset their own flag.
void DeletionController::clear() {
    results_.clear();
    pending_.clear();
    queue_.clear();
    ++token_;
    // A worker of the old token stops at its next step; a new one may start at once.
    workerRunning_ = false;
}

bool DeletionController::isEligible(const std::string& appID) const {
    const auto found = results_.find(appID);
    // An application with no answer yet counts as not eligible.
    return found != results_.end() && found->second.isEligible();
}

void DeletionController::startWorker() {
    if (workerRunning_ || queue_.empty()) {
        return;
    }
    // Set before the task starts, so that a second call cannot start another worker on the same
    // queue.
    workerRunning_ = true;
    base::startTask(mainExecutor_, runWorker(weakFactory_.weak(), token_));
}

base::Task<void> DeletionController::runWorker(base::WeakPtr<DeletionController> self,
                                               std::uint64_t token) {
    if (!self) {
        co_return;
    }
    base::Executor& main = self->mainExecutor_; // outlives the controller
    while (self && self->token_ == token && !self->queue_.empty()) {
        const std::string appID = self->queue_.front();
        self->queue_.pop_front();
        const core::AppRecord* record = self->content_.app(appID);
        if (self->host_.activeRecycler() == nullptr || record == nullptr) {
            // Taken out of pending_ without an answer, so that a later request can queue it again.
            self->pending_.erase(appID);
            continue;
        }
        // The record belongs to the catalog, which may be replaced while the coroutine is
        // suspended, so the check works on a copy. The generation kept beside it shows afterwards
        // whether that happened.
        const core::AppRecord copy = *record;
        const std::uint64_t generation = self->content_.catalog()->generation;
        co_await base::resumeOn(main); // each check runs between other work
        if (!self) {
            co_return;
        }
        // Fetched again after the wait, since the host may have a different recycler by now, or
        // none.
        recycling::ApplicationRecycling* recycler = self->host_.activeRecycler();
        if (recycler == nullptr) {
            self->pending_.erase(appID);
            continue;
        }
        recycling::DeletionEligibility answer = recycler->eligibility(copy, false);
        co_await base::resumeOn(main);
        if (!self) {
            co_return;
        }
        if (self->token_ != token) {
            // pending_ is not touched on this way out: clear has already emptied it, and an entry
            // of the same name would belong to the newer round.
            break; // the session or the catalog ended meanwhile
        }
        self->pending_.erase(appID);
        const auto& catalog = self->content_.catalog();
        // An answer for another catalog generation, or one that comes after editing ended, is
        // dropped. With neither a result nor a pending entry left, the application can be asked
        // about again.
        if (catalog && catalog->generation == generation && self->host_.scene().isEditing) {
            self->storeAnswer(appID, std::move(answer));
        }
    }
    // Only a worker of the current token lowers the flag. If clear raised the token from 0 to 1
    // and a new worker started, the old one ending here must not mark the new one as stopped.
    if (self && self->token_ == token) {
        self->workerRunning_ = false;
    }
}

void DeletionController::storeAnswer(const std::string& appID,
                                     recycling::DeletionEligibility answer) {
    results_.insert_or_assign(appID, std::move(answer));
    if (badgeRenderScheduled_) {
        return;
    }
    badgeRenderScheduled_ = true;
    // Answers arriving close together cause one render.
    mainExecutor_.post([weak = weakFactory_.weak()] {
        if (weak) {
            // Lowered before rendering, so that an answer stored from then on posts a render of
            // its own.
            weak->badgeRenderScheduled_ = false;
            weak->host_.render(false);
        }
    });
}

// Deleting.

void DeletionController::requestDeletion(const std::string& appID) {
    const core::AppRecord* record = content_.app(appID);
    DeletionConfirming* confirmer = host_.activeConfirmer();
    // A badge shows only while editing, on an eligible application: a stray press or an
    // accessibility action outside those never reaches the Trash.
    if (host_.activeRecycler() == nullptr || record == nullptr || confirmer == nullptr ||
        !host_.scene().isEditing || !isEligible(appID) || confirmationShown_) {
        return;
    }
    host_.diagnostic("delete: confirm shown front=" + front() + " launcher=" + launcherState());
    // Raised before the question is put, because answered ignores any answer that finds it false.
    // Until then it also turns away further presses, for whichever application.
    confirmationShown_ = true;
    confirmer->confirmDeletion(promptFor(*record), [weak = weakFactory_.weak(), appID](bool yes) {
        if (weak) {
            weak->answered(appID, yes);
        }
    });
}

void DeletionController::answered(const std::string& appID, bool confirmed) {
    if (!confirmationShown_) {
        return; // answered twice
    }
    // Lowered before the lookups below, so that their early return does not block later deletions.
    confirmationShown_ = false;
    host_.diagnostic(std::string("delete: confirm ") + (confirmed ? "accepted" : "cancelled") +
                     " front=" + front() + " launcher=" + launcherState());
    // The catalog may have changed while the question was open: the record is looked up again,
    // and one that has gone is left alone.
    const core::AppRecord* record = content_.app(appID);
    recycling::ApplicationRecycling* recycler = host_.activeRecycler();
    if (record == nullptr || recycler == nullptr) {
        return;
    }
    // A refusal goes to the recycler as well, with confirmed false. The record is copied into the
    // coroutine, which therefore does not depend on the catalog.
    base::startTask(mainExecutor_, runRecycle(weakFactory_.weak(), recycler, *record, confirmed));
}

base::Task<void> DeletionController::runRecycle(base::WeakPtr<DeletionController> self,
                                                recycling::ApplicationRecycling* recycler,
                                                core::AppRecord record, bool confirmed) {
    if (!self) {
        co_return;
    }
    // The outcome is kept here and acted on only after the check that the controller still exists.
    std::optional<LauncherError> failure;
    try {
        co_await recycler->recycle(std::move(record), confirmed);
    } catch (const LauncherError& error) {
        failure = error;
    } catch (...) {
        failure = LauncherError::recycleFailed("unknown error");
    }
    if (!self) {
        co_return;
    }
    DeletionHost& host = self->host_;
    if (!failure) {
        // A refused question that ends without an error is not reported as a deletion.
        if (confirmed) {
            host.recycleSucceeded();
        }
    } else if (failure->kind() != LauncherError::Kind::adminAuthorizationCancelled) {
        // A cancelled administrator authorization is the one failure that is not passed on to the
        // host.
        host.noteFailure(*failure);
    }
    // Tested again because the host calls above could have ended the controller.
    if (self) {
        host.diagnostic("delete: done launcher=" + self->launcherState());
        host.render(false);
    }
}

std::string DeletionController::front() const {
    const DeletionConfirming* confirmer = host_.activeConfirmer();
    const std::optional<std::int64_t> frontmost =
        confirmer != nullptr ? confirmer->frontmostProcessID() : std::nullopt;
    // A value here implies a confirmer, since without one frontmost is none, so the dereference
    // holds.
    if (frontmost && *frontmost == confirmer->ownProcessID()) {
        return "self";
    }
    // With no known application in front this reads "other(-1)".
    return "other(" + std::to_string(frontmost.value_or(-1)) + ")";
}

std::string DeletionController::launcherState() const {
    return describe(display_.state());
}

} // namespace velmora::presentation
