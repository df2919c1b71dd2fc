// The earlier launcher's database as bytes on disk, read as the probe reads its private copy.
#include "base/TemporaryDirectory.h"
#include "legacy/LegacyDatabase.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static base::TemporaryDirectory folder;
    const std::filesystem::path path = folder.path() / "db";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    legacy::LegacyDatabase::read(path);
    std::filesystem::remove(folder.path() / "db-journal");
    return 0;
}
