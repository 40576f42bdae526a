// The small readers and writers of bridge texts: numbers, media types, keys, scripts, arguments.
#include <gtest/gtest.h>

#include <optional>

#include "bridge/command_args.hpp"
#include "bridge/decimal_u32.hpp"
#include "bridge/invoke_key_check.hpp"
#include "bridge/media_type.hpp"
#include "bridge/page_call_scripts.hpp"

namespace brimlake::bridge {
namespace {

using nlohmann::json;

TEST(DecimalU32, AcceptsDigitsWithOneOptionalPlus) {
  const std::vector<std::pair<std::string_view, std::optional<std::uint32_t>>> cases{
      {"0", 0u},
      {"7", 7u},
      {"+7", 7u},
      {"007", 7u},
      {"4294967295", 4294967295u},
      {"+0004294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++7", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // ARABIC-INDIC DIGIT THREE
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_decimal_u32(text), expected);
  }
}

TEST(MediaType, ValidTypesGiveTheirLowerCaseEssence) {
  const std::vector<std::pair<std::string_view, std::optional<std::string>>> cases{
      {"application/json", "application/json"},
      {"Application/JSON", "application/json"},
      {" application/json\t", "application/json"},
      {"application/json; charset=utf-8", "application/json"},
      {"application/json;charset=\"utf-8\";q=1", "application/json"},
      {"text/plain; note=\"a \\\"quoted\\\" ;value\"", "text/plain"},
      {"application/vnd.api+json", "application/vnd.api+json"},
      {"a/b;", "a/b"},
      {"a/b ; ; x=y", "a/b"},
      {"", std::nullopt},
      {"json", std::nullopt},
      {"application json", std::nullopt},
      {"application/", std::nullopt},
      {"/json", std::nullopt},
      {"application/json/x", std::nullopt},
      {"application/json; charset", std::nullopt},
      {"application/json; =utf-8", std::nullopt},
      {"application/json; charset=", std::nullopt},
      {"application/json; charset=\"open", std::nullopt},
      {"application/json; charset=a b", std::nullopt},
      {"appl\xC3\xA9/json", std::nullopt},
      {"application/json\x01", std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(media_type_essence(value), expected);
  }
}

TEST(InvokeKeyCheck, MatchesOnlyTheSameText) {
  const std::string key = "0123456789abcdefABCD";
  EXPECT_TRUE(invoke_key_matches(key, key));
  EXPECT_TRUE(invoke_key_matches("", ""));
  for (const std::string& other :
       {std::string(), key.substr(0, 19), key + "D", "X" + key.substr(1), key.substr(0, 19) + "X",
        key + std::string(1, '\0'), std::string(20, '\0')}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(invoke_key_matches(key, other));
  }
}

TEST(PageCallScripts, ValuesAreWrittenAsAsciiJsonLiterals) {
  EXPECT_EQ(run_callback_script(4294967295u, json{{"k", {1, nullptr}}}),
            R"(window.__BRIMLAKE_BRIDGE__.runCallback(4294967295, {"k":[1,null]}))");
  EXPECT_EQ(run_callback_script(0, "line\nbreak \u2029 \xFF"),
            R"(window.__BRIMLAKE_BRIDGE__.runCallback(0, "line\nbreak \u2029 \ufffd"))");
  EXPECT_EQ(console_error_script("it's \"bad\"); alert(1); //"),
            R"(console.error("it's \"bad\"); alert(1); //"))");
}

TEST(CommandArgs, ArgumentsThatDoNotFitGiveTheInvalidArgsError) {
  EXPECT_EQ(invalid_args("title", "set_title", "expected a string"),
            "invalid args `title` for command `set_title`: expected a string");

  const auto read = [](const host::InvokePayload& payload, auto type) {
    host::Invocation call{.command_key = "plugin:window|resize",
                          .command = "resize",
                          .payload = payload,
                          .headers = {},
                          .page_url = {},
                          .webview = {},
                          .responder = host::InvokeResponder([](const host::InvokeReply&) {})};
    auto value = command_argument<decltype(type)>(call, "n");
    return value ? std::string("ok") : value.error().message;
  };
  const std::string prefix = "invalid args `n` for command `resize`: ";
  struct Case {
    std::string got;
    std::string expected;
  };
  const std::vector<Case> cases{
      {read(json{{"n", 5}}, 0u), "ok"},
      {read(json{{"n", 4294967296}}, 0u),
       prefix + "expected an integer from 0 to 4294967295, got 4294967296"},
      {read(json{{"n", std::uint64_t{4294967296}}}, 0u),
       prefix + "expected an integer from 0 to 4294967295, got 4294967296"},
      {read(json{{"n", -1}}, 0u), prefix + "expected an integer from 0 to 4294967295, got -1"},
      {read(json{{"n", -1}}, std::int64_t{}), "ok"},
      {read(json{{"n", std::uint64_t{1} << 63}}, std::int64_t{}),
       prefix + "expected an integer from -9223372036854775808 to 9223372036854775807, got "
                "9223372036854775808"},
      {read(json{{"n", 1.5}}, 0u), prefix + "expected an integer from 0 to 4294967295, got 1.5"},
      {read(json{{"n", -1}}, std::int8_t{}), "ok"},
      {read(json{{"n", -129}}, std::int8_t{}),
       prefix + "expected an integer from -128 to 127, got -129"},
      {read(json{{"n", 1.5}}, 0.0), "ok"},
      {read(json{{"n", "1.5"}}, 0.0), prefix + "expected a number, got string"},
      {read(json{{"n", true}}, false), "ok"},
      {read(json{{"n", "true"}}, false), prefix + "expected a boolean, got string"},
      {read(json{{"n", "text"}}, std::string()), "ok"},
      {read(json{{"n", nullptr}}, std::string()), prefix + "expected a string, got null"},
      {read(json{{"n", {1, 2}}}, std::vector<int>()), "ok"},
      {read(json{{"n", "x"}}, std::vector<int>()), prefix + "type must be array, but is string"},
      {read(json{{"m", 5}}, 0u), prefix + "missing required argument"},
      {read(json::array({5}), 0u), prefix + "the arguments are not a JSON object"},
      {read(host::Bytes{5}, 0u), prefix + "the arguments are raw bytes, not a JSON object"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].expected);
  }
}

}  // namespace
}  // namespace brimlake::bridge
