/*
 * Checks which URIs are accepted as a desktop picture and that the provider finds the one a
 * desktop has set. The first test puts one file of each kind on disk and asks the static
 * pictureFile(). The second compiles a small settings schema, points GSettings at it through the
 * environment, and only then creates the provider.
 */
#include "live/GioDesktopPictureProvider.h"

#include "base/TemporaryDirectory.h"
#include "live/XvfbServer.h"
#include "platform/ui/Screen.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

std::string fileUri(const std::filesystem::path& path) {
    return "file://" + path.string();
}

TEST(GioDesktopPictureProviderTest, OnlyAFileUriOfABoundedRegularFileIsAPicture) {
    base::TemporaryDirectory folder;
    const auto picture = folder.path() / "dunes picture.png";
    std::ofstream(picture) << "png";
    const auto huge = folder.path() / "huge.png";
    std::ofstream(huge).close();
    // Grows the empty file to one byte past the limit without writing any data.
    std::filesystem::resize_file(huge, GioDesktopPictureProvider::largestPictureBytes + 1);
    const auto pipe = folder.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto link = folder.path() / "link.png";
    std::filesystem::create_symlink(picture, link);

    struct Case {
        std::string uri;
        std::optional<std::filesystem::path> expected;
    };
    // The first case shows that %20 is decoded to a space. For the symbolic link the expected path
    // is the link itself, not its target.
    const Case cases[] = {
        {"file://" + folder.path().string() + "/dunes%20picture.png", picture},
        {fileUri(link), link},
        {fileUri(folder.path()), std::nullopt}, // a folder
        {fileUri(pipe), std::nullopt},          // never opened: it could block
        {fileUri(huge), std::nullopt},          // over the bound
        {fileUri(folder.path() / "gone.png"), std::nullopt},
        {"https://example.invalid/dunes.png", std::nullopt},
        {picture.string(), std::nullopt}, // a bare path is no URI
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GioDesktopPictureProvider::pictureFile(c.uri), c.expected) << c.uri;
    }
}

// The settings a GNOME desktop would hold, from a schema compiled for this test, read through
// the memory backend.
TEST(GioDesktopPictureProviderTest, ReadsTheBackgroundSettingOfTheDesktop) {
    base::TemporaryDirectory folder;
    const auto picture = folder.path() / "wallpaper.png";
    std::ofstream(picture) << "png";
    std::ofstream(folder.path() / "org.gnome.desktop.background.gschema.xml")
        << "<schemalist><schema id=\"org.gnome.desktop.background\" "
           "path=\"/org/gnome/desktop/background/\"><key name=\"picture-uri\" type=\"s\">"
           "<default>'"
        << fileUri(picture) << "'</default></key></schema></schemalist>\n";
    const pid_t compiler = testing::spawn({"glib-compile-schemas", folder.path().string()});
    int status = 0;
    // The pid is tested first, since waitpid() with -1 would wait for any child at all. A status
    // of 0 means a normal exit with code 0.
    if (compiler <= 0 || ::waitpid(compiler, &status, 0) != compiler || status != 0) {
        GTEST_SKIP() << "glib-compile-schemas is not available";
    }
    ::setenv("GSETTINGS_SCHEMA_DIR", folder.path().c_str(), 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);

    // GSettings reads both variables when it is first used, so they have to be set by now. The
    // memory backend starts out empty, and the key therefore yields the schema's default, which is
    // the picture.
    const GioDesktopPictureProvider provider;
    EXPECT_EQ(provider.desktopPicture(ui::Screen{}), picture);
}

} // namespace
} // namespace velmora::live
