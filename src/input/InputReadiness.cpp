#include "input/InputReadiness.h"

namespace velmora::input {
namespace {

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

InputReadiness InputReadiness::unavailable(std::string reason) {
    return InputReadiness(Kind::unavailable, std::move(reason));
}

InputReadiness InputReadiness::verified(std::string deviceID) {
    return InputReadiness(Kind::verified, std::move(deviceID));
}

InputReadiness InputReadiness::permissionRequired() {
    return InputReadiness(Kind::permissionRequired, {});
}

InputReadiness InputReadiness::observing() {
    return InputReadiness(Kind::observing, {});
}

const std::string& InputReadiness::reason() const {
    return kind_ == Kind::unavailable ? text_ : emptyText();
}

const std::string& InputReadiness::deviceID() const {
    return kind_ == Kind::verified ? text_ : emptyText();
}

} // namespace velmora::input
