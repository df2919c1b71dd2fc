#include "update/UpdateError.h"

#include <utility>

namespace velmora::update {

UpdateError::UpdateError(std::string domain, std::int64_t code, std::string localizedDescription,
                         base::Json userInfo)
    : domain_(std::move(domain)), code_(code),
      localizedDescription_(std::move(localizedDescription)), userInfo_(std::move(userInfo)) {}

UpdateError UpdateError::of(UpdateErrorCode code, std::string localizedDescription) {
    return UpdateError(std::string(kUpdateErrorDomain), static_cast<std::int64_t>(code),
                       std::move(localizedDescription));
}

UpdateError UpdateError::noUpdateFound(NoUpdateReason reason) {
    base::Json userInfo = base::Json::object();
    userInfo[std::string(kNoUpdateReasonKey)] = static_cast<std::int64_t>(reason);
    return UpdateError(std::string(kUpdateErrorDomain),
                       static_cast<std::int64_t>(UpdateErrorCode::noUpdateFound), "no update found",
                       std::move(userInfo));
}

std::string UpdateError::description() const {
    return domain_ + " " + std::to_string(code_) + ": " + localizedDescription_;
}

bool UpdateError::isNoUpdateFound() const {
    return domain_ == kUpdateErrorDomain &&
           code_ == static_cast<std::int64_t>(UpdateErrorCode::noUpdateFound);
}

} // namespace velmora::update
