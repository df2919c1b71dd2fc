#include "shell/OnboardingModel.h"

#include <cassert>

namespace velmora::shell {

OnboardingModel::OnboardingModel(base::WeakPtr<SettingsHost> host) : host_(std::move(host)) {
    assert(host_ && "a first-run model needs its host");
    if (host_) {
        snapshot_ = host_->settingsSnapshot();
    }
}

void OnboardingModel::next() {
    switch (step_) {
    case Step::welcome:
        step_ = Step::permission;
        break;
    case Step::permission:
        step_ = Step::dock;
        break;
    case Step::dock:
        // Finishing may close the panel and drop this model: the handler runs from a copy, and
        // nothing follows it.
        if (const std::function<void()> finish = onFinish) {
            finish();
        }
        return;
    }
    onStepChanged();
}

void OnboardingModel::refresh() {
    SettingsHost* host = host_.get();
    if (host == nullptr) {
        return;
    }
    SettingsSnapshot snapshot = host->settingsSnapshot();
    if (snapshot == snapshot_) {
        return;
    }
    snapshot_ = std::move(snapshot);
    onSnapshotChanged();
}

} // namespace velmora::shell
