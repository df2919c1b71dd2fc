/*
 * Runs the gesture tap and its reading thread over fake touchpads in a temporary input tree.
 * Plugging one in writes its description and node; the tap finds the node and calls the fixture's
 * factory, which records the fake under the node's name. The test pushes events into that fake,
 * and the tap queues the resulting frames on a manual executor. They reach `frames` only when the
 * test runs the executor, so each test waits for the queue to fill before it does so.
 */
#include "live/EvdevGestureEventTap.h"
#include "EvdevTesting.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"

#include <linux/input.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace velmora::live {
namespace {

constexpr const char* kTouchpadAxes = "660800011000003";

// The tests pass the node's name as the id, so a frame shows which fake it came from.
TouchpadDescription pad(const std::string& id) {
    TouchpadDescription description;
    description.deviceID = id;
    description.x = {0, 100};
    description.y = {0, 100};
    description.slots.assign(2, TouchpadSlot{});
    return description;
}

// Puts a contact in the current slot and closes the group, so one call makes one frame and one
// queued item.
std::vector<testing::RecordedEvent> oneFingerDown(int trackingID, double time) {
    return {{EvdevEvent{time, EV_ABS, ABS_MT_TRACKING_ID, trackingID}},
            {EvdevEvent{time, EV_ABS, ABS_MT_POSITION_X, 50}},
            {EvdevEvent{time, EV_SYN, SYN_REPORT, 0}}};
}

// A tap over fake touchpads in a fake input tree, delivering to a manual executor.
class EvdevGestureEventTapTest : public ::testing::Test {
protected:
    EvdevGestureEventTapTest() {
        // Both folders exist before a tap starts, so it has something to scan and watch even when
        // no touchpad is plugged in.
        std::filesystem::create_directories(sys);
        std::filesystem::create_directories(dev);
    }

    // Describes a touchpad `name` and makes its node, so that the tap may open it.
    void plugIn(const std::string& name) {
        const auto device = sys / name / "device";
        std::filesystem::create_directories(device / "capabilities");
        std::ofstream(device / "capabilities" / "abs") << kTouchpadAxes;
        std::ofstream(device / "properties") << "5";
        // The node comes last: a running tap may react to it at once and has to find the
        // description already in place.
        std::ofstream(dev / name) << "";
    }

    void startTap() {
        tap = std::make_unique<EvdevGestureEventTap>(
            executor, executor, TouchpadDirectory(sys, dev),
            [this](const std::filesystem::path& node) -> std::unique_ptr<EvdevDevice> {
                // The factory can run on the tap's thread while opened() searches the map from the
                // test's.
                std::lock_guard lock(mutex);
                auto device =
                    std::make_unique<testing::FakeEvdevDevice>(pad(node.filename().string()));
                // A bare pointer, noted before ownership passes to the tap, so it is good only
                // while the tap keeps the device.
                devices[node.filename().string()] = device.get();
                return device;
            });
        // A failure here leaves startTap alone, not the calling test.
        ASSERT_TRUE(
            tap->start([this](const input::RawGestureEvent& f) { frames.push_back(f); }, [] {}));
    }

    // The fake opened for `name`, waiting up to ten seconds for the tap to open it.
    testing::FakeEvdevDevice* opened(const std::string& name) {
        for (int i = 0; i < 1000; ++i) {
            {
                // The inner block releases the mutex before the sleep, so that the factory can get
                // in and record its device.
                std::lock_guard lock(mutex);
                if (auto it = devices.find(name); it != devices.end()) {
                    return it->second;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }

    // Waits up to ten seconds for `count` items queued on the main executor.
    bool waitForQueued(std::size_t count) {
        for (int i = 0; i < 1000 && executor.pendingCount() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return executor.pendingCount() >= count;
    }

    base::TemporaryDirectory root;
    std::filesystem::path sys = root.path() / "sys";
    std::filesystem::path dev = root.path() / "dev";
    // The 50.0 comes back as the timestamp of the cancelling frame in the last test.
    base::ManualExecutor executor{50.0};
    std::mutex mutex;
    std::map<std::string, testing::FakeEvdevDevice*> devices; // owned by the tap's thread
    std::vector<input::RawGestureEvent> frames;
    // Declared last so that it is destroyed first: the factory it holds uses the mutex and the map
    // above.
    std::unique_ptr<EvdevGestureEventTap> tap;
};

TEST_F(EvdevGestureEventTapTest, DeliversFramesOnTheMainExecutorUntilStopped) {
    plugIn("event4");
    startTap();
    testing::FakeEvdevDevice* device = opened("event4");
    ASSERT_NE(device, nullptr);

    device->push(oneFingerDown(7, 1.0));
    ASSERT_TRUE(waitForQueued(1));
    EXPECT_TRUE(frames.empty()) << "nothing runs on the reading thread";
    executor.runUntilIdle();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].touches.at(0).id, 7);
    EXPECT_EQ(frames[0].touches.at(0).deviceID, "event4");

    // A frame still queued when the tap stops is dropped.
    device->push({{EvdevEvent{1.1, EV_ABS, ABS_MT_POSITION_X, 60}},
                  {EvdevEvent{1.1, EV_SYN, SYN_REPORT, 0}}});
    // runUntilIdle emptied the queue, so one item is the new frame. Waiting for it makes sure that
    // stop has a queued frame to drop; otherwise the count below could hold merely because the
    // frame came late.
    ASSERT_TRUE(waitForQueued(1));
    tap->stop();
    executor.runUntilIdle();
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(EvdevGestureEventTapTest, OpensATouchpadPluggedInLaterAndCancelsOneThatGoes) {
    startTap();
    plugIn("event9");
    testing::FakeEvdevDevice* device = opened("event9");
    ASSERT_NE(device, nullptr) << "the device folder is watched";

    device->push(oneFingerDown(3, 2.0));
    ASSERT_TRUE(waitForQueued(1));
    device->disconnect();
    // The first frame has not been run yet and still counts, so the cancelling one makes two.
    ASSERT_TRUE(waitForQueued(2));
    executor.runUntilIdle();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].touches.at(0).phase, input::TouchPhase::cancelled);
    // A disconnect has no event time, so the frame carries the executor's time and not the 2.0 of
    // the last event.
    EXPECT_EQ(frames[1].timestamp, 50.0);
}

} // namespace
} // namespace velmora::live
