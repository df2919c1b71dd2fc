/*
 * Pins the default visual profile: its shared instance, the lengths its fractions yield, and an
 * equality that notices a single changed field.
 */
#include "presentation/scene/VisualProfile.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using scenetest::near;

TEST(VisualProfileTest, DefaultIsOneSharedInstanceWithTheDefaults) {
    const VisualProfile& first = VisualProfile::defaultProfile();
    EXPECT_EQ(&first, &VisualProfile::defaultProfile());
    EXPECT_EQ(first, VisualProfile{});
}

TEST(VisualProfileTest, HeightFractionsGiveWholeAndHalfPointsAtTheReferenceHeight) {
    const VisualProfile& p = VisualProfile::defaultProfile();
    const double h = p.referenceSize.height;
    EXPECT_EQ(h, 982);
    EXPECT_TRUE(near(h * p.firstIconCenterFraction, 188.75));
    // Fractions are checked through the lengths they produce: at a height of 982, one row step
    // must come to 161 points.
    EXPECT_TRUE(near(h * p.rowStepFraction, 161));
    EXPECT_TRUE(near(h * p.searchTopFraction, 49));
    EXPECT_TRUE(near(h * p.pageDotBottomFraction, 28));
    EXPECT_TRUE(near(h * p.folderPlateTopFraction, 200));
    EXPECT_TRUE(near(h * p.folderPlateBottomFraction, 856));
    EXPECT_TRUE(near(h * p.folderTitleCenterFraction, 155.5));
    EXPECT_TRUE(near(h * p.folderFirstIconCenterFraction, 273.5));
    // This fraction applies to a length of 85, not to the screen height.
    EXPECT_TRUE(near(85 * p.folderMiniStepFraction, 22));
}

TEST(VisualProfileTest, ProfilesDifferingInTheLastFieldAreUnequal) {
    VisualProfile changed;
    // An equality that left this field out would still call the two profiles equal.
    changed.emptyTextFontSize = 22;
    EXPECT_NE(changed, VisualProfile::defaultProfile());
}

} // namespace
} // namespace velmora::presentation
