#pragma once

#include "update/UpdateEngine.h"
#include "update/UpdateError.h"

#include <functional>
#include <optional>

namespace velmora::update::testing {

// An updater that records what the service asks of it.
class FakeUpdater final : public Updater {
public:
    void startUpdater() override {
        ++starts;
        if (startFailure) {
            throw *startFailure;
        }
    }
    bool sessionInProgress() const override { return inSession; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }

    std::optional<UpdateError> startFailure = std::nullopt;
    bool inSession = false;
    int starts = 0;
    int backgroundChecks = 0;
};

// An engine whose events the test sends; it counts the installs asked of it.
class FakeUpdateEngine final : public UpdateEngine {
public:
    void setOnEvent(EventHandler handler) override { onEvent = std::move(handler); }
    Updater* updater() override { return hasUpdater ? &fakeUpdater : nullptr; }
    std::function<void()> immediateInstall() const override {
        if (!installable) {
            return {};
        }
        return [count = installCount] { ++*count; };
    }

    // Sends `event` as the engine would.
    void send(const UpdateEngineEvent& event) const {
        if (onEvent) {
            onEvent(event);
        }
    }

    EventHandler onEvent = {};
    FakeUpdater fakeUpdater;
    bool hasUpdater = true;
    bool installable = true;
    std::shared_ptr<int> installCount = std::make_shared<int>(0);
};

} // namespace velmora::update::testing
