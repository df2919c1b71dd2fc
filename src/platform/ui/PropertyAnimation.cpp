/*
 * Looks the property up once, whenever the key path is set; the constructor goes through the
 * setter so that the two agree.
 */
#include "platform/ui/PropertyAnimation.h"

#include <utility>

namespace velmora::ui {

PropertyAnimation::PropertyAnimation(std::string keyPath) {
    setKeyPath(std::move(keyPath));
}

void PropertyAnimation::setKeyPath(std::string keyPath) {
    keyPath_ = std::move(keyPath);
    property_ = animatablePropertyNamed(keyPath_);
}

} // namespace velmora::ui
