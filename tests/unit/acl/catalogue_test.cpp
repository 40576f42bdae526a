#include "acl/catalogue.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "acl/command_key.hpp"

namespace brimlake::acl {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> words(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> result;
  for (std::string word; stream >> word;) result.push_back(word);
  return result;
}

// Each host module: its commands, and its default group as the allow rules' names without the
// "allow-" prefix, in group order.
struct ExpectedModule {
  std::string_view key;
  std::string_view commands;
  std::string_view default_group;
};

const ExpectedModule kExpected[] = {
    {"core:app",
     "app_hide app_show bundle_type default_window_icon exit fetch_data_store_identifiers "
     "identifier name register_listener remove_data_store remove_listener set_app_theme "
     "set_dock_visibility supports_multiple_windows toolkit_version version",
     "version name toolkit-version identifier bundle-type register-listener remove-listener "
     "supports-multiple-windows"},
    {"core:event", "emit emit_to listen unlisten", "listen unlisten emit emit-to"},
    {"core:image", "from_bytes from_path new rgba size", "new from-bytes from-path rgba size"},
    {"core:menu",
     "append create_default get insert is_checked is_enabled items new popup prepend remove "
     "remove_at set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
     "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text",
     "new append prepend insert remove remove-at items get popup create-default set-as-app-menu "
     "set-as-window-menu text set-text is-enabled set-enabled set-accelerator "
     "set-as-windows-menu-for-nsapp set-as-help-menu-for-nsapp is-checked set-checked set-icon"},
    {"core:path", "basename dirname extname is_absolute join normalize resolve resolve_directory",
     "resolve-directory resolve normalize join dirname extname basename is-absolute"},
    {"core:resources", "close", "close"},
    {"core:tray",
     "get_by_id new remove_by_id set_icon set_icon_as_template set_icon_with_as_template set_menu "
     "set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip set_visible",
     "new get-by-id remove-by-id set-icon set-menu set-tooltip set-title set-visible "
     "set-temp-dir-path set-icon-as-template set-icon-with-as-template "
     "set-show-menu-on-left-click"},
    {"core:webview",
     "clear_all_browsing_data create_webview create_webview_window get_all_webviews "
     "internal_toggle_devtools print reparent set_webview_auto_resize "
     "set_webview_background_color set_webview_focus set_webview_position set_webview_size "
     "set_webview_zoom webview_close webview_hide webview_position webview_show webview_size",
     "get-all-webviews webview-position webview-size internal-toggle-devtools"},
    {"core:window",
     "activity_name available_monitors center close create current_monitor cursor_position "
     "destroy get_all_windows hide inner_position inner_size internal_toggle_maximize "
     "is_always_on_top is_closable is_decorated is_enabled is_focused is_fullscreen "
     "is_maximizable is_maximized is_minimizable is_minimized is_resizable is_visible maximize "
     "minimize monitor_from_point outer_position outer_size primary_monitor "
     "request_user_attention scale_factor scene_identifier set_always_on_bottom "
     "set_always_on_top set_background_color set_badge_count set_badge_label set_closable "
     "set_content_protected set_cursor_grab set_cursor_icon set_cursor_position "
     "set_cursor_visible set_decorations set_effects set_enabled set_focus set_focusable "
     "set_fullscreen set_fullscreen_on_monitor set_icon set_ignore_cursor_events set_max_size "
     "set_maximizable set_min_size set_minimizable set_overlay_icon set_position "
     "set_progress_bar set_resizable set_shadow set_simple_fullscreen set_size "
     "set_size_constraints set_skip_taskbar set_theme set_title set_title_bar_style "
     "set_visible_on_all_workspaces show start_dragging start_resize_dragging theme title "
     "toggle_maximize unmaximize unminimize",
     "get-all-windows scale-factor inner-position outer-position inner-size outer-size "
     "is-fullscreen is-minimized is-maximized is-focused is-decorated is-resizable "
     "is-maximizable is-minimizable is-closable is-visible is-enabled title current-monitor "
     "primary-monitor monitor-from-point available-monitors cursor-position theme "
     "is-always-on-top activity-name scene-identifier internal-toggle-maximize"},
};

class Catalogue : public ::testing::Test {
 protected:
  const PermissionCatalogue catalogue = build_catalogue();
};

TEST_F(Catalogue, HoldsTenModulesInByteWiseKeyOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, manifest] : catalogue.modules()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAreArray({"core", "core:app", "core:event", "core:image", "core:menu",
                                      "core:path", "core:resources", "core:tray", "core:webview",
                                      "core:window"}));
  for (const auto& [key, manifest] : catalogue.modules()) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(manifest.default_group.has_value());
    EXPECT_EQ(manifest.default_group->identifier, "default");
    EXPECT_EQ(manifest.default_group->description, "");
    EXPECT_TRUE(manifest.groups.empty());
    EXPECT_FALSE(manifest.global_scope_schema.has_value());
  }
}

TEST_F(Catalogue, AggregateGroupListsTheNineModuleGroups) {
  const ModuleManifest* core = catalogue.find_module("core");
  ASSERT_NE(core, nullptr);
  EXPECT_TRUE(core->rules.empty());
  EXPECT_THAT(
      core->default_group->members,
      ElementsAreArray({"core:path:default", "core:event:default", "core:window:default",
                        "core:webview:default", "core:app:default", "core:image:default",
                        "core:resources:default", "core:menu:default", "core:tray:default"}));
  EXPECT_EQ(catalogue.find_group("core:default"), &*core->default_group);

  // Together the nine groups name 92 allow rules of their modules, and no deny rule.
  std::size_t members = 0;
  for (const std::string& reference : core->default_group->members) {
    SCOPED_TRACE(reference);
    const PermissionGroup* group = catalogue.find_group(reference);
    ASSERT_NE(group, nullptr);
    const ModuleManifest* module = catalogue.find_module(reference.substr(0, reference.rfind(':')));
    for (const std::string& member : group->members) {
      EXPECT_TRUE(member.starts_with("allow-")) << member;
      EXPECT_NE(module->find_rule(member), nullptr) << member;
    }
    members += group->members.size();
  }
  EXPECT_EQ(members, 92U);
}

TEST_F(Catalogue, EachCommandHasOneAllowAndOneDenyRule) {
  std::size_t rules = 0;
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(expected.key);
    const ModuleManifest* module = catalogue.find_module(expected.key);
    ASSERT_NE(module, nullptr);
    const auto commands = words(expected.commands);
    ASSERT_EQ(module->rules.size(), 2 * commands.size());
    rules += module->rules.size();

    // Allow rules come first in the map, in the order of their commands, then the deny rules.
    auto rule = module->rules.begin();
    for (const auto& command : commands) {
      EXPECT_EQ(rule->first, allow_rule_identifier(command));
      EXPECT_EQ(rule->second.identifier, rule->first);
      EXPECT_THAT(rule->second.commands.allow, ElementsAreArray({command}));
      EXPECT_TRUE(rule->second.commands.deny.empty());
      ++rule;
    }
    for (const auto& command : commands) {
      EXPECT_EQ(rule->first, deny_rule_identifier(command));
      EXPECT_EQ(rule->second.identifier, rule->first);
      EXPECT_TRUE(rule->second.commands.allow.empty());
      EXPECT_THAT(rule->second.commands.deny, ElementsAreArray({command}));
      ++rule;
    }
    for (const auto& [identifier, r] : module->rules) {
      EXPECT_FALSE(r.version || r.description || r.scope.allow || r.scope.deny || r.platforms)
          << identifier;
    }
  }
  EXPECT_EQ(rules, 330U);
}

TEST_F(Catalogue, DefaultGroupsListTheirMembersInStoredOrder) {
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(expected.key);
    std::vector<std::string> members;
    for (const auto& name : words(expected.default_group)) members.push_back("allow-" + name);
    const PermissionGroup* group = catalogue.find_group(std::string(expected.key) + ":default");
    ASSERT_NE(group, nullptr);
    EXPECT_THAT(group->members, ElementsAreArray(members));

    // Menu, path, tray, image, event and resources grant every allow rule by default.
    const bool every_allow_rule = members.size() == words(expected.commands).size();
    const bool partial = expected.key == "core:app" || expected.key == "core:webview" ||
                         expected.key == "core:window";
    EXPECT_NE(every_allow_rule, partial);
  }
}

TEST_F(Catalogue, RuleIdentifiersSpellTheCommand) {
  EXPECT_EQ(allow_rule_identifier("internal_toggle_maximize"), "allow-internal-toggle-maximize");
  EXPECT_EQ(deny_rule_identifier("set_title"), "deny-set-title");

  const ModuleManifest* window = catalogue.find_module("core:window");
  ASSERT_NE(window, nullptr);
  const PermissionRule* allow = window->find_rule("allow-internal-toggle-maximize");
  const PermissionRule* deny = window->find_rule("deny-internal-toggle-maximize");
  ASSERT_NE(allow, nullptr);
  ASSERT_NE(deny, nullptr);
  EXPECT_EQ(make_command_key(module_name("core:window"), allow->commands.allow.at(0)),
            "plugin:window|internal_toggle_maximize");
  EXPECT_EQ(make_command_key(module_name("core:window"), deny->commands.deny.at(0)),
            "plugin:window|internal_toggle_maximize");

  // Both are window rules; only the second is granted by the window's default group.
  const auto& members = window->default_group->members;
  EXPECT_NE(window->find_rule("allow-start-dragging"), nullptr);
  EXPECT_EQ(std::count(members.begin(), members.end(), "allow-start-dragging"), 0);
  EXPECT_EQ(std::count(members.begin(), members.end(), "allow-internal-toggle-maximize"), 1);

  // The framework-version query sits between supports_multiple_windows and version.
  const ModuleManifest* app = catalogue.find_module("core:app");
  auto it = app->rules.find("allow-toolkit-version");
  ASSERT_NE(it, app->rules.end());
  EXPECT_EQ(std::prev(it)->first, "allow-supports-multiple-windows");
  EXPECT_EQ(std::next(it)->first, "allow-version");
}

TEST_F(Catalogue, LookUpsAreExact) {
  const ModuleManifest* window = catalogue.find_module("core:window");
  ASSERT_NE(window, nullptr);
  for (std::string_view rule : {"Allow-set-title", "allow-set_title", "allow-set-title ",
                                "allow_set_title", "allow-", ""}) {
    EXPECT_EQ(window->find_rule(rule), nullptr) << rule;
  }
  for (std::string_view key : {"core:Window", "window", "core:window ", "core:", "Core"}) {
    EXPECT_EQ(catalogue.find_module(key), nullptr) << key;
  }
  for (std::string_view reference : {"core:window:Default", "core:window:default ", "default",
                                     "core:window", "core:Default", "core:window:other"}) {
    EXPECT_EQ(catalogue.find_group(reference), nullptr) << reference;
  }
  EXPECT_EQ(catalogue.find_module("core:tray")->rules.size(), 24U);
}

}  // namespace
}  // namespace brimlake::acl
