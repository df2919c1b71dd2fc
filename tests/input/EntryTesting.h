#pragma once

#include "input/GlobalShortcutCenter.h"
#include "input/PointerMotionMonitoring.h"
#include "input/WorkspaceApplicationObserving.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmora::input::testing {

// Running applications the test starts and quits.
class FakeWorkspace final : public WorkspaceApplicationObserving {
public:
    struct Observer {
        std::string bundleIdentifier;
        // True to hear of starts, false to hear of quits; an observer gets one kind, not both.
        bool launches;
        std::function<void()> handler;
    };

    std::unique_ptr<WorkspaceObservation> add(const std::string& bundleIdentifier, bool launches,
                                              std::function<void()> handler) override {
        // Numbers are not reused, so destroying an old token cannot remove an observer that was
        // added later.
        const int id = nextID_++;
        observers_[id] = Observer{bundleIdentifier, launches, std::move(handler)};
        return std::make_unique<Token>(*this, id);
    }
    std::vector<std::int32_t> runningPIDs(const std::string& bundleIdentifier) const override {
        std::vector<std::int32_t> pids;
        for (const auto& [pid, identifier] : running) {
            // A pid in the terminated set is left out although it is still in the running list.
            // This models a process that has ended before its entry is gone, with no notification
            // sent.
            if (identifier == bundleIdentifier && terminated.count(pid) == 0) {
                pids.push_back(pid);
            }
        }
        return pids;
    }

    // A process of `bundleIdentifier` starts (or ends), and the observers hear of it.
    void launch(std::int32_t pid, const std::string& bundleIdentifier) {
        // Added before the observers are told, so a handler that asks for the running pids already
        // finds the new one.
        running.emplace_back(pid, bundleIdentifier);
        notify(bundleIdentifier, true);
    }
    void quit(std::int32_t pid) {
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first == pid) {
                // Copied because erasing the entry destroys the string. The entry goes before the
                // notification, so handlers see the process as gone, and the return avoids using
                // the erased iterator. An unknown pid does nothing.
                const std::string identifier = it->second;
                running.erase(it);
                notify(identifier, false);
                return;
            }
        }
    }
    std::size_t observerCount() const { return observers_.size(); }

    std::vector<std::pair<std::int32_t, std::string>> running = {};
    std::set<std::int32_t> terminated = {};

private:
    class Token final : public WorkspaceObservation {
    public:
        Token(FakeWorkspace& workspace, int id) : workspace_(workspace), id_(id) {}
        ~Token() override { workspace_.observers_.erase(id_); }

    private:
        FakeWorkspace& workspace_;
        int id_;
    };

    void notify(const std::string& bundleIdentifier, bool launches) {
        // The matching handlers are copied first because a handler may add or drop an observation,
        // which changes the map. One whose observer is dropped during the round still runs in that
        // round.
        std::vector<std::function<void()>> handlers;
        for (const auto& [id, observer] : observers_) {
            if (observer.bundleIdentifier == bundleIdentifier && observer.launches == launches) {
                handlers.push_back(observer.handler);
            }
        }
        for (const auto& handler : handlers) {
            handler();
        }
    }

    std::map<int, Observer> observers_ = {};
    int nextID_ = 0;
};

// The shortcut component, in memory.
class FakeShortcutCenter final : public GlobalShortcutCenter {
public:
    void onKeyDown(std::string_view name, std::function<void()> handler) override {
        // Handlers add up under a name; a second registration does not replace the first.
        // Registering does not enable the shortcut, so press stays silent until enable is called.
        handlers[std::string(name)].push_back(std::move(handler));
    }
    void enable(std::string_view name) override { enabled.insert(std::string(name)); }
    void disable(std::string_view name) override { enabled.erase(std::string(name)); }
    std::optional<KeyboardShortcut> shortcut(std::string_view name) const override {
        const auto it = recorded.find(std::string(name));
        return it == recorded.end() ? std::nullopt : std::optional(it->second);
    }
    void setShortcut(std::string_view name, std::optional<KeyboardShortcut> value) override {
        if (value) {
            recorded[std::string(name)] = *value;
        } else {
            recorded.erase(std::string(name));
        }
    }

    // The user presses `name`'s shortcut.
    void press(const std::string& name) {
        // Whether a key combination is recorded plays no part here: an enabled name fires even
        // without one.
        if (enabled.count(name) == 0) {
            return;
        }
        for (const auto& handler : handlers[name]) {
            handler();
        }
    }

    std::map<std::string, std::vector<std::function<void()>>> handlers = {};
    std::set<std::string> enabled = {};
    std::map<std::string, KeyboardShortcut> recorded = {};
};

// Pointer monitors the test moves the pointer through.
struct PointerMonitors {
    class Monitor final : public PointerMotionMonitoring {
    public:
        Monitor(PointerMonitors& owner, bool refuses) : owner_(owner), refuses_(refuses) {}
        ~Monitor() override { stop(); }
        bool start(MotionHandler onMoved) override {
            // A refusing monitor stores no handler and is not counted as started.
            if (refuses_) {
                return false;
            }
            ++owner_.started;
            owner_.handlers.insert({this, std::move(onMoved)});
            return true;
        }
        void stop() override {
            // The erase count makes stopping repeatable. A monitor that is stopped and then
            // destroyed adds one to the counter, and one that did not start adds nothing.
            if (owner_.handlers.erase(this) > 0) {
                ++owner_.stopped;
            }
        }

    private:
        PointerMonitors& owner_;
        bool refuses_;
    };

    // Two monitors (the system's global and local ones); the second refused when asked.
    std::vector<std::unique_ptr<PointerMotionMonitoring>> make() {
        std::vector<std::unique_ptr<PointerMotionMonitoring>> monitors;
        monitors.push_back(std::make_unique<Monitor>(*this, false));
        // The flag is read here, so a test has to set it before the monitors are made.
        monitors.push_back(std::make_unique<Monitor>(*this, refuseSecond));
        return monitors;
    }
    // The pointer moved; the first installed monitor reports it.
    void move(double time) {
        if (!handlers.empty()) {
            // Copied because the handler may stop its monitor, which erases the map entry while
            // the call is still running. One handler is called per move, even with two monitors
            // installed.
            const auto handler = handlers.begin()->second;
            handler(time);
        }
    }

    std::map<const Monitor*, PointerMotionMonitoring::MotionHandler> handlers = {};
    // Changing this later does not affect monitors that already exist.
    bool refuseSecond = false;
    int started = 0;
    int stopped = 0;
};

} // namespace velmora::input::testing
