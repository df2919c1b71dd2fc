#pragma once

#include <string>
#include <vector>

namespace velmora::live {

// Runs a program to its end. The live one is SpawnedProcessRunner; tests use a fake.
class ProcessRunning {
public:
    virtual ~ProcessRunning() = default;

    // Runs the program `arguments[0]` (an absolute path; no search, no shell) with the argument
    // list `arguments` and waits for it; answers its exit status, or 128 plus the signal that
    // ended it. Blocks: call it off the main thread. Throws SystemError when it cannot start.
    virtual int run(const std::vector<std::string>& arguments) = 0;
};

} // namespace velmora::live
