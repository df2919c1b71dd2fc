/*
 * Checks that a process is recognised by its number together with its start time, both taken from
 * a /proc layout. The tests write a stat file for process 42, read an identity from it, then
 * replace or remove the file and ask whether that same process still runs. The last test does this
 * with the real /proc.
 */
#include "live/ProcessIdentity.h"

#include "base/TemporaryDirectory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

// A stat line of a process named `name` in `state`, started `startTime` ticks after boot.
std::string statLine(const std::string& name, char state, unsigned long long startTime) {
    // The name is field 2 and the state field 3. The loop fills fields 4 to 21 with their own
    // numbers, so the start time lands in field 22, and a parser one field off would return 21 or
    // 4096.
    std::string line = "42 (" + name + ") " + state;
    for (int field = 4; field <= 21; ++field) {
        line += " " + std::to_string(field);
    }
    return line + " " + std::to_string(startTime) + " 4096 12 18446744073709551615\n";
}

class ProcessIdentityTest : public ::testing::Test {
protected:
    void writeStat(const std::string& line) {
        fs::create_directories(proc / "42");
        std::ofstream(proc / "42" / "stat") << line;
    }

    base::TemporaryDirectory folder;
    fs::path proc = folder.path() / "proc";
};

TEST_F(ProcessIdentityTest, ARecycledIdentifierIsAnotherProcess) {
    writeStat(statLine("Text Editor", 'S', 5000));
    const auto editor = ProcessIdentity::read(42, proc);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->startTime(), 5000u);
    EXPECT_TRUE(editor->isRunning());

    writeStat(statLine("sh", 'R', 9000)); // the editor quit, and its identifier was reused
    EXPECT_FALSE(editor->isRunning());
    fs::remove_all(proc / "42");
    EXPECT_FALSE(editor->isRunning());
}

TEST_F(ProcessIdentityTest, NamesWithParenthesesAndBlanksAreSkippedWhole) {
    // Fields must be counted from the last closing parenthesis. Counting from the first would take
    // "b" for the state and read 20 as the start time.
    writeStat(statLine("a) b (c", 'S', 7000));
    const auto odd = ProcessIdentity::read(42, proc);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->startTime(), 7000u);
}

TEST_F(ProcessIdentityTest, ExitedOrUnreadableProcessesHaveNoIdentity) {
    EXPECT_FALSE(ProcessIdentity::read(42, proc)); // no such process
    EXPECT_FALSE(ProcessIdentity::read(0, proc));
    EXPECT_FALSE(ProcessIdentity::read(-1, proc));
    writeStat(statLine("zombie", 'Z', 5000));
    EXPECT_FALSE(ProcessIdentity::read(42, proc));
    // This line ends at field 6, short of the start time in field 22.
    writeStat("42 (cut short) S 1 2 3\n");
    EXPECT_FALSE(ProcessIdentity::read(42, proc));

    writeStat(statLine("editor", 'S', 5000));
    const auto editor = ProcessIdentity::read(42, proc);
    ASSERT_TRUE(editor);
    // The start time is unchanged, so the state Z alone must make the answer false.
    writeStat(statLine("editor", 'Z', 5000)); // it exited and waits to be reaped
    EXPECT_FALSE(editor->isRunning());
}

TEST(ProcessIdentityLiveTest, ThisProcessIsRunning) {
    const auto self = ProcessIdentity::read(static_cast<std::int32_t>(::getpid()));
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->isRunning());
}

} // namespace
} // namespace velmora::live
