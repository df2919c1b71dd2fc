/*
 * Stands in for the distribution check in tests: it records each question, can hold the callers
 * back, and then fails or answers from a table.
 */
#pragma once

#include "base/Executor.h"
#include "catalog/AppDistributionChecking.h"

#include <coroutine>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace velmora::catalog::testing {

// Answers from a table by bundle path (`other` for the rest) and counts the questions. While
// held, every question waits until release().
class FakeDistributionChecker final : public AppDistributionChecking {
public:
    base::Task<AppDistribution> distribution(std::filesystem::path bundleURL,
                                             std::optional<std::string> expectedBundleID) override {
        ++calls;
        // Recorded before any wait, so a test can see that a question has arrived while it is
        // still held.
        expectedIDs.push_back(expectedBundleID);
        if (held) {
            co_await Hold{*this};
        }
        // Read after the wait, as is the table, so a test can still choose the outcome while
        // questions are parked.
        if (throws) {
            throw std::runtime_error("check failed");
        }
        const auto found = answers.find(bundleURL);
        co_return found == answers.end() ? AppDistribution::other : found->second;
    }

    void release() {
        held = false;
        // The list is emptied before anything is posted, so no handle can be resumed twice. Each
        // coroutine continues on its own executor and not inside release().
        for (auto [handle, executor] : std::exchange(parked, {})) {
            executor->post([handle = handle] { handle.resume(); });
        }
    }

    std::map<std::filesystem::path, AppDistribution> answers;
    std::vector<std::optional<std::string>> expectedIDs;
    int calls = 0;
    bool held = false;
    bool throws = false;

private:
    struct Hold {
        FakeDistributionChecker& checker;
        bool await_ready() const noexcept { return false; }
        // A template because the executor is read from the promise, which the plain handle kept in
        // parked no longer gives access to.
        template <typename Promise> void await_suspend(std::coroutine_handle<Promise> handle) {
            checker.parked.emplace_back(handle, handle.promise().executor);
        }
        void await_resume() const noexcept {}
    };

    std::vector<std::pair<std::coroutine_handle<>, base::Executor*>> parked;
};

} // namespace velmora::catalog::testing
