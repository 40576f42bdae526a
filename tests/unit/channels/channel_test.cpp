#include "channels/channel.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>

#include "channels/channel_module.hpp"
#include "channels/channel_reference.hpp"
#include "support/bridge_test_support.hpp"
#include "support/memory_shell.hpp"
#include "util/json_text.hpp"

namespace brimlake::channels {
namespace {

using namespace brimlake::bridge::testing;
using nlohmann::json;

constexpr std::string_view kRunCallback = "window.__BRIMLAKE_BRIDGE__.runCallback(";

modules::Invocation invocation(std::string command, json payload, HeaderList headers = {}) {
  std::string command_key = "plugin:x|" + command;
  return modules::Invocation{
      .command_key = std::move(command_key),
      .command = std::move(command),
      .payload = std::move(payload),
      .headers = std::move(headers),
      .page_url = std::string(kRemotePage),
      .webview = {},
      .responder = modules::InvokeResponder([](const modules::InvokeReply&) {})};
}

TEST(ChannelReference, AcceptsDecimalIdsAndRejectsEverythingElseWithTheFormatMessage) {
  EXPECT_EQ(*parse_channel_reference("__CHANNEL__:7"), 7u);
  EXPECT_EQ(*parse_channel_reference("__CHANNEL__:+7"), 7u);
  EXPECT_EQ(*parse_channel_reference("__CHANNEL__:4294967295"), 4294967295u);
  for (const json& bad :
       {json("__CHANNEL__:"), json("__CHANNEL__:4294967296"), json("__CHANNEL__:-1"),
        json("__CHANNEL__:1a"), json("CHANNEL:1"), json(7)}) {
    SCOPED_TRACE(bad.dump());
    auto parsed = parse_channel_reference(bad);
    ASSERT_FALSE(parsed.ok());
    const std::string shown = bad.is_string() ? bad.get<std::string>() : bad.dump();
    EXPECT_EQ(parsed.error().message, "invalid channel value `" + shown +
                                          "`, expected a string in the `__CHANNEL__:ID` format");
  }
  auto argument = channel_argument(invocation("stream", {{"channel", "__CHANNEL__:"}}), "channel");
  ASSERT_FALSE(argument.ok());
  EXPECT_EQ(argument.error().message,
            "invalid args `channel` for command `stream`: invalid channel value `__CHANNEL__:`, "
            "expected a string in the `__CHANNEL__:ID` format");
}

TEST(ChannelDataQueue, DataIdsSkipIdsStillQueuedAndEachBodyIsTakenOnce) {
  ChannelDataQueue queue;
  EXPECT_EQ(queue.push(JsonText{"1"}), 0u);
  EXPECT_EQ(queue.push(JsonText{"2"}), 1u);
  ASSERT_TRUE(queue.take(0).has_value());
  EXPECT_FALSE(queue.take(0).has_value());
  EXPECT_EQ(std::get<JsonText>(*queue.take(1)).text, "2");
}

TEST(ChannelDataQueue, ACounterNearItsLimitWrapsPastIdsStillQueued) {
  constexpr auto kLast = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    std::uint32_t counter;
    std::set<std::uint32_t> queued;
    std::uint32_t drawn;
    std::uint32_t counter_after;
  };
  const std::vector<Case> cases{
      {kLast - 1, {}, kLast - 1, kLast},           {kLast, {}, kLast, 0},
      {kLast - 1, {kLast - 1, kLast}, 0, 1},       {kLast, {kLast, 0, 1}, 2, 3},
      {kLast - 1, {kLast - 1, kLast, 0, 2}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    std::uint32_t counter = c.counter;
    EXPECT_EQ(draw_free_id(counter, c.queued), c.drawn);
    EXPECT_EQ(counter, c.counter_after);
  }
}

// A message of exactly `size` bytes: a JSON string (two of them are the quotes) or bytes.
ChannelBody json_of_size(std::size_t size) { return json_body(std::string(size - 2, 'x')); }

TEST(ChannelScripts, MessagesBelowTheLimitsGoInlineAndTheOthersAreQueued) {
  struct Case {
    ChannelBody body;
    bool queued;
  };
  const std::vector<Case> cases{{json_of_size(8191), false},
                                {json_of_size(8192), true},
                                {modules::Bytes(1023, 1), false},
                                {modules::Bytes(1024, 1), true}};
  for (const auto& c : cases) {
    ChannelDataQueue queue;
    const auto script = channel_message_script(queue, 9, 4, c.body);
    SCOPED_TRACE(script.substr(0, 80));
    if (c.queued) {
      EXPECT_EQ(script.substr(0, script.find("(error)")),
                R"(window.__BRIMLAKE_BRIDGE__.invoke("plugin:__brimlake_channel__|fetch", null, )"
                R"({headers: {"Brimlake-Channel-Id":"0"}}).then((message) => )"
                R"(window.__BRIMLAKE_BRIDGE__.runCallback(9, {message: message, index: 4}), )");
      EXPECT_TRUE(queue.take(0).has_value());
    } else {
      EXPECT_TRUE(script.starts_with(std::string(kRunCallback) + "9, {message: ")) << script;
      EXPECT_TRUE(script.ends_with(", index: 4})"));
      EXPECT_FALSE(queue.take(0).has_value());
    }
  }
  ChannelDataQueue queue;
  EXPECT_EQ(channel_message_script(queue, 3, std::nullopt, modules::Bytes{1, 255}),
            std::string(kRunCallback) + "3, new Uint8Array([1,255]).buffer)");
  EXPECT_EQ(channel_message_script(queue, 3, std::nullopt, json_body({{"a", 1}})),
            std::string(kRunCallback) + R"(3, {"a":1}))");
}

class Channels : public ::testing::Test {
 protected:
  ChannelEndpoint endpoint() { return {&main_thread, &queue, webview, 5}; }
  brimlake::testing::MemoryMainThread main_thread;
  ChannelDataQueue queue;
  std::shared_ptr<FakeWebView> webview = std::make_shared<FakeWebView>();
};

TEST_F(Channels, AnOrderedChannelNumbersItsMessagesAndEndsOnceWithTheCount) {
  {
    OrderedChannel channel(endpoint());
    // Every handle sends on the one channel, which ends when the last handle goes.
    const OrderedChannel copy = channel;  // NOLINT(performance-unnecessary-copy-initialization)
    for (int i = 0; i < 3; ++i) copy.send(json_body(i));
  }
  EXPECT_EQ(webview->scripts,
            (std::vector<std::string>{std::string(kRunCallback) + "5, {message: 0, index: 0})",
                                      std::string(kRunCallback) + "5, {message: 1, index: 1})",
                                      std::string(kRunCallback) + "5, {message: 2, index: 2})",
                                      std::string(kRunCallback) + "5, {end: true, index: 3})"}));
}

TEST_F(Channels, ConcurrentSendsGetUniqueIndexesAndRunOnTheMainThread) {
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  {
    OrderedChannel channel(endpoint());
    std::vector<std::thread> senders;
    senders.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      senders.emplace_back([channel] {
        for (int i = 0; i < kEach; ++i) channel.send(json_body(i));
      });
    }
    for (auto& sender : senders) sender.join();
    // The last handle goes on a worker too, so every script waits for the main thread.
    std::thread([last = std::move(channel)] {}).join();
  }
  EXPECT_TRUE(webview->scripts.empty());
  main_thread.drain();
  std::set<int> indexes;
  for (const auto& script : webview->scripts) {
    const auto at = script.find("index: ");
    ASSERT_NE(at, std::string::npos);
    if (script.find("end: true") == std::string::npos) {
      indexes.insert(std::stoi(script.substr(at + 7)));
    } else {
      EXPECT_EQ(script, std::string(kRunCallback) + "5, {end: true, index: 200})");
    }
  }
  EXPECT_EQ(indexes.size(), std::size_t{kThreads} * kEach);
  EXPECT_EQ(*indexes.rbegin(), kThreads * kEach - 1);
  EXPECT_EQ(webview->scripts.size(), std::size_t{kThreads} * kEach + 1);
}

TEST_F(Channels, TheFetchCommandHandsOutEachQueuedBodyOnce) {
  ChannelModule module(queue);
  const auto json_id = queue.push(JsonText{R"({"big":true})"});
  const auto bytes_id = queue.push(modules::Bytes{7, 8});
  struct Case {
    HeaderList headers;
    modules::InvokeReply expected;
  };
  const std::vector<Case> cases{
      {{{"Brimlake-Channel-Id", std::to_string(json_id)}}, modules::InvokeOkJson{{{"big", true}}}},
      {{{"brimlake-channel-id", "+" + std::to_string(bytes_id)}}, modules::InvokeOkBytes{{7, 8}}},
      {{{"Brimlake-Channel-Id", std::to_string(json_id)}}, modules::InvokeError{"data not found"}},
      {{}, modules::InvokeError{"missing channel id header"}},
      {{{"Brimlake-Channel-Id", "abc"}}, modules::InvokeError{"missing channel id header"}},
      {{{"Brimlake-Channel-Id", "4294967296"}}, modules::InvokeError{"missing channel id header"}},
  };
  for (const auto& c : cases) {
    ReplyLog log;
    auto call = invocation("fetch", nullptr, c.headers);
    call.responder = log.responder();
    ASSERT_TRUE(module.handle(call));
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_EQ(json_text(std::visit([](const auto& r) { return json(r.value); }, log.replies[0])),
              json_text(std::visit([](const auto& r) { return json(r.value); }, c.expected)));
    EXPECT_EQ(log.replies[0].index(), c.expected.index());
  }
  auto other = invocation("other", nullptr);
  EXPECT_FALSE(module.handle(other));
}

}  // namespace
}  // namespace brimlake::channels
