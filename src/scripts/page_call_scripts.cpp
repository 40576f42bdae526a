#include "scripts/page_call_scripts.hpp"

#include "scripts/page_names.hpp"
#include "util/json_text.hpp"

namespace brimlake::scripts {

std::string run_callback_script(std::uint32_t callback, const nlohmann::json& value) {
  std::string script = "window.";
  script.append(kBridgeGlobal)
      .append(".runCallback(")
      .append(std::to_string(callback))
      .append(", ")
      .append(json_text(value))
      .append(")");
  return script;
}

std::string console_error_script(std::string_view text) {
  return "console.error(" + json_text(std::string(text)) + ")";
}

}  // namespace brimlake::scripts
