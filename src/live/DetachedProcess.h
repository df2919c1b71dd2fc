#pragma once

#include "live/InheritedDescriptors.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::live {

// Starts programs that live on independently of the launcher.
class DetachedProcess {
public:
    // Runs `executable` with the argument list `arguments` (the first is the program's name) in
    // a session of its own, reparented away from us so that it is never our zombie, with
    // standard input from /dev/null and "/" as its working folder. No shell is involved.
    // Returns once the program is running; throws SystemError with the reason when it could not
    // be started (the executable missing, not executable, a bad interpreter, ...). No
    // descriptor other than the standard three reaches it; `descriptors` is a seam for tests.
    static void spawn(const std::filesystem::path& executable,
                      const std::vector<std::string>& arguments,
                      InheritedDescriptors descriptors = InheritedDescriptors::ofThisProcess());
};

} // namespace velmora::live
