// The tracking evidence: a line per pointer decision and per scroll, and the frame-rate
// summary of a named animation, written only while the runtime hands the launcher a log.
#include "LauncherHarness.h"

#include "base/Json.h"
#include "input/TouchActivity.h"
#include "presentation/launcher/TrackingEvidenceLog.h"

namespace velmora::presentation::testing {
namespace {

class EvidenceTest : public LauncherHarness {
public:
    void SetUp() override {
        openSmall();
        log = std::make_shared<TrackingEvidenceLog>(
            [this](std::string_view bytes) { lines.emplace_back(bytes); });
        vc->setPointerEvidence(log);
    }
    base::Json line(std::size_t i) const {
        EXPECT_EQ(lines.at(i).back(), '\n');
        return base::Json::parse(lines.at(i));
    }
    std::vector<base::Json> ofKind(const std::string& kind) const {
        std::vector<base::Json> found;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (line(i)["kind"] == kind) {
                found.push_back(line(i));
            }
        }
        return found;
    }
    // Steps the frames 1/60 s apart, `count` times.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            step(1.0 / 60);
        }
    }

    std::shared_ptr<TrackingEvidenceLog> log;
    std::vector<std::string> lines;
};

TEST_F(EvidenceTest, EveryPressDragStepAndReleaseWritesItsDecision) {
    const double pressed = clock.now();
    mouse(ui::MouseEvent::Type::leftMouseDown, {12.5, 7.49});
    ui::MouseEvent dragged;
    dragged.type = ui::MouseEvent::Type::leftMouseDragged;
    dragged.clickCount = 2; // a drag step counts no clicks, whatever the press said
    dragged.locationInWindow = inWindow({40, 7.49});
    dragged.timestamp = clock.now();
    window.sendEvent(dragged);
    mouse(ui::MouseEvent::Type::leftMouseUp, {40, 7.49});
    const auto pointer = ofKind("pointer");
    ASSERT_EQ(pointer.size(), 3u);
    base::Json down = base::Json::parse(R"({"clickCount":1,"decision":"backgroundPress",
        "kind":"pointer","subtype":0,"touching":-1,"type":"down","x":13,"y":7})");
    down["t"] = pressed; // the event's time stamp
    EXPECT_EQ(pointer[0], down);
    EXPECT_EQ(pointer[1]["type"], "dragged");
    EXPECT_EQ(pointer[1]["decision"], "backgroundDragNotClick");
    EXPECT_EQ(pointer[1]["clickCount"], 0);
    EXPECT_EQ(pointer[2]["type"], "up");
    EXPECT_EQ(pointer[2]["decision"], "none");
    EXPECT_EQ(pointer[2]["x"], 40);

    // The trackpad's contacts are reported when there is a record of them.
    input::TouchActivity touches;
    touches.touchingCount = 2;
    vc->touchActivity = &touches;
    click(iconCentre(1));
    EXPECT_EQ(ofKind("pointer").back()["touching"], 2);
    EXPECT_EQ(ofKind("pointer").back()["decision"], "itemClick");
    vc->touchActivity = nullptr;

    scroll(ui::ScrollEvent::Phase::began, -10.5, 0.4);
    const auto scrolls = ofKind("scroll");
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0]["decision"], "began");
    EXPECT_EQ(scrolls[0]["phase"], "began");
    EXPECT_EQ(scrolls[0]["dx"], -11);
    EXPECT_EQ(scrolls[0]["dy"], 0);
    EXPECT_EQ(scrolls[0]["momentum"], false);

    // Without a log nothing is written.
    vc->setPointerEvidence(nullptr);
    const std::size_t before = lines.size();
    click({12.5, 7.49});
    scroll(ui::ScrollEvent::Phase::ended, 0);
    EXPECT_EQ(lines.size(), before);
}

TEST_F(EvidenceTest, AnAnimationsFramesAreSummarisedAfterOneSecondUnderTheFirstLabel) {
    present();
    vc->applyDisplayOptions(DisplayOptions{{5, 2}, core::SortMode::custom, false});
    ASSERT_EQ(vc->frameSamplerForTesting().label(), "gridRelayout");
    step(0.02);
    click(iconCentre(0)); // the folder opens within the second: its sample is not taken
    step(0.31);           // one long frame
    for (int i = 0; i < 34; ++i) {
        step(0.02);
    }
    EXPECT_TRUE(ofKind("frames").empty()); // 0.99 s so far
    step(0.02);
    const auto summaries = ofKind("frames");
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0]["label"], "gridRelayout");
    EXPECT_EQ(summaries[0]["count"], 36);
    EXPECT_NEAR(summaries[0]["maxMs"].get<double>(), 310, 1e-6);
    EXPECT_NEAR(summaries[0]["medianMs"].get<double>(), 20, 1e-6);
    EXPECT_NEAR(summaries[0]["p95Ms"].get<double>(), 20, 1e-6);
    EXPECT_NEAR(summaries[0]["t"].get<double>(), clock.now(), 1e-9);
    EXPECT_FALSE(vc->frameSamplerForTesting().isSampling());
}

TEST_F(EvidenceTest, ASamplePausedWithTheLauncherIsDroppedAndSamplingGoesOn) {
    vc->sampleFrames("folderOpen");
    frames(10);
    clock.advance(3); // hidden: no frames for three seconds
    step(1.0 / 60);
    EXPECT_FALSE(vc->frameSamplerForTesting().isSampling());
    EXPECT_TRUE(ofKind("frames").empty());
    vc->sampleFrames("folderClose");
    EXPECT_EQ(vc->frameSamplerForTesting().label(), "folderClose");

    // One whose frames stopped for good gives way to the next request.
    clock.advance(2);
    vc->sampleFrames("gridRelayout");
    EXPECT_EQ(vc->frameSamplerForTesting().label(), "gridRelayout");
}

TEST_F(EvidenceTest, WithoutALogNothingIsSampled) {
    vc->setPointerEvidence(nullptr);
    vc->sampleFrames("folderOpen");
    EXPECT_FALSE(vc->frameSamplerForTesting().isSampling());
}

} // namespace
} // namespace velmora::presentation::testing
