#pragma once

#include "base/ManualExecutor.h"
#include "platform/ui/Animator.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/View.h"
#include "presentation/display/DisplayCoordinator.h"
#include "presentation/display/FakeForegroundEnvironment.h"
#include "presentation/display/ForegroundContext.h"
#include "presentation/window/ActiveSpaceObserving.h"
#include "presentation/window/LauncherViewControlling.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"
#include "presentation/window/MenuBarCoverPanel.h"
#include "presentation/window/MenuBarInteraction.h"
#include "presentation/window/ScreenProviding.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation::testing {

// Screens the test attaches, detaches and resizes; it tells its observers when asked.
class FakeScreenProvider final : public ScreenProviding {
public:
    std::vector<ScreenInfo> screens() const override {
        std::vector<ScreenInfo> result;
        for (const ui::Screen& display : displays) {
            result.push_back(ScreenInfo{display.id, display.frame});
        }
        return result;
    }
    std::optional<ui::Screen> display(const base::Rect& frame) const override {
        for (const ui::Screen& display : displays) {
            if (display.frame == frame) {
                return display;
            }
        }
        return std::nullopt;
    }
    Cancel observeScreenParameters(std::function<void()> handler) const override {
        const int id = nextObserver_++;
        observers_[id] = std::move(handler);
        return [this, id] { observers_.erase(id); };
    }

    // Tells every observer that the screens changed.
    void changed() const {
        const auto observers = observers_;
        for (const auto& [id, handler] : observers) {
            handler();
        }
    }

    std::vector<ui::Screen> displays;

private:
    mutable std::map<int, std::function<void()>> observers_;
    mutable int nextObserver_ = 0;
};

// A display of `frame`, `id`, whose visible frame leaves `topStrip` points at the top.
inline ui::Screen display(std::string id, base::Rect frame, double topStrip = 0) {
    ui::Screen screen;
    screen.id = std::move(id);
    screen.frame = frame;
    screen.visibleFrame =
        base::Rect::make(frame.minX(), frame.minY(), frame.width(), frame.height() - topStrip);
    return screen;
}

// Desktop switches the test announces.
class FakeActiveSpaces final : public ActiveSpaceObserving {
public:
    Cancel observeActiveSpaceChanges(std::function<void()> handler) override {
        handler_ = std::move(handler);
        return [this] { handler_ = nullptr; };
    }
    void switchDesktop() const {
        if (handler_) {
            handler_();
        }
    }

private:
    std::function<void()> handler_;
};

// The launcher's content: a view with a backdrop layer, counting renders and backdrops.
class FakeViewController final : public LauncherViewControlling {
public:
    FakeViewController() { view_->layer().addSublayer(background_); }

    const std::shared_ptr<ui::View>& view() const override { return view_; }
    ui::Layer* backgroundLayer() const override { return background_.get(); }
    void render(bool animatedReflow) override { renders.push_back(animatedReflow); }
    void setBackgroundImage(std::shared_ptr<const ui::Image> image) override {
        backgrounds.push_back(std::move(image));
    }

    std::vector<bool> renders;
    std::vector<std::shared_ptr<const ui::Image>> backgrounds;

private:
    std::shared_ptr<ui::View> view_ = std::make_shared<ui::View>();
    std::shared_ptr<ui::Layer> background_ = ui::Layer::make();
};

// A 1×1 image standing in for a backdrop.
inline std::shared_ptr<const ui::Image> backdropImage() {
    return ui::Image::make(1, 1, ui::ColorSpace::sRGB, {0xff336699u});
}

constexpr std::int32_t kOwnPID = 100;
constexpr std::int32_t kEditorPID = 42;
constexpr std::int32_t kBrowserPID = 43;

// Two side-by-side screens (the left one with a 24-point top panel), the editor in front, and
// a controller over them on virtual time: the executor runs the timers, the media clock the
// display frames.
class WindowControllerFixture {
public:
    static constexpr base::Rect leftFrame = base::Rect::make(0, 0, 1000, 800);
    static constexpr base::Rect rightFrame = base::Rect::make(1000, 0, 800, 600);

    explicit WindowControllerFixture(LauncherWindowController::Options options = {}) {
        screens.displays = {display("DP-1", leftFrame, 24), display("HDMI-1", rightFrame)};
        windowServer.screenList = screens.displays;
        auto environment = std::make_unique<FakeForegroundEnvironment>(kOwnPID);
        desktop = environment.get();
        desktop->launch(kEditorPID);
        desktop->launch(kBrowserPID);
        desktop->bringToFront(kEditorPID, false);
        foreground = std::make_unique<ForegroundContext>(std::move(environment));
        foreground->start();
        MenuSampling sampling;
        sampling.pointer = [this] { return windowServer.mouse; };
        sampling.popups = [this] { return popups; };
        sampling.schedule = MenuSampling::live(windowServer, executor).schedule;
        if (!options.activeSpaces) {
            options.activeSpaces = &spaces;
        }
        controller = std::make_unique<LauncherWindowController>(
            LauncherWindowController::Services{&windowServer, &executor, &executor, &executor},
            viewController, coordinator, screens, *foreground, std::move(sampling),
            std::move(options));
    }

    // One display frame of `seconds`: the animator fires the running display links.
    void frame(double seconds = 1.0 / 60) {
        mediaClock.advance(seconds);
        animator.step();
    }
    // Frames until the coordinator stops settling; answers how many it took.
    int settle() {
        int frames = 0;
        while (coordinator.state().settling() && frames < 600) {
            frame();
            ++frames;
        }
        return frames;
    }
    // Shows the launcher with the pointer at `pointer` and lets it settle.
    void show(base::Point pointer = {500, 400}) {
        windowServer.mouse = pointer;
        coordinator.toggle();
        executor.runUntilIdle();
        settle();
        desktop->bringToFront(kOwnPID, false);
    }

    ui::ManualMediaClock mediaClock;
    ui::Animator animator{mediaClock};
    base::ManualExecutor executor{10};
    ui::testing::FakeWindowServer windowServer;
    FakeScreenProvider screens;
    FakeActiveSpaces spaces;
    FakeForegroundEnvironment* desktop = nullptr; // owned by the foreground context
    std::unique_ptr<ForegroundContext> foreground;
    DisplayCoordinator coordinator{[this] { return reduceMotion; }, true};
    FakeViewController viewController;
    std::vector<MenuBarInteraction::Popup> popups;
    bool reduceMotion = false;
    std::unique_ptr<LauncherWindowController> controller;
};

} // namespace velmora::presentation::testing
