#include "presentation/display/ForegroundContext.h"

#include "presentation/display/FakeForegroundEnvironment.h"
#include "presentation/display/InertForegroundEnvironment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

constexpr std::int32_t kOwn = 100;
constexpr std::int32_t kEditor = 42;
constexpr std::int32_t kBrowser = 43;

// A started context on a fake desktop where the editor was in front, then the launcher came up.
class ForegroundContextTest : public ::testing::Test {
protected:
    ForegroundContextTest() {
        auto owned = std::make_unique<testing::FakeForegroundEnvironment>(kOwn);
        fake = owned.get();
        fake->launch(kEditor);
        fake->launch(kBrowser);
        fake->bringToFront(kEditor, false);
        context = std::make_unique<ForegroundContext>(std::move(owned));
        context->onExternalActivation = [this](std::int32_t pid) { external.push_back(pid); };
        context->start();
    }

    // The launcher is presented over the editor and takes the front.
    void presentOverEditor() {
        context->capture();
        fake->bringToFront(kOwn);
    }

    testing::FakeForegroundEnvironment* fake = nullptr; // owned by the context
    std::unique_ptr<ForegroundContext> context;
    std::vector<std::int32_t> external;
};

TEST_F(ForegroundContextTest, FinishGivesTheFrontBackForReasonsThatBringUpNothingElse) {
    struct Case {
        std::optional<DismissReason> reason;
        bool givesBack;
        const char* line;
    };
    const Case cases[] = {
        {std::nullopt, true, "palisor foreground return origin=42 reason=none accepted=true"},
        {DismissReason::escape, true,
         "palisor foreground return origin=42 reason=escape accepted=true"},
        {DismissReason::background, true,
         "palisor foreground return origin=42 reason=background accepted=true"},
        {DismissReason::appOpened, false, ""},
        {DismissReason::suspend, false, ""},
        {DismissReason::screenLost, false, ""},
    };
    for (const auto& c : cases) {
        const std::string name = c.reason ? std::string(toString(*c.reason)) : "none";
        fake->bringToFront(kEditor);
        fake->activationRequests.clear();
        fake->systemLog.clear();
        presentOverEditor();
        ASSERT_TRUE(context->origin()) << name;
        EXPECT_EQ(context->origin()->processIdentifier, kEditor) << name;

        context->finish(c.reason);
        EXPECT_EQ(context->origin(), std::nullopt) << name;
        if (c.givesBack) {
            EXPECT_EQ(fake->activationRequests, std::vector<std::int32_t>{kEditor}) << name;
            EXPECT_EQ(fake->systemLog, std::vector<std::string>{c.line}) << name;
        } else {
            EXPECT_TRUE(fake->activationRequests.empty()) << name;
            EXPECT_TRUE(fake->systemLog.empty()) << name;
        }
    }
}

TEST_F(ForegroundContextTest, RefusedRequestIsOnlyLogged) {
    presentOverEditor();
    fake->acceptsActivation = false;
    context->finish(DismissReason::escape);
    EXPECT_EQ(fake->systemLog,
              std::vector<std::string>{
                  "palisor foreground return origin=42 reason=escape accepted=false"});
    EXPECT_EQ(context->origin(), std::nullopt);
}

TEST_F(ForegroundContextTest, FinishNeedsThisApplicationActiveAndInFront) {
    context->capture(); // the editor stays in front
    context->finish(DismissReason::escape);
    context->capture();
    fake->bringToFront(kBrowser); // a third application took the front meanwhile
    context->finish(DismissReason::escape);
    EXPECT_TRUE(fake->activationRequests.empty());
    EXPECT_TRUE(fake->systemLog.empty());
}

TEST_F(ForegroundContextTest, TerminatedOriginIsNotActivated) {
    presentOverEditor();
    fake->quit(kEditor);
    context->finish(DismissReason::escape);
    EXPECT_TRUE(fake->activationRequests.empty());
    EXPECT_TRUE(fake->systemLog.empty());
    EXPECT_EQ(context->origin(), std::nullopt);
}

TEST_F(ForegroundContextTest, RecycledIdentifierIsNotActivated) {
    presentOverEditor();
    fake->quit(kEditor);
    fake->launch(kEditor); // another program now runs under the editor's old identifier
    EXPECT_FALSE(context->yieldOriginForMenu());
    context->finish(DismissReason::escape);
    EXPECT_TRUE(fake->activationRequests.empty());
    EXPECT_TRUE(fake->systemLog.empty());
}

TEST_F(ForegroundContextTest, CaptureWhileInFrontTakesTheLastOtherApplicationSeen) {
    fake->bringToFront(kBrowser);
    fake->bringToFront(kOwn); // our own activation is not reported
    EXPECT_EQ(external, std::vector<std::int32_t>{kBrowser});
    context->capture();
    ASSERT_TRUE(context->origin());
    EXPECT_EQ(context->origin()->processIdentifier, kBrowser);
}

TEST(ForegroundContextAloneTest, WithNothingElseEverInFrontFinishOnlyForgets) {
    auto owned = std::make_unique<testing::FakeForegroundEnvironment>(kOwn);
    auto* fake = owned.get();
    ForegroundContext context(std::move(owned));
    fake->bringToFront(kOwn, false);
    context.start();
    context.capture();
    EXPECT_EQ(context.origin(), std::nullopt);
    context.finish(std::nullopt);
    EXPECT_TRUE(fake->activationRequests.empty());
}

TEST_F(ForegroundContextTest, YieldForTheMenuKeepsTheOrigin) {
    presentOverEditor();
    EXPECT_TRUE(context->yieldOriginForMenu());
    EXPECT_EQ(fake->systemLog,
              std::vector<std::string>{"palisor menu return origin=42 accepted=true"});

    fake->bringToFront(kEditor); // the origin is in front already: asks again
    fake->acceptsActivation = false;
    EXPECT_FALSE(context->yieldOriginForMenu());
    EXPECT_EQ(fake->systemLog.back(), "palisor menu return origin=42 accepted=false");
    EXPECT_EQ(fake->activationRequests, (std::vector<std::int32_t>{kEditor, kEditor}));

    fake->bringToFront(kBrowser); // a third application in front: nothing asked
    EXPECT_FALSE(context->yieldOriginForMenu());
    EXPECT_EQ(fake->activationRequests.size(), 2u);
    ASSERT_TRUE(context->origin());
    EXPECT_EQ(context->origin()->processIdentifier, kEditor);
}

TEST_F(ForegroundContextTest, YieldWithoutALiveOriginAnswersFalse) {
    EXPECT_FALSE(context->yieldOriginForMenu()); // no origin yet
    presentOverEditor();
    fake->quit(kEditor);
    EXPECT_FALSE(context->yieldOriginForMenu());
    EXPECT_TRUE(fake->activationRequests.empty());
}

TEST_F(ForegroundContextTest, ObservesOnceFromStartToStop) {
    context->start();
    EXPECT_EQ(fake->observerCount(), 1u);
    presentOverEditor();
    context->stop();
    EXPECT_FALSE(context->isStarted());
    EXPECT_EQ(context->origin(), std::nullopt);
    EXPECT_EQ(fake->observerCount(), 0u);
    fake->bringToFront(kBrowser);
    EXPECT_TRUE(external.empty());

    context->start();
    EXPECT_EQ(fake->observerCount(), 1u);
    const auto cancels = fake->cancelCount;
    context.reset(); // a discarded context stops observing
    EXPECT_EQ(*cancels, 2);
}

TEST_F(ForegroundContextTest, OwnActivationIsToldApartFromOthers) {
    int own = 0;
    context->onOwnActivation = [&] { ++own; };
    fake->bringToFront(kOwn);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(context->isActive());
    EXPECT_TRUE(external.empty());
    fake->bringToFront(kBrowser);
    EXPECT_EQ(own, 1);
    EXPECT_FALSE(context->isActive());
    EXPECT_EQ(external, std::vector<std::int32_t>{kBrowser});
}

TEST(InertForegroundEnvironmentTest, AnswersNothingSoNothingIsGivenBack) {
    ForegroundContext context(std::make_unique<InertForegroundEnvironment>(kOwn));
    context.start();
    EXPECT_TRUE(context.isStarted());
    context.capture();
    EXPECT_EQ(context.origin(), std::nullopt);
    EXPECT_FALSE(context.yieldOriginForMenu());
    context.finish(DismissReason::escape);
    context.stop();
    EXPECT_FALSE(context.isStarted());
}

} // namespace
} // namespace velmora::presentation
