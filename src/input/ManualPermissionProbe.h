#pragma once

#include "input/PermissionProbe.h"

#include <string>

namespace velmora::input {

// A test seam: a permission that is exactly what the test sets.
class ManualPermissionProbe final : public PermissionProbe {
public:
    // A probe answering `granted` until the test changes it.
    explicit ManualPermissionProbe(bool granted = true) : granted(granted) {}

    // `granted`.
    bool isGranted() const override { return granted; }
    // Counts the request; `granted` does not change.
    bool request() override {
        ++requestCount;
        return granted;
    }
    // `requirementText`.
    std::string requirement() const override { return requirementText; }

    bool granted = true;
    int requestCount = 0;
    std::string requirementText = "test permission";
};

} // namespace velmora::input
