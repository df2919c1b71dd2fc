/*
 * Builds, combines, inverts and blends 4 × 4 transforms, with the named entries copied into an
 * indexable array wherever loops work on them. Vectors are rows, so in a product the left factor
 * acts first, and the composing methods rely on that order. Decomposing and recomposing share one
 * fixed sequence of scale, rotation and translation, which must stay the same on both sides.
 */
#include "platform/ui/Transform3D.h"

#include <array>
#include <cmath>
#include <optional>

namespace velmora::ui {
namespace {

using Matrix = std::array<std::array<double, 4>, 4>;

Matrix toMatrix(const Transform3D& t) {
    return Matrix{{{t.m11, t.m12, t.m13, t.m14},
                   {t.m21, t.m22, t.m23, t.m24},
                   {t.m31, t.m32, t.m33, t.m34},
                   {t.m41, t.m42, t.m43, t.m44}}};
}

Transform3D fromMatrix(const Matrix& m) {
    return Transform3D{m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3],
                       m[2][0], m[2][1], m[2][2], m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]};
}

} // namespace

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

// With a quarter turn c is 0 and s is 1, so apply() takes (1, 0) to (0, 1): x turns towards y.
Transform3D Transform3D::makeRotationZ(double angle) {
    Transform3D t;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    t.m11 = c;
    t.m12 = s;
    t.m21 = -s;
    t.m22 = c;
    return t;
}

Transform3D Transform3D::concat(const Transform3D& a, const Transform3D& b) {
    const Matrix x = toMatrix(a);
    const Matrix y = toMatrix(b);
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += x[i][k] * y[k][j];
            }
            r[i][j] = sum;
        }
    }
    return fromMatrix(r);
}

// The new factor goes on the left and so acts before this transform: a translation by 10 scaled by
// 2 takes x = 1 to 2 and then to 12, not to 22.
Transform3D Transform3D::scaled(double sx, double sy, double sz) const {
    return concat(makeScale(sx, sy, sz), *this);
}

Transform3D Transform3D::translated(double tx, double ty, double tz) const {
    return concat(makeTranslation(tx, ty, tz), *this);
}

Transform3D Transform3D::rotatedZ(double angle) const {
    return concat(makeRotationZ(angle), *this);
}

// The third row and column are not looked at, because points have z = 0 and apply() drops the
// resulting z.
bool Transform3D::isAffine() const {
    return m14 == 0 && m24 == 0 && m44 == 1;
}

base::Point Transform3D::apply(base::Point p) const {
    const double x = p.x * m11 + p.y * m21 + m41;
    const double y = p.x * m12 + p.y * m22 + m42;
    const double w = p.x * m14 + p.y * m24 + m44;
    // Dividing by 1 would change nothing, and a w of 0 has no finite image, so both return x and y
    // undivided.
    if (w != 0 && w != 1) {
        return base::Point{x / w, y / w};
    }
    return base::Point{x, y};
}

std::optional<Transform3D> Transform3D::inverted() const {
    // Gauss-Jordan elimination with partial pivoting.
    Matrix a = toMatrix(*this);
    Matrix inv = toMatrix(identity());
    for (int col = 0; col < 4; ++col) {
        // Takes the row with the largest entry in this column, which avoids dividing by a zero on
        // the diagonal and keeps rounding errors small.
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::abs(a[row][col]) > std::abs(a[pivot][col])) {
                pivot = row;
            }
        }
        if (std::abs(a[pivot][col]) < 1e-12) {
            return std::nullopt;
        }
        std::swap(a[col], a[pivot]);
        std::swap(inv[col], inv[pivot]);
        // Held in a copy because the loop overwrites a[col][col] with 1 when j reaches col; the
        // factor below is copied for the same reason.
        const double scale = a[col][col];
        for (int j = 0; j < 4; ++j) {
            a[col][j] /= scale;
            inv[col][j] /= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == col) {
                continue;
            }
            const double factor = a[row][col];
            for (int j = 0; j < 4; ++j) {
                a[row][j] -= factor * a[col][j];
                inv[row][j] -= factor * inv[col][j];
            }
        }
    }
    return fromMatrix(inv);
}

Transform3D::Components Transform3D::decompose() const {
    Components c;
    c.scaleX = std::hypot(m11, m12);
    c.scaleY = std::hypot(m21, m22);
    // A negative determinant means the plane is mirrored, which the lengths above cannot show, so
    // the sign goes to scaleY. A scale of (-1, 1) thus comes back as scale (1, -1) with a rotation
    // of π, which is the same map.
    if (m11 * m22 - m12 * m21 < 0) {
        c.scaleY = -c.scaleY;
    }
    c.scaleZ = m33;
    c.rotationZ = c.scaleX != 0 ? std::atan2(m12, m11) : 0;
    c.translationX = m41;
    c.translationY = m42;
    c.translationZ = m43;
    return c;
}

Transform3D Transform3D::recompose(const Components& c) {
    const Transform3D scaleThenRotate =
        concat(makeScale(c.scaleX, c.scaleY, c.scaleZ), makeRotationZ(c.rotationZ));
    return concat(scaleThenRotate, makeTranslation(c.translationX, c.translationY, c.translationZ));
}

// The fraction is not clamped: from scale 1 to scale 3, 0.25 gives 1.5 and 1.5 gives 4.
Transform3D Transform3D::interpolate(const Transform3D& from, const Transform3D& to, double f) {
    const Matrix a = toMatrix(from);
    const Matrix b = toMatrix(to);
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i][j] = a[i][j] + (b[i][j] - a[i][j]) * f;
        }
    }
    return fromMatrix(r);
}

} // namespace velmora::ui
