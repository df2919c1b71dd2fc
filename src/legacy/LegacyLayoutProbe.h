#pragma once

#include "legacy/LegacyLayout.h"
#include "legacy/LegacyLayoutSummary.h"
#include "legacy/LegacyUnavailableReason.h"

#include <string>
#include <variant>

namespace velmora::legacy {

// The outcome of probing the earlier layout: a layout worth offering with its summary, or why
// there is none.
class LegacyLayoutProbe {
public:
    // A layout that can be restored.
    static LegacyLayoutProbe available(LegacyLayoutSummary summary, LegacyLayout layout);
    // Nothing to restore, and why.
    static LegacyLayoutProbe unavailable(LegacyUnavailableReason reason);

    // Whether there is a layout to offer.
    bool isAvailable() const { return std::holds_alternative<Available>(payload_); }
    // The summary; throws std::bad_variant_access when unavailable.
    const LegacyLayoutSummary& summary() const { return std::get<Available>(payload_).summary; }
    // The layout; throws std::bad_variant_access when unavailable.
    const LegacyLayout& layout() const { return std::get<Available>(payload_).layout; }
    // The reason; throws std::bad_variant_access when available.
    LegacyUnavailableReason reason() const { return std::get<LegacyUnavailableReason>(payload_); }

    // One line for the diagnostics log: "available pages=3 folders=2 entries=40 matched=31" or
    // "unavailable(belowMatchThreshold)".
    std::string diagnosticDescription() const;

    friend bool operator==(const LegacyLayoutProbe&, const LegacyLayoutProbe&) = default;

private:
    struct Available {
        LegacyLayoutSummary summary;
        LegacyLayout layout;
        friend bool operator==(const Available&, const Available&) = default;
    };
    using Payload = std::variant<Available, LegacyUnavailableReason>;

    explicit LegacyLayoutProbe(Payload payload);

    Payload payload_ = LegacyUnavailableReason::notFound;
};

} // namespace velmora::legacy
