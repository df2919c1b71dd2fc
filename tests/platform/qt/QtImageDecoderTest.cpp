/*
 * Builds a small, well-formed ICNS file in memory, damages one length field at a time and checks
 * that QtImageDecoder refuses each result. A second test writes the intact file to disk to check
 * the size limit and the refusal of a directory. The byte offsets used in the damage table depend
 * on the exact layout icnsFile produces, so the two must change together.
 */
#include "platform/qt/QtImageDecoder.h"

#include "base/TemporaryDirectory.h"
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace velmora::qt {
namespace {

namespace fs = std::filesystem;

// Overwrites four bytes in place, highest first; the string must already reach at + 4. The cast to
// char keeps the low eight bits of each shifted value.
void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// The type must be four characters long, because the length is written at offset 4. That length
// counts the 8-byte header as well as the data.
std::string block(const std::string& type, const std::string& data) {
    std::string out = type + std::string(4, '\0') + data;
    putBigEndian32(out, 4, static_cast<std::uint32_t>(out.size()));
    return out;
}

// An ICNS file with a table of contents and one 64-pixel PNG entry: header at 0, the table at
// 8 (its one entry at 16), the entry's block at 24.
std::string icnsFile() {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string entry = block("ic07", png.toStdString());
    // The table lists each entry by a copy of its 8-byte header, so one entry makes a table of 8 +
    // 8 = 16 bytes.
    const std::string table = block("TOC ", entry.substr(0, 8));
    return block("icns", table + entry);
}

ui::ImageDecoding::Options iconOptions() {
    ui::ImageDecoding::Options options;
    options.maximumPixelSize = 64;
    options.allocationLimitBytes = 32 << 20;
    return options;
}

TEST(QtImageDecoderTest, RefusesIcnsFilesWhoseBlocksOverrunThem) {
    const QtImageDecoder decoder;
    const std::string sound = icnsFile();
    // Proves that the undamaged file decodes, so the refusals below come from the patched bytes.
    ASSERT_TRUE(decoder.decodeData(sound, iconOptions()));

    // Works on a fresh copy each time, so a case holds exactly one wrong length.
    const auto patched = [&sound](std::size_t at, std::uint32_t length) {
        std::string bytes = sound;
        putBigEndian32(bytes, at, length);
        return bytes;
    };
    const auto size = static_cast<std::uint32_t>(sound.size());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Offset 4 holds the file's length, 12 the table's, 20 the length the table gives for the
    // entry and 28 the entry's own. The entry starts at 24, so size - 24 is its true length and
    // one more overruns. A table length of 20 leaves 12 bytes of data, which is no multiple of 8.
    const Case cases[] = {
        {"a table entry past the end", patched(20, 0x7fffffff)},
        {"a table entry shorter than its header", patched(20, 0)},
        {"a table entry one byte too long", patched(20, size - 24 + 1)},
        {"a block past the end", patched(28, size)},
        {"a block shorter than its header", patched(28, 4)},
        {"a header longer than the file", patched(4, size + 1)},
        {"a table that is no list of headers", patched(12, 20)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decoder.decodeData(c.bytes, iconOptions())) << c.what;
    }

    // The damaged icon found in the wild: the table gives ic10 a length of 0x7fffffff.
    EXPECT_FALSE(decoder.decodeFile(VELMORA_QT_FIXTURES "/icon-toc-lies.icns", iconOptions()));
}

TEST(QtImageDecoderTest, ReadsOnlyRegularFilesWithinTheSizeLimit) {
    const QtImageDecoder decoder;
    const base::TemporaryDirectory folder;
    const fs::path file = folder.path() / "AppIcon.icns";
    const std::string bytes = icnsFile();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // decoding.
    std::ofstream(file, std::ios::binary) << bytes;

    ui::ImageDecoding::Options options = iconOptions();
    // The limit is inclusive: a file of exactly this size is read, and a limit one byte lower
    // refuses it.
    options.fileSizeLimitBytes = bytes.size();
    EXPECT_TRUE(decoder.decodeFile(file.string(), options));
    options.fileSizeLimitBytes = bytes.size() - 1;
    EXPECT_FALSE(decoder.decodeFile(file.string(), options));
    EXPECT_FALSE(decoder.decodeFile(folder.path().string(), iconOptions()));
}

} // namespace
} // namespace velmora::qt
