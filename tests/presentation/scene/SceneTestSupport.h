/*
 * Shared helpers for the scene tests: PrintTo overloads that give GoogleTest readable values, and
 * near overloads that compare numbers, rectangles and swipe outputs within a small tolerance. The
 * two work together, since a failed near comparison of rectangles or outputs builds its message
 * with PrintToString, which calls PrintTo. GoogleTest finds PrintTo through the namespace of its
 * argument, so each overload must stay in the namespace of the type it prints.
 */
#pragma once

#include "base/Geometry.h"
#include "presentation/scene/DragDropResolver.h"
#include "presentation/scene/LauncherSceneReducer.h"
#include "presentation/scene/PageSwipeTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Readable failure messages for the geometry and the case types.
namespace velmora::base {

inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height
        << ")";
}

} // namespace velmora::base

namespace velmora::presentation {

// The last branch prints cancelEdits for whatever the earlier tests did not match, so a new kind
// of effect needs its own branch or it will appear under that name. Reasons are printed as the
// numbers of their enumerators.
inline void PrintTo(const LauncherSceneReducer::Effect& effect, std::ostream* os) {
    using E = LauncherSceneReducer::Effect;
    const auto& v = effect.value();
    if (const auto* open = std::get_if<E::OpenApp>(&v)) {
        *os << "openApp(" << open->appID << ")";
    } else if (const auto* dismiss = std::get_if<E::Dismiss>(&v)) {
        *os << "dismiss(" << static_cast<int>(dismiss->reason) << ")";
    } else if (const auto* commit = std::get_if<E::CommitEdits>(&v)) {
        *os << "commitEdits(" << static_cast<int>(commit->dismissAfter) << ")";
    } else if (std::holds_alternative<E::Render>(v)) {
        *os << "render";
    } else {
        *os << "cancelEdits";
    }
}

// Shows the kind of target together with the value that identifies it: an index, an application or
// a folder. Anything else falls through to none.
inline void PrintTo(const DragDropResolver::Hover& hover, std::ostream* os) {
    using H = DragDropResolver::Hover;
    const auto& v = hover.value();
    if (const auto* insertion = std::get_if<H::Insertion>(&v)) {
        *os << "insertion(" << insertion->index << ")";
    } else if (const auto* stack = std::get_if<H::StackOn>(&v)) {
        *os << "stackOn(" << stack->appID << ")";
    } else if (const auto* into = std::get_if<H::IntoFolder>(&v)) {
        *os << "intoFolder(" << into->folderID.text() << ")";
    } else {
        *os << "none";
    }
}

// None is tested explicitly here and began is the fallback, the reverse of what one might expect
// from the Hover printer.
inline void PrintTo(const PageSwipeTracker::Output& output, std::ostream* os) {
    using O = PageSwipeTracker::Output;
    const auto& v = output.value();
    if (const auto* moved = std::get_if<O::Moved>(&v)) {
        *os << "moved(" << moved->offset << ")";
    } else if (const auto* turn = std::get_if<O::Turn>(&v)) {
        *os << "turn(" << turn->by << ", from " << turn->fromOffset << ")";
    } else if (std::holds_alternative<O::None>(v)) {
        *os << "none";
    } else {
        *os << "began";
    }
}

} // namespace velmora::presentation

namespace velmora::scenetest {

// Geometry is compared to a billionth of a point: the rules give exact halves and quarters, but
// quotients like 161/982 are not exact in binary.
constexpr double tolerance = 1e-9;

// The limit itself still counts as equal. NaN never does, even against NaN, because the comparison
// with the tolerance is then false; two equal infinities fail as well, since their difference is
// NaN.
inline ::testing::AssertionResult near(double actual, double expected) {
    if (std::abs(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Compares the origin and size separately, so a deviation in one of the four numbers is enough to
// fail and cannot be offset by another.
inline ::testing::AssertionResult near(base::Rect actual, base::Rect expected) {
    if (std::abs(actual.origin.x - expected.origin.x) <= tolerance &&
        std::abs(actual.origin.y - expected.origin.y) <= tolerance &&
        std::abs(actual.size.width - expected.size.width) <= tolerance &&
        std::abs(actual.size.height - expected.size.height) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

// The same case, with offsets equal to a billionth of a point: resistance multiplies by 0.3.
inline ::testing::AssertionResult near(const presentation::PageSwipeTracker::Output& actual,
                                       const presentation::PageSwipeTracker::Output& expected) {
    using O = presentation::PageSwipeTracker::Output;
    // get_if returns null when the output is of another kind, so these pointers serve both as a
    // test of the kind and as access to the numbers.
    const auto* movedA = std::get_if<O::Moved>(&actual.value());
    const auto* movedE = std::get_if<O::Moved>(&expected.value());
    const auto* turnA = std::get_if<O::Turn>(&actual.value());
    const auto* turnE = std::get_if<O::Turn>(&expected.value());
    // Two moves need close offsets; two turns need close offsets and exactly the same page step.
    // If the actual output is neither, plain equality decides, which also rejects an expected move
    // or turn. Different kinds therefore never match.
    const bool same =
        (movedA && movedE && std::abs(movedA->offset - movedE->offset) <= tolerance) ||
        (turnA && turnE && turnA->by == turnE->by &&
         std::abs(turnA->fromOffset - turnE->fromOffset) <= tolerance) ||
        (!movedA && !turnA && actual == expected);
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

} // namespace velmora::scenetest
