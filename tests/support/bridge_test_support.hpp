#pragma once
// A web view that records scripts and a host module with a few commands, shared by the bridge
// call tests.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "acl/authority.hpp"
#include "bridge/dispatch.hpp"
#include "host/shell.hpp"
#include "modules/command_args.hpp"
#include "modules/host_module.hpp"
#include "modules/module_registry.hpp"
#include "support/grant_builders.hpp"

namespace brimlake::bridge::testing {

inline constexpr std::string_view kKey = "0123456789abcdefABCD";
inline constexpr std::string_view kLocalPage = "brimlake://localhost";
inline constexpr std::string_view kRemotePage = "https://app.brimlake.dev";

// Records the scripts the bridge runs in its page. Unlike the memory shell's web view, its window
// label can differ from its own, which the gate tests need.
class FakeWebView : public host::WebView {
 public:
  explicit FakeWebView(std::string label = "main", std::string window_label = "main")
      : label_(std::move(label)), window_label_(std::move(window_label)) {}
  [[nodiscard]] const std::string& label() const override { return label_; }
  [[nodiscard]] const std::string& window_label() const override { return window_label_; }
  void evaluate_script(std::string script) override { scripts.push_back(std::move(script)); }

  std::vector<std::string> scripts;

 private:
  std::string label_;
  std::string window_label_;
};

// Module "test". Commands: echo (answers its payload), bytes (answers 1 2 255), title (answers its
// string argument "title"), reject (answers an error object), later (keeps the call to be answered
// by the test), answer_then_decline (answers, then claims not to know the command), throw.
class TestModule : public modules::HostModule {
 public:
  TestModule() : modules::HostModule("test") {}

  bool handle(modules::Invocation& call) override {
    calls.push_back(call);
    const auto& name = call.command;
    if (name == "echo") {
      call.responder.resolve(std::get<nlohmann::json>(call.payload));
    } else if (name == "bytes") {
      call.responder.resolve_bytes({1, 2, 255});
    } else if (name == "title") {
      if (auto title = modules::command_argument<std::string>(call, "title"); title.ok()) {
        call.responder.resolve(*title);
      } else {
        call.responder.reject(title.error().message);
      }
    } else if (name == "reject") {
      call.responder.reject({{"code", 7}});
    } else if (name == "later") {
      std::lock_guard guard(pending_lock);
      pending.push_back(call.responder);
    } else if (name == "answer_then_decline") {
      call.responder.resolve("answered");
      return false;
    } else if (name == "throw") {
      throw std::runtime_error("module failed");
    } else {
      return false;
    }
    return true;
  }

  std::vector<modules::Invocation> calls;
  std::mutex pending_lock;
  std::vector<modules::InvokeResponder> pending;
};

// Allows exactly these keys for the local page and the remote application, in every window.
inline acl::PermissionAuthority authority_allowing(std::initializer_list<std::string_view> keys) {
  using namespace acl::testing;
  acl::GrantTables tables;
  for (std::string_view key : keys) {
    tables.allow[std::string(key)] = {entry(acl::LocalContext{}, {"*"}),
                                      entry(remote_context(kAppPattern), {"*"})};
  }
  return acl::PermissionAuthority(acl::PermissionCatalogue{}, std::move(tables), false);
}

// What a responder received; at most one answer is expected.
struct ReplyLog {
  std::mutex lock;
  std::vector<modules::InvokeReply> replies;

  modules::InvokeResponder responder() {
    return modules::InvokeResponder([this](modules::InvokeReply reply) {
      std::lock_guard guard(lock);
      replies.push_back(std::move(reply));
    });
  }
};

inline const nlohmann::json* error_of(const modules::InvokeReply& reply) {
  const auto* error = std::get_if<modules::InvokeError>(&reply);
  return error ? &error->value : nullptr;
}

// A dispatcher over a registry holding TestModule, writing its diagnostic lines into `lines`.
struct DispatchFixture {
  explicit DispatchFixture(acl::PermissionAuthority authority_in,
                           modules::AppCommandHandler app_commands = modules::no_app_commands())
      : authority(std::move(authority_in)),
        module(std::make_shared<TestModule>()),
        dispatcher(
            authority, registry, std::string(kKey), acl::LocalOrigins{},
            [this](std::string_view line) { lines.emplace_back(line); }, std::move(app_commands)) {
    EXPECT_TRUE(registry.register_module(module).ok());
  }

  acl::PermissionAuthority authority;
  modules::ModuleRegistry registry;
  std::shared_ptr<TestModule> module;
  std::vector<std::string> lines;
  BridgeDispatcher dispatcher;
  std::shared_ptr<FakeWebView> webview = std::make_shared<FakeWebView>();
};

}  // namespace brimlake::bridge::testing
