/*
 * Translates between key paths and AnimatableProperty, and moves single properties in and out of a
 * LayerState as AnimationValue variants. Both name lookups scan the one table, kNames.
 * readProperty and writeProperty agree on the variant type for each property, so a value that was
 * read is accepted when written back. The parts of a transform are not stored separately: they are
 * reached by decomposing the matrix and, for a write, recomposing it.
 */
#include "platform/ui/AnimatableProperty.h"

#include <array>
#include <utility>

namespace velmora::ui {
namespace {

using P = AnimatableProperty;

// Order matters where a property has two names: keyPathOf returns the first, so rotation is
// reported as "transform.rotation.z". The size must match the rows: too small does not compile,
// and too large adds entries with an empty name, which an empty key path would then match.
constexpr std::array<std::pair<std::string_view, P>, 26> kNames{{
    {"position", P::position},
    {"position.x", P::positionX},
    {"position.y", P::positionY},
    {"bounds", P::bounds},
    {"bounds.size", P::boundsSize},
    {"bounds.origin", P::boundsOrigin},
    {"anchorPoint", P::anchorPoint},
    {"zPosition", P::zPosition},
    {"transform", P::transform},
    {"transform.scale", P::transformScale},
    {"transform.scale.x", P::transformScaleX},
    {"transform.scale.y", P::transformScaleY},
    {"transform.rotation.z", P::transformRotationZ},
    {"transform.rotation", P::transformRotationZ},
    {"transform.translation", P::transformTranslation},
    {"transform.translation.x", P::transformTranslationX},
    {"transform.translation.y", P::transformTranslationY},
    {"opacity", P::opacity},
    {"backgroundColor", P::backgroundColor},
    {"cornerRadius", P::cornerRadius},
    {"borderWidth", P::borderWidth},
    {"borderColor", P::borderColor},
    {"shadowColor", P::shadowColor},
    {"shadowOpacity", P::shadowOpacity},
    {"shadowRadius", P::shadowRadius},
    {"shadowOffset", P::shadowOffset},
}};

// Gives nullptr when the variant holds another type, which is how writeProperty comes to ignore
// values that do not fit.
template <typename T> const T* as(const AnimationValue& value) {
    return std::get_if<T>(&value);
}

} // namespace

// The match is exact and case-sensitive: "transform.rotation" gives transformRotationZ, while
// "Opacity" gives nullopt.
std::optional<AnimatableProperty> animatablePropertyNamed(std::string_view keyPath) {
    for (const auto& [name, property] : kNames) {
        if (name == keyPath) {
            return property;
        }
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run; it is empty when the
// table has no entry for the property.
std::string_view keyPathOf(AnimatableProperty property) {
    for (const auto& [name, candidate] : kNames) {
        if (candidate == property) {
            return name;
        }
    }
    return {};
}

// A new case must return the same type that writeProperty tests for, or values read here would be
// ignored there.
AnimationValue readProperty(const LayerState& s, AnimatableProperty property) {
    switch (property) {
    case P::position:
        return s.position;
    case P::positionX:
        return s.position.x;
    case P::positionY:
        return s.position.y;
    case P::bounds:
        return s.bounds;
    case P::boundsSize:
        return s.bounds.size;
    case P::boundsOrigin:
        return s.bounds.origin;
    case P::anchorPoint:
        return s.anchorPoint;
    case P::zPosition:
        return s.zPosition;
    case P::transform:
        return s.transform;
    case P::transformScale: {
        const auto c = s.transform.decompose();
        // One number stands for both axes: a scaleX of 2 and a scaleY of 1 read as 1.5. Writing
        // that back sets both to 1.5, so uneven scaling does not survive the round trip.
        return (c.scaleX + c.scaleY) / 2;
    }
    case P::transformScaleX:
        return s.transform.decompose().scaleX;
    case P::transformScaleY:
        return s.transform.decompose().scaleY;
    case P::transformRotationZ:
        return s.transform.decompose().rotationZ;
    case P::transformTranslation: {
        const auto c = s.transform.decompose();
        // A Size serves as a pair of offsets, x in width and y in height; writeProperty unpacks it
        // in the same way.
        return base::Size{c.translationX, c.translationY};
    }
    case P::transformTranslationX:
        return s.transform.decompose().translationX;
    case P::transformTranslationY:
        return s.transform.decompose().translationY;
    case P::opacity:
        return s.opacity;
    case P::backgroundColor:
        // An unset background reads as the clear colour, which gives callers a Color in either
        // case.
        return s.backgroundColor.value_or(Color::clear());
    case P::cornerRadius:
        return s.cornerRadius;
    case P::borderWidth:
        return s.borderWidth;
    case P::borderColor:
        return s.borderColor;
    case P::shadowColor:
        return s.shadowColor;
    case P::shadowOpacity:
        return s.shadowOpacity;
    case P::shadowRadius:
        return s.shadowRadius;
    case P::shadowOffset:
        return s.shadowOffset;
    }
    // Reached only when the property matches no case above.
    return 0.0;
}

// A value of the wrong type leaves the layer unchanged and reports nothing: a double written to
// position, or a Point written to position.x, has no effect.
void writeProperty(LayerState& s, AnimatableProperty property, const AnimationValue& value) {
    auto setNumber = [&](double& field) {
        if (const double* v = as<double>(value)) {
            field = *v;
        }
    };
    // Changes one component and puts the others back as they were decomposed. The type is tested
    // first, so a value that does not fit leaves the matrix untouched instead of rebuilding it.
    auto setComponent = [&](auto member) {
        if (const double* v = as<double>(value)) {
            auto c = s.transform.decompose();
            member(c, *v);
            s.transform = Transform3D::recompose(c);
        }
    };
    switch (property) {
    case P::position:
        if (const auto* v = as<base::Point>(value)) {
            s.position = *v;
        }
        return;
    case P::positionX:
        setNumber(s.position.x);
        return;
    case P::positionY:
        setNumber(s.position.y);
        return;
    case P::bounds:
        if (const auto* v = as<base::Rect>(value)) {
            s.bounds = *v;
        }
        return;
    // Replaces only the size and keeps the origin; boundsOrigin below does the reverse.
    case P::boundsSize:
        if (const auto* v = as<base::Size>(value)) {
            s.bounds.size = *v;
        }
        return;
    case P::boundsOrigin:
        if (const auto* v = as<base::Point>(value)) {
            s.bounds.origin = *v;
        }
        return;
    case P::anchorPoint:
        if (const auto* v = as<base::Point>(value)) {
            s.anchorPoint = *v;
        }
        return;
    case P::zPosition:
        setNumber(s.zPosition);
        return;
    case P::transform:
        if (const auto* v = as<Transform3D>(value)) {
            s.transform = *v;
        }
        return;
    // Sets the z scale as well, although readProperty averages only x and y.
    case P::transformScale:
        setComponent([](Transform3D::Components& c, double v) {
            c.scaleX = v;
            c.scaleY = v;
            c.scaleZ = v;
        });
        return;
    case P::transformScaleX:
        setComponent([](Transform3D::Components& c, double v) { c.scaleX = v; });
        return;
    case P::transformScaleY:
        setComponent([](Transform3D::Components& c, double v) { c.scaleY = v; });
        return;
    case P::transformRotationZ:
        setComponent([](Transform3D::Components& c, double v) { c.rotationZ = v; });
        return;
    case P::transformTranslation:
        // Written out in full because setComponent takes only a double, and this value is a Size
        // that changes two components in one recompose.
        if (const auto* v = as<base::Size>(value)) {
            auto c = s.transform.decompose();
            c.translationX = v->width;
            c.translationY = v->height;
            s.transform = Transform3D::recompose(c);
        }
        return;
    case P::transformTranslationX:
        setComponent([](Transform3D::Components& c, double v) { c.translationX = v; });
        return;
    case P::transformTranslationY:
        setComponent([](Transform3D::Components& c, double v) { c.translationY = v; });
        return;
    case P::opacity:
        setNumber(s.opacity);
        return;
    case P::backgroundColor:
        // Assigning fills the optional, so writing back the clear colour read from an unset
        // background leaves it set. No value passed here can unset it again.
        if (const auto* v = as<Color>(value)) {
            s.backgroundColor = *v;
        }
        return;
    case P::cornerRadius:
        setNumber(s.cornerRadius);
        return;
    case P::borderWidth:
        setNumber(s.borderWidth);
        return;
    case P::borderColor:
        if (const auto* v = as<Color>(value)) {
            s.borderColor = *v;
        }
        return;
    case P::shadowColor:
        if (const auto* v = as<Color>(value)) {
            s.shadowColor = *v;
        }
        return;
    case P::shadowOpacity:
        setNumber(s.shadowOpacity);
        return;
    case P::shadowRadius:
        setNumber(s.shadowRadius);
        return;
    case P::shadowOffset:
        if (const auto* v = as<base::Size>(value)) {
            s.shadowOffset = *v;
        }
        return;
    }
}

} // namespace velmora::ui
