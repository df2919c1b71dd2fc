/*
 * Tests what the input side reports about itself: short descriptions, version line, file digests
 * and the JSON record written to standard output. An environment object supplies bundle values,
 * paths and loaded images, so tests replace these with temporary files and fixed text. A record is
 * encoded to one JSON line first, and the recorder then marks it and passes it on. A record that
 * cannot be encoded yields no line.
 */
#include "input/InputDiagnostics.h"
#include "base/Json.h"
#include "base/TemporaryDirectory.h"
#include "input/StdoutDiagnosticsRecorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace velmora::input {
namespace {

// SHA-256 of "abc".
constexpr const char* kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The stream is a temporary, so it is closed at the end of the statement and the bytes can be read
// back by the next one. Binary mode keeps them exact, which the digests depend on, and opening the
// file again replaces its old content.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(InputDiagnosticsTest, DescribesEachReadiness) {
    EXPECT_EQ(InputDiagnostics::describe(InputReadiness::unavailable("input stopped")),
              "unavailable(input stopped)");
    EXPECT_EQ(InputDiagnostics::describe(InputReadiness::verified("42")), "verified(deviceID:42)");
    EXPECT_EQ(InputDiagnostics::describe(InputReadiness::permissionRequired()),
              "permissionRequired");
    EXPECT_EQ(InputDiagnostics::describe(InputReadiness::observing()), "observing");
}

// The bundle has a short version but no build number, so the build appears as a question mark and
// the other fields keep their places.
TEST(InputDiagnosticsTest, VersionSummaryMarksMissingBundleValues) {
    InputDiagnostics::Environment environment;
    environment.bundle.shortVersion = "1.4";
    environment.osVersion = "Debian 12";
    environment.hardwareModel = "ThinkPad";
    EXPECT_EQ(InputDiagnostics(environment).versionSummary(),
              "version=1.4 build=? os=Debian 12 model=ThinkPad arch=x86_64");
}

TEST(InputDiagnosticsTest, DigestsAreComputedOnceOrFallBack) {
    base::TemporaryDirectory folder;
    const auto executable = folder.path() / "velmora";
    writeFile(executable, "abc");
    InputDiagnostics::Environment environment;
    environment.executablePath = executable;
    InputDiagnostics diagnostics(environment);
    EXPECT_EQ(diagnostics.executableSHA256(), kAbcDigest);
    writeFile(executable, "changed");
    EXPECT_EQ(diagnostics.executableSHA256(), kAbcDigest) << "computed once per run";

    // The checks from here on build new objects, because the first one holds on to the digest it
    // has computed. A missing file and an unset path both give "unknown", while an absent debug
    // image is "notApplicable".
    environment.executablePath = folder.path() / "missing";
    EXPECT_EQ(InputDiagnostics(environment).executableSHA256(), "unknown");
    environment.executablePath.reset();
    EXPECT_EQ(InputDiagnostics(environment).executableSHA256(), "unknown");
    EXPECT_EQ(InputDiagnostics(environment).debugDylibSHA256(), "notApplicable");
    EXPECT_FALSE(InputDiagnostics(environment).enumeratedMultitouchDevices().has_value());
}

TEST(InputDiagnosticsTest, TheDebugImageIsTheFirstReadableOneOfTheExecutablesName) {
    base::TemporaryDirectory folder;
    writeFile(folder.path() / "Launcher.debug.dylib", "abc");
    writeFile(folder.path() / "Velmora.debug.dylib", "other");
    InputDiagnostics::Environment environment;
    environment.bundle.executableName = "Launcher";
    // The second path has the right name but no file behind it, and the third is readable but
    // named after another executable. The search must pass over both and reach the fourth, whose
    // content is "abc".
    environment.loadedImagePaths = [&] {
        return std::vector<std::string>{"/usr/lib/libc.so.6",
                                        (folder.path() / "gone" / "Launcher.debug.dylib").string(),
                                        (folder.path() / "Velmora.debug.dylib").string(),
                                        (folder.path() / "Launcher.debug.dylib").string()};
    };
    EXPECT_EQ(InputDiagnostics(environment).debugDylibSHA256(), kAbcDigest);

    environment.loadedImagePaths = [] { return std::vector<std::string>{"/usr/lib/libc.so.6"}; };
    EXPECT_EQ(InputDiagnostics(environment).debugDylibSHA256(), "notApplicable");
}

// A new record for each call, which tests may change freely. Optional fields such as the note and
// the sampling times stay unset, so the tests can tell absent keys from present ones.
InputDiagnosticsEntry sampleEntry() {
    InputDiagnosticsEntry entry;
    entry.timestamp = "2026-03-14T09:30:05Z";
    entry.event = "providerStart";
    entry.pid = 4242;
    entry.provider = "systemEvents";
    entry.tapStatus = "notCreated (accessibility / listen-event access not granted for this build)";
    entry.readiness = "observing";
    entry.conflictingLauncherClaimants = {17, 18};
    entry.deviceIDs = {"7"};
    return entry;
}

TEST(InputDiagnosticsEntryTest, IsOneCompactObjectInFieldOrderWithoutAbsentKeys) {
    const auto json = sampleEntry().json();
    ASSERT_TRUE(json.has_value());
    // The record is written as one line of output, so a line feed inside it would split it in two.
    EXPECT_EQ(json->find('\n'), std::string::npos);
    // rfind with position 0 can match at the start alone, so this is a prefix check.
    EXPECT_EQ(json->rfind("{\"timestamp\":\"2026-03-14T09:30:05Z\",\"event\":\"providerStart\","
                          "\"pid\":4242,",
                          0),
              0u)
        << *json;
    const base::Json parsed = base::parseJson(*json);
    std::vector<std::string> keys;
    // Parsed a second time as ordered_json, because the default nlohmann type sorts its keys and
    // would hide the order being checked.
    const auto ordered = nlohmann::ordered_json::parse(*json);
    for (const auto& [key, value] : ordered.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "timestamp", "event", "pid", "executableSHA256", "osVersion", "arch",
                        "provider", "permissionListenEventAccess", "tapStatus", "readiness",
                        "eventCount", "contactFrameCount", "fourContactFrameCount",
                        "recognizedSessionCount", "conflictingLauncherClaimants", "plannedContact",
                        "debugDylibSHA256", "deviceIDs"}));
    EXPECT_EQ(parsed["conflictingLauncherClaimants"], base::Json::parse("[17,18]"));
    EXPECT_EQ(parsed["tapStatus"], sampleEntry().tapStatus);

    InputDiagnosticsEntry full = sampleEntry();
    full.bundleID = "com.quillhaven.velmora";
    full.samplingStart = "2026-03-14T09:30:00Z";
    full.enumeratedDeviceCount = 1;
    full.reduceMotionSystemValue = false;
    full.note = "line one\nline \"two\"";
    const auto fullJson = full.json();
    ASSERT_TRUE(fullJson.has_value());
    EXPECT_EQ(fullJson->find('\n'), std::string::npos) << "a note cannot break the line";
    const base::Json fullParsed = base::parseJson(*fullJson);
    EXPECT_EQ(fullParsed["note"], "line one\nline \"two\"");
    EXPECT_EQ(fullParsed["enumeratedDeviceCount"], 1);
    // Setting the start of the sampling does not bring in its end: an unset field has no key at
    // all, not even a null.
    EXPECT_FALSE(fullParsed.contains("samplingEnd"));

    InputDiagnosticsEntry broken = sampleEntry();
    // These bytes are not valid UTF-8, which JSON text requires, so encoding answers nothing.
    broken.note = std::string("\xff\xfe");
    EXPECT_FALSE(broken.json().has_value());
}

TEST(StdoutDiagnosticsRecorderTest, WritesOneMarkedLinePerEncodableRecord) {
    std::vector<std::string> lines;
    StdoutDiagnosticsRecorder recorder([&](std::string_view line) { lines.emplace_back(line); });
    recorder.record(sampleEntry());
    InputDiagnosticsEntry broken = sampleEntry();
    // 0xC3 opens a two-byte UTF-8 sequence that never finishes, so this record cannot be encoded
    // and its line is left out.
    broken.event = std::string("\xc3");
    recorder.record(broken);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("INPUT-DIAGNOSTICS {", 0), 0u);
    EXPECT_EQ(lines[0].find('\n'), lines[0].size() - 1) << "one line feed, at the end";
    // The marker "INPUT-DIAGNOSTICS" has 17 characters and a space follows, so the object starts
    // at index 18.
    EXPECT_EQ(base::parseJson(lines[0].substr(18)), base::parseJson(*sampleEntry().json()));
}

TEST(StdoutDiagnosticsRecorderTest, AClosedPipeOnStandardOutputDropsTheLineQuietly) {
    // Flushed before the descriptor is swapped; otherwise earlier test output still in the buffer
    // could end up in the broken pipe.
    std::fflush(stdout);
    // Keeps the real standard output so that it can be put back. No expectation stands between the
    // swap and the restore, since a failure message would go into the pipe as well.
    const int savedOutput = ::dup(STDOUT_FILENO);
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]); // nobody reads
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[1]);

    StdoutDiagnosticsRecorder().record(sampleEntry()); // would raise SIGPIPE and end the run

    ::dup2(savedOutput, STDOUT_FILENO);
    ::close(savedOutput);
    // Getting here is the result: the process has survived the write.
    SUCCEED();
}

} // namespace
} // namespace velmora::input
