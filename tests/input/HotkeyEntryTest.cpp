/*
 * Covers the keyboard way of opening the launcher. A fake shortcut center stands in for the
 * system, so a test can press the named shortcut and count how often the entry triggers. The
 * remaining tests convert shortcuts to and from portable text and JSON.
 */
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

    // Switching off leaves the handler installed and makes it ignore presses. Switching on again
    // must not add a second handler, or one press would count twice.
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
    // The center is still alive here and the entry is not. There is nothing to expect: the press
    // just has to return without touching the destroyed entry.
    center.press(kName);
}

TEST(KeyboardShortcutTest, ThePortableTextOfTheRecorderRoundTrips) {
    struct Case {
        const char* text;
        KeyboardShortcut shortcut;
    };
    // Letters are stored in lower case and written in upper case. In "Ctrl++" the second plus is
    // the key itself, so the text cannot simply be split at every plus. Function keys are
    // consecutive: F1 is 0xffbe, so F12 is 0xffbe + 11 = 0xffc9.
    const std::vector<Case> cases = {
        {"Ctrl+Alt+L", {'l', KeyboardShortcut::control | KeyboardShortcut::alt}},
        {"Ctrl+Shift+Meta+Space",
         {0x20, KeyboardShortcut::control | KeyboardShortcut::shift | KeyboardShortcut::super}},
        {"Meta+F12", {0xffc9, KeyboardShortcut::super}},
        {"Alt+PgDown", {0xff56, KeyboardShortcut::alt}},
        {"Ctrl++", {'+', KeyboardShortcut::control}},
        {"Shift+!", {'!', KeyboardShortcut::shift}},
        {"F1", {0xffbe, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyboardShortcut::fromPortableText(c.text), c.shortcut) << c.text;
        EXPECT_EQ(c.shortcut.portableText(), c.text);
        EXPECT_EQ(KeyboardShortcut::fromJson(c.shortcut.json()), c.shortcut) << c.text;
    }
}

TEST(KeyboardShortcutTest, UnknownNamesAndOtherValuesAreNoShortcut) {
    // Modifier names are case-sensitive, a modifier needs a key after it, and function key numbers
    // have neither a zero nor a leading zero.
    for (const char* text : {"", "Ctrl+", "Hyper+L", "Ctrl+Launch", "F0", "F36", "F01", "ctrl+L"}) {
        EXPECT_EQ(KeyboardShortcut::fromPortableText(text), std::nullopt) << text;
    }
    EXPECT_EQ(KeyboardShortcut::fromJson(base::Json(nullptr)), std::nullopt);
    EXPECT_EQ(KeyboardShortcut::fromJson(base::Json::parse(R"({"keysym":32})")), std::nullopt);
}

} // namespace
} // namespace velmora::input
