#pragma once

#include "base/Geometry.h"

#include <optional>

namespace velmora::ui {

// A 4 × 4 homogeneous transform of layer space, in the row-vector convention: a point (x, y, z, 1)
// is multiplied from the left, so the translation sits in the last row (m41, m42, m43). A layer's
// transform is applied about its anchor point.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    // The identity.
    static constexpr Transform3D identity() { return Transform3D{}; }
    // A scale by (sx, sy, sz).
    static Transform3D makeScale(double sx, double sy, double sz = 1);
    // A translation by (tx, ty, tz).
    static Transform3D makeTranslation(double tx, double ty, double tz = 0);
    // A rotation by `angle` radians about the z axis (positive turns x towards y, which in layer
    // space, y down, is clockwise on screen).
    static Transform3D makeRotationZ(double angle);

    // `a` applied first, then `b`.
    static Transform3D concat(const Transform3D& a, const Transform3D& b);
    // This transform preceded by a scale: the scale is applied first.
    Transform3D scaled(double sx, double sy, double sz = 1) const;
    // This transform preceded by a translation.
    Transform3D translated(double tx, double ty, double tz = 0) const;
    // This transform preceded by a rotation about z.
    Transform3D rotatedZ(double angle) const;

    bool isIdentity() const { return *this == identity(); }
    // True when the transform maps the plane z = 0 by an affine map (no perspective).
    bool isAffine() const;
    // Maps a point of the plane z = 0; a perspective transform divides by w.
    base::Point apply(base::Point point) const;
    // The inverse, or nothing when the transform is singular.
    std::optional<Transform3D> inverted() const;

    // The parts of an affine transform of the plane: scale, then rotation about z, then
    // translation. Skew is not represented: a transform with skew decomposes approximately.
    struct Components {
        double scaleX = 1;
        double scaleY = 1;
        double scaleZ = 1;
        double rotationZ = 0;
        double translationX = 0;
        double translationY = 0;
        double translationZ = 0;

        friend bool operator==(const Components&, const Components&) = default;
    };
    Components decompose() const;
    static Transform3D recompose(const Components& components);

    // Entry-wise interpolation from `from` (fraction 0) to `to` (fraction 1); exact for the
    // scale-and-translate transforms the launcher animates.
    static Transform3D interpolate(const Transform3D& from, const Transform3D& to, double fraction);

    friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

} // namespace velmora::ui
