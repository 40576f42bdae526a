// Parsing one bridge request: what every command call of a page costs before it is dispatched.
#include <benchmark/benchmark.h>

#include "bridge/bridge_message.hpp"
#include "bridge/bridge_request.hpp"

namespace {

using brimlake::HttpRequest;

HttpRequest small_json_call() {
  return {"POST",
          "ipc://localhost/plugin%3Awindow%7Cset_title",
          {{"Content-Type", "application/json"},
           {"Brimlake-Invoke-Key", "0123456789abcdefABCD"},
           {"Origin", "https://app.brimlake.dev"},
           {"Brimlake-Callback", "3141592653"},
           {"Brimlake-Error", "2718281828"},
           {"Accept", "*/*"}},
          R"({"title":"brimlake - project overview","options":{"focus":true}})"};
}

void BM_ParseSmallJsonRequest(benchmark::State& state) {
  const HttpRequest request = small_json_call();
  for (auto _ : state) {
    auto call = brimlake::bridge::parse_bridge_request(request);
    benchmark::DoNotOptimize(call);
  }
}
BENCHMARK(BM_ParseSmallJsonRequest);

void BM_ParseSmallChannelMessage(benchmark::State& state) {
  const std::string text =
      R"({"cmd":"plugin:window|set_title","callback":3141592653,"error":2718281828,)"
      R"("payload":{"title":"brimlake - project overview","options":{"focus":true}},)"
      R"("options":{"headers":{},"customProtocolIpcBlocked":true},)"
      R"("__BRIMLAKE_INVOKE_KEY__":"0123456789abcdefABCD"})";
  for (auto _ : state) {
    auto message = brimlake::bridge::parse_bridge_message(text, "https://app.brimlake.dev/");
    benchmark::DoNotOptimize(message);
  }
}
BENCHMARK(BM_ParseSmallChannelMessage);

}  // namespace
