#pragma once

#include "base/WeakPtr.h"
#include "presentation/display/DismissReason.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora::presentation {

// Remembers which other application was in front when the launcher appeared (the origin) and
// gives the front back to it when the launcher hides for a reason that brings up nothing else,
// so that Escape or a click away leaves the user where they were. It also lets the origin take
// the front for a moment while the launcher stays shown, and reports every activation of
// another application. Main thread only.
class ForegroundContext {
public:
    // One running application.
    struct Application {
        std::int32_t processIdentifier = 0;
        // Asked each time it matters: the application may quit, and its identifier be reused,
        // while it is remembered. Bound to the process first seen, never to the bare number;
        // an application of no known process counts as terminated.
        std::function<bool()> isTerminated = [] { return true; };
    };

    // The operating-system side, so that the logic runs against a live desktop, an inert one
    // or a test's fake.
    class Environment {
    public:
        using ActivationHandler = std::function<void(Application)>;
        using Cancel = std::function<void()>;

        virtual ~Environment() = default;

        // This process's identifier.
        virtual std::int32_t ownPID() const = 0;
        // The application in front now, or none.
        virtual std::optional<Application> frontmost() = 0;
        // Whether this application is the active one.
        virtual bool isActive() = 0;
        // Asks the system to bring `application` to the front; answers whether it accepted.
        virtual bool requestActivation(const Application& application) = 0;
        // From now on hands every application that becomes active to `handler`, on the main
        // thread, until the returned closure is called; after that call it never calls again.
        virtual Cancel observeActivation(ActivationHandler handler) = 0;
        // Writes one line to the system log.
        virtual void writeSystemLog(std::string_view line) = 0;
    };

    // A context over `environment`, not started, with no origin.
    explicit ForegroundContext(std::unique_ptr<Environment> environment);
    // Ends the activation observation.
    ~ForegroundContext();

    ForegroundContext(const ForegroundContext&) = delete;
    ForegroundContext& operator=(const ForegroundContext&) = delete;

    // Begins tracking the front: remembers the application in front when it is another one and
    // observes activations. A second call does nothing.
    void start();
    // Takes the origin as the launcher is presented: the application in front when it is
    // another one, otherwise the last other application seen in front.
    void capture();
    // On hiding for `reason`: gives the front back to a live origin for none, escape and
    // background while this application holds the front; always forgets the origin.
    void finish(std::optional<DismissReason> reason);
    // Gives the front to a live origin while the launcher stays shown, so that its menu bar can
    // be used; answers whether the system accepted. Keeps the origin.
    bool yieldOriginForMenu();
    // Forgets the origin and ends the observation.
    void stop();
    // Whether this application is the active one now.
    bool isActive() { return environment_->isActive(); }
    // This process's identifier.
    std::int32_t ownPID() const { return environment_->ownPID(); }
    // The application in front now, or none.
    std::optional<Application> frontmost() { return environment_->frontmost(); }

    // The application to give the front back to, or none.
    const std::optional<Application>& origin() const { return origin_; }
    // Whether the activation observation is running.
    bool isStarted() const { return static_cast<bool>(cancelObservation_); }

    // Told the process identifier of every activation of another application while started.
    std::function<void(std::int32_t processIdentifier)> onExternalActivation = nullptr;
    // Told each time this application itself becomes active while started.
    std::function<void()> onOwnActivation = nullptr;

private:
    bool isOther(const Application& application) const;
    void noteActivation(Application application);

    std::unique_ptr<Environment> environment_; // owned; fixed at construction
    std::optional<Application> origin_ = std::nullopt;
    std::optional<Application> lastExternal_ = std::nullopt; // latest other application in front
    Environment::Cancel cancelObservation_ = nullptr;        // present exactly while started
    // Observation handlers hold this weakly, so that one arriving after the context is gone
    // does nothing.
    base::WeakPtrFactory<ForegroundContext> weakFactory_{this};
};

} // namespace velmora::presentation
