#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::update {

// Runs the installed program again in place of this process, once the runtime has shut down
// in order.
class Relauncher {
public:
    // Replaces this process with `executable`, given `arguments` (the first is the program's
    // name), keeping the environment; descriptors without close-on-exec stay open. Returns only
    // when the exec failed, throwing SystemError.
    static void exec(const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments);
};

} // namespace velmora::update
