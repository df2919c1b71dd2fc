#pragma once

#include <string>

namespace velmora::update {

// The facts about this machine that decide which releases can run on it.
struct HostSystem {
    // This machine: the kernel's machine name and the numeric part of its release.
    static HostSystem current();

    std::string machine = {};       // "x86_64", "aarch64"
    std::string systemVersion = {}; // "6.1.0"

    friend bool operator==(const HostSystem&, const HostSystem&) = default;
};

} // namespace velmora::update
