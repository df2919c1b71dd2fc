/*
 * Checks how the configuration, data and download folders are worked out from an Environment that
 * each test fills by hand. The first two tests need no disk, since they compare plain paths and
 * parsed text. The last one builds a home in a temporary directory and changes it step by step, so
 * each expectation there rests on what the steps before it left behind.
 */
#include "live/XdgDirectories.h"
#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using Environment = XdgDirectories::Environment;

TEST(XdgDirectoriesTest, TheBaseFoldersFallBackToTheHomeAndIgnoreRelativePaths) {
    Environment environment;
    environment.home = "/home/ann";
    EXPECT_EQ(XdgDirectories::configHome(environment), fs::path("/home/ann/.config"));
    EXPECT_EQ(XdgDirectories::dataHome(environment), fs::path("/home/ann/.local/share"));

    environment.xdgConfigHome = "/cfg";
    // A relative value counts as unset, so the data folder stays at the home's default while the
    // absolute configuration value wins.
    environment.xdgDataHome = "relative/data";
    EXPECT_EQ(XdgDirectories::configHome(environment), fs::path("/cfg"));
    EXPECT_EQ(XdgDirectories::dataHome(environment), fs::path("/home/ann/.local/share"));

    // With a relative home there is no fallback left for the data folder; the configuration folder
    // needs none, as its own variable is absolute.
    environment.home = "relative";
    EXPECT_EQ(XdgDirectories::dataHome(environment), std::nullopt);
    EXPECT_EQ(XdgDirectories::configHome(environment), fs::path("/cfg"));
}

TEST(XdgDirectoriesTest, ReadsTheDownloadLineOfUserDirs) {
    struct Case {
        const char* text;
        std::optional<fs::path> folder;
    };
    // The value must be quoted and absolute once $HOME is replaced. $HOME counts only as a whole
    // path step, so $HOMEWORK/x is refused. A backslash keeps the next character literally, and
    // the last of two matching lines wins.
    const std::vector<Case> cases = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", fs::path("/home/ann/Downloads")},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOWNLOAD_DIR = \"/data/dl\"  \n",
         fs::path("/data/dl")},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Mes \\\"t\\$l\\\\\"\n", fs::path("/home/ann/Mes \"t$l\\")},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", fs::path("/home/ann")},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=$HOME/Downloads\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"relative\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"/first\"\nXDG_DOWNLOAD_DIR=\"/last\"\n", fs::path("/last")},
        {"", std::nullopt},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(XdgDirectories::userDirectory(item.text, "XDG_DOWNLOAD_DIR", "/home/ann"),
                  item.folder)
            << item.text;
    }
}

TEST(XdgDirectoriesTest, TheDownloadFolderMustBeAFolderOtherThanTheHome) {
    const base::TemporaryDirectory home;
    const base::LiveFileSystem files;
    Environment environment;
    environment.home = home.path().string();
    // The home has no Downloads folder yet, and a default that does not exist is not answered.
    EXPECT_EQ(XdgDirectories::downloadFolder(environment, files), std::nullopt);

    fs::create_directory(home.path() / "Downloads");
    EXPECT_EQ(XdgDirectories::downloadFolder(environment, files), home.path() / "Downloads");

    fs::create_directories(home.path() / ".config");
    fs::create_directory(home.path() / "Téléchargements");
    // The temporary stream closes at the end of the statement, so the line is on disk before it is
    // read. Downloads still exists, so the next check shows that the file outranks the default.
    std::ofstream(home.path() / ".config/user-dirs.dirs")
        << "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n";
    EXPECT_EQ(XdgDirectories::downloadFolder(environment, files), home.path() / "Téléchargements");

    // The convention switches a folder off by naming the home itself.
    std::ofstream(home.path() / ".config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/\"\n";
    EXPECT_EQ(XdgDirectories::downloadFolder(environment, files), std::nullopt);
}

} // namespace
} // namespace velmora::live
