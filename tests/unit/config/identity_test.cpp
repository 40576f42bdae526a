#include "config/identity.hpp"

#include <gtest/gtest.h>

#include "config/window_definition.hpp"

namespace brimlake::config {
namespace {

TEST(Identity, CompiledInValues) {
  Identity identity = compiled_in_identity();
  EXPECT_EQ(identity.product_name, "brimlake");
  EXPECT_EQ(identity.version, "1.0.0");
  EXPECT_EQ(identity.identifier, "dev.brimlake.desktop");

  auto package = compiled_in_package_info();
  ASSERT_TRUE(package.ok());
  EXPECT_EQ(package->name, "brimlake");
  EXPECT_EQ(package->version.to_string(), "1.0.0");
  EXPECT_EQ(package->version, (SemVer{1, 0, 0, "", ""}));
  EXPECT_EQ(package->authors, "");
  EXPECT_EQ(package->description, "");
  EXPECT_EQ(package->build_unit_name, "brimlake");
  EXPECT_EQ(main_window_definition({"https://x.test/"}).title, package->build_unit_name);
}

TEST(SemVer, ParsesTheFullGrammar) {
  auto version = parse_semver("12.0.345-rc.1.x-y+build.7");
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(*version, (SemVer{12, 0, 345, "rc.1.x-y", "build.7"}));
  EXPECT_EQ(version->to_string(), "12.0.345-rc.1.x-y+build.7");
  EXPECT_EQ(parse_semver("1.2.3+exp.sha.5114f85")->build_metadata, "exp.sha.5114f85");
  EXPECT_EQ(parse_semver("18446744073709551615.0.0")->major, 18446744073709551615ull);
}

TEST(SemVer, RejectsMalformedVersions) {
  for (const char* text :
       {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0+", "1.0.0-01", "1.0.0-a..b",
        "1.0.0-a_b", "a.b.c", "1.-1.0", "18446744073709551616.0.0", " 1.0.0"}) {
    EXPECT_FALSE(parse_semver(text).ok()) << text;
  }
}

}  // namespace
}  // namespace brimlake::config
