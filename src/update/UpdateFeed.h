#pragma once

#include "update/Ed25519PublicKey.h"
#include "update/HostSystem.h"
#include "update/SoftwareVersion.h"
#include "update/UpdateFramework.h"
#include "update/UpdateItem.h"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::update {

// The signed list of releases. On the wire it is a JSON object whose "feed" is the feed's own
// JSON text and whose "signature" is the Ed25519 signature of exactly that text, base64:
//
//   {"feed": "{\"schemaVersion\":1,\"items\":[…]}", "signature": "…"}
//
// The feed holds "schemaVersion" 1 and "items", each with "version", "url" (https, or http to a
// loopback address), "length" (bytes), "signature" (of the archive), and optionally
// "minimumSystemVersion", "maximumSystemVersion" and "architectures".
struct UpdateFeed {
    // The most a feed may weigh, in bytes.
    static constexpr std::uint64_t maximumBytes = 1 << 20;

    // The feed in `bytes`, once its signature holds for `key`; throws UpdateError (feedInvalid)
    // for a feed that is not signed by `key`, is malformed, or names an item it cannot use.
    static UpdateFeed parseSigned(std::string_view bytes, const Ed25519PublicKey& key);

    // The newest item newer than `running` that runs on `system`, or why there is none: the
    // running version is the newest, it is newer than every item, or the newer items need
    // another system or machine.
    std::variant<UpdateItem, NoUpdateReason> choose(const SoftwareVersion& running,
                                                    const HostSystem& system) const;

    std::vector<UpdateItem> items = {};
};

} // namespace velmora::update
