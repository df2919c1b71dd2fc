#pragma once

#include "base/CallbackChain.h"
#include "base/WeakPtr.h"
#include "shell/PreferencesChange.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsSnapshot.h"

namespace velmora::shell {

// The state behind the settings panel: the snapshot it shows and the count of requests to
// bring the update row into view. It keeps no state of its own beyond them; every change goes
// to the host, and shows once a refresh publishes the host's new snapshot. Main thread.
class SettingsModel {
public:
    // A two-way switch on one Boolean preference: it reads the published snapshot and writes
    // through the host.
    class BooleanBinding {
    public:
        BooleanBinding(const SettingsModel& model, PreferenceField<bool> field)
            : model_(&model), field_(field) {}

        // The field's value in the published snapshot.
        bool value() const;
        // Asks the host to set the field to `value`; nothing once the host is gone. The
        // published snapshot does not change here.
        void set(bool value) const;

    private:
        const SettingsModel* model_ = nullptr; // outlives the binding
        PreferenceField<bool> field_ = nullptr;
    };

    // Reads the host's snapshot once and publishes it; the host is held weakly.
    explicit SettingsModel(base::WeakPtr<SettingsHost> host);
    SettingsModel(const SettingsModel&) = delete;
    SettingsModel& operator=(const SettingsModel&) = delete;

    // The published snapshot.
    const SettingsSnapshot& snapshot() const { return snapshot_; }
    // How many times the update row was asked to come into view; starts at 0.
    int revealUpdateRow() const { return revealUpdateRow_; }
    // The host, or null once it is gone.
    SettingsHost* host() const { return host_.get(); }

    // Reads the host's snapshot and publishes it only when it differs from the published one;
    // nothing once the host is gone.
    void refresh();
    // Asks the settings view to scroll the update row into view.
    void requestUpdateRowReveal();
    // The switch bound to `field`.
    BooleanBinding binding(PreferenceField<bool> field) const { return {*this, field}; }

    // Called after a new snapshot is published.
    base::CallbackChain<> onSnapshotChanged;
    // Called after revealUpdateRow increased.
    base::CallbackChain<> onRevealUpdateRow;

private:
    base::WeakPtr<SettingsHost> host_;
    SettingsSnapshot snapshot_;
    int revealUpdateRow_ = 0;
};

} // namespace velmora::shell
