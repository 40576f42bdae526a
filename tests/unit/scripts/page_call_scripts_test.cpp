// One-line scripts that answer a page.
#include <gtest/gtest.h>

#include "scripts/page_call_scripts.hpp"

namespace brimlake::scripts {
namespace {

using nlohmann::json;

TEST(PageCallScripts, ValuesAreWrittenAsAsciiJsonLiterals) {
  EXPECT_EQ(run_callback_script(4294967295u, json{{"k", {1, nullptr}}}),
            R"(window.__BRIMLAKE_BRIDGE__.runCallback(4294967295, {"k":[1,null]}))");
  EXPECT_EQ(run_callback_script(0, "line\nbreak \u2029 \xFF"),
            R"(window.__BRIMLAKE_BRIDGE__.runCallback(0, "line\nbreak \u2029 \ufffd"))");
  EXPECT_EQ(console_error_script("it's \"bad\"); alert(1); //"),
            R"(console.error("it's \"bad\"); alert(1); //"))");
}

}  // namespace
}  // namespace brimlake::scripts
