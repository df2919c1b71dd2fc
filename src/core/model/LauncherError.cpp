/*
 * Builds the launcher's error values and turns each into three texts: a technical line, a sentence
 * for the user and a case name. The factories fill only the payload their case uses and leave the
 * text empty or the version at 0. The constructor renders the technical line once and stores it,
 * so what() can return a pointer into it without building anything. The other two texts are chosen
 * from the kind on each call. A new case needs a branch in all three switches, or that text comes
 * out empty.
 */
#include "core/model/LauncherError.h"

#include "base/Localized.h"

#include <utility>

namespace velmora::core {
namespace {

using Kind = LauncherError::Kind;

// Some cases leave their payload out: missingApplication carries an id that appears only through
// reason(). The version is read by unsupportedVersion alone. For example, storageFailure with
// "duplicate folder id" gives "Storage failure: duplicate folder id".
std::string makeDisplayName(Kind kind, const std::string& text, std::int64_t version) {
    switch (kind) {
    case Kind::inputUnavailable: return "Input unavailable: " + text;
    case Kind::missingApplication: return "Application is no longer installed";
    case Kind::launchFailed: return "Launch failed: " + text;
    case Kind::invalidMutation: return "Layout change rejected: " + text;
    case Kind::readOnlyStore: return "Layout storage is read-only: " + text;
    case Kind::storageFailure: return "Storage failure: " + text;
    case Kind::catalogUnavailable: return "Application catalog unavailable: " + text;
    case Kind::unsupportedVersion:
        return "Stored data uses a newer format (version " + std::to_string(version) + ")";
    case Kind::recycleFailed: return "Move to Trash failed: " + text;
    case Kind::permissionDenied: return "Input permission denied";
    case Kind::deleteIneligible: return "Application is not eligible for deletion";
    case Kind::adminAuthorizationCancelled: return "Deletion cancelled";
    }
    // Reached only when the kind is none of the cases above, since each of them returns.
    return {};
}

} // namespace

// Members are initialized in the order the class declares them, so displayName_ must stay declared
// last. It reads the members rather than the parameters because text has already been moved from
// at that point.
LauncherError::LauncherError(Kind kind, std::string text, std::int64_t version)
    : kind_(kind), text_(std::move(text)), version_(version),
      displayName_(makeDisplayName(kind_, text_, version_)) {}

LauncherError LauncherError::inputUnavailable(std::string reason) {
    return {Kind::inputUnavailable, std::move(reason), 0};
}
// The id shares the text field with the reasons of other cases, so two of these errors are equal
// only when they name the same application.
LauncherError LauncherError::missingApplication(std::string id) {
    return {Kind::missingApplication, std::move(id), 0};
}
LauncherError LauncherError::launchFailed(std::string reason) {
    return {Kind::launchFailed, std::move(reason), 0};
}
LauncherError LauncherError::invalidMutation(std::string reason) {
    return {Kind::invalidMutation, std::move(reason), 0};
}
LauncherError LauncherError::readOnlyStore(std::string reason) {
    return {Kind::readOnlyStore, std::move(reason), 0};
}
LauncherError LauncherError::storageFailure(std::string reason) {
    return {Kind::storageFailure, std::move(reason), 0};
}
LauncherError LauncherError::catalogUnavailable(std::string reason) {
    return {Kind::catalogUnavailable, std::move(reason), 0};
}
// The one case with a number for a payload; the text stays empty and the version reaches the
// technical line.
LauncherError LauncherError::unsupportedVersion(std::int64_t version) {
    return {Kind::unsupportedVersion, {}, version};
}
LauncherError LauncherError::recycleFailed(std::string reason) {
    return {Kind::recycleFailed, std::move(reason), 0};
}
LauncherError LauncherError::permissionDenied() { return {Kind::permissionDenied, {}, 0}; }
LauncherError LauncherError::deleteIneligible() { return {Kind::deleteIneligible, {}, 0}; }
LauncherError LauncherError::adminAuthorizationCancelled() {
    return {Kind::adminAuthorizationCancelled, {}, 0};
}

// Depends on the kind alone, so two storage failures with different reasons show the same
// sentence. The reason has to be taken from reason() or displayName().
std::string LauncherError::localizedMessage() const {
    switch (kind_) {
    case Kind::inputUnavailable:
        return base::localized("Gesture input is unavailable. Open Velmora from its app icon instead.");
    case Kind::missingApplication: return base::localized("This app is no longer installed.");
    case Kind::launchFailed: return base::localized("The app could not be opened.");
    case Kind::invalidMutation: return base::localized("That change could not be made.");
    case Kind::readOnlyStore:
        // The two literals are joined into one string before the call, so the space that ends the
        // first is part of the sentence.
        return base::localized("Your layout can\u2019t be changed right now, so it is shown "
                               "read-only. Nothing has been lost.");
    case Kind::storageFailure:
        return base::localized("Your layout could not be saved. The last saved layout is kept.");
    case Kind::catalogUnavailable: return base::localized("The list of apps could not be read.");
    case Kind::unsupportedVersion:
        return base::localized("Your layout was saved by a newer version of Velmora, so it is "
                               "shown read-only.");
    case Kind::recycleFailed: return base::localized("The app could not be moved to the Trash.");
    case Kind::permissionDenied: return base::localized("Input permission denied.");
    case Kind::deleteIneligible: return base::localized("This app can\u2019t be deleted.");
    case Kind::adminAuthorizationCancelled: return base::localized("Deletion cancelled.");
    }
    return {};
}

// The views point at string literals and stay valid after the error itself is destroyed.
std::string_view LauncherError::diagnosticCode() const {
    switch (kind_) {
    case Kind::inputUnavailable: return "inputUnavailable";
    case Kind::missingApplication: return "missingApplication";
    case Kind::launchFailed: return "launchFailed";
    case Kind::invalidMutation: return "invalidMutation";
    case Kind::readOnlyStore: return "readOnlyStore";
    case Kind::storageFailure: return "storageFailure";
    case Kind::catalogUnavailable: return "catalogUnavailable";
    case Kind::unsupportedVersion: return "unsupportedVersion";
    case Kind::recycleFailed: return "recycleFailed";
    case Kind::permissionDenied: return "permissionDenied";
    case Kind::deleteIneligible: return "deleteIneligible";
    case Kind::adminAuthorizationCancelled: return "adminAuthorizationCancelled";
    }
    return {};
}

} // namespace velmora::core
