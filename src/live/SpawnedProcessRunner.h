#pragma once

#include "live/ProcessRunning.h"

namespace velmora::live {

// Runs programs with posix_spawn and waits for them: standard input from /dev/null, and no
// descriptor inherited beyond the standard three.
class SpawnedProcessRunner final : public ProcessRunning {
public:
    int run(const std::vector<std::string>& arguments) override;
};

} // namespace velmora::live
