// One channel message turned into its page script: inline below the limit, queued above it.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "channels/channel.hpp"

namespace {

using brimlake::channels::ChannelDataQueue;

void send(benchmark::State& state, std::size_t json_bytes) {
  std::optional<ChannelDataQueue> queue;
  queue.emplace();
  const nlohmann::json message = std::string(json_bytes - 2, 'x');  // quotes included
  for (auto _ : state) {
    std::string script = brimlake::channels::channel_message_script(
        *queue, 7, 1, brimlake::channels::json_body(message));
    benchmark::DoNotOptimize(script);
    state.PauseTiming();
    queue.emplace();  // a fresh queue, so queued bodies do not pile up
    state.ResumeTiming();
  }
}

void BM_ChannelSendInline(benchmark::State& state) { send(state, 1024); }
void BM_ChannelSendQueued(benchmark::State& state) { send(state, std::size_t{64} * 1024); }

BENCHMARK(BM_ChannelSendInline);
BENCHMARK(BM_ChannelSendQueued);

}  // namespace
