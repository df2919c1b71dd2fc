// Decoding, validating and encoding a large layout, beside a bare parse and dump of the same
// bytes: the document layer should cost at most twice the JSON library alone.
#include "LayoutBenchFixture.h"

#include "base/Json.h"
#include "core/model/LayoutDocumentJson.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

const base::Bytes& largeLayoutBytes() {
    static const base::Bytes bytes = base::encodePrettyJson(core::toJson(bench::makeLargeLayout()));
    return bytes;
}

void BM_BareParseAndDump(benchmark::State& state) {
    const base::Bytes& bytes = largeLayoutBytes();
    for (auto _ : state) {
        base::Json json = base::Json::parse(bytes);
        benchmark::DoNotOptimize(json.dump(2));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareParseAndDump)->Unit(benchmark::kMillisecond);

void BM_DecodeValidateEncode(benchmark::State& state) {
    const base::Bytes& bytes = largeLayoutBytes();
    for (auto _ : state) {
        core::LayoutDocument document = core::decodeLayoutDocument(base::parseJson(bytes));
        document.validated();
        benchmark::DoNotOptimize(core::encodeLayoutDocument(document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeValidateEncode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
