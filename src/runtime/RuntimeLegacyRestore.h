#pragma once

#include "runtime/AppRuntime.h"
#include "shell/LegacyLayoutRestoring.h"

namespace velmora::runtime {

// The restore offer's way to the runtime's probe and restore of the earlier layout. Main
// thread; the runtime outlives it.
class RuntimeLegacyRestore final : public shell::LegacyLayoutRestoring {
public:
    explicit RuntimeLegacyRestore(AppRuntime& runtime) : runtime_(runtime) {}

    base::Task<std::optional<legacy::LegacyLayoutProbe>>
    probeLegacyLayout(std::string trigger) override {
        return runtime_.probeLegacyLayout(std::move(trigger));
    }
    base::Task<std::optional<legacy::LegacyLayoutProbe>> probeLegacyLayoutOnFirstOpen() override {
        return runtime_.probeLegacyLayoutOnFirstOpen();
    }
    base::Task<void> restoreLegacyLayout(legacy::LegacyLayout layout) override {
        return runtime_.restoreLegacyLayout(std::move(layout));
    }

private:
    AppRuntime& runtime_;
};

} // namespace velmora::runtime
