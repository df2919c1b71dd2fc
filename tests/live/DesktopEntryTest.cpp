/*
 * Pins down how program arguments become an Exec value and come back, and which texts count as a
 * desktop entry. Two layers of escaping are at work: execValue quotes the arguments, and text()
 * escapes the resulting string again for the file. parse and execArguments undo them in reverse
 * order.
 */
#include "live/DesktopEntry.h"
#include "base/SystemError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::live {
namespace {

using Arguments = std::vector<std::string>;

// Through the whole file form: quoting, string escaping, parsing and unquoting.
Arguments roundTrip(const Arguments& arguments) {
    DesktopEntry entry;
    entry.set("Exec", DesktopEntry::execValue(arguments));
    const auto parsed = DesktopEntry::parse(entry.text());
    EXPECT_TRUE(parsed.has_value());
    const auto back = DesktopEntry::execArguments(parsed->value("Exec").value_or(""));
    EXPECT_TRUE(back.has_value());
    // A failed unquoting gives an empty list, which equals none of the cases, so the caller's
    // comparison fails as well.
    return back.value_or(Arguments{});
}

TEST(DesktopEntryTest, ExecArgumentsSurviveTheFileForm) {
    // After the plain first case come characters that mean something to the quoting, to the file's
    // lines or to Exec's field codes. The empty argument has to survive as an argument of its own,
    // and the leading space must not be trimmed like the blanks around a value.
    const std::vector<Arguments> cases = {
        {"/usr/bin/velmora"},
        {"/home/ann/My Apps/Velmora Launcher/velmora"},
        {"/opt/it's \"quoted\"/velmora"},
        {"/opt/$HOME/`id`/velmora"},
        {"/opt/back\\slash/velmora"},
        {"/opt/100%/velmora", "--flag=%u"},
        {"/opt/tab\there/new\nline", ""},
        {" /leading/space"},
    };
    for (const Arguments& arguments : cases) {
        EXPECT_EQ(roundTrip(arguments), arguments) << arguments.front();
    }
}

TEST(DesktopEntryTest, QuotesOnlyWhatNeedsItAsTheFormatSpells) {
    DesktopEntry entry;
    entry.set("Exec", DesktopEntry::execValue({"/home/ann/My Apps/velmora"}));
    EXPECT_EQ(entry.text(), "[Desktop Entry]\nExec=\"/home/ann/My Apps/velmora\"\n");
    EXPECT_EQ(DesktopEntry::execValue({"/usr/bin/velmora", "--x"}), "/usr/bin/velmora --x");
    // A backslash is escaped for the quotes and again for the string: four in the file.
    entry.set("Exec", DesktopEntry::execValue({"a\\b"}));
    // The C++ literal spells those four backslashes as eight.
    EXPECT_EQ(entry.text(), "[Desktop Entry]\nExec=\"a\\\\\\\\b\"\n");
    // execValue applies the quoting layer alone, so a single backslash stands before the dollar
    // sign here.
    EXPECT_EQ(DesktopEntry::execValue({"$x"}), "\"\\$x\"");
}

TEST(DesktopEntryTest, ReadsEntriesOthersWrote) {
    const auto entry = DesktopEntry::parse("# made by hand\n\n[Desktop Entry]\nType = Application\n"
                                           "Name=Velmora\r\nExec=velmora %U\n"
                                           "[Desktop Action New]\nExec=other\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->value("Type"), "Application");
    EXPECT_EQ(entry->value("Name"), "Velmora");
    // %U is a field code and not a literal argument, so it is dropped. The Exec of the second
    // group must not replace this one.
    EXPECT_EQ(DesktopEntry::execArguments(*entry->value("Exec")), Arguments{"velmora"});
    EXPECT_FALSE(entry->value("Missing").has_value());
}

TEST(DesktopEntryTest, RefusesWhatIsNoDesktopEntry) {
    EXPECT_FALSE(DesktopEntry::parse("").has_value());
    EXPECT_FALSE(DesktopEntry::parse("[Other]\nType=Application\n").has_value());
    // A key ahead of the first group header belongs to no group, so the text is refused although a
    // proper header follows.
    EXPECT_FALSE(DesktopEntry::parse("Type=Application\n[Desktop Entry]\n").has_value());
    EXPECT_FALSE(DesktopEntry::parse("[Desktop Entry]\njust words\n").has_value());
    EXPECT_FALSE(DesktopEntry::execArguments("\"/unclosed quote").has_value());
    EXPECT_FALSE(DesktopEntry::execArguments("\"bad \\q escape\"").has_value());
    // The format allows no '=' in the program's name, so no entry could start it.
    EXPECT_THROW(DesktopEntry::execValue({"/opt/a=b/velmora"}), base::SystemError);
}

} // namespace
} // namespace velmora::live
