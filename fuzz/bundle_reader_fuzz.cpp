// A bundle from another program: the input is its Info.plist (first byte even) or its English
// InfoPlist.strings (first byte odd), read through the bundle reader as a scan reads it.
#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"
#include "catalog/BundleReader.h"
#include "catalog/InfoDictionary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

using namespace velmora;

namespace {

// Hands each input first to the matching InfoDictionary parser and then, as a file inside a bundle
// directory, to the bundle reader. One static Bundle serves all runs, so the directory tree is
// created once and each run only rewrites files in it. The members depend on their order: root is
// built from folder, and reader is given fileSystem.
struct Bundle {
    base::TemporaryDirectory folder;
    std::filesystem::path root = folder.path() / "Fuzz.app";
    base::LiveFileSystem fileSystem;
    catalog::BundleReader reader{fileSystem, {"en"}};

    Bundle() { std::filesystem::create_directories(root / "Contents/Resources/en.lproj"); }

    void write(const std::filesystem::path& file, std::string_view bytes) const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bundle bundle;
    if (size == 0) {
        return 0;
    }
    // The first byte only selects the format and is not part of the content, so a one-byte input
    // tests an empty file.
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        catalog::InfoDictionary::fromPropertyList(bytes);
        bundle.write(bundle.root / "Contents/Info.plist", bytes);
    } else {
        catalog::InfoDictionary::fromStringsTable(bytes);
        // A fixed, well-formed property list replaces what an earlier even input left here, so its
        // bytes cannot influence this run.
        bundle.write(bundle.root / "Contents/Info.plist",
                     "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key>"
                     "<string>Fuzz</string></dict></plist>");
        bundle.write(bundle.root / "Contents/Resources/en.lproj/InfoPlist.strings", bytes);
    }
    bundle.reader.read(bundle.root);
    return 0;
}
