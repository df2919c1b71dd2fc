#pragma once

#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/Task.h"
#include "base/TemporaryDirectory.h"
#include "base/Uuid.h"
#include "coordinator/LayoutCoordinator.h"
#include "core/model/AppRecord.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LauncherError.h"
#include "core/model/LayoutDocument.h"
#include "storage/LayoutStore.h"
#include "storage/StoreWritePolicy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::coordinator {

// A coordinator on a manual main executor over a real layout store whose own executor is a
// second manual executor. A save is in flight from the moment the coordinator hands it over until
// the test runs the store's queue, so the test decides what happens on the main thread meanwhile.
class CoordinatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(onStore(store.load()).kind, storage::LayoutStore::LoadResult::Kind::ready);
        onStore(store.configureWritePolicy(storage::StoreWritePolicy::writable));
    }
    void TearDown() override { settle(); }

    // Builds the coordinator over `document`; a writable one first saves it as revision 1.
    void open(core::LayoutDocument document, bool readOnly = false) {
        if (readOnly) {
            onStore(store.configureWritePolicy(storage::StoreWritePolicy::readOnly));
        } else {
            document.revision = onStore(store.save(document, 0));
        }
        coordinator =
            std::make_unique<LayoutCoordinator>(std::move(document), store, readOnly, main);
        coordinator->onDiagnostic = [this](const std::string& line) { lines.push_back(line); };
    }

    // Runs a store operation directly, as another writer would.
    template <typename T> T onStore(base::Task<T> task) {
        return base::runToCompletion(storeQueue, std::move(task));
    }
    // Starts a coordinator operation the way a caller on the main thread would.
    base::TaskHandle<void> start(base::Task<void> task) {
        return base::startTask(main, std::move(task));
    }
    // Runs both executors until neither has work left: every save completes.
    void settle() {
        while (main.runUntilIdle() + storeQueue.runUntilIdle() > 0) {
        }
    }
    // Lets the main thread run until the running operation waits for its save.
    void runMainOnly() { main.runUntilIdle(); }

    // Each line without the state summary that ends it.
    std::vector<std::string> events() const {
        std::vector<std::string> result;
        for (const std::string& line : lines) {
            const auto summary = line.find(" schema=");
            result.push_back(summary == std::string::npos ? line : line.substr(0, summary));
        }
        return result;
    }
    // The events from index `from` on.
    std::vector<std::string> eventsFrom(std::size_t from) const {
        const auto all = events();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    // Makes every save fail from now on (or once).
    void failSaves(bool once = false) {
        files.injectFailure(base::FaultInjectingFileSystem::Operation::createDirectories,
                            std::nullopt, base::SystemError::fromErrno(EIO), once);
    }

    static core::LayoutDocument documentWith(std::initializer_list<std::string> appIDs) {
        core::LayoutDocument document;
        core::LayoutPage page{base::Uuid::random(), {}};
        for (const std::string& id : appIDs) {
            page.items.push_back(core::LayoutItem::app(id));
        }
        document.pages.push_back(std::move(page));
        return document;
    }
    // The application identifiers of each main page, folders written as "folder:<name>".
    static std::vector<std::vector<std::string>> pagesOf(const core::LayoutDocument& document) {
        std::vector<std::vector<std::string>> pages;
        for (const core::LayoutPage& page : document.pages) {
            std::vector<std::string> items;
            for (const core::LayoutItem& item : page.items) {
                if (item.isApp()) {
                    items.push_back(item.appID());
                    continue;
                }
                for (const core::LayoutFolder& folder : document.folders) {
                    if (folder.id == item.folderID()) {
                        items.push_back("folder:" + folder.name);
                    }
                }
            }
            pages.push_back(std::move(items));
        }
        return pages;
    }
    static core::AppRecord record(std::string id, std::string name, bool confirmedGame = false,
                                  std::optional<std::string> category = std::nullopt) {
        core::AppRecord result;
        result.id = std::move(id);
        result.displayName = std::move(name);
        result.isAppStoreGame = confirmedGame;
        result.categoryType = std::move(category);
        return result;
    }
    static core::CatalogSnapshot snapshot(std::uint64_t generation,
                                          std::vector<core::AppRecord> apps) {
        return {generation, std::move(apps)};
    }
    core::ContainerID firstPage() const {
        return core::ContainerID::page(coordinator->committed().pages.front().id);
    }

    // The error an operation ended with; fails the test when it succeeded.
    static core::LauncherError failureOf(const base::TaskHandle<void>& handle) {
        EXPECT_TRUE(handle.isDone());
        try {
            handle.result();
        } catch (const core::LauncherError& error) {
            return error;
        }
        ADD_FAILURE() << "the operation did not fail with a core::LauncherError";
        return core::LauncherError::storageFailure("<none>");
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor main;
    base::ManualExecutor storeQueue;
    std::vector<std::string> storeLines; // the store's own diagnostic lines
    storage::LayoutStore store{folder.path(), files, storeQueue,
                               [this](const std::string& line) { storeLines.push_back(line); }};
    std::unique_ptr<LayoutCoordinator> coordinator;
    std::vector<std::string> lines;
};

} // namespace velmora::coordinator
