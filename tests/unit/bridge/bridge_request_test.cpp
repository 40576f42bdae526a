#include "bridge/bridge_request.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brimlake::bridge {
namespace {

using nlohmann::json;

void set_header(HttpRequest& request, std::string_view name, std::string value) {
  for (auto& [key, old] : request.headers) {
    if (header_name_equals(key, name)) {
      old = std::move(value);
      return;
    }
  }
  request.headers.emplace_back(name, std::move(value));
}

HttpRequest valid_request() {
  HttpRequest request{"POST", "ipc://localhost/plugin%3Atest%7Cecho", {}, R"({"a":1})"};
  set_header(request, "Content-Type", "application/json");
  set_header(request, "Brimlake-Invoke-Key", "key");
  set_header(request, "Origin", "https://app.brimlake.dev");
  set_header(request, "Brimlake-Callback", "1");
  set_header(request, "Brimlake-Error", "2");
  return request;
}

std::string failure_of(const HttpRequest& request) {
  auto call = parse_bridge_request(request);
  return call.ok() ? std::string("(parsed)") : call.error().message;
}

// Each step repairs one more thing of a request that starts out wrong in every check, so each
// message shows that the checks before it passed and the ones after it were not reached.
TEST(BridgeRequest, ChecksRunInOrderAndStopAtTheFirstFailure) {
  struct Step {
    std::string_view header;  // empty: the body
    std::string value;
    std::string failure_after;
  };
  HttpRequest request{"POST", "ipc://localhost/cmd", {}, "{"};
  set_header(request, "Content-Type", "application json");
  const std::vector<Step> steps{
      {"Content-Type", "application json", "unknown content type"},
      {"content-type", "application/json", "missing Brimlake-Invoke-Key header"},
      {"Brimlake-Invoke-Key", "k\x01y", "Brimlake invoke key header value must be a string"},
      {"Brimlake-Invoke-Key", "k\xC3\xA9y", "Brimlake invoke key header value must be a string"},
      {"brimlake-invoke-key", "wrong\tbut printable", "missing Origin header"},
      {"Origin", "https://app\x7F.dev", "Origin header value must be a string"},
      {"Origin", "app.brimlake.dev", "Origin header is not a valid URL"},
      {"Origin", "", "Origin header is not a valid URL"},
      {"Origin", "https://app.brimlake.dev", "missing Brimlake-Callback header"},
      {"Brimlake-Callback", "\xC3\xA9", "Brimlake callback header value must be a string"},
      {"Brimlake-Callback", "-1", "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", "abc", "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", "4294967296",
       "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", "18446744073709551617",
       "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", "", "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", "++7", "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", " 7", "Brimlake callback header value must be a numeric string"},
      {"Brimlake-Callback", "+7", "missing Brimlake-Error header"},
      {"Brimlake-Error", "\x01", "Brimlake error header value must be a string"},
      {"Brimlake-Error", "-1", "Brimlake error header value must be a numeric string"},
      {"Brimlake-Error", "4294967296", "Brimlake error header value must be a numeric string"},
      {"Brimlake-Error", "4294967295",
       "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while "
       "parsing object key - unexpected end of input; expected string literal"},
      {"", "{}", "(parsed)"},
      {"Content-Type", "text/html", "content type text/html is not implemented"},
      {"Content-Type", "application/x-www-form-urlencoded",
       "content type application/x-www-form-urlencoded is not implemented"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.header) + ": " + step.value);
    if (step.header.empty()) {
      request.body = step.value;
    } else {
      set_header(request, step.header, step.value);
    }
    EXPECT_EQ(failure_of(request), step.failure_after);
  }
}

TEST(BridgeRequest, AcceptedCallCarriesEverythingTheDispatchNeeds) {
  auto request = valid_request();
  set_header(request, "Brimlake-Callback", "+7");
  set_header(request, "Brimlake-Error", "4294967295");
  set_header(request, "X-Extra", "kept");
  auto call = parse_bridge_request(request);
  ASSERT_TRUE(call.ok()) << call.error().message;
  EXPECT_EQ(call->command_key, "plugin:test|echo");
  EXPECT_EQ(call->callback, 7u);
  EXPECT_EQ(call->error, 4294967295u);
  EXPECT_EQ(call->invoke_key, "key");
  EXPECT_EQ(call->page_url, "https://app.brimlake.dev");
  EXPECT_EQ(call->headers, request.headers);
  EXPECT_EQ(std::get<json>(call->payload), json({{"a", 1}}));
}

TEST(BridgeRequest, BodyIsReadByContentType) {
  struct Case {
    std::optional<std::string> content_type;  // nothing: no header
    std::string body;
    modules::InvokePayload expected;
  };
  const std::string raw("\x00\xFF{", 3);
  const std::vector<Case> cases{
      {"application/json", "", json::object()},
      {"application/json", "[1,\"two\"]", json::array({1, "two"})},
      {"Application/JSON; charset=utf-8", "null", json(nullptr)},
      {"application/octet-stream", raw, modules::Bytes{0x00, 0xFF, '{'}},
      {std::nullopt, raw, modules::Bytes{0x00, 0xFF, '{'}},
      {"application/octet-stream", "", modules::Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content_type.value_or("(none)") + " " + c.body);
    auto request = valid_request();
    std::erase_if(request.headers, [](const auto& h) { return h.first == "Content-Type"; });
    if (c.content_type) set_header(request, "Content-Type", *c.content_type);
    request.body = c.body;
    auto call = parse_bridge_request(request);
    ASSERT_TRUE(call.ok()) << call.error().message;
    EXPECT_EQ(call->payload, c.expected);
  }
}

TEST(BridgeRequest, CommandKeyIsTheDecodedPath) {
  struct Case {
    std::string url;
    std::string key;
  };
  const std::vector<Case> cases{
      {"ipc://localhost/plugin%3Awindow%7Cset_title", "plugin:window|set_title"},
      {"ipc://localhost/plugin:window|set_title?x=1#frag", "plugin:window|set_title"},
      {"http://ipc.localhost/greet", "greet"},
      {"ipc://localhost//two", "/two"},
      {"ipc://localhost/", ""},
      {"ipc://localhost", ""},
      {"ipc://localhost/a%20b%2Fc%3F", "a b/c?"},
      {"ipc://localhost/%E2%9C%93", "\xE2\x9C\x93"},
      {"ipc://localhost/bad%FFbyte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"ipc://localhost/100%", "100%"},
      {"ipc://localhost/%zz", "%zz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = valid_request();
    request.url = c.url;
    auto call = parse_bridge_request(request);
    ASSERT_TRUE(call.ok()) << call.error().message;
    EXPECT_EQ(call->command_key, c.key);
  }
}

TEST(BridgeRequest, JsonBodyThatDoesNotParseFailsWithTheReadersText) {
  for (const std::string body : {"{", "nul", "[1,]", " ", "{\"a\":\"\xFF\"}"}) {
    SCOPED_TRACE(body);
    auto request = valid_request();
    request.body = body;
    const auto failure = failure_of(request);
    EXPECT_TRUE(failure.starts_with("[json.exception.parse_error.")) << failure;
  }
}

}  // namespace
}  // namespace brimlake::bridge
