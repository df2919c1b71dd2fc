#include "live/SystemLog.h"

#include <syslog.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace velmora::live {

SystemLog::SystemLog(std::filesystem::path socketPath) : socketPath_(std::move(socketPath)) {}

void SystemLog::write(std::string_view line) const {
    const std::string text(line);
    std::error_code error;
    if (std::filesystem::is_socket(socketPath_, error)) {
        ::syslog(LOG_USER | LOG_NOTICE, "%s", text.c_str());
        return;
    }
    // No syslog daemon listens (a container, a minimal session): keep the line visible.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace velmora::live
