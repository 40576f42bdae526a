// Cost of answering a local-scheme request: every answer decodes the stored page again.

#include <benchmark/benchmark.h>

#include "assets/asset_lookup.hpp"
#include "assets/content_type_sniff.hpp"
#include "assets/local_asset_handler.hpp"

namespace brimlake::assets {
namespace {

constexpr std::string_view kLocalOrigin = "brimlake://localhost";
constexpr std::string_view kPageOrigin = "https://app.brimlake.dev";

void BM_LookupIndexPage(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(assets::lookup_asset(assets::compiled_in_assets(), "/index.html"));
  }
}
BENCHMARK(BM_LookupIndexPage);

void BM_AnswerBareOrigin(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(assets::answer_local_asset(assets::compiled_in_assets(), kLocalOrigin,
                                                        "brimlake://localhost", kPageOrigin));
  }
}
BENCHMARK(BM_AnswerBareOrigin);

// Three misses before the index page: the longest way to an answer.
void BM_AnswerFallbackPath(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(assets::answer_local_asset(assets::compiled_in_assets(), kLocalOrigin,
                                                        "brimlake://localhost/some/%70ath/?q=1#f",
                                                        kPageOrigin));
  }
}
BENCHMARK(BM_AnswerFallbackPath);

void BM_SniffUnrecognisedBody(benchmark::State& state) {
  const std::string body(4096, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(sniff_content_type(body));
}
BENCHMARK(BM_SniffUnrecognisedBody);

}  // namespace
}  // namespace brimlake::assets
