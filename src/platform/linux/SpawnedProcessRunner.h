#pragma once

#include "platform/linux/ProcessRunning.h"

namespace velmora::platform_linux {

// Runs programs with posix_spawn and waits for them: standard input from /dev/null, and no
// descriptor inherited beyond the standard three.
class SpawnedProcessRunner final : public ProcessRunning {
public:
    int run(const std::vector<std::string>& arguments) override;
};

} // namespace velmora::platform_linux
