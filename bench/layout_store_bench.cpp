// The cost of saving a large layout through the store (read and check of the current file,
// backup, atomic replace with fsync) beside the bare minimum of durably replacing a file with
// the same bytes, in the same folder.
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/Task.h"
#include "base/TemporaryDirectory.h"
#include "base/Uuid.h"
#include "core/model/LayoutDocument.h"
#include "storage/LayoutStore.h"
#include "storage/StoreWritePolicy.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using velmora::base::Uuid;
using velmora::core::LayoutDocument;
using velmora::core::LayoutItem;

constexpr int kApplications = 1000;
constexpr int kPages = 30;
constexpr int kFolders = 60;
constexpr int kAppsPerFolder = 5;

// 1,000 applications on 30 main pages, 300 of them in 60 folders of 5.
LayoutDocument largeLayout() {
    LayoutDocument document;
    for (int page = 0; page < kPages; ++page) {
        document.pages.push_back({Uuid::random(), {}});
    }
    int app = 0;
    const auto nextAppID = [&app] {
        return "bundle:com.example.application" + std::to_string(app++);
    };
    for (int folder = 0; folder < kFolders; ++folder) {
        velmora::core::FolderPage folderPage{Uuid::random(), {}};
        for (int member = 0; member < kAppsPerFolder; ++member) {
            folderPage.appIDs.push_back(nextAppID());
        }
        const Uuid folderID = Uuid::random();
        document.folders.push_back({folderID,
                                    "Folder " + std::to_string(folder),
                                    velmora::core::FolderRole::user,
                                    {std::move(folderPage)}});
        document.pages[folder % kPages].items.push_back(LayoutItem::folder(folderID));
    }
    for (int page = 0; app < kApplications; page = (page + 1) % kPages) {
        document.pages[page].items.push_back(LayoutItem::app(nextAppID()));
    }
    return document;
}

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

void BM_LayoutStoreSave(benchmark::State& state) {
    velmora::base::TemporaryDirectory folder;
    velmora::base::LiveFileSystem files;
    velmora::base::ManualExecutor executor;
    velmora::storage::LayoutStore store(folder.path(), files, executor);
    velmora::base::runToCompletion(executor, store.load());
    velmora::base::runToCompletion(
        executor, store.configureWritePolicy(velmora::storage::StoreWritePolicy::writable));

    LayoutDocument document = largeLayout();
    // The first save writes no backup; measure the steady state.
    document.revision =
        velmora::base::runToCompletion(executor, store.save(document, document.revision));
    const auto bytes = velmora::storage::LayoutStore::encodeDocument(document).size();
    for (auto _ : state) {
        document.revision =
            velmora::base::runToCompletion(executor, store.save(document, document.revision));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["documentBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LayoutStoreSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteFsyncRename(benchmark::State& state) {
    velmora::base::TemporaryDirectory folder;
    const auto bytes = velmora::storage::LayoutStore::encodeDocument(largeLayout());
    const std::string temporary = (folder.path() / ".plain.json.tmp").string();
    const std::string target = (folder.path() / "plain.json").string();
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        check(fd >= 0, "open");
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
            check(step > 0, "write");
            written += static_cast<std::size_t>(step);
        }
        check(::fsync(fd) == 0, "fsync");
        check(::close(fd) == 0, "close");
        check(std::rename(temporary.c_str(), target.c_str()) == 0, "rename");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["documentBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
