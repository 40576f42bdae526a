// The invoke-key comparison.
#include <gtest/gtest.h>

#include <string>

#include "bridge/invoke_key_check.hpp"

namespace brimlake::bridge {
namespace {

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

}  // namespace
}  // namespace brimlake::bridge
