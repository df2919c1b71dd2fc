/*
 * Keeps the last snapshot read from the host and passes edits on to it. A switch reads that
 * snapshot, so after set() it still gives the old value until a refresh() fetches one with the
 * edit applied.
 */
#include "shell/SettingsModel.h"

#include <cassert>

namespace velmora::shell {

bool SettingsModel::BooleanBinding::value() const {
    return fieldValue(field_, model_->snapshot().preferences);
}

void SettingsModel::BooleanBinding::set(bool value) const {
    if (SettingsHost* host = model_->host()) {
        host->changePreferences(settingField(field_, value));
    }
}

SettingsModel::SettingsModel(base::WeakPtr<SettingsHost> host) : host_(std::move(host)) {
    assert(host_ && "a settings model needs its host");
    if (host_) {
        snapshot_ = host_->settingsSnapshot();
    }
}

void SettingsModel::refresh() {
    SettingsHost* host = host_.get();
    if (host == nullptr) {
        return;
    }
    SettingsSnapshot snapshot = host->settingsSnapshot();
    if (snapshot == snapshot_) {
        return;
    }
    snapshot_ = std::move(snapshot);
    // Called after the assignment, so handlers reading snapshot() see the new state.
    onSnapshotChanged();
}

void SettingsModel::requestUpdateRowReveal() {
    ++revealUpdateRow_;
    onRevealUpdateRow();
}

} // namespace velmora::shell
