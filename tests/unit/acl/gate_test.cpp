#include "acl/gate.hpp"

#include <gtest/gtest.h>

#include "acl/command_key.hpp"
#include "acl/messages.hpp"
#include "support/grant_builders.hpp"

namespace brimlake::acl {
namespace {

using namespace brimlake::acl::testing;

struct GateCase {
  const char* what;
  const RequestOrigin& origin;
  std::string_view key;
  bool passes;
};

// Checks each case twice: nothing is granted by repetition.
void expect_gate(const PermissionAuthority& authority, const std::vector<GateCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + std::string(c.key));
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto result = check_permission(authority, {c.key, c.origin, "main", "main"});
      if (c.passes) {
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_TRUE(result->empty());
      } else {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().message, "Command " + std::string(c.key) + " not allowed by ACL");
      }
    }
  }
}

TEST(Gate, CompiledInOutcomes) {
  const PermissionAuthority authority = make_compiled_in_authority();
  expect_gate(
      authority,
      {
          {"remote, module command", kAppPage, "plugin:window|internal_toggle_maximize", false},
          {"remote, module command", kAppPage, "plugin:window|start_dragging", false},
          {"remote, application command", kAppPage, "greet", false},
          {"remote, channel fetch", kAppPage, kChannelFetchCommand, true},
          {"local, module command", kLocalPage, "plugin:window|internal_toggle_maximize", false},
          {"local, application command", kLocalPage, "greet", true},
          {"local, channel fetch", kLocalPage, kChannelFetchCommand, true},
      });
}

TEST(Gate, KeyEdgeCases) {
  const PermissionAuthority authority = make_compiled_in_authority();
  expect_gate(authority,
              {
                  {"no bar", kAppPage, "plugin:window", false},
                  {"no bar", kLocalPage, "plugin:window", false},
                  {"longer fetch", kAppPage, "plugin:__brimlake_channel__|fetch2", false},
                  {"longer fetch", kLocalPage, "plugin:__brimlake_channel__|fetch|x", false},
                  {"fetch with blank", kAppPage, "plugin:__brimlake_channel__|fetch ", false},
                  {"cased fetch", kAppPage, "plugin:__brimlake_channel__|Fetch", false},
                  {"cased fetch", kLocalPage, "plugin:__BRIMLAKE_CHANNEL__|fetch", false},
                  {"cased prefix", kAppPage, "PLUGIN:__brimlake_channel__|fetch", false},
                  {"empty key", kAppPage, "", false},
                  // Without the exact "plugin:" prefix this is an application command.
                  {"cased prefix", kLocalPage, "PLUGIN:__brimlake_channel__|fetch", true},
              });
}

TEST(Gate, ApplicationManifestPutsLocalApplicationCommandsUnderControl) {
  const PermissionAuthority authority(build_catalogue(), GrantTables{}, true);
  expect_gate(authority, {{"local, application command", kLocalPage, "greet", false},
                          {"local, channel fetch", kLocalPage, kChannelFetchCommand, true}});
}

TEST(Gate, GrantedCommandsCarryTheirEntries) {
  GrantTables tables;
  const GrantEntry granted = entry(remote_context(kAppPattern), {"main"}, {}, 7);
  tables.allow["plugin:window|set_title"] = {granted};
  tables.allow[std::string(kChannelFetchCommand)] = {granted};
  tables.allow["greet"] = {granted, entry(LocalContext{}, {"main"})};
  tables.deny["plugin:window|close"] = {entry(remote_context(kAppPattern), {})};
  tables.allow["plugin:window|close"] = {granted};
  const PermissionAuthority with_manifest(PermissionCatalogue{}, tables, true);
  const PermissionAuthority without_manifest(PermissionCatalogue{}, std::move(tables), false);

  for (const PermissionAuthority* authority : {&with_manifest, &without_manifest}) {
    for (std::string_view key : {std::string_view("plugin:window|set_title"), kChannelFetchCommand,
                                 std::string_view("greet")}) {
      auto result = check_permission(*authority, {key, kAppPage, "main", "other"});
      ASSERT_TRUE(result.ok()) << key;
      EXPECT_EQ(*result, std::vector<GrantEntry>{granted}) << key;
    }
    auto denied = check_permission(*authority, {"plugin:window|close", kAppPage, "main", "main"});
    ASSERT_FALSE(denied.ok());
    EXPECT_EQ(denied.error().message, not_allowed_by_acl("plugin:window|close"));
    // The allow entry names the window "main" only.
    EXPECT_FALSE(
        check_permission(*authority, {"plugin:window|set_title", kAppPage, "second", "second"})
            .ok());
  }
  // With the manifest, the local page needs the local grant for its own command.
  auto local = check_permission(with_manifest, {"greet", kLocalPage, "main", "main"});
  ASSERT_TRUE(local.ok());
  EXPECT_EQ(local->size(), 1U);
}

}  // namespace
}  // namespace brimlake::acl
