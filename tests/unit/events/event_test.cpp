#include <gtest/gtest.h>

#include "events/event_module.hpp"
#include "events/event_name.hpp"
#include "support/bridge_test_support.hpp"
#include "support/memory_shell.hpp"

namespace brimlake::events {
namespace {

using namespace brimlake::bridge::testing;
using nlohmann::json;
using Kind = EventTarget::Kind;

TEST(EventName, LettersDigitsAndFourMarksPass) {
  for (std::string_view good : {"my-app:ready/1", "", "_", "événement", "数据", "x٣"}) {
    EXPECT_TRUE(is_valid_event_name(good)) << good;
    EXPECT_TRUE(check_host_event_name(good).ok()) << good;
  }
  for (std::string_view bad : {"my app", "a.b", " ", "a\n", "\xff", "a$"}) {
    EXPECT_FALSE(is_valid_event_name(bad)) << bad;
  }
  EXPECT_EQ(check_host_event_name("a.b").error().message,
            "only alphanumeric, '-', '/', ':', '_' permitted for event names: a.b");
}

TEST(EventTarget, ParsesTheSixKindsStrictly) {
  EXPECT_EQ(*parse_event_target({{"kind", "Any"}}), (EventTarget{Kind::Any, ""}));
  EXPECT_EQ(*parse_event_target({{"kind", "Window"}, {"label", "main"}}),
            (EventTarget{Kind::Window, "main"}));
  for (const json& bad : {json{{"kind", "Window"}}, json{{"kind", "App"}, {"label", "main"}},
                          json{{"kind", "Nope"}}, json{{"kind", "Any"}, {"extra", 1}}, json(1)}) {
    EXPECT_FALSE(parse_event_target(bad).ok()) << bad.dump();
  }
}

TEST(EventTarget, EmitToReachesTheListenersItsTargetNames) {
  const EventTarget any{Kind::Any, ""}, app{Kind::App, ""};
  const EventTarget window{Kind::Window, "main"}, webview{Kind::Webview, "main"};
  const EventTarget both{Kind::WebviewWindow, "main"}, label{Kind::AnyLabel, "main"};
  const EventTarget other{Kind::Window, "other"};
  struct Case {
    EventTarget emitted;
    std::vector<EventTarget> reached;
    std::vector<EventTarget> missed;
  };
  const std::vector<Case> cases{
      {any, {any, app, window, webview, both, label, other}, {}},
      {app, {any, app}, {window, webview, both, label}},
      {label, {any, window, webview, both, label}, {app, other}},
      {both, {any, window, webview, both, label}, {app, other}},
      {window, {any, window, both, label}, {app, webview, other}},
      {webview, {any, webview, both, label}, {app, window, other}},
  };
  for (const auto& c : cases) {
    for (const auto& listener : c.reached) EXPECT_TRUE(emit_reaches(c.emitted, listener));
    for (const auto& listener : c.missed) EXPECT_FALSE(emit_reaches(c.emitted, listener));
  }
}

class EventCommands : public ::testing::Test {
 protected:
  EventCommands()
      : fixture(authority_allowing({"plugin:event|listen", "plugin:event|unlisten",
                                    "plugin:event|emit", "plugin:event|emit_to"})),
        events(std::make_shared<EventModule>(main_thread)) {
    EXPECT_TRUE(fixture.registry.register_module(events).ok());
  }

  modules::InvokeReply call(std::string_view command, json payload,
                            std::string_view page = kRemotePage,
                            const std::shared_ptr<FakeWebView>& from = nullptr) {
    bridge::BridgeCall bridge_call{.command_key = "plugin:event|" + std::string(command),
                                   .payload = std::move(payload),
                                   .headers = {},
                                   .page_url = std::string(page),
                                   .invoke_key = std::string(kKey)};
    ReplyLog log;
    fixture.dispatcher.dispatch(std::move(bridge_call), from ? from : fixture.webview,
                                log.responder());
    EXPECT_EQ(log.replies.size(), 1u);
    return log.replies.empty() ? modules::InvokeReply(modules::InvokeError{nullptr})
                               : log.replies[0];
  }
  json result(std::string_view command, json payload,
              const std::shared_ptr<FakeWebView>& from = nullptr) {
    auto reply = call(command, std::move(payload), kRemotePage, from);
    const auto* ok = std::get_if<modules::InvokeOkJson>(&reply);
    EXPECT_NE(ok, nullptr) << (error_of(reply) ? error_of(reply)->dump() : "");
    return ok ? ok->value : json();
  }
  std::vector<std::string>& scripts() { return fixture.webview->scripts; }

  brimlake::testing::MemoryMainThread main_thread;
  DispatchFixture fixture;
  std::shared_ptr<EventModule> events;
};

TEST_F(EventCommands, ListenRegistersInThePageAndEmitsReachTheChosenListeners) {
  const json any{{"kind", "Any"}};
  const json other_window{{"kind", "Window"}, {"label", "other"}};
  const auto first = result("listen", {{"event", "ready"}, {"target", any}, {"handler", 40}});
  const auto second =
      result("listen", {{"event", "ready"}, {"target", other_window}, {"handler", 41}});
  EXPECT_EQ(second.get<std::uint32_t>(), first.get<std::uint32_t>() + 1);
  ASSERT_EQ(scripts().size(), 2u);
  EXPECT_NE(scripts()[0].find(R"(const event = "ready";)"), std::string::npos);
  EXPECT_NE(scripts()[0].find(R"(value: { target: {"kind":"Any"}, handlerId: 40 })"),
            std::string::npos);

  scripts().clear();
  result("emit", {{"event", "ready"}, {"payload", {{"n", 1}}}});
  result("emit_to", {{"event", "ready"}, {"target", {{"kind", "Window"}, {"label", "main"}}}});
  result("emit", {{"event", "unheard"}});
  const std::string deliver = "window.__internal_unstable_listeners_function_id__";
  EXPECT_EQ(scripts(), (std::vector<std::string>{
                           deliver + " && " + deliver + "({event: 'ready', payload: {\"n\":1}}, [" +
                               first.dump() + "," + second.dump() + "])",
                           deliver + " && " + deliver + "({event: 'ready', payload: null}, [" +
                               first.dump() + "])"}));

  scripts().clear();
  result("unlisten", {{"event", "ready"}, {"eventId", first}});
  ASSERT_TRUE(events->emit_from_host("ready", 5, std::nullopt).ok());
  EXPECT_EQ(scripts(),
            (std::vector<std::string>{deliver + " && " + deliver +
                                      "({event: 'ready', payload: 5}, [" + second.dump() + "])"}));
  EXPECT_FALSE(events->emit_from_host("a b", 5, std::nullopt).ok());
}

TEST_F(EventCommands, UnlistenRemovesOnlyTheCallersOwnListenerOfThatEvent) {
  const auto panel = std::make_shared<FakeWebView>("panel");
  const json any{{"kind", "Any"}};
  const auto ready = result("listen", {{"event", "ready"}, {"target", any}, {"handler", 1}});
  const auto done = result("listen", {{"event", "done"}, {"target", any}, {"handler", 2}});
  const auto panel_ready =
      result("listen", {{"event", "ready"}, {"target", any}, {"handler", 3}}, panel);

  struct Case {
    std::string_view what;
    std::shared_ptr<FakeWebView> from;
    json payload;
  };
  const std::vector<Case> strays{
      {"another web view naming main's listener", panel, {{"event", "ready"}, {"eventId", ready}}},
      {"main naming its listener under another event",
       nullptr,
       {{"event", "done"}, {"eventId", ready}}},
      {"main naming the panel's listener", nullptr, {{"event", "ready"}, {"eventId", panel_ready}}},
  };
  for (const auto& stray : strays) {
    SCOPED_TRACE(stray.what);
    result("unlisten", stray.payload, stray.from);
  }
  scripts().clear();
  panel->scripts.clear();
  ASSERT_TRUE(events->emit_from_host("ready", 1, std::nullopt).ok());
  ASSERT_TRUE(events->emit_from_host("done", 2, std::nullopt).ok());
  const std::string deliver = "window.__internal_unstable_listeners_function_id__";
  const auto delivery = [&](std::string_view event, int payload, const json& id) {
    return deliver + " && " + deliver + "({event: '" + std::string(event) +
           "', payload: " + std::to_string(payload) + "}, [" + id.dump() + "])";
  };
  EXPECT_EQ(scripts(),
            (std::vector<std::string>{delivery("ready", 1, ready), delivery("done", 2, done)}));
  EXPECT_EQ(panel->scripts, (std::vector<std::string>{delivery("ready", 1, panel_ready)}));

  // The owner's own unlisten still works.
  result("unlisten", {{"event", "ready"}, {"eventId", panel_ready}}, panel);
  panel->scripts.clear();
  ASSERT_TRUE(events->emit_from_host("ready", 1, std::nullopt).ok());
  EXPECT_TRUE(panel->scripts.empty());
}

TEST_F(EventCommands, BadNamesAndTargetsAreInvalidArguments) {
  const std::string name_reason =
      "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  struct Case {
    std::string_view command;
    json payload;
    std::string error;
  };
  const std::vector<Case> cases{
      {"listen",
       {{"event", "a.b"}, {"target", {{"kind", "Any"}}}, {"handler", 1}},
       "invalid args `event` for command `listen`: " + name_reason},
      {"emit", {{"event", "a b"}}, "invalid args `event` for command `emit`: " + name_reason},
      {"unlisten",
       {{"event", "a.b"}, {"eventId", 1}},
       "invalid args `event` for command `unlisten`: " + name_reason},
      {"emit_to",
       {{"event", "x"}, {"target", {{"kind", "Window"}}}},
       "invalid args `target` for command `emit_to`: an event target of this kind needs a "
       "`label` text"},
  };
  for (const auto& c : cases) {
    auto reply = call(c.command, c.payload);
    ASSERT_NE(error_of(reply), nullptr) << c.command;
    EXPECT_EQ(*error_of(reply), c.error);
  }
  EXPECT_TRUE(scripts().empty());
}

TEST(EventCommandsCompiledIn, ListenFromTheRemotePageIsRefused) {
  DispatchFixture fixture(acl::make_compiled_in_authority());
  brimlake::testing::MemoryMainThread main_thread;
  ASSERT_TRUE(fixture.registry.register_module(std::make_shared<EventModule>(main_thread)).ok());
  ReplyLog log;
  fixture.dispatcher.dispatch(bridge::BridgeCall{.command_key = "plugin:event|listen",
                                                 .payload = json{{"event", "brimlake://resize"},
                                                                 {"target", {{"kind", "Any"}}},
                                                                 {"handler", 1}},
                                                 .headers = {},
                                                 .page_url = std::string(kRemotePage),
                                                 .invoke_key = std::string(kKey)},
                              fixture.webview, log.responder());
  ASSERT_EQ(log.replies.size(), 1u);
  ASSERT_NE(error_of(log.replies[0]), nullptr);
  EXPECT_EQ(*error_of(log.replies[0]), "Command plugin:event|listen not allowed by ACL");
  EXPECT_TRUE(fixture.webview->scripts.empty());
}

}  // namespace
}  // namespace brimlake::events
