#pragma once

namespace velmora::update {

// The update engine's updater, as the update service drives it. Main thread only.
class Updater {
public:
    virtual ~Updater() = default;

    // Starts the scheduled checking; throws UpdateError when updating cannot run.
    virtual void startUpdater() = 0;
    // True while a check, download or install session runs.
    virtual bool sessionInProgress() const = 0;
    // Starts a check that shows nothing to the user; nothing while a session runs.
    virtual void checkForUpdatesInBackground() = 0;
};

} // namespace velmora::update
