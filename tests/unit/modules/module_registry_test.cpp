#include "modules/module_registry.hpp"

#include <gtest/gtest.h>

#include "support/memory_shell.hpp"

namespace brimlake::modules {
namespace {

class CountingModule : public HostModule {
 public:
  CountingModule(std::string name, int module_tag, std::string failure = "")
      : HostModule(std::move(name)), tag(module_tag), failure_(std::move(failure)) {}
  int setups = 0;
  int tag;

 protected:
  Result<void> setup(const nlohmann::json&) override {
    ++setups;
    if (!failure_.empty()) return fail(failure_);
    return {};
  }

 private:
  std::string failure_;
};

std::vector<std::string> names(const ModuleRegistry& registry) {
  std::vector<std::string> out;
  for (const auto& module : registry.modules()) out.push_back(module->name());
  return out;
}

TEST(ModuleRegistry, SetUpRunsOnceAcrossRegistrationAndTheFinalPass) {
  ModuleRegistry registry;
  auto module = std::make_shared<CountingModule>("path", 1);
  ASSERT_TRUE(registry.register_module(module).ok());
  EXPECT_EQ(module->setups, 1);
  ASSERT_TRUE(registry.initialize_all().ok());
  ASSERT_TRUE(registry.initialize_all().ok());
  EXPECT_EQ(module->setups, 1);
}

TEST(ModuleRegistry, SameNameReplacesTheEarlierModule) {
  ModuleRegistry registry;
  ASSERT_TRUE(registry.register_module(std::make_shared<CountingModule>("a", 1)).ok());
  ASSERT_TRUE(registry.register_module(std::make_shared<CountingModule>("b", 2)).ok());
  ASSERT_TRUE(registry.register_module(std::make_shared<CountingModule>("a", 3)).ok());
  EXPECT_EQ(names(registry), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(std::static_pointer_cast<CountingModule>(registry.find("a"))->tag, 3);
  EXPECT_EQ(registry.find("c"), nullptr);
  EXPECT_EQ(registry.find("A"), nullptr);
}

TEST(ModuleRegistry, InitialisationErrorNamesTheModule) {
  ModuleRegistry registry;
  auto registered = registry.register_module(std::make_shared<CountingModule>("menu", 1, "boom"));
  ASSERT_FALSE(registered.ok());
  EXPECT_EQ(registered.error().message, "failed to initialize plugin `menu`: boom");
  EXPECT_TRUE(registry.modules().empty());
}

TEST(ModuleRegistry, EveryModuleIsAskedAboutNavigation) {
  class Refusing : public HostModule {
   public:
    Refusing() : HostModule("refusing") {}
    bool allow_navigation(std::string_view url) override { return url != "https://no.test/"; }
  };
  ModuleRegistry registry;
  ASSERT_TRUE(registry.register_module(std::make_shared<CountingModule>("a", 1)).ok());
  EXPECT_TRUE(registry.allow_navigation("https://no.test/"));
  ASSERT_TRUE(registry.register_module(std::make_shared<Refusing>()).ok());
  EXPECT_FALSE(registry.allow_navigation("https://no.test/"));
  EXPECT_TRUE(registry.allow_navigation("https://yes.test/"));
}

}  // namespace
}  // namespace brimlake::modules
