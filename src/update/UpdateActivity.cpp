#include "update/UpdateActivity.h"

#include <utility>

namespace velmora::update {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string withVersion(const char* name, const std::string& version) {
    return std::string(name) + "(version: " + quoted(version) + ")";
}

} // namespace

UpdateActivity UpdateActivity::downloading(std::string version, std::uint64_t bytes) {
    return {Kind::downloading, std::move(version), bytes};
}
UpdateActivity UpdateActivity::preparing(std::string version) {
    return {Kind::preparing, std::move(version)};
}
UpdateActivity UpdateActivity::ready(std::string version) {
    return {Kind::ready, std::move(version)};
}
UpdateActivity UpdateActivity::upToDate(std::string version) {
    return {Kind::upToDate, std::move(version)};
}
UpdateActivity UpdateActivity::updated(std::string version) {
    return {Kind::updated, std::move(version)};
}

std::string UpdateActivity::description() const {
    switch (kind) {
    case Kind::downloading:
        return "downloading(version: " + quoted(version) + ", bytes: " + std::to_string(bytes) +
               ")";
    case Kind::preparing:
        return withVersion("preparing", version);
    case Kind::ready:
        return withVersion("ready", version);
    case Kind::upToDate:
        return withVersion("upToDate", version);
    case Kind::updated:
        return withVersion("updated", version);
    case Kind::idle:
        return "idle";
    case Kind::checking:
        return "checking";
    case Kind::unavailable:
        return "unavailable";
    }
    return "idle";
}

} // namespace velmora::update
