#include "input/GlobalShortcut.h"
#include "input/HotkeyEntry.h"
#include "input/KeyboardShortcut.h"
#include "EntryTesting.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

const std::string kName(GlobalShortcut::toggleLauncher);

TEST(HotkeyEntryTest, RegistersOneHandlerAndFiresOnlyWhileEnabled) {
    testing::FakeShortcutCenter center;
    HotkeyEntry entry(center);
    int triggers = 0;
    entry.onTrigger = [&] { ++triggers; };

    entry.apply(true);
    entry.apply(false);
    center.press(kName);
    EXPECT_EQ(triggers, 0);
    EXPECT_FALSE(entry.isEnabled());
    entry.apply(true);
    center.press(kName);
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(center.handlers[kName].size(), 1u);
    EXPECT_TRUE(entry.handlerInstalled());
}

TEST(HotkeyEntryTest, AHandlerOutlivingItsEntryDoesNothing) {
    testing::FakeShortcutCenter center;
    auto entry = std::make_unique<HotkeyEntry>(center);
    entry->apply(true);
    entry.reset();
    center.press(kName);
}

TEST(KeyboardShortcutTest, StoredFormRoundTripsAndRefusesWhatItDoesNotKnow) {
    const KeyboardShortcut shortcut{0x20, KeyboardShortcut::control | KeyboardShortcut::alt};
    const base::Json stored = shortcut.json();
    EXPECT_EQ(stored, base::Json::parse(R"({"keysym":32,"modifiers":["control","alt"]})"));
    EXPECT_EQ(KeyboardShortcut::fromJson(stored), shortcut);

    for (const char* text : {
             R"({"keysym":32,"modifiers":["hyper"]})",
             R"({"keysym":0,"modifiers":[]})",
             R"({"keysym":-4,"modifiers":[]})",
             R"({"keysym":4294967296,"modifiers":[]})",
             R"({"keysym":32.5,"modifiers":[]})",
             R"({"keysym":32})",
             R"("Ctrl+Space")",
         }) {
        EXPECT_EQ(KeyboardShortcut::fromJson(base::Json::parse(text)), std::nullopt) << text;
    }
}

} // namespace
} // namespace velmora::input
