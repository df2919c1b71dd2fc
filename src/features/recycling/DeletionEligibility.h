#pragma once

#include <string>

namespace velmora::recycling {

// Whether an application may be moved to the Trash from the launcher. The reasons are short
// lower-case phrases for diagnostics; the launcher shows none of them.
class DeletionEligibility {
public:
    enum class Kind { ineligible, unknown, eligible };

    // It must not be deleted, for `reason`.
    static DeletionEligibility ineligible(std::string reason);
    // It could not be examined, for `reason`.
    static DeletionEligibility unknown(std::string reason);
    // It may be deleted.
    static DeletionEligibility eligible();

    Kind kind() const { return kind_; }
    // Empty for eligible.
    const std::string& reason() const { return reason_; }
    bool isEligible() const { return kind_ == Kind::eligible; }

    friend bool operator==(const DeletionEligibility&, const DeletionEligibility&) = default;

private:
    DeletionEligibility(Kind kind, std::string reason);

    Kind kind_ = Kind::unknown;
    std::string reason_;
};

} // namespace velmora::recycling
