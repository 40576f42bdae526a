// Z85 text of an invoke key (32 bytes) and of a larger binary body.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/z85.hpp"

namespace brimlake {
namespace {

std::vector<std::uint8_t> pattern_bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 131U + 7U);
  }
  return bytes;
}

void BM_Z85Encode(benchmark::State& state) {
  const auto bytes = pattern_bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(z85_encode(bytes));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Z85Encode)->Arg(32)->Arg(std::int64_t{64} * 1024);

}  // namespace
}  // namespace brimlake
