#pragma once
// A module of host commands that pages reach through the bridge, with an optional script that
// every page receives.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "modules/invocation.hpp"
#include "util/result.hpp"

namespace brimlake::modules {

class HostModule {
 public:
  explicit HostModule(std::string name, std::optional<std::string> page_script = std::nullopt);
  virtual ~HostModule() = default;
  HostModule(const HostModule&) = delete;
  HostModule& operator=(const HostModule&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::optional<std::string>& page_script() const { return page_script_; }

  // Called when the module is registered and once more when the host is complete; the
  // module's own set-up runs on the first call only.
  Result<void> initialize(const nlohmann::json& config);

  // Takes a call whose command name this module knows and answers it through the call's
  // responder (now or later); returns false for a command it does not have.
  virtual bool handle(Invocation& call);

  // Asked for every navigation of a web view; false cancels it.
  virtual bool allow_navigation(std::string_view url);

 protected:
  virtual Result<void> setup(const nlohmann::json& config);

 private:
  std::string name_;
  std::optional<std::string> page_script_;
  bool set_up_ = false;
};

}  // namespace brimlake::modules
