#pragma once

#include "presentation/display/ForegroundContext.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation::testing {

// A desktop of processes for the foreground context. Each process is known by its identifier
// and a start count; relaunching under a used identifier makes a different process, as when
// the system recycles an identifier. Applications it hands out are bound to the process they
// were made for.
class FakeForegroundEnvironment final : public ForegroundContext::Environment {
public:
    explicit FakeForegroundEnvironment(std::int32_t ownPID) : ownPID_(ownPID) { launch(ownPID); }

    // Starts a process under `pid`, replacing any earlier one of that identifier.
    void launch(std::int32_t pid) { (*processes_)[pid] = ++launches_; }
    // Ends the process under `pid`.
    void quit(std::int32_t pid) { processes_->erase(pid); }

    // Puts `pid` in front (none: nothing in front); this application is active when it is its
    // own. With `announce`, observers hear of the activation.
    void bringToFront(std::optional<std::int32_t> pid, bool announce = true) {
        front_ = pid;
        active_ = pid == ownPID_;
        if (announce && pid) {
            std::vector<ActivationHandler> handlers;
            for (const auto& [id, handler] : observers_) {
                handlers.push_back(handler);
            }
            for (const auto& handler : handlers) {
                handler(application(*pid));
            }
        }
    }

    // The application of the process running under `pid` now.
    ForegroundContext::Application application(std::int32_t pid) const {
        const auto found = processes_->find(pid);
        const std::uint64_t launch = found == processes_->end() ? 0 : found->second;
        return {pid, [processes = processes_, pid, launch] {
                    const auto now = processes->find(pid);
                    return now == processes->end() || now->second != launch;
                }};
    }

    std::int32_t ownPID() const override { return ownPID_; }
    std::optional<ForegroundContext::Application> frontmost() override {
        if (!front_) {
            return std::nullopt;
        }
        return application(*front_);
    }
    bool isActive() override { return active_; }
    bool requestActivation(const ForegroundContext::Application& application) override {
        activationRequests.push_back(application.processIdentifier);
        return acceptsActivation && !application.isTerminated();
    }
    Cancel observeActivation(ActivationHandler handler) override {
        const int id = nextObserver_++;
        observers_[id] = std::move(handler);
        return [this, id] {
            observers_.erase(id);
            ++*cancelCount;
        };
    }
    void writeSystemLog(std::string_view line) override { systemLog.emplace_back(line); }

    // How many observers are registered now.
    std::size_t observerCount() const { return observers_.size(); }

    bool acceptsActivation = true;
    std::shared_ptr<int> cancelCount = std::make_shared<int>(0); // outlives the fake
    std::vector<std::int32_t> activationRequests;
    std::vector<std::string> systemLog;

private:
    std::int32_t ownPID_ = 0;
    std::uint64_t launches_ = 0;
    // pid -> which launch runs under it; shared with the applications handed out
    std::shared_ptr<std::map<std::int32_t, std::uint64_t>> processes_ =
        std::make_shared<std::map<std::int32_t, std::uint64_t>>();
    std::optional<std::int32_t> front_ = std::nullopt;
    bool active_ = false;
    int nextObserver_ = 0;
    std::map<int, ActivationHandler> observers_;
};

} // namespace velmora::presentation::testing
