#pragma once
// Short ways to write grant entries in tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "acl/grants.hpp"

namespace brimlake::acl::testing {

inline std::vector<LabelGlob> globs(std::initializer_list<std::string_view> patterns) {
  std::vector<LabelGlob> result;
  for (std::string_view pattern : patterns) {
    auto glob = LabelGlob::parse(pattern);
    EXPECT_TRUE(glob.ok()) << pattern;
    if (glob.ok()) result.push_back(std::move(glob).value());
  }
  return result;
}

inline PageContext remote_context(const UrlPatternInit& init) {
  auto pattern = UrlPattern::compile(init);
  EXPECT_TRUE(pattern.ok());
  return RemoteContext{std::move(pattern).value()};
}

// Covers the pages of the given context in windows labelled by `windows` and web views labelled
// by `webviews`.
inline GrantEntry entry(PageContext context, std::initializer_list<std::string_view> windows,
                        std::initializer_list<std::string_view> webviews = {},
                        std::optional<std::uint64_t> scope_key = std::nullopt) {
  return {std::move(context), globs(windows), globs(webviews), scope_key};
}

inline const RequestOrigin kLocalPage = LocalOrigin{};
inline const RequestOrigin kAppPage = RemoteOrigin{"https://app.brimlake.dev/"};
inline const UrlPatternInit kAppPattern{.protocol = "https", .hostname = "app.brimlake.dev"};

}  // namespace brimlake::acl::testing
