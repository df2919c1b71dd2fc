/*
 * Runs a table of numeric weights through the static conversion and checks the face chosen for
 * each.
 */
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace velmora::ui {
namespace {

TEST(FontTest, AWeightOnThePlatformScaleMapsToTheNearestFace) {
    using W = Font::Weight;
    // The first entry names std::pair so the element type can be deduced for the bare braces after
    // it. 0.23 and 0.3 fall on either side of the step from medium to semibold, and NaN, which is
    // near nothing, must give regular.
    for (const auto& [scale, weight] : {std::pair{-0.6, W::light},
                                        {-0.4, W::light},
                                        {-0.1, W::regular},
                                        {0.0, W::regular},
                                        {0.2, W::medium},
                                        {0.23, W::medium},
                                        {0.3, W::semibold},
                                        {0.4, W::bold},
                                        {0.62, W::bold},
                                        {std::numeric_limits<double>::quiet_NaN(), W::regular}}) {
        EXPECT_EQ(Font::weightFromScale(scale), weight) << scale;
    }
}

} // namespace
} // namespace velmora::ui
