// The catalog over 100, 1,000 and 10,000 generated bundles: a full refresh beside reading the same
// Info.plist files raw (the floor: open, read, close, nothing else), a refresh after one bundle
// changed, a refresh with nothing changed, and search queries over the names.
#include "base/Clock.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/Task.h"
#include "base/TemporaryDirectory.h"
#include "base/WorkerPool.h"
#include "catalog/AppDistributionService.h"
#include "catalog/BundleCache.h"
#include "catalog/CatalogService.h"
#include "catalog/InfoDictionary.h"
#include "catalog/SearchIndex.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmora::base::ManualExecutor;
using velmora::base::runToCompletion;
using velmora::catalog::AppDistributionService;
using velmora::catalog::CatalogService;

constexpr int kBundles = 1000;
// The sizes the scale figures compare.
void atEveryScale(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string propertyList(const std::vector<std::pair<std::string, std::string>>& entries,
                         bool binary) {
    plist_t dictionary = plist_new_dict();
    for (const auto& [key, value] : entries) {
        plist_dict_set_item(dictionary, key.c_str(), plist_new_string(value.c_str()));
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary) {
        plist_to_bin(dictionary, &bytes, &length);
    } else {
        plist_to_xml(dictionary, &bytes, &length);
    }
    std::string out(bytes, length);
    std::free(bytes);
    plist_free(dictionary);
    return out;
}

// A name of two or three syllable words, different for every index.
std::string nameOf(int index) {
    static constexpr std::array<const char*, 16> syllables{"ka",  "lo",  "mi",  "ne",  "su",  "ta",
                                                           "ri",  "vo",  "zen", "bel", "cor", "dra",
                                                           "fen", "gal", "hum", "jor"};
    std::string first = std::string(syllables[index % 16]) + syllables[(index / 16) % 16];
    first[0] = static_cast<char>(first[0] - 'a' + 'A');
    std::string second = std::string(syllables[(index / 256) % 16]) + syllables[(index * 7) % 16];
    second[0] = static_cast<char>(second[0] - 'a' + 'A');
    return first + " " + second + (index % 3 == 0 ? " Studio" : "");
}

// 1,000 bundles in the way a real application folder holds them: most at the top, some in
// subfolders, a tenth with a binary Info.plist, a tenth localised, a twentieth games of which
// half carry a store receipt.
class GeneratedCatalog {
public:
    explicit GeneratedCatalog(int bundles) {
        for (int i = 0; i < bundles; ++i) {
            const fs::path folder =
                i % 10 == 9 ? root() / ("Group " + std::to_string(i % 7)) : root();
            const fs::path bundle = folder / (nameOf(i) + " " + std::to_string(i) + ".app");
            std::vector<std::pair<std::string, std::string>> info{
                {"CFBundleIdentifier", "com.example.bench.app" + std::to_string(i)},
                {"CFBundleName", nameOf(i)},
                {"CFBundleExecutable", "App"},
                {"CFBundleIconFile", "AppIcon"},
                {"CFBundleShortVersionString", "1.0"},
                {"CFBundleVersion", std::to_string(i)},
                {"CFBundlePackageType", "APPL"},
                {"CFBundleDevelopmentRegion", "en"},
                {"LSApplicationCategoryType",
                 i % 20 == 0 ? "public.app-category.games" : "public.app-category.utilities"},
            };
            writeFile(bundle / "Contents/Info.plist", propertyList(info, i % 10 == 3));
            writeFile(bundle / "Contents/Resources/AppIcon.icns", "icns");
            writeFile(bundle / "Contents/MacOS/App", "#!/bin/sh\n");
            if (i % 10 == 5) {
                writeFile(bundle / "Contents/Resources/en.lproj/InfoPlist.strings",
                          "\"CFBundleDisplayName\" = \"" + nameOf(i) + " (en)\";\n");
                writeFile(bundle / "Contents/Resources/de.lproj/InfoPlist.strings",
                          "\"CFBundleDisplayName\" = \"" + nameOf(i) + " (de)\";\n");
            }
            if (i % 40 == 0) {
                writeFile(bundle / "Contents/_MASReceipt/receipt", "r");
            }
            plists_.push_back(bundle / "Contents/Info.plist");
        }
        // An installed catalog, not one being installed: files this young are not yet trusted
        // to be unchanged, so every refresh would read them.
        std::this_thread::sleep_for(velmora::catalog::BundleCache::kSettleTime);
    }

    fs::path root() const { return folder_.path() / "Applications"; }
    const std::vector<fs::path>& plists() const { return plists_; }

private:
    velmora::base::TemporaryDirectory folder_;
    std::vector<fs::path> plists_;
};

// Made once per size, for every benchmark of this run.
GeneratedCatalog& catalog(int bundles = kBundles) {
    static std::map<int, std::unique_ptr<GeneratedCatalog>> generated;
    auto& made = generated[bundles];
    if (!made) {
        made = std::make_unique<GeneratedCatalog>(bundles);
    }
    return *made;
}

int bundlesOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// The floor: the bytes of every Info.plist, by path, without a walk or a parse.
void BM_ReadInfoPlistsRaw(benchmark::State& state) {
    const auto& plists = catalog(bundlesOf(state)).plists();
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& path : plists) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                throw std::system_error(errno, std::generic_category(), "open");
            }
            ssize_t n = 0;
            while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
                total += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["bundles"] = static_cast<double>(plists.size());
}
BENCHMARK(BM_ReadInfoPlistsRaw)->Apply(atEveryScale)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same reads spread over the threads a refresh reads with: what parallel reading can reach.
void BM_ReadInfoPlistsRawParallel(benchmark::State& state) {
    const auto& plists = catalog().plists();
    velmora::base::WorkerPool pool(velmora::base::WorkerPool::helpersForThisMachine());
    std::atomic<std::size_t> total = 0;
    for (auto _ : state) {
        pool.forEach(plists.size(), [&](std::size_t i) {
            std::array<char, 4096> buffer;
            const int fd = ::open(plists[i].c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                throw std::system_error(errno, std::generic_category(), "open");
            }
            ssize_t n = 0;
            while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
                total += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    benchmark::DoNotOptimize(total.load());
}
BENCHMARK(BM_ReadInfoPlistsRawParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes and the property-list parse, still without the walk.
void BM_ReadAndParseInfoPlists(benchmark::State& state) {
    velmora::base::LiveFileSystem files;
    for (auto _ : state) {
        std::size_t entries = 0;
        for (const auto& path : catalog().plists()) {
            entries +=
                velmora::catalog::InfoDictionary::fromPropertyList(files.readAll(path))->size();
        }
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ReadAndParseInfoPlists)->Unit(benchmark::kMillisecond);

// A first refresh: walk, read, localise, check the games, build every record; with the bundles
// read on the service's thread alone (second argument 0) and with the readers of this machine
// (-1).
void BM_FullRefresh(benchmark::State& state) {
    velmora::base::LiveFileSystem files;
    velmora::base::LiveWallClock clock;
    ManualExecutor executor;
    AppDistributionService distribution(executor, files);
    const int bundles = bundlesOf(state);
    const std::size_t readers = state.range(1) < 0
                                    ? velmora::base::WorkerPool::helpersForThisMachine()
                                    : static_cast<std::size_t>(state.range(1));
    std::size_t apps = 0;
    for (auto _ : state) {
        auto service = std::make_unique<CatalogService>(
            executor, std::vector{catalog(bundles).root()}, distribution, files, clock,
            std::vector<std::string>{"de", "en"}, readers);
        apps = runToCompletion(executor, service->refresh()).apps.size();
        state.PauseTiming(); // what it kept goes after the refresh, not within it
        service.reset();
        state.ResumeTiming();
    }
    if (apps != static_cast<std::size_t>(bundles)) {
        state.SkipWithError("the refresh missed bundles");
    }
    state.counters["bundles"] = static_cast<double>(apps);
    state.counters["readers"] = static_cast<double>(readers);
}
BENCHMARK(BM_FullRefresh)
    ->Args({1000, 0})
    ->Args({100, 0})
    ->Args({100, -1})
    ->Args({1000, -1})
    ->Args({10000, -1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A refresh with nothing changed: the same scan, and the comparison that keeps the generation.
void BM_RefreshUnchanged(benchmark::State& state) {
    velmora::base::LiveFileSystem files;
    velmora::base::LiveWallClock clock;
    ManualExecutor executor;
    AppDistributionService distribution(executor, files);
    CatalogService service(executor, {catalog(bundlesOf(state)).root()}, distribution, files, clock,
                           {"en"});
    const auto first = runToCompletion(executor, service.refresh()).generation;
    std::uint64_t generation = 0;
    for (auto _ : state) {
        generation = runToCompletion(executor, service.refresh()).generation;
    }
    if (generation != first) {
        state.SkipWithError("the generation moved");
    }
}
BENCHMARK(BM_RefreshUnchanged)->Apply(atEveryScale)->Unit(benchmark::kMillisecond)->UseRealTime();

// A refresh after one bundle's name changed: a new snapshot each time.
void BM_RefreshAfterOneBundleChanged(benchmark::State& state) {
    velmora::base::LiveFileSystem files;
    velmora::base::LiveWallClock clock;
    ManualExecutor executor;
    AppDistributionService distribution(executor, files);
    CatalogService service(executor, {catalog().root()}, distribution, files, clock, {"en"});
    auto generation = runToCompletion(executor, service.refresh()).generation;
    const fs::path changed = catalog().plists()[kBundles / 2];
    static int round = 0; // the bundle keeps its last name between runs of this function
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(changed, propertyList({{"CFBundleIdentifier", "com.example.bench.changed"},
                                         {"CFBundleName", "Changed " + std::to_string(++round)}},
                                        false));
        state.ResumeTiming();
        const auto next = runToCompletion(executor, service.refresh()).generation;
        if (next != generation + 1) {
            state.SkipWithError("no new snapshot");
            break;
        }
        generation = next;
    }
}
BENCHMARK(BM_RefreshAfterOneBundleChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time the calling thread has run, in microseconds: unlike the wall clock it stands still
// while the machine runs something else.
double threadMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Queries of one to eight characters over the names. Per query: the median of all samples, the
// worst sample in wall time and in the thread's own running time (without the time the machine
// gave to others), and the slowest query's own median (the worst query). The largest result count
// tells how much a query copies out.
void BM_SearchQuery(benchmark::State& state) {
    velmora::base::LiveFileSystem files;
    velmora::base::LiveWallClock clock;
    ManualExecutor executor;
    AppDistributionService distribution(executor, files);
    CatalogService service(executor, {catalog(bundlesOf(state)).root()}, distribution, files, clock,
                           {"en"});
    const velmora::catalog::SearchIndex index(runToCompletion(executor, service.refresh()));
    const std::vector<std::string> queries{"k",   "zen",   "Studio", "ta",        "Lomi Cor",
                                           "dra", "é",     "xyz",    "  galhu ",  "FENJOR",
                                           "o",   "mi ne", "Bel",    "studio ka", "r"};
    std::vector<std::vector<double>> samples(queries.size());
    double worstOnThread = 0;
    std::size_t found = 0;
    std::size_t mostResults = 0;
    for (auto _ : state) {
        for (std::size_t q = 0; q < queries.size(); ++q) {
            const double threadStart = threadMicroseconds();
            const auto start = std::chrono::steady_clock::now();
            const auto results = index.results(queries[q]);
            const auto end = std::chrono::steady_clock::now();
            worstOnThread = std::max(worstOnThread, threadMicroseconds() - threadStart);
            found += results.size();
            mostResults = std::max(mostResults, results.size());
            samples[q].push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    benchmark::DoNotOptimize(found);
    std::vector<double> all;
    double slowestQuery = 0;
    for (auto& perQuery : samples) {
        std::sort(perQuery.begin(), perQuery.end());
        slowestQuery = std::max(slowestQuery, perQuery[perQuery.size() / 2]);
        all.insert(all.end(), perQuery.begin(), perQuery.end());
    }
    std::sort(all.begin(), all.end());
    state.counters["median_us"] = all[all.size() / 2];
    state.counters["worst_query_us"] = slowestQuery;
    state.counters["worst_us"] = all.back();
    state.counters["worst_on_thread_us"] = worstOnThread;
    state.counters["most_results"] = static_cast<double>(mostResults);
    state.SetItemsProcessed(static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_SearchQuery)->Apply(atEveryScale)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
