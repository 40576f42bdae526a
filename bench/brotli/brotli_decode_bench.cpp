// Our own Brotli decoder against libbrotli's, on the packed page and on 1 MiB of text compressed
// at the packer's setting (highest quality).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "assets/page_asset_table.hpp"
#include "brotli/brotli_decoder.hpp"
#include "brotli/system_brotli_decoder.hpp"
#include "support/sample_data.hpp"
#include "tools/brotli_encode.hpp"

namespace brimlake::brotli {
namespace {

std::string_view packed_page() {
  const auto& assets = assets::compiled_in_assets().assets;
  const auto page = std::ranges::find(assets, "/index.html", &assets::AssetEntry::key);
  return page == assets.end() ? std::string_view() : page->brotli;
}

std::string_view packed_text() {
  static const std::string stream =
      brotli_encode(brimlake::testing::english_like_text(std::size_t{1} << 20U)).value_or("");
  return stream;
}

template <typename Decode>
void decode_benchmark(benchmark::State& state, Decode decode, std::string_view (*stream)()) {
  const std::string_view input = stream();
  const auto first = decode(input, brotli::kDefaultOutputLimit);
  if (!first) {
    state.SkipWithError("the stream does not decode");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(decode(input, brotli::kDefaultOutputLimit));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * first->size()));
}

BENCHMARK_CAPTURE(decode_benchmark, own_page, brotli::decode, packed_page);
BENCHMARK_CAPTURE(decode_benchmark, libbrotli_page, system_brotli::decode, packed_page);
BENCHMARK_CAPTURE(decode_benchmark, own_text_1mib, brotli::decode, packed_text)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode_benchmark, libbrotli_text_1mib, system_brotli::decode, packed_text)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimlake::brotli
