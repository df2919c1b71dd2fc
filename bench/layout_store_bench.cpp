// The cost of saving a large layout through the store (read and check of the current file,
// backup, atomic replace with fsync) beside the bare minimum of durably replacing a file with
// the same bytes, in the same folder.
#include "LayoutBenchFixture.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/Task.h"
#include "base/TemporaryDirectory.h"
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

using velmora::core::LayoutDocument;

// Reads errno when `ok` is false, so call it directly after the system call, with nothing between
// that could overwrite errno.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

// Each save is given the revision the previous one returned, so the saves form a chain and the
// document must carry the new revision forward.
void BM_LayoutStoreSave(benchmark::State& state) {
    velmora::base::TemporaryDirectory folder;
    velmora::base::LiveFileSystem files;
    velmora::base::ManualExecutor executor;
    velmora::storage::LayoutStore store(folder.path(), files, executor);
    velmora::base::runToCompletion(executor, store.load());
    velmora::base::runToCompletion(
        executor, store.configureWritePolicy(velmora::storage::StoreWritePolicy::writable));

    LayoutDocument document = velmora::bench::makeLargeLayout();
    // The first save writes no backup; measure the steady state.
    document.revision =
        velmora::base::runToCompletion(executor, store.save(document, document.revision));
    // Taken once, outside the timing; the loop changes only the revision.
    const auto bytes = velmora::storage::LayoutStore::encodeDocument(document).size();
    for (auto _ : state) {
        document.revision =
            velmora::base::runToCompletion(executor, store.save(document, document.revision));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["documentBytes"] = static_cast<double>(bytes);
}
// A save that syncs spends much of its time waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_LayoutStoreSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteFsyncRename(benchmark::State& state) {
    velmora::base::TemporaryDirectory folder;
    const auto bytes =
        velmora::storage::LayoutStore::encodeDocument(velmora::bench::makeLargeLayout());
    // The temporary file is in the target's folder because rename cannot move a file across file
    // systems.
    const std::string temporary = (folder.path() / ".plain.json.tmp").string();
    const std::string target = (folder.path() / "plain.json").string();
    for (auto _ : state) {
        // The rename at the end of each round frees this name, so O_CREAT makes a new file every
        // time.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        check(fd >= 0, "open");
        std::size_t written = 0;
        // write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call
        // starts at 4096 with 5904 left.
        while (written < bytes.size()) {
            const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
            check(step > 0, "write");
            written += static_cast<std::size_t>(step);
        }
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file.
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
