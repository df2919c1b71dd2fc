#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace velmora::core {

// The one error that crosses module boundaries. It is thrown as an exception and compared as a
// value: same case and equal payload.
class LauncherError : public std::exception {
public:
    enum class Kind {
        inputUnavailable,
        missingApplication,
        launchFailed,
        invalidMutation,
        readOnlyStore,
        storageFailure,
        catalogUnavailable,
        unsupportedVersion,
        recycleFailed,
        permissionDenied,
        deleteIneligible,
        adminAuthorizationCancelled,
    };

    static LauncherError inputUnavailable(std::string reason);
    static LauncherError missingApplication(std::string id);
    static LauncherError launchFailed(std::string reason);
    static LauncherError invalidMutation(std::string reason);
    static LauncherError readOnlyStore(std::string reason);
    static LauncherError storageFailure(std::string reason);
    static LauncherError catalogUnavailable(std::string reason);
    static LauncherError unsupportedVersion(std::int64_t version);
    static LauncherError recycleFailed(std::string reason);
    static LauncherError permissionDenied();
    static LauncherError deleteIneligible();
    static LauncherError adminAuthorizationCancelled();

    Kind kind() const { return kind_; }
    // The text payload: the reason, or the application id of missingApplication; empty otherwise.
    const std::string& reason() const { return text_; }
    // The schema version of unsupportedVersion; 0 otherwise.
    std::int64_t version() const { return version_; }

    // The sentence shown to the user; never includes the payload.
    std::string localizedMessage() const;
    // The case name, for diagnostic lines ("storageFailure").
    std::string_view diagnosticCode() const;
    // A one-line technical description including the payload.
    const std::string& displayName() const { return displayName_; }

    const char* what() const noexcept override { return displayName_.c_str(); }

    friend bool operator==(const LauncherError& a, const LauncherError& b) {
        return a.kind_ == b.kind_ && a.text_ == b.text_ && a.version_ == b.version_;
    }

private:
    LauncherError(Kind kind, std::string text, std::int64_t version);

    Kind kind_;
    std::string text_;
    std::int64_t version_ = 0;
    std::string displayName_;
};

} // namespace velmora::core
