#pragma once

#include "base/Json.h"
#include "update/UpdateFramework.h"

#include <cstdint>
#include <exception>
#include <string>

namespace velmora::update {

// An error of the update engine: a domain, a numeric code within it, a readable description and
// user information (a JSON object). Thrown by the engine's operations and handed to its
// delegate.
class UpdateError : public std::exception {
public:
    UpdateError(std::string domain, std::int64_t code, std::string localizedDescription,
                base::Json userInfo = base::Json::object());

    // An engine error of `code` with `localizedDescription`.
    static UpdateError of(UpdateErrorCode code, std::string localizedDescription);
    // The engine's no-update-found error, carrying `reason` in its user information.
    static UpdateError noUpdateFound(NoUpdateReason reason);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const std::string& localizedDescription() const { return localizedDescription_; }
    const base::Json& userInfo() const { return userInfo_; }

    // "<domain> <code>: <description>", the form every log line gives an error in.
    std::string description() const;
    // True for the engine's own no-update-found error, which is not a failure.
    bool isNoUpdateFound() const;

    const char* what() const noexcept override { return localizedDescription_.c_str(); }

    friend bool operator==(const UpdateError&, const UpdateError&) = default;

private:
    std::string domain_ = {};
    std::int64_t code_ = 0;
    std::string localizedDescription_ = {};
    base::Json userInfo_ = base::Json::object();
};

} // namespace velmora::update
