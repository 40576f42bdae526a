// One gate decision: on the compiled-in (empty) tables, and on tables of a thousand keys.

#include <benchmark/benchmark.h>

#include <string>

#include "acl/command_key.hpp"
#include "acl/gate.hpp"

namespace brimlake::acl {
namespace {

const RequestOrigin kAppPage = RemoteOrigin{"https://app.brimlake.dev/workspace/42?tab=files"};
const RequestOrigin kLocalPage = LocalOrigin{};

// A thousand allowed keys, each granted to the application's pages in the main window, and a
// thousand denied ones.
PermissionAuthority thousand_key_authority() {
  auto pattern = UrlPattern::compile({.protocol = "https", .hostname = "app.brimlake.dev"});
  auto main_window = LabelGlob::parse("main");
  const GrantEntry grant{RemoteContext{*pattern}, {*main_window}, {}, std::nullopt};
  GrantTables tables;
  for (int i = 0; i < 1000; ++i) {
    const std::string module = "module" + std::to_string(i % 10);
    tables.allow[make_command_key(module, "allowed_" + std::to_string(i))] = {grant};
    tables.deny[make_command_key(module, "denied_" + std::to_string(i))] = {grant};
  }
  return PermissionAuthority(build_catalogue(), std::move(tables), false);
}

const PermissionAuthority& compiled_in() {
  static const PermissionAuthority authority = make_compiled_in_authority();
  return authority;
}

const PermissionAuthority& thousand_keys() {
  static const PermissionAuthority authority = thousand_key_authority();
  return authority;
}

void BM_Gate(benchmark::State& state, const PermissionAuthority& (*authority)(),
             std::string_view key, const RequestOrigin* origin) {
  const PermissionAuthority& tables = authority();
  for (auto _ : state) {
    auto result = check_permission(tables, {key, *origin, "main", "main"});
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK_CAPTURE(BM_Gate, CompiledIn_RemoteModuleCommandRefused, compiled_in,
                  "plugin:window|internal_toggle_maximize", &kAppPage);
BENCHMARK_CAPTURE(BM_Gate, CompiledIn_ChannelFetchPasses, compiled_in, kChannelFetchCommand,
                  &kAppPage);
BENCHMARK_CAPTURE(BM_Gate, CompiledIn_LocalApplicationCommandPasses, compiled_in, "greet",
                  &kLocalPage);
BENCHMARK_CAPTURE(BM_Gate, ThousandKeys_Granted, thousand_keys, "plugin:module7|allowed_517",
                  &kAppPage);
BENCHMARK_CAPTURE(BM_Gate, ThousandKeys_Denied, thousand_keys, "plugin:module7|denied_517",
                  &kAppPage);
BENCHMARK_CAPTURE(BM_Gate, ThousandKeys_AbsentKeyRefused, thousand_keys,
                  "plugin:window|internal_toggle_maximize", &kAppPage);

}  // namespace
}  // namespace brimlake::acl
