#pragma once

#include "platform/ui/AnimatableProperty.h"
#include "platform/ui/Animation.h"

#include <optional>
#include <string>

namespace velmora::ui {

// An animation of one property, named by its key path (see AnimatableProperty). An animation
// of a key path no layer animates has no effect.
class PropertyAnimation : public Animation {
public:
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string keyPath);
    // The property the key path names, or nothing.
    std::optional<AnimatableProperty> property() const { return property_; }

protected:
    explicit PropertyAnimation(std::string keyPath);
    PropertyAnimation(const PropertyAnimation&) = default;
    PropertyAnimation& operator=(const PropertyAnimation&) = default;

private:
    std::string keyPath_;
    std::optional<AnimatableProperty> property_;
};

} // namespace velmora::ui
