// The host modules every run registers, and their order.
#include "app/builtin_modules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/module_registry.hpp"
#include "support/memory_shell.hpp"

namespace brimlake::app {
namespace {

std::vector<std::string> module_names(const modules::ModuleRegistry& registry) {
  std::vector<std::string> out;
  for (const auto& module : registry.modules()) out.push_back(module->name());
  return out;
}

TEST(BuiltinModules, ComeInTheirFixedOrderWithTheirPageScripts) {
  modules::ModuleRegistry registry;
  brimlake::testing::MemoryMainThread main_thread;
  channels::ChannelDataQueue queue;
  auto modules = builtin_modules({"linux", "/", ":", "window.port"}, main_thread);
  ASSERT_TRUE(modules.ok()) << modules.error().message;
  for (auto& module : *modules) {
    // Only path, event and window bring a script for every page.
    const bool scripted =
        module->name() == "path" || module->name() == "event" || module->name() == "window";
    EXPECT_EQ(module->page_script().has_value(), scripted) << module->name();
    ASSERT_TRUE(registry.register_module(std::move(module)).ok());
  }
  EXPECT_NE(registry.find("path")->page_script()->find(R"(sep: "/")"), std::string::npos);
  EXPECT_NE(registry.find("path")->page_script()->find(R"(delimiter: ":")"), std::string::npos);
  ASSERT_TRUE(registry.register_module(channel_module(queue)).ok());
  EXPECT_EQ(module_names(registry),
            (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources",
                                      "image", "menu", "__brimlake_channel__"}));
}

}  // namespace
}  // namespace brimlake::app
