/*
 * Checks how touchpads are told from other input devices by their capability masks, and how that
 * decides whether touch input counts as permitted. A fake tree holds the masks in one folder and
 * the device nodes in another, matched by names such as event5. The directory lists the nodes, and
 * the permission probe built on it tests whether they can be read.
 */
#include "live/TouchpadDirectory.h"
#include "base/TemporaryDirectory.h"
#include "live/TouchpadPermissionProbe.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora::live {
namespace {

// Masks as sysfs writes them for a touchpad (slots, positions, tracking ids, pressure).
constexpr const char* kTouchpadAxes = "660800011000003\n";

// A fake sysfs input class and device folder.
struct InputTree {
    // Must stay first, as both paths below are built from it.
    base::TemporaryDirectory root;
    std::filesystem::path sys = root.path() / "sys";
    std::filesystem::path dev = root.path() / "dev";

    InputTree() {
        std::filesystem::create_directories(sys);
        std::filesystem::create_directories(dev);
    }

    // Describes device `name`; makes its node unless `withNode` is false.
    void add(const std::string& name, const std::string& axes, const std::string& properties,
             bool withNode = true) {
        const auto device = sys / name / "device";
        std::filesystem::create_directories(device / "capabilities");
        std::ofstream(device / "capabilities" / "abs") << axes;
        std::ofstream(device / "properties") << properties;
        if (withNode) {
            // Opening the stream creates the file; an empty regular file is enough to stand for a
            // readable node.
            std::ofstream(dev / name) << "";
        }
    }

    TouchpadDirectory directory() const { return TouchpadDirectory(sys, dev); }
};

TEST(TouchpadDirectoryTest, TellsTouchpadsFromOtherDevicesByTheirMasks) {
    struct Case {
        const char* name;
        const char* axes;
        const char* properties;
        bool touchpad;
    };
    // The masks are hexadecimal. Properties 5 sets bits 0 and 2, pointer and button pad, while 2
    // sets bit 1, which turns the same axes into a touchscreen. The row without slots differs from
    // kTouchpadAxes in bit 47 alone.
    const Case cases[] = {
        {"touchpad (pointer, button pad)", kTouchpadAxes, "5", true},
        {"touchpad as two 32-bit words", "6608000 11000003", "1", true},
        {"touchscreen", kTouchpadAxes, "2", false},
        {"keyboard", "0", "0", false},
        {"single-touch pad", "1000003", "1", false},
        {"multitouch without slots", "660000011000003", "1", false},
        {"garbage", "xyz", "1", false},
    };
    for (const Case& c : cases) {
        // With 32-bit words, 6608000 followed by 11000003 is the same mask as kTouchpadAxes. With
        // 64-bit words the first number would stand for other bits, so the row is skipped there.
        if (std::string(c.name).find("32-bit") != std::string::npos && sizeof(long) != 4) {
            continue; // the word size is the kernel's
        }
        EXPECT_EQ(TouchpadDirectory::describesTouchpad(c.axes, c.properties), c.touchpad) << c.name;
    }
}

TEST(TouchpadDirectoryTest, ListsTheTouchpadNodesAmongTheEventDevices) {
    InputTree tree;
    tree.add("event3", "3", "0"); // a mouse
    tree.add("event12", kTouchpadAxes, "5");
    tree.add("event4", kTouchpadAxes, "1");
    std::filesystem::create_directories(tree.sys / "mouse0");
    const TouchpadDirectory directory = tree.directory();
    // event12 comes before event4 because the paths are in text order, not in numeric order.
    EXPECT_EQ(directory.touchpadNodes(),
              (std::vector<std::filesystem::path>{tree.dev / "event12", tree.dev / "event4"}));
    EXPECT_EQ(directory.eventNodes().size(), 3u);
    // A missing class folder gives an empty list, not an exception.
    EXPECT_TRUE(TouchpadDirectory(tree.root.path() / "none", tree.dev).touchpadNodes().empty());
}

TEST(TouchpadPermissionProbeTest, GrantedWhenATouchpadOrWithoutOneAnyDeviceCanBeRead) {
    InputTree tree;
    EXPECT_TRUE(TouchpadPermissionProbe(tree.directory()).isGranted()) << "nothing to refuse";

    // A touchpad whose node cannot be read (here: is missing), beside a readable mouse.
    tree.add("event3", "3", "0");
    // Once a touchpad is present its own node decides, and the readable mouse beside it does not
    // make up for it.
    tree.add("event5", kTouchpadAxes, "5", false);
    TouchpadPermissionProbe probe(tree.directory());
    EXPECT_FALSE(probe.isGranted());
    EXPECT_FALSE(probe.request());
    EXPECT_NE(probe.requirement().find(tree.dev.string()), std::string::npos);
    EXPECT_NE(probe.requirement().find("group"), std::string::npos);

    std::ofstream(tree.dev / "event5") << "";
    // The same probe now answers differently, so the result is worked out at each call and not
    // remembered.
    EXPECT_TRUE(probe.isGranted());
}

} // namespace
} // namespace velmora::live
