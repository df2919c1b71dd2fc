/*
 * Builds the three possible answers through named factories over a private constructor, so an
 * eligible answer carries an empty reason and the other two carry the caller's phrase.
 */
#include "features/recycling/DeletionEligibility.h"

#include <utility>

namespace velmora::recycling {

DeletionEligibility::DeletionEligibility(Kind kind, std::string reason)
    : kind_(kind), reason_(std::move(reason)) {}

DeletionEligibility DeletionEligibility::ineligible(std::string reason) {
    return {Kind::ineligible, std::move(reason)};
}

DeletionEligibility DeletionEligibility::unknown(std::string reason) {
    return {Kind::unknown, std::move(reason)};
}

DeletionEligibility DeletionEligibility::eligible() {
    return {Kind::eligible, {}};
}

} // namespace velmora::recycling
