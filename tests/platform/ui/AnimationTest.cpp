/*
 * Checks the animation engine at exact instants without real time passing: a test adds animations
 * to a layer, moves a manual clock, steps the animator and compares the layer's presentation with
 * values worked out by hand. Added animations change what is shown and leave the model value
 * alone, while setters change the model and may start an implicit animation inside a transaction.
 * The final tests check timing curves and transform arithmetic directly, without a clock.
 */
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/SpringAnimation.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velmora::ui {
namespace {

using base::Point;

// A layer on a hand-stepped clock, already drawn once so that its changes animate.
class AnimationTest : public ::testing::Test {
protected:
    // A layer that was never drawn takes new values at once, so without this mark the implicit
    // animations in the tests below would not start.
    AnimationTest() { layer->markTreePresentedForTesting(); }

    // Moves the clock by `seconds` and steps the animator to it.
    void advance(double seconds) {
        clock.advance(seconds);
        // step() without an argument uses the clock's time, so the clock has to be moved first.
        animator.step();
    }
    double shownOpacity() const { return layer->presentation().opacity; }

    // Sets no timing function, and the expected numbers rely on even progress: fade(0, 1, 1) shows
    // 0.5 after half a second.
    static BasicAnimation fade(double from, double to, double duration) {
        BasicAnimation animation("opacity");
        animation.setFromValue(from);
        animation.setToValue(to);
        animation.setDuration(duration);
        return animation;
    }

    ManualMediaClock clock;
    Animator animator{clock};
    std::shared_ptr<Layer> layer = Layer::make();
};

TEST_F(AnimationTest, AnAnimationUnderAKeyReplacesTheOneThereAndEndsIt) {
    std::vector<std::string> ended;
    BasicAnimation first = fade(0, 1, 1);
    // The flag tells a natural end from a replacement, so the recorded word shows which of the two
    // happened.
    first.setCompletion([&](bool finished) { ended.push_back(finished ? "first" : "first-cut"); });
    layer->addAnimation(first, "fade");
    advance(0.5);
    EXPECT_NEAR(shownOpacity(), 0.5, 1e-9);

    BasicAnimation second = fade(1, 0.2, 1);
    second.setCompletion([&](bool finished) { ended.push_back(finished ? "second" : "cut"); });
    layer->addAnimation(second, "fade");
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"fade"});
    advance(0.25);
    EXPECT_EQ(ended, std::vector<std::string>{"first-cut"});
    // The second fade began when it was added, at 0.5 s, and not with the first: a quarter of the
    // way from 1 to 0.2 is 0.8.
    EXPECT_NEAR(shownOpacity(), 1 - 0.8 * 0.25, 1e-9);

    // Other keys live side by side; removing by key ends only that one.
    layer->addAnimation(fade(0, 0, 5), "other");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"fade", "other"}));
    layer->removeAnimation("other");
    // Takes the second fade to 1.25 s, past its one second, so it ends naturally and leaves its
    // key.
    advance(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"first-cut", "second"}));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(shownOpacity(), 1); // back to the model
    EXPECT_EQ(animator.animatingLayerCountForTesting(), 0u);
}

TEST_F(AnimationTest, AGroupRunsItsMembersFromTheirBeginOffsetsAndHoldsItsEnd) {
    // The closing zoom of a panel: a transform over the whole group, a fade in its second part.
    const Transform3D zoomed = Transform3D::makeScale(0.5, 0.5).translated(10, 0);
    BasicAnimation transform("transform");
    transform.setFromValue(Transform3D::identity());
    transform.setToValue(zoomed);
    transform.setDuration(0.22);
    BasicAnimation opacity = fade(1, 0, 0.132);
    // Counted from the group's start. 0.088 + 0.132 = 0.22, so the fade ends together with the
    // group.
    opacity.setBeginTime(0.088);
    opacity.setFillMode(Animation::FillMode::forwards);
    AnimationGroup group;
    group.addAnimation(transform);
    group.addAnimation(opacity);
    group.setDuration(0.22);
    group.setFillMode(Animation::FillMode::forwards);
    // Without this the group would leave the layer at its end, and the forwards fill would have
    // nothing to hold.
    group.setRemovedOnCompletion(false);
    std::optional<bool> finished;
    group.setCompletion([&](bool done) { finished = done; });
    layer->addAnimation(group, "folderZoom");

    struct Sample {
        double at;
        double opacity;
        double scale;
    };
    // At 0.154 the transform is 0.7 of the way, so its scale is 1 - 0.5 * 0.7 = 0.65, while the
    // fade has run 0.066 of its 0.132 s and shows 0.5. At 0.198 the fade is 5/6 through, which
    // leaves 1/6.
    const Sample samples[] = {
        {0.044, 1, 0.9},    // the fade has not begun: the model shows through
        {0.154, 0.5, 0.65}, // half-way through the fade
        {0.198, 1.0 / 6, 0.55},
        // After the end the group holds its last instant: the filling fade stays at 0, the
        // transform (no fill of its own) lets the model show again.
        {0.5, 0, 1},
    };
    double now = 0;
    for (const Sample& s : samples) {
        // The samples hold times since the start, but advance() takes a step, so the difference is
        // passed.
        advance(s.at - now);
        now = s.at;
        const LayerState shown = layer->presentation();
        EXPECT_NEAR(shown.opacity, s.opacity, 1e-6) << s.at;
        EXPECT_NEAR(shown.transform.m11, s.scale, 1e-6) << s.at;
    }
    EXPECT_EQ(finished, true);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"folderZoom"});
    EXPECT_EQ(layer->opacity(), 1);                          // the model never changed
    EXPECT_EQ(animator.animatingLayerCountForTesting(), 0u); // kept, but no longer running
}

TEST_F(AnimationTest, FillModesDecideWhatShowsBeforeAndAfterTheActiveTime) {
    struct Case {
        Animation::FillMode mode;
        double before;
        double after;
    };
    const Case cases[] = {
        {Animation::FillMode::removed, 1, 1},
        {Animation::FillMode::forwards, 1, 0.8},
        {Animation::FillMode::backwards, 0.2, 1},
        {Animation::FillMode::both, 0.2, 0.8},
    };
    for (const Case& c : cases) {
        // A new layer for each mode, so that no held value from the case before can show through.
        auto target = Layer::make();
        BasicAnimation animation = fade(0.2, 0.8, 1);
        // The fade is active from 1 s to 2 s after `start`. The probes at 0.5, 1.5 and 2.5 s fall
        // before, in the middle of and after it; where the mode does not fill, the model's opacity
        // of 1 shows.
        animation.setBeginTime(clock.now() + 1); // a begin in the future, as staggered flights use
        animation.setFillMode(c.mode);
        animation.setRemovedOnCompletion(false);
        target->addAnimation(animation, "fade");
        const double start = clock.now();
        animator.step(start + 0.5);
        EXPECT_NEAR(target->presentation().opacity, c.before, 1e-9) << int(c.mode);
        animator.step(start + 1.5);
        // Half-way from 0.2 to 0.8, the same for every mode, since filling matters only outside
        // the active time.
        EXPECT_NEAR(target->presentation().opacity, 0.5, 1e-9) << int(c.mode);
        animator.step(start + 2.5);
        EXPECT_NEAR(target->presentation().opacity, c.after, 1e-9) << int(c.mode);
        // The steps above were given their times directly and left the clock behind. It catches up
        // here, so the next case starts from a time the animator has already reached.
        clock.set(start + 2.5);
    }
}

TEST_F(AnimationTest, APerceptualSpringWithoutBounceSettlesWithoutOvershoot) {
    const SpringAnimation spring = SpringAnimation::perceptual("position", 0.28, 0);
    // Twice the root of stiffness times mass is critical damping, the least damping at which a
    // spring does not overshoot.
    EXPECT_NEAR(spring.damping(), 2 * std::sqrt(spring.stiffness() * spring.mass()), 1e-9);
    EXPECT_EQ(spring.duration(), spring.settlingDuration());
    EXPECT_GT(spring.settlingDuration(), 0.28);
    EXPECT_LT(spring.settlingDuration(), 0.6);

    SpringAnimation move = spring;
    move.setFromValue(Point{0, 0});
    move.setToValue(Point{100, 0});
    // The model is put at the goal first; otherwise the layer would jump back to its old position
    // once the spring is removed.
    layer->setPosition(Point{100, 0});
    layer->addAnimation(move, "reflow");
    double previous = 0;
    bool ended = false;
    while (layer->animation("reflow") != nullptr) {
        advance(1.0 / 120);
        const double x = layer->presentation().position.x;
        EXPECT_GE(x, previous - 1e-9); // never turns back
        EXPECT_LE(x, 100 + 1e-9);      // never overshoots
        previous = x;
        // A stop for a spring that never settles. Despite its name, `ended` means that the loop
        // gave up after 200 s on the clock, so it has to be false below.
        ended = clock.now() > 200;
        if (ended) {
            break;
        }
    }
    EXPECT_FALSE(ended);
    EXPECT_NEAR(previous, 100, 0.1);

    // A bouncy spring overshoots and still comes to rest.
    const SpringAnimation bouncy = SpringAnimation::perceptual("position", 0.28, 0.5);
    double highest = 0;
    // Samples the curve itself every 5 ms without a layer. A fraction of 1 is the goal, so a peak
    // above 1.05 means more than 5 % past it.
    for (double t = 0; t < bouncy.settlingDuration(); t += 0.005) {
        highest = std::max(highest, bouncy.springFraction(t));
    }
    EXPECT_GT(highest, 1.05);
    EXPECT_NEAR(bouncy.springFraction(bouncy.settlingDuration()), 1, 0.001);
}

TEST_F(AnimationTest, ATransactionCompletesAfterItsLastAnimationOrAtOnceWithoutAny) {
    int completions = 0;
    auto other = Layer::make();
    {
        Transaction outer;
        // Runs once everything started within the outer scope has ended, the nested transaction's
        // animation included.
        outer.setCompletion([&] { ++completions; });
        outer.setAnimationDuration(0.2);
        layer->setPosition(Point{50, 0}); // implicit: 0.2 s
        {
            Transaction inner;
            other->addAnimation(fade(0, 1, 0.5), "fade"); // counted by the outer transaction too
        }
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"position"});
    // The position's 0.2 s are over but the other layer's 0.5 s are not, so the completion still
    // waits. It runs at 0.55 s, after the longer of the two.
    advance(0.3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(layer->presentation().position, (Point{50, 0}));
    advance(0.25);
    EXPECT_EQ(completions, 1);
    advance(1);
    EXPECT_EQ(completions, 1);

    // Nothing to wait for: the completion runs when the transaction commits.
    {
        Transaction quiet;
        // With actions disabled the setter starts no implicit animation, so the transaction has
        // nothing to wait for.
        quiet.setDisableActions(true);
        quiet.setCompletion([&] { ++completions; });
        layer->setPosition(Point{80, 0});
        EXPECT_FALSE(layer->hasAnimations());
        // Still 1 inside the scope: even with nothing to wait for, the completion is held until
        // the transaction commits at the closing brace.
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(completions, 2);

    // A removed animation also counts as ended.
    {
        Transaction cut;
        cut.setCompletion([&] { ++completions; });
        layer->addAnimation(fade(0, 1, 10), "fade");
    }
    // The 10 s fade is cut short after its transaction has committed; the completion must not wait
    // for the time it had left.
    layer->removeAllAnimations();
    advance(0.01);
    EXPECT_EQ(completions, 3);
}

TEST_F(AnimationTest, ImplicitAnimationsFollowTheTransactionAndSpareUndrawnAndViewLayers) {
    {
        Transaction slow;
        slow.setAnimationDuration(1);
        slow.setAnimationTimingFunction(TimingFunction::linear());
        layer->setOpacity(0);
    }
    advance(0.25);
    // A quarter of the way from 1 to 0 with even timing. The model is already 0, because the
    // setter changes it at once and the animation covers just what is shown.
    EXPECT_NEAR(shownOpacity(), 0.75, 1e-9);
    EXPECT_EQ(layer->opacity(), 0);

    // A layer no compositor has drawn yet takes its values at once.
    auto fresh = Layer::make();
    fresh->setOpacity(0.5);
    EXPECT_FALSE(fresh->hasAnimations());

    // A view's layer animates only when the transaction animates view changes.
    View view(base::Rect::make(0, 0, 10, 10), true);
    // Marked as drawn, so the missing animation below comes from the rule for views and not from
    // the one for undrawn layers.
    view.layer().markTreePresentedForTesting();
    view.setAlphaValue(0.5);
    EXPECT_FALSE(view.layer().hasAnimations());
    {
        Transaction animated;
        animated.setAnimatesViewChanges(true);
        view.setAlphaValue(0);
    }
    EXPECT_EQ(view.layer().animationKeys(), std::vector<std::string>{"opacity"});
}

TEST_F(AnimationTest, AnEndlessKeyframeAnimationCyclesFromItsOffset) {
    // The edit-mode wiggle: ±a about z, repeated without end, starting part-way in.
    const double a = 0.027925268031909273;
    KeyframeAnimation wiggle("transform.rotation.z");
    wiggle.setValues({-a, a, -a});
    // Key times are fractions of the 0.26 s duration: -a at 0, +a at 0.13 s and -a again at 0.26
    // s. The offset of 0.13 s therefore starts the cycle at +a.
    wiggle.setKeyTimes({0, 0.5, 1});
    wiggle.setDuration(0.26);
    wiggle.setTimeOffset(0.13);
    wiggle.setRepeatCount(std::numeric_limits<double>::infinity());
    layer->addAnimation(wiggle, "jiggle");
    animator.step(clock.now()); // added now: it shows the offset's value, +a
    EXPECT_NEAR(layer->presentation().transform.decompose().rotationZ, a, 1e-9);
    // With the offset this makes 0.13 + 0.13 + 2.6 = 2.86 s, exactly 11 cycles, so the value is
    // back at -a. A further 0.065 s is a quarter of a cycle, half-way from -a to +a, which is 0.
    advance(0.13 + 0.26 * 10);
    EXPECT_NEAR(layer->presentation().transform.decompose().rotationZ, -a, 1e-9);
    advance(0.065);
    EXPECT_NEAR(layer->presentation().transform.decompose().rotationZ, 0, 1e-9);
    EXPECT_EQ(animator.animatingLayerCountForTesting(), 1u);
    EXPECT_TRUE(animator.needsFrames());
}

TEST_F(AnimationTest, ADisplayLinkFiresOncePerStepWhileRunning) {
    std::vector<double> stamps;
    double interval = 0;
    DisplayLink link([&](DisplayLink& l) {
        stamps.push_back(l.timestamp());
        interval = l.duration();
    });
    // Differs on purpose from the 0.01 s steps below: the link's duration() reports this interval,
    // while its timestamps follow the steps taken.
    animator.setFrameInterval(1.0 / 120);
    advance(0.01);
    EXPECT_TRUE(stamps.empty());
    link.start();
    // A running link asks for frames although nothing is animating; once it is stopped, the
    // animator needs none.
    EXPECT_TRUE(animator.needsFrames());
    advance(0.01);
    advance(0.01);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_NEAR(stamps[1] - stamps[0], 0.01, 1e-12);
    EXPECT_NEAR(interval, 1.0 / 120, 1e-12);
    link.stop();
    advance(0.01);
    EXPECT_EQ(stamps.size(), 2u);
    EXPECT_FALSE(animator.needsFrames());
}

TEST(TimingFunctionTest, CurvesRunFromZeroToOneAndKeepTheirShape) {
    const TimingFunction curves[] = {TimingFunction::linear(), TimingFunction::easeIn(),
                                     TimingFunction::easeOut(), TimingFunction::easeInEaseOut(),
                                     TimingFunction(0.2, 0.8, 0.25, 1.0)};
    for (const auto& curve : curves) {
        EXPECT_NEAR(curve.evaluate(0), 0, 1e-9);
        EXPECT_NEAR(curve.evaluate(1), 1, 1e-9);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const double y = curve.evaluate(i / 100.0);
            // The curve may never fall. The small allowance is for rounding in the evaluation.
            EXPECT_GE(y, previous - 1e-9);
            previous = y;
        }
    }
    EXPECT_NEAR(TimingFunction::linear().evaluate(0.3), 0.3, 1e-12);
    // The curve is symmetric about its middle, so half the time gives half the progress.
    EXPECT_NEAR(TimingFunction::easeInEaseOut().evaluate(0.5), 0.5, 1e-6);
    EXPECT_LT(TimingFunction::easeIn().evaluate(0.5), 0.5);
    EXPECT_GT(TimingFunction::easeOut().evaluate(0.5), 0.5);
    // A curve that rises fast: most of the change in the first third.
    EXPECT_GT(TimingFunction(0.2, 0.8, 0.25, 1.0).evaluate(1.0 / 3), 0.75);
}

TEST(TransformTest, ConcatenationAppliesInOrderAndLayersTurnAboutTheirAnchor) {
    const Transform3D scaleThenMove =
        Transform3D::concat(Transform3D::makeScale(2, 2), Transform3D::makeTranslation(10, 0));
    // Scaling comes first: (1, 1) becomes (2, 2) and then moves to (12, 2). The other order would
    // give (22, 2).
    EXPECT_EQ(scaleThenMove.apply(Point{1, 1}), (Point{12, 2}));
    // scaled() puts the scale in front of the existing translation, so the 10 points of the move
    // are not doubled.
    EXPECT_EQ(Transform3D::makeTranslation(10, 0).scaled(2, 2), scaleThenMove);
    const auto inverse = scaleThenMove.inverted();
    ASSERT_TRUE(inverse.has_value());
    EXPECT_EQ(inverse->apply(Point{12, 2}), (Point{1, 1}));
    const auto parts = Transform3D::makeScale(3, 2).rotatedZ(0).translated(0, 0).decompose();
    EXPECT_NEAR(parts.scaleX, 3, 1e-12);
    EXPECT_NEAR(parts.scaleY, 2, 1e-12);

    // A 100-point layer centred at (100, 100) scaled by 2 keeps its centre and doubles out.
    auto root = Layer::make();
    auto layer = Layer::make();
    root->addSublayer(layer);
    // Set while the transform is still the identity, so the 100 points become the layer's own
    // size. Scaled by 2 about its centre at (100, 100), the layer then covers 0 to 200 in the
    // root: its corner (0, 0) lands on (0, 0), and the root's (200, 200) is its (100, 100).
    layer->setFrame(base::Rect::make(50, 50, 100, 100));
    layer->setTransform(Transform3D::makeScale(2, 2));
    EXPECT_EQ(layer->convertPoint(Point{50, 50}, root.get()), (Point{100, 100}));
    EXPECT_EQ(layer->convertPoint(Point{0, 0}, root.get()), (Point{0, 0}));
    EXPECT_EQ(layer->convertPointFrom(Point{200, 200}, root.get()), (Point{100, 100}));
}

} // namespace
} // namespace velmora::ui
