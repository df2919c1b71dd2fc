/*
 * Remembers which application was in front before the launcher and gives the front back to it.
 * start() watches activations and keeps the latest external application; capture() fixes the
 * origin from the current front or from that memory; finish() uses the origin up, while
 * yieldOriginForMenu() keeps it. Both ask for the hand-over only when the environment's answers at
 * that moment allow it.
 */
#include "presentation/display/ForegroundContext.h"

#include <string>
#include <utility>

namespace velmora::presentation {
namespace {

std::string_view reasonWord(std::optional<DismissReason> reason) {
    return reason ? toString(*reason) : std::string_view("none");
}

std::string_view boolWord(bool value) {
    return value ? "true" : "false";
}

// True without a reason, and for escape and background; after appOpened, suspend or screenLost the
// front is left as it is.
bool returnsFront(std::optional<DismissReason> reason) {
    return !reason || *reason == DismissReason::escape || *reason == DismissReason::background;
}

} // namespace

ForegroundContext::ForegroundContext(std::unique_ptr<Environment> environment)
    : environment_(std::move(environment)) {}

ForegroundContext::~ForegroundContext() {
    if (auto cancel = std::exchange(cancelObservation_, nullptr)) {
        cancel();
    }
}

void ForegroundContext::start() {
    if (cancelObservation_) {
        return;
    }
    if (auto front = environment_->frontmost(); front && isOther(*front)) {
        lastExternal_ = std::move(front);
    }
    // The weak handle makes an activation that arrives after this object is gone do nothing.
    auto cancel =
        environment_->observeActivation([weak = weakFactory_.weak()](Application application) {
            if (ForegroundContext* self = weak.get()) {
                self->noteActivation(std::move(application));
            }
        });
    // Started is told by the closure's presence, so an environment with nothing to cancel
    // still counts.
    cancelObservation_ = cancel ? std::move(cancel) : [] {};
}

// With this application already in front, the last external one stands in; the origin stays empty
// if none was seen.
void ForegroundContext::capture() {
    if (auto front = environment_->frontmost(); front && isOther(*front)) {
        origin_ = std::move(front);
    } else {
        origin_ = lastExternal_;
    }
}

void ForegroundContext::finish(std::optional<DismissReason> reason) {
    // Forgotten before anything is asked, so a call that comes back in finds no origin.
    const auto origin = std::exchange(origin_, std::nullopt);
    if (!returnsFront(reason) || !origin || !environment_->isActive()) {
        return;
    }
    const auto front = environment_->frontmost();
    // The front is handed back only while this process holds it: if another application has come
    // forward meanwhile, it is not displaced.
    if (!front || front->processIdentifier != environment_->ownPID() ||
        origin->processIdentifier == front->processIdentifier || origin->isTerminated()) {
        return;
    }
    const bool accepted = environment_->requestActivation(*origin);
    environment_->writeSystemLog(
        "palisor foreground return origin=" + std::to_string(origin->processIdentifier) +
        " reason=" + std::string(reasonWord(reason)) +
        " accepted=" + std::string(boolWord(accepted)));
}

bool ForegroundContext::yieldOriginForMenu() {
    if (!origin_ || !isOther(*origin_) || origin_->isTerminated()) {
        return false;
    }
    // Unlike in finish(), the origin itself may already be in front here.
    const auto front = environment_->frontmost();
    if (!front || (front->processIdentifier != environment_->ownPID() &&
                   front->processIdentifier != origin_->processIdentifier)) {
        return false;
    }
    // Copied, so that the log line still has its process identifier if the request leads to a call
    // that resets origin_.
    const Application origin = *origin_;
    const bool accepted = environment_->requestActivation(origin);
    environment_->writeSystemLog(
        "palisor menu return origin=" + std::to_string(origin.processIdentifier) +
        " accepted=" + std::string(boolWord(accepted)));
    return accepted;
}

// Keeps lastExternal_, and start() can observe again afterwards.
void ForegroundContext::stop() {
    origin_.reset();
    if (auto cancel = std::exchange(cancelObservation_, nullptr)) {
        cancel();
    }
}

bool ForegroundContext::isOther(const Application& application) const {
    return application.processIdentifier != environment_->ownPID();
}

void ForegroundContext::noteActivation(Application application) {
    if (!isOther(application)) {
        if (onOwnActivation) {
            onOwnActivation();
        }
        return;
    }
    // Taken before the move below, so the callback does not depend on a moved-from `application`.
    const std::int32_t processIdentifier = application.processIdentifier;
    lastExternal_ = std::move(application);
    if (onExternalActivation) {
        onExternalActivation(processIdentifier);
    }
}

} // namespace velmora::presentation
