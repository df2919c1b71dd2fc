#include "update/UpdateFeed.h"

#include "base/Json.h"
#include "update/UpdateError.h"
#include "update/Url.h"

#include <algorithm>
#include <optional>

namespace velmora::update {
namespace {

UpdateError invalid(const std::string& why) {
    return UpdateError::of(UpdateErrorCode::feedInvalid, "the update feed " + why);
}

std::optional<std::string> optionalVersion(const base::Json& object, std::string_view key) {
    std::optional<std::string> text = base::optionalString(object, key);
    if (text && !SoftwareVersion::parse(*text)) {
        throw invalid("names a system version that is not a version: " + *text);
    }
    return text;
}

UpdateItem itemFrom(const base::Json& value) {
    const base::Json& object = base::expectObject(value);
    UpdateItem item;
    item.version = base::requireString(object, "version");
    if (!SoftwareVersion::parse(item.version)) {
        throw invalid("offers a version that is not a version: " + item.version);
    }
    item.url = base::requireString(object, "url");
    if (const std::optional<Url> url = Url::parse(item.url); !url || !url->isSecure()) {
        throw invalid("offers an archive at an address that is not https: " + item.url);
    }
    item.length = base::requireUInt64(object, "length");
    if (item.length == 0) {
        throw invalid("offers an empty archive");
    }
    item.signature = base::optionalString(object, "signature");
    item.minimumSystemVersion = optionalVersion(object, "minimumSystemVersion");
    item.maximumSystemVersion = optionalVersion(object, "maximumSystemVersion");
    if (base::hasKey(object, "architectures")) {
        for (const base::Json& machine : base::requireArray(object, "architectures")) {
            item.architectures.push_back(base::expectString(machine));
        }
    }
    return item;
}

bool runsOn(const UpdateItem& item, const HostSystem& system, NoUpdateReason& whyNot) {
    if (!item.architectures.empty() &&
        std::find(item.architectures.begin(), item.architectures.end(), system.machine) ==
            item.architectures.end()) {
        whyNot = NoUpdateReason::hardwareDoesNotMatch;
        return false;
    }
    const std::optional<SoftwareVersion> here = SoftwareVersion::parse(system.systemVersion);
    if (item.minimumSystemVersion &&
        (!here || *here < *SoftwareVersion::parse(*item.minimumSystemVersion))) {
        whyNot = NoUpdateReason::systemTooOld;
        return false;
    }
    if (item.maximumSystemVersion &&
        (!here || *here > *SoftwareVersion::parse(*item.maximumSystemVersion))) {
        whyNot = NoUpdateReason::systemTooNew;
        return false;
    }
    return true;
}

} // namespace

UpdateFeed UpdateFeed::parseSigned(std::string_view bytes, const Ed25519PublicKey& key) {
    std::string text;
    try {
        const base::Json envelope = base::parseJson(bytes);
        text = base::requireString(envelope, "feed");
        if (!key.verifies(text, base::requireString(envelope, "signature"))) {
            throw invalid("is not signed with the update key");
        }
    } catch (const base::JsonDecodeError& error) {
        throw invalid(std::string("is not a signed feed: ") + error.what());
    }
    try {
        const base::Json feed = base::parseJson(text);
        if (const std::int64_t schema = base::requireInt64(feed, "schemaVersion"); schema != 1) {
            throw invalid("has schema version " + std::to_string(schema));
        }
        UpdateFeed result;
        for (const base::Json& item : base::requireArray(feed, "items")) {
            result.items.push_back(itemFrom(item));
        }
        return result;
    } catch (const base::JsonDecodeError& error) {
        throw invalid(std::string("is malformed: ") + error.what());
    }
}

std::variant<UpdateItem, NoUpdateReason> UpdateFeed::choose(const SoftwareVersion& running,
                                                            const HostSystem& system) const {
    std::vector<const UpdateItem*> newer;
    bool runningIsListed = false;
    for (const UpdateItem& item : items) {
        const SoftwareVersion version = *SoftwareVersion::parse(item.version);
        if (version > running) {
            newer.push_back(&item);
        } else if (version == running) {
            runningIsListed = true;
        }
    }
    if (newer.empty()) {
        return runningIsListed || items.empty() ? NoUpdateReason::onLatestVersion
                                                : NoUpdateReason::newerThanFeed;
    }
    std::stable_sort(newer.begin(), newer.end(), [](const UpdateItem* a, const UpdateItem* b) {
        return *SoftwareVersion::parse(a->version) > *SoftwareVersion::parse(b->version);
    });
    std::optional<NoUpdateReason> newestWhyNot;
    for (const UpdateItem* item : newer) {
        NoUpdateReason whyNot = NoUpdateReason::onLatestVersion;
        if (runsOn(*item, system, whyNot)) {
            return *item;
        }
        if (!newestWhyNot) {
            newestWhyNot = whyNot;
        }
    }
    return *newestWhyNot;
}

} // namespace velmora::update
