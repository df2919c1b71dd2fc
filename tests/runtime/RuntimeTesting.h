#pragma once

#include "base/Executor.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/BundleFixture.h"
#include "catalog/CatalogChangeWatching.h"
#include "diagnostics/DiagnosticsTesting.h"
#include "features/launching/ApplicationOpening.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoding.h"
#include "platform/ui/WorkspaceIconProviding.h"
#include "presentation/display/FakeForegroundEnvironment.h"
#include "presentation/display/ForegroundContext.h"
#include "runtime/AppRuntime.h"
#include "runtime/RuntimePlatform.h"
#include "runtime/StoreDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::runtime::testing {

namespace fs = std::filesystem;

// An actor's executor that runs its work on the test's manual executor, so that one
// runUntilIdle() moves the whole run along.
class ForwardingExecutor final : public base::Executor {
public:
    explicit ForwardingExecutor(base::Executor& target) : target_(target) {}
    void post(std::function<void()> work) override { target_.post(std::move(work)); }
    bool isCurrent() const override { return target_.isCurrent(); }

private:
    base::Executor& target_;
};

// A folder watcher the test reports changes through.
class FakeCatalogWatcher final : public catalog::CatalogChangeWatching {
public:
    void start(std::vector<fs::path> roots, std::function<void()> onChange) override {
        this->roots = std::move(roots);
        this->onChange = std::move(onChange);
        ++starts;
    }
    void stop() override {
        onChange = nullptr;
        ++stops;
    }
    // One report, as the watcher's thread would send it.
    void report() const {
        if (onChange) {
            onChange();
        }
    }

    std::vector<fs::path> roots;
    std::function<void()> onChange;
    int starts = 0;
    int stops = 0;
};

// An opener that records what it was asked to open.
class RecordingOpener final : public launching::ApplicationOpening {
public:
    base::Task<void> open(core::AppRecord record) override {
        opened.push_back(record.id);
        co_return;
    }
    std::vector<std::string> opened;
};

// Decodes nothing: every application shows the generic icon.
class BlankDecoder final : public ui::ImageDecoding {
public:
    std::shared_ptr<const ui::Image> decodeFile(const std::string&, const Options&) const override {
        return nullptr;
    }
    std::shared_ptr<const ui::Image> decodeData(std::string_view, const Options&) const override {
        return nullptr;
    }
};

// A one-pixel generic icon for every file.
class PlainWorkspaceIcons final : public ui::WorkspaceIconProviding {
public:
    std::shared_ptr<const ui::Image> iconForFile(const std::filesystem::path&, int) const override {
        return nullptr;
    }
    std::shared_ptr<const ui::Image> genericApplicationIcon(int) const override {
        return ui::Image::make(1, 1, ui::ColorSpace::sRGB, {0xff808080u});
    }
};

constexpr std::int32_t kOwnPID = 100;
constexpr std::int32_t kEditorPID = 42;

// The lines of a text file; none when it cannot be read.
inline std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::string contentsOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

// A runtime over a throw-away home with an Applications folder, driven by one manual executor.
// The diagnostics log writes on its own thread; shut the run down before reading the log.
class RuntimeHarness : public ::testing::Test {
protected:
    // 2026-03-14 09:26:53 UTC, a Saturday.
    static constexpr auto kNow = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} +
                                 std::chrono::hours{9} + std::chrono::minutes{26} +
                                 std::chrono::seconds{53};

    RuntimeHarness() {
        addApp("Atlas Maps", "com.example.atlas");
        addApp("Beacon Mail", "com.example.beacon");
        fs::create_directories(home.path() / "tmp");
        ui::Screen screen;
        screen.id = "DP-1";
        screen.frame = base::Rect::make(0, 0, 1440, 900);
        screen.visibleFrame = screen.frame;
        windowServer.screenList = {screen};
        windowServer.mouse = {700, 450};
        auto environment =
            std::make_unique<presentation::testing::FakeForegroundEnvironment>(kOwnPID);
        desktop = environment.get();
        desktop->launch(kEditorPID);
        desktop->bringToFront(kEditorPID, false);
        foreground = std::make_unique<presentation::ForegroundContext>(std::move(environment));
        foreground->start();
    }
    // Ends the run as the program does: shut down, let the main thread finish what it holds,
    // then take the runtime down.
    ~RuntimeHarness() override {
        if (runtime) {
            runtime->shutdown();
            main.runUntilIdle();
            runtime.reset();
        }
    }

    // Adds Applications/`name`.app with `bundleID`.
    fs::path addApp(const std::string& name, const std::string& bundleID) {
        return catalog::testing::makeBundle(home.path() / "Applications", name + ".app",
                                            {{"CFBundleIdentifier", bundleID},
                                             {"CFBundleName", name},
                                             {"CFBundleExecutable", "run"}});
    }

    RuntimePlatform platform() {
        RuntimePlatform platform;
        platform.mainExecutor = &main;
        platform.mainScheduler = &main;
        platform.wallClock = &clock;
        platform.uptimeClock = &main;
        platform.fileSystem = &files;
        platform.makeWorker = [this] { return std::make_unique<ForwardingExecutor>(main); };
        platform.bundle = BundleInfo::mainBundle();
        platform.applicationSupport = home.path() / ".local" / "share";
        platform.homeDirectory = home.path();
        platform.temporaryRoot = home.path() / "tmp";
        platform.userDefaultsFolder = home.path() / ".config";
        platform.preferredLanguages = {"en"};
        platform.catalogWatcher = &watcher;
        platform.opener = opener;
        platform.foregroundContext = foreground.get();
        platform.windowServer = &windowServer;
        platform.imageDecoder = &decoder;
        platform.workspaceIcons = &workspaceIcons;
        platform.userID = ::getuid();
        return platform;
    }

    // Builds the runtime and runs its bootstrap for `mode` to the end.
    void start(LaunchMode mode = LaunchMode::normal()) {
        runtime = std::make_unique<AppRuntime>(platform());
        bootstrapHandle = base::startTask(main, runtime->bootstrap(mode));
        main.runUntilIdle();
    }

    fs::path storeDirectory() const {
        return home.path() / ".local" / "share" / std::string(StoreDirectory::defaultName);
    }
    fs::path dayFile() const { return storeDirectory() / "Logs" / "app-2026-03-14.log"; }
    // The messages of the day file, without time and category; shuts the run down first.
    std::vector<std::string> loggedMessages() {
        runtime->shutdown();
        std::vector<std::string> messages;
        for (const std::string& line : linesOf(dayFile())) {
            const std::size_t end = line.find("] ");
            messages.push_back(end == std::string::npos ? line : line.substr(end + 2));
        }
        return messages;
    }

    base::TemporaryDirectory home;
    base::ManualExecutor main;
    ui::testing::FakeWindowServer windowServer;
    BlankDecoder decoder;
    PlainWorkspaceIcons workspaceIcons;
    presentation::testing::FakeForegroundEnvironment* desktop = nullptr; // owned by foreground
    std::unique_ptr<presentation::ForegroundContext> foreground;
    diagnostics::testing::SettableClock clock{base::WallTime(kNow)};
    base::LiveFileSystem files;
    FakeCatalogWatcher watcher;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<AppRuntime> runtime;
    base::TaskHandle<void> bootstrapHandle;
};

} // namespace velmora::runtime::testing
