#include "acl/command_key.hpp"

#include <gtest/gtest.h>

#include "acl/messages.hpp"

namespace brimlake::acl {
namespace {

struct SplitCase {
  std::string_view key;
  bool is_module;
  std::string_view module;
  std::string_view command;
};

TEST(CommandKey, SplitsModuleAndApplicationCommands) {
  const SplitCase cases[] = {
      {"plugin:window|internal_toggle_maximize", true, "window", "internal_toggle_maximize"},
      {"plugin:window", true, "window", ""},
      {"plugin:window|", true, "window", ""},
      {"plugin:|close", true, "", "close"},
      {"plugin:", true, "", ""},
      {"plugin:window|set_title|extra|more", true, "window", "set_title"},
      {"plugin:__brimlake_channel__|fetch", true, "__brimlake_channel__", "fetch"},
      {"greet", false, "", "greet"},
      {"", false, "", ""},
      {"Plugin:window|close", false, "", "Plugin:window|close"},
      {"plugin window|close", false, "", "plugin window|close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const CommandKey split = split_command_key(c.key);
    EXPECT_EQ(split.is_module, c.is_module);
    EXPECT_EQ(split.module, c.module);
    EXPECT_EQ(split.command, c.command);
  }
}

TEST(CommandKey, FormsModuleCommandKeys) {
  EXPECT_EQ(make_command_key("window", "internal_toggle_maximize"),
            "plugin:window|internal_toggle_maximize");
  EXPECT_EQ(make_command_key("__brimlake_channel__", "fetch"), kChannelFetchCommand);
}

TEST(CommandKey, MessagesInsertTheGivenText) {
  EXPECT_EQ(not_allowed_by_acl("plugin:window|start_dragging"),
            "Command plugin:window|start_dragging not allowed by ACL");
  EXPECT_EQ(plugin_not_found("window"), "plugin window not found");
  EXPECT_EQ(command_not_found("greet"), "Command greet not found");
  EXPECT_EQ(command_not_found(""), "Command  not found");
}

}  // namespace
}  // namespace brimlake::acl
