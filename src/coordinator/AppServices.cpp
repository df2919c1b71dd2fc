/*
 * Loads the two documents of a run, turns a load that throws into a read-only result, and derives
 * one write policy for both stores. bootstrap awaits the layout first and the preferences second,
 * builds the services from both results, passes the policy to the stores and only then creates the
 * layout coordinator. The constructor gathers the reasons in the same order.
 */
#include "coordinator/AppServices.h"

#include "storage/StoreWritePolicy.h"

#include <exception>
#include <optional>
#include <utility>

namespace velmora::coordinator {
namespace {

using storage::LayoutStore;
using storage::PreferencesLoadResult;
using storage::PreferencesStore;

// The reason to record for a load that threw instead of reporting read-only.
core::LauncherError loadFailure(const std::exception_ptr& error, const char* unexpectedReason) {
    try {
        std::rethrow_exception(error);
    } catch (const core::LauncherError& launcherError) {
        return launcherError;
    } catch (...) {
        return core::LauncherError::storageFailure(unexpectedReason);
    }
}

} // namespace

AppServices::AppServices(LayoutStore::LoadResult layoutLoad, PreferencesLoadResult preferencesLoad)
    : layoutDocument_(std::move(layoutLoad.document)),
      effectivePreferences_(std::move(preferencesLoad.document)) {
    // Only the document was moved out above, so the kind and the reason can still be read.
    if (layoutLoad.kind == LayoutStore::LoadResult::Kind::readOnly) {
        globalReadOnly_ = true;
        if (layoutLoad.reason) {
            persistenceIssues_.push_back(std::move(*layoutLoad.reason));
        }
    }
    if (preferencesLoad.kind == PreferencesLoadResult::Kind::readOnly) {
        globalReadOnly_ = true;
        if (preferencesLoad.reason) {
            persistenceIssues_.push_back(std::move(*preferencesLoad.reason));
        }
    }
}

base::Task<AppServices::Bootstrapped> AppServices::bootstrap(LayoutStore& layoutStore,
                                                             PreferencesStore& preferencesStore,
                                                             base::Executor& mainExecutor) {
    std::exception_ptr failure;
    std::optional<LayoutStore::LoadResult> layoutLoad;
    try {
        layoutLoad = co_await layoutStore.load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        layoutLoad = LayoutStore::LoadResult::readOnly(
            LayoutStore::emptyDocument(), loadFailure(failure, "layout could not be loaded"));
        // Cleared for the second load: left set, a layout failure would make the check below
        // replace preferences that loaded well with the fallback.
        failure = nullptr;
    }

    std::optional<PreferencesLoadResult> preferencesLoad;
    try {
        preferencesLoad = co_await preferencesStore.load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        preferencesLoad = PreferencesLoadResult::readOnly(
            PreferencesStore::fallbackDocument(),
            loadFailure(failure, "preferences could not be loaded"));
    }

    auto services =
        std::make_unique<AppServices>(std::move(*layoutLoad), std::move(*preferencesLoad));
    // One read-only load closes both stores: a writable layout beside read-only preferences still
    // gives readOnly.
    const auto policy = services->globalReadOnly() ? storage::StoreWritePolicy::readOnly
                                                   : storage::StoreWritePolicy::writable;
    co_await layoutStore.configureWritePolicy(policy);
    co_await preferencesStore.configureWritePolicy(policy);

    // The coordinator receives its own copy of the layout, so the one in the services stays as it
    // was loaded while edits go on.
    auto coordinator = std::make_unique<LayoutCoordinator>(
        services->layoutDocument(), layoutStore, services->globalReadOnly(), mainExecutor);
    co_return Bootstrapped{std::move(services), std::move(coordinator)};
}

} // namespace velmora::coordinator
