#pragma once

#include "live/ProcessRunning.h"

namespace velmora::live {

// Runs programs with posix_spawn, standard input from /dev/null, and waits for them.
class SpawnedProcessRunner final : public ProcessRunning {
public:
    int run(const std::vector<std::string>& arguments) override;
};

} // namespace velmora::live
