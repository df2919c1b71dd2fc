#pragma once

#include "base/ManualExecutor.h"
#include "base/Task.h"
#include "core/model/LauncherError.h"

#include "StoreFixture.h"

#include <utility>

namespace velmora::storage {

// A store folder plus the manual executor the store under test runs on.
class ActorFixture : public StoreFixture {
protected:
    // Runs `task` to its end on the store's executor and returns its value.
    template <typename T> T run(base::Task<T> task) {
        return base::runToCompletion(executor, std::move(task));
    }

    // The LauncherError that `task` ends with; fails the test when it ends otherwise.
    template <typename T> core::LauncherError failureOf(base::Task<T> task) {
        try {
            run(std::move(task));
        } catch (const core::LauncherError& error) {
            return error;
        }
        ADD_FAILURE() << "the operation did not fail";
        return core::LauncherError::storageFailure("<no failure>");
    }

    base::ManualExecutor executor;
};

} // namespace velmora::storage
