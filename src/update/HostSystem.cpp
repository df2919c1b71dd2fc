/*
 * Asks the kernel through uname and keeps only the leading digits and dots of its release; a
 * failed call gives empty fields.
 */
#include "update/HostSystem.h"

#include <sys/utsname.h>

#include <cctype>

namespace velmora::update {

HostSystem HostSystem::current() {
    utsname name{};
    if (::uname(&name) != 0) {
        return {};
    }
    // "6.1.0-18-amd64" runs as 6.1.0.
    std::string release = name.release;
    std::size_t end = 0;
    while (end < release.size() &&
           (std::isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.')) {
        ++end;
    }
    // Drops trailing dots, so "6.1.-rc1" gives "6.1".
    while (end > 0 && release[end - 1] == '.') {
        --end;
    }
    return {name.machine, release.substr(0, end)};
}

} // namespace velmora::update
