#pragma once
// What the bridge fuzz targets share: the program's own dispatcher (compiled-in tables, the
// registered modules), a web view that records scripts, and the texts an answer may carry.

#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "acl/authority.hpp"
#include "app/builtin_modules.hpp"
#include "app/local_origins.hpp"
#include "bridge/dispatch.hpp"
#include "channels/channel_data_queue.hpp"
#include "fuzz_check.hpp"
#include "modules/module_registry.hpp"
#include "support/memory_shell.hpp"

namespace brimlake::fuzz {

inline constexpr std::string_view kKey = "0123456789abcdefABCD";

class RecordingWebView final : public host::WebView {
 public:
  [[nodiscard]] const std::string& label() const override { return label_; }
  [[nodiscard]] const std::string& window_label() const override { return label_; }
  void evaluate_script(std::string script) override { scripts.push_back(std::move(script)); }
  std::vector<std::string> scripts;

 private:
  std::string label_ = "main";
};

struct ProgramBridge {
  ProgramBridge()
      : authority(acl::make_compiled_in_authority()),
        dispatcher(authority, modules, std::string(kKey),
                   app::local_origins(LocalOriginForm::SchemeLocalhost),
                   [this](std::string_view) { ++diagnostics; }) {
    auto builtin = app::builtin_modules(testing::MemoryPlatform{}.traits(), main_thread);
    if (!builtin.ok()) violated("builtin modules");
    for (auto& module : *builtin) (void)modules.register_module(module);
    (void)modules.register_module(app::channel_module(queue));
  }

  testing::MemoryMainThread main_thread;
  channels::ChannelDataQueue queue;
  acl::PermissionAuthority authority;
  modules::ModuleRegistry modules;
  bridge::BridgeDispatcher dispatcher;
  int diagnostics = 0;
};

// The error texts a refused or unknown command may produce under the compiled-in tables.
inline bool is_documented_call_error(const std::string& text) {
  static const std::regex documented(
      "Command [\\s\\S]* not allowed by ACL|plugin [\\s\\S]* not found|Command [\\s\\S]* not found|"
      "missing channel id header|data not found");
  return std::regex_match(text, documented);
}

}  // namespace brimlake::fuzz
