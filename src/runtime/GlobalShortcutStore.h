#pragma once

#include "input/GlobalShortcutCenter.h"
#include "shell/ShortcutStore.h"

#include <functional>

namespace velmora::runtime {

// The settings panel's recorder keeps its shortcuts in the global-shortcut component itself,
// so that a newly recorded shortcut is grabbed at once and the entry's status reads the same
// record. The component is looked up at each use, as the platform makes it with the run. Main
// thread.
class GlobalShortcutStore final : public shell::ShortcutStore {
public:
    // Over the component `center` answers; none yet: nothing is recorded, nothing can be kept.
    explicit GlobalShortcutStore(std::function<input::GlobalShortcutCenter*()> center)
        : center_(std::move(center)) {}

    // The recorded combination as portable text.
    std::optional<std::string> shortcut(std::string_view name) const override;
    // Throws LauncherError(storageFailure) for text that names no key, or without a component.
    void setShortcut(std::string_view name, std::optional<std::string> combination) override;

private:
    std::function<input::GlobalShortcutCenter*()> center_;
};

} // namespace velmora::runtime
