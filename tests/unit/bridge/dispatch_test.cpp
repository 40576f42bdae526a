#include "bridge/dispatch.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "acl/command_key.hpp"
#include "support/bridge_test_support.hpp"

namespace brimlake::bridge {
namespace {

using namespace brimlake::bridge::testing;
using nlohmann::json;

BridgeCall make_call(std::string_view page, std::string_view key, json payload = json::object(),
                     std::string_view invoke_key = kKey) {
  BridgeCall call;
  call.command_key = key;
  call.page_url = page;
  call.invoke_key = invoke_key;
  call.payload = std::move(payload);
  return call;
}

// Dispatches and returns the one answer the call got.
modules::InvokeReply dispatch_once(DispatchFixture& fixture, BridgeCall call) {
  ReplyLog log;
  fixture.dispatcher.dispatch(std::move(call), fixture.webview, log.responder());
  EXPECT_EQ(log.replies.size(), 1u);
  return log.replies.empty() ? modules::InvokeReply{modules::InvokeError{"no answer"}}
                             : log.replies.front();
}

struct OutcomeCase {
  std::string_view page;
  std::string key;
  std::string error;
};

TEST(Dispatch, CompiledInTablesRefuseEverythingButTheChannelFetch) {
  DispatchFixture fixture(acl::make_compiled_in_authority());
  const std::string fetch(acl::kChannelFetchCommand);
  const std::vector<OutcomeCase> cases{
      {kRemotePage, "plugin:window|internal_toggle_maximize",
       "Command plugin:window|internal_toggle_maximize not allowed by ACL"},
      {kRemotePage, "plugin:window|start_dragging",
       "Command plugin:window|start_dragging not allowed by ACL"},
      {kRemotePage, "greet", "Command greet not allowed by ACL"},
      {kRemotePage, "plugin:test|echo", "Command plugin:test|echo not allowed by ACL"},
      {kLocalPage, "plugin:test|echo", "Command plugin:test|echo not allowed by ACL"},
      {kLocalPage, "plugin:window", "Command plugin:window not allowed by ACL"},
      {kLocalPage, "greet", "Command greet not found"},
      {kLocalPage, "greet|x", "Command greet|x not found"},
      {kRemotePage, fetch + "|more", "Command " + fetch + "|more not allowed by ACL"},
      {kRemotePage, "plugin:__brimlake_channel__|Fetch",
       "Command plugin:__brimlake_channel__|Fetch not allowed by ACL"},
      // The fetch passes the gate from either page; no channel module is registered here.
      {kRemotePage, fetch, "plugin __brimlake_channel__ not found"},
      {kLocalPage, fetch, "plugin __brimlake_channel__ not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.key);
    for (int attempt = 0; attempt < 2; ++attempt) {  // nothing is granted by repetition
      const auto reply = dispatch_once(fixture, make_call(c.page, c.key));
      ASSERT_NE(error_of(reply), nullptr);
      EXPECT_EQ(*error_of(reply), json(c.error));
    }
  }
  EXPECT_TRUE(fixture.module->calls.empty());
}

struct ModuleCase {
  std::string key;
  json payload;
  modules::InvokeReply expected;
};

TEST(Dispatch, ModuleCommandsAndTheirErrors) {
  DispatchFixture fixture(authority_allowing(
      {"plugin:missing|x", "plugin:test|nope", "plugin:test", "plugin:test|echo",
       "plugin:test|echo|ignored", "plugin:test|bytes", "plugin:test|reject", "plugin:test|title",
       "plugin:test|throw", "plugin:test|answer_then_decline"}));
  const std::vector<ModuleCase> cases{
      {"plugin:missing|x", {}, modules::InvokeError{"plugin missing not found"}},
      {"plugin:test|nope", {}, modules::InvokeError{"Command nope not found"}},
      {"plugin:test", {}, modules::InvokeError{"Command  not found"}},
      {"plugin:test|echo", {{"a", 1}}, modules::InvokeOkJson{{{"a", 1}}}},
      {"plugin:test|echo|ignored", {{"b", 2}}, modules::InvokeOkJson{{{"b", 2}}}},
      {"plugin:test|bytes", {}, modules::InvokeOkBytes{{1, 2, 255}}},
      {"plugin:test|reject", {}, modules::InvokeError{{{"code", 7}}}},
      {"plugin:test|title", {{"title", "hello"}}, modules::InvokeOkJson{"hello"}},
      {"plugin:test|title", json::object(),
       modules::InvokeError{"invalid args `title` for command `title`: missing required argument"}},
      {"plugin:test|title",
       {{"title", 5}},
       modules::InvokeError{"invalid args `title` for command `title`: expected a string, got 5"}},
      {"plugin:test|throw", {}, modules::InvokeError{"module failed"}},
      // The module's own answer stands; its later "not handled" cannot answer a second time.
      {"plugin:test|answer_then_decline", {}, modules::InvokeOkJson{"answered"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " " + c.payload.dump());
    const auto reply = dispatch_once(fixture, make_call(kRemotePage, c.key, c.payload));
    EXPECT_EQ(reply.index(), c.expected.index());
    if (const auto* ok = std::get_if<modules::InvokeOkJson>(&c.expected)) {
      EXPECT_EQ(std::get<modules::InvokeOkJson>(reply).value, ok->value);
    } else if (const auto* bytes = std::get_if<modules::InvokeOkBytes>(&c.expected)) {
      EXPECT_EQ(std::get<modules::InvokeOkBytes>(reply).value, bytes->value);
    } else {
      ASSERT_NE(error_of(reply), nullptr);
      EXPECT_EQ(*error_of(reply), *error_of(c.expected));
    }
  }
}

TEST(Dispatch, TheModuleReceivesTheWholeCall) {
  DispatchFixture fixture(authority_allowing({"plugin:test|echo|tail"}));
  auto call = make_call(kRemotePage, "plugin:test|echo|tail", {{"x", true}});
  call.headers = {{"Brimlake-Channel-Id", "5"}};
  (void)dispatch_once(fixture, std::move(call));

  ASSERT_EQ(fixture.module->calls.size(), 1u);
  const auto& seen = fixture.module->calls.front();
  EXPECT_EQ(seen.command_key, "plugin:test|echo|tail");
  EXPECT_EQ(seen.command, "echo");
  EXPECT_EQ(std::get<json>(seen.payload), json({{"x", true}}));
  EXPECT_EQ(seen.headers, (HeaderList{{"Brimlake-Channel-Id", "5"}}));
  EXPECT_EQ(seen.page_url, kRemotePage);
  EXPECT_EQ(seen.webview.lock(), fixture.webview);
}

TEST(Dispatch, TheGateSeesTheWebViewAndWindowLabels) {
  using namespace acl::testing;
  acl::GrantTables tables;
  tables.allow["plugin:test|echo"] = {entry(acl::LocalContext{}, {"tools"}, {})};
  DispatchFixture fixture(acl::PermissionAuthority({}, std::move(tables), false));

  const auto refused = dispatch_once(fixture, make_call(kLocalPage, "plugin:test|echo"));
  ASSERT_NE(error_of(refused), nullptr);
  EXPECT_EQ(*error_of(refused), json("Command plugin:test|echo not allowed by ACL"));

  fixture.webview = std::make_shared<FakeWebView>("panel", "tools");
  const auto passed = dispatch_once(fixture, make_call(kLocalPage, "plugin:test|echo"));
  EXPECT_TRUE(std::holds_alternative<modules::InvokeOkJson>(passed));
}

TEST(Dispatch, ApplicationCommandsFromLocalPagesReachTheApplicationHandler) {
  std::vector<std::string> seen;
  DispatchFixture fixture(acl::make_compiled_in_authority(), [&](modules::Invocation& call) {
    seen.push_back(call.command_key);
    if (call.command_key != "known") return false;
    call.responder.resolve(42);
    return true;
  });

  const auto known = dispatch_once(fixture, make_call(kLocalPage, "known"));
  EXPECT_EQ(std::get<modules::InvokeOkJson>(known).value, json(42));
  const auto unknown = dispatch_once(fixture, make_call(kLocalPage, "other|x"));
  EXPECT_EQ(*error_of(unknown), json("Command other|x not found"));
  const auto remote = dispatch_once(fixture, make_call(kRemotePage, "known"));
  EXPECT_EQ(*error_of(remote), json("Command known not allowed by ACL"));

  EXPECT_EQ(seen, (std::vector<std::string>{"known", "other|x"}));
}

TEST(Dispatch, AWrongInvokeKeyDropsTheCallWithOneDiagnosticLine) {
  DispatchFixture fixture(authority_allowing({"plugin:test|echo"}));
  const std::string key(kKey);
  const std::vector<std::string> wrong_keys{"",
                                            key.substr(0, 19),
                                            key + "X",
                                            "X" + key.substr(1),
                                            key.substr(0, 19) + "X",
                                            "abcdefghijklmnopqrst"};
  // A refused command without the key gets no answer either: "not allowed by ACL" would tell a
  // caller who lacks the key what the grants are.
  const std::vector<std::string> commands{"plugin:test|echo", "plugin:test|refused", "greet"};
  for (const auto& command : commands) {
    for (const auto& wrong : wrong_keys) {
      SCOPED_TRACE(::testing::Message() << command << " with key " << wrong);
      fixture.lines.clear();
      ReplyLog log;
      fixture.dispatcher.dispatch(make_call(kRemotePage, command, {}, wrong), fixture.webview,
                                  log.responder());
      EXPECT_TRUE(log.replies.empty());
      ASSERT_EQ(fixture.lines.size(), 1u);
      const auto& line = fixture.lines.front();
      EXPECT_NE(line.find("invoke key did not match"), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_EQ(line.find(key), std::string::npos);
      if (!wrong.empty()) {
        EXPECT_EQ(line.find(wrong), std::string::npos);
      }
    }
  }
  EXPECT_TRUE(fixture.module->calls.empty());

  // The bridge carries on: the right key is answered and logs nothing.
  fixture.lines.clear();
  const auto reply = dispatch_once(fixture, make_call(kRemotePage, "plugin:test|echo"));
  EXPECT_TRUE(std::holds_alternative<modules::InvokeOkJson>(reply));
  EXPECT_TRUE(fixture.lines.empty());
}

TEST(Dispatch, CommandsAnsweredLaterFromAnotherThreadAreAnsweredOnce) {
  DispatchFixture fixture(authority_allowing({"plugin:test|later"}));
  ReplyLog log;
  fixture.dispatcher.dispatch(make_call(kRemotePage, "plugin:test|later"), fixture.webview,
                              log.responder());
  EXPECT_TRUE(log.replies.empty());
  ASSERT_EQ(fixture.module->pending.size(), 1u);

  const auto responder = fixture.module->pending.front();
  std::thread worker([responder] {
    responder.resolve("first");
    responder.resolve("second");
    responder.reject("third");
  });
  worker.join();
  ASSERT_EQ(log.replies.size(), 1u);
  EXPECT_EQ(std::get<modules::InvokeOkJson>(log.replies.front()).value, json("first"));
}

}  // namespace
}  // namespace brimlake::bridge
