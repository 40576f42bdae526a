#include "bridge/message_channel.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "support/bridge_test_support.hpp"
#include "support/memory_shell.hpp"

namespace brimlake::bridge {
namespace {

using namespace brimlake::bridge::testing;
using nlohmann::json;

std::string message_text(std::string_view cmd, json payload = json::object(),
                         std::uint32_t callback = 11, std::uint32_t error = 12,
                         std::string_view invoke_key = kKey) {
  return json{{"cmd", cmd},
              {"callback", callback},
              {"error", error},
              {"payload", std::move(payload)},
              {"options", {{"headers", {{"X-From-Page", "yes"}}}}},
              {"__BRIMLAKE_INVOKE_KEY__", invoke_key}}
      .dump();
}

class MessageChannel : public ::testing::Test {
 protected:
  MessageChannel()
      : fixture(authority_allowing(
            {"plugin:test|echo", "plugin:test|bytes", "plugin:test|reject", "plugin:test|later"})),
        handler(make_message_handler(fixture.dispatcher, main_thread, queue)) {}

  void post(const std::string& text, std::string_view page = kRemotePage) {
    handler(fixture.webview, std::string(page), text);
  }
  std::vector<std::string>& scripts() { return fixture.webview->scripts; }

  brimlake::testing::MemoryMainThread main_thread;
  channels::ChannelDataQueue queue;
  DispatchFixture fixture;
  host::MessageHandler handler;
};

TEST_F(MessageChannel, ATextThatIsNotAMessageIsReportedToThePageConsole) {
  post("not json");
  post(R"({"cmd":"plugin:test|echo"})");
  ASSERT_EQ(scripts().size(), 2u);
  EXPECT_TRUE(scripts()[0].starts_with(R"(console.error("[json.exception.parse_error.)"))
      << scripts()[0];
  EXPECT_EQ(scripts()[1], R"(console.error("field `callback` is missing"))");
  EXPECT_TRUE(fixture.module->calls.empty());
}

TEST_F(MessageChannel, OutcomesRunTheMatchingCallback) {
  struct Case {
    std::string text;
    std::string script;
  };
  const std::vector<Case> cases{
      {message_text("plugin:test|echo", {{"a", "\"quoted\" </script>\u2028"}}),
       R"(window.__BRIMLAKE_BRIDGE__.runCallback(11, {"a":"\"quoted\" </script>\u2028"}))"},
      {message_text("plugin:test|echo", 5, 4294967295, 0),
       "window.__BRIMLAKE_BRIDGE__.runCallback(4294967295, 5)"},
      {message_text("plugin:test|bytes"),
       "window.__BRIMLAKE_BRIDGE__.runCallback(11, new Uint8Array([1,2,255]).buffer)"},
      {message_text("plugin:test|reject"),
       R"(window.__BRIMLAKE_BRIDGE__.runCallback(12, {"code":7}))"},
      {message_text("plugin:test|nope"),
       R"(window.__BRIMLAKE_BRIDGE__.runCallback(12, "Command plugin:test|nope not allowed by ACL"))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    scripts().clear();
    post(c.text);
    ASSERT_EQ(scripts().size(), 1u);
    EXPECT_EQ(scripts()[0], c.script);
  }
}

TEST_F(MessageChannel, ThePageAddressComesFromTheEngineAndHeadersFromTheOptions) {
  post(message_text("greet"), kLocalPage);
  post(message_text("greet"), kRemotePage);
  ASSERT_EQ(scripts().size(), 2u);
  EXPECT_EQ(scripts()[0],
            R"(window.__BRIMLAKE_BRIDGE__.runCallback(12, "Command greet not found"))");
  EXPECT_EQ(scripts()[1],
            R"(window.__BRIMLAKE_BRIDGE__.runCallback(12, "Command greet not allowed by ACL"))");

  post(message_text("plugin:test|echo"), "https://app.brimlake.dev/page?q=1");
  ASSERT_EQ(fixture.module->calls.size(), 1u);
  EXPECT_EQ(fixture.module->calls[0].page_url, "https://app.brimlake.dev/page?q=1");
  EXPECT_EQ(fixture.module->calls[0].headers, (HeaderList{{"X-From-Page", "yes"}}));
}

TEST_F(MessageChannel, AWrongInvokeKeyRunsNothingInThePage) {
  post(message_text("plugin:test|echo", {}, 11, 12, "wrong"));
  EXPECT_TRUE(scripts().empty());
  EXPECT_EQ(fixture.lines.size(), 1u);
  EXPECT_TRUE(fixture.module->calls.empty());
}

TEST_F(MessageChannel, LateAnswersReachTheMainThreadAndTheirOwnCallbacks) {
  post(message_text("plugin:test|later", {}, 1, 2));
  post(message_text("plugin:test|later", {}, 3, 4));
  ASSERT_EQ(fixture.module->pending.size(), 2u);

  std::thread worker([&] {
    fixture.module->pending[1].resolve("second");
    fixture.module->pending[0].reject("first failed");
    fixture.module->pending[0].resolve("ignored");
  });
  worker.join();
  EXPECT_TRUE(scripts().empty());  // nothing runs off the main thread
  main_thread.drain();
  EXPECT_EQ(scripts(), (std::vector<std::string>{
                           R"(window.__BRIMLAKE_BRIDGE__.runCallback(3, "second"))",
                           R"(window.__BRIMLAKE_BRIDGE__.runCallback(2, "first failed"))"}));
}

TEST_F(MessageChannel, AnAnswerIsDeliveredToTheWebViewOnlyWhileItExists) {
  post(message_text("plugin:test|later", {}, 1, 2));
  post(message_text("plugin:test|later", {}, 3, 4));
  ASSERT_EQ(fixture.module->pending.size(), 2u);

  fixture.module->pending[0].resolve("while it exists");
  main_thread.drain();
  const std::weak_ptr<FakeWebView> page = fixture.webview;
  const auto delivered = fixture.webview->scripts;
  fixture.webview.reset();
  ASSERT_TRUE(page.expired());  // neither the bridge nor the pending call keeps it alive

  std::thread worker([&] { fixture.module->pending[1].resolve("too late"); });
  worker.join();
  main_thread.drain();  // finds no page and runs nothing
  EXPECT_EQ(delivered, (std::vector<std::string>{
                           R"(window.__BRIMLAKE_BRIDGE__.runCallback(1, "while it exists"))"}));
}

TEST_F(MessageChannel, LargeResultsTravelThroughACallbackChannelUnlessThePageCannotFetch) {
  const json big = json::array({std::string(9000, 'x')});
  json blocked = json::parse(message_text("plugin:test|echo", big));
  blocked["options"]["customProtocolIpcBlocked"] = true;
  post(message_text("plugin:test|echo", big));
  post(blocked.dump());
  ASSERT_EQ(scripts().size(), 2u);
  EXPECT_TRUE(scripts()[0].starts_with(
      R"(window.__BRIMLAKE_BRIDGE__.invoke("plugin:__brimlake_channel__|fetch", null, )"
      R"({headers: {"Brimlake-Channel-Id":"0"}}).then((message) => )"
      R"(window.__BRIMLAKE_BRIDGE__.runCallback(11, message), )"))
      << scripts()[0].substr(0, 200);
  EXPECT_EQ(scripts()[1], "window.__BRIMLAKE_BRIDGE__.runCallback(11, " + big.dump() + ")");
  auto queued = queue.take(0);
  ASSERT_TRUE(queued.has_value());
  EXPECT_EQ(std::get<channels::JsonText>(*queued).text, big.dump());
}

}  // namespace
}  // namespace brimlake::bridge
