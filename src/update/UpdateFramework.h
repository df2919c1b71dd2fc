#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::update {

// The name of Velmora's own update engine, as it appears in log lines and error domains.
inline constexpr std::string_view kUpdateFrameworkName = "FeedUpdater";
// The domain of every error the engine reports.
inline constexpr std::string_view kUpdateErrorDomain = "FeedUpdaterErrorDomain";
// The key under which a no-update error's user information holds its `NoUpdateReason` number.
inline constexpr std::string_view kNoUpdateReasonKey = "FeedUpdaterNoUpdateFoundReason";

// The codes of the engine's errors.
enum class UpdateErrorCode : std::int64_t {
    noUpdateFound = 1001, // a check found nothing to install (not a failure)
    invalidConfiguration = 2001,
    feedUnavailable = 2002,  // the feed could not be fetched
    feedInvalid = 2003,      // the feed is not a feed, or its signature does not hold
    downloadFailed = 3001,   // the archive could not be fetched whole
    signatureInvalid = 3002, // the archive is unsigned or its signature does not hold
    archiveInvalid = 3003,   // the archive cannot be unpacked safely into an installation
    installFailed = 4001,    // the installation folder could not be swapped
};

// Why a check found nothing to install; the number is what the no-update error carries.
enum class NoUpdateReason : std::int64_t {
    onLatestVersion = 1,
    newerThanFeed = 2,
    systemTooOld = 3,
    systemTooNew = 4,
    hardwareDoesNotMatch = 5,
};

} // namespace velmora::update
