// From one pinch sample to the launcher window's next composited frame, in-process: the sample
// goes through the runtime's sample route to the display coordinator, the window controller
// follows the new progress (opacity and scale), and the Qt backend composites the window's layer
// tree over the demo home's first page. Measured beside the composite of an unchanged window
// (the floor) and the sample's way to the window without the composite.
// Ours first: Qt's keyword macros (emit) would otherwise rewrite their declarations.
#include "runtime/AppRuntime.h"

#include "QtBenchmarkMain.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ManualMediaClock.h"
#include "presentation/display/ForegroundContext.h"
#include "presentation/display/InertForegroundEnvironment.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace velmora {
namespace {

class ForwardingExecutor final : public base::Executor {
public:
    explicit ForwardingExecutor(base::Executor& target) : target_(target) {}
    void post(std::function<void()> work) override { target_.post(std::move(work)); }
    bool isCurrent() const override { return target_.isCurrent(); }

private:
    base::Executor& target_;
};

// A run over a copy of the demo home with the launcher shown halfway by a pinch.
class PinchingRun {
public:
    PinchingRun()
        : animator_(mediaClock_), server_(main_, &animator_),
          foreground_(std::make_unique<presentation::InertForegroundEnvironment>(1)) {
        std::filesystem::copy(VELMORA_DEMO_HOME, home_.path(),
                              std::filesystem::copy_options::recursive);
        runtime::RuntimePlatform platform;
        platform.mainExecutor = &main_;
        platform.mainScheduler = &main_;
        platform.wallClock = &wallClock_;
        platform.uptimeClock = &main_;
        platform.fileSystem = &files_;
        platform.makeWorker = [this] { return std::make_unique<ForwardingExecutor>(main_); };
        platform.bundle = runtime::BundleInfo::mainBundle();
        platform.applicationSupport = home_.path() / ".local" / "share";
        platform.homeDirectory = home_.path();
        platform.temporaryRoot = home_.path();
        platform.preferredLanguages = {"en"};
        platform.foregroundContext = &foreground_;
        platform.windowServer = &server_;
        platform.imageDecoder = &decoder_;
        platform.workspaceIcons = &icons_;
        platform.input.recorder = std::make_shared<Silent>();
        runtime_ = std::make_unique<runtime::AppRuntime>(std::move(platform));
        const base::TaskHandle<void> bootstrap =
            base::startTask(main_, runtime_->bootstrap(runtime::LaunchMode::normal()));
        main_.runUntilIdle();
        session_ = base::Uuid::random();
        runtime_->input().consumeMeasured(
            {session_, 1, 0, 0, input::PinchDirection::inward, input::GesturePhase::began});
        step();
    }
    ~PinchingRun() {
        runtime_->shutdown();
        main_.runUntilIdle();
    }

    bool isShown() const { return runtime_->windowController()->window().isVisible(); }
    // One more sample of the pinch, the progress going back and forth around half.
    void step() {
        time_ += 1.0 / 120;
        const double delta = (++count_ % 2 == 0) ? 0.45 : 0.55;
        runtime_->input().consumeMeasured({session_, time_, delta, 0, input::PinchDirection::inward,
                                           input::GesturePhase::changed});
    }
    QImage composite() const {
        return qt::QtWindowServer::renderToImage(runtime_->windowController()->window());
    }

private:
    class Silent final : public input::InputDiagnosticsRecording {
    public:
        void record(const input::InputDiagnosticsEntry&) override {}
    };

    base::TemporaryDirectory home_;
    base::ManualExecutor main_;
    base::LiveWallClock wallClock_;
    base::LiveFileSystem files_;
    ui::ManualMediaClock mediaClock_;
    ui::Animator animator_;
    qt::QtWindowServer server_;
    qt::QtImageDecoder decoder_;
    qt::QtWorkspaceIcons icons_;
    presentation::ForegroundContext foreground_;
    std::unique_ptr<runtime::AppRuntime> runtime_;
    base::Uuid session_;
    double time_ = 1;
    int count_ = 0;
};

void BM_CompositeAlone(benchmark::State& state) {
    PinchingRun run;
    if (!run.isShown()) {
        state.SkipWithError("the launcher did not show");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(run.composite());
    }
}
BENCHMARK(BM_CompositeAlone)->Unit(benchmark::kMillisecond);

// The sample's way to the window alone: the route, the coordinator and the window controller.
void BM_PinchSampleAlone(benchmark::State& state) {
    PinchingRun run;
    if (!run.isShown()) {
        state.SkipWithError("the launcher did not show");
        return;
    }
    for (auto _ : state) {
        run.step();
    }
}
BENCHMARK(BM_PinchSampleAlone)->Unit(benchmark::kMicrosecond);

void BM_PinchSampleToComposite(benchmark::State& state) {
    PinchingRun run;
    if (!run.isShown()) {
        state.SkipWithError("the launcher did not show");
        return;
    }
    for (auto _ : state) {
        run.step();
        benchmark::DoNotOptimize(run.composite());
    }
}
BENCHMARK(BM_PinchSampleToComposite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
