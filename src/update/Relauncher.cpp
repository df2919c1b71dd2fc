/*
 * Builds the argument array for execv and replaces the process image, throwing if that fails.
 */
#include "update/Relauncher.h"

#include "base/SystemError.h"

#include <unistd.h>

#include <cerrno>

namespace velmora::update {

void Relauncher::exec(const std::filesystem::path& executable,
                      const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // execv takes non-const pointers but does not change the strings.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    ::execv(executable.c_str(), argv.data());
    throw base::SystemError::fromErrno(errno);
}

} // namespace velmora::update
