#include "acl/url_pattern.hpp"

#include <gtest/gtest.h>

namespace brimlake::acl {
namespace {

UrlPattern compile(const UrlPatternInit& init) {
  auto pattern = UrlPattern::compile(init);
  EXPECT_TRUE(pattern.ok()) << pattern.error().message;
  return std::move(pattern).value();
}

struct MatchCase {
  std::string_view url;
  bool matches;
};

void expect_matches(const UrlPattern& pattern, const std::vector<MatchCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(pattern.matches(c.url), c.matches);
  }
}

TEST(UrlPattern, LeftOutComponentsMatchAnything) {
  const UrlPattern pattern = compile({});
  EXPECT_EQ(pattern.source()[0], "*");
  expect_matches(pattern, {{"https://app.brimlake.dev/", true},
                           {"http://user:pw@host:81/a?b#c", true},
                           {"brimlake://localhost/", true},
                           {"not a url", false}});
}

TEST(UrlPattern, LiteralComponents) {
  const UrlPattern pattern =
      compile({.protocol = "https", .hostname = "app.brimlake.dev", .pathname = "/"});
  expect_matches(pattern, {
                              {"https://app.brimlake.dev/", true},
                              {"https://app.brimlake.dev", true},
                              {"https://APP.Brimlake.dev/", true},
                              {"HTTPS://app.brimlake.dev/", true},
                              {"https://app.brimlake.dev:443/", true},
                              {"https://app.brimlake.dev/?q=1#x", true},
                              {"http://app.brimlake.dev/", false},
                              {"https://app.brimlake.dev/other", false},
                              {"https://app.brimlake.dev.evil.com/", false},
                              {"https://evilapp.brimlake.dev/", false},
                          });
}

TEST(UrlPattern, PortsCompareWithoutTheDefault) {
  expect_matches(
      compile({.port = ""}),
      {{"https://a.dev:443/", true}, {"http://a.dev:80/", true}, {"https://a.dev:8443/", false}});
  expect_matches(compile({.port = "8443"}),
                 {{"https://a.dev:8443/", true}, {"https://a.dev/", false}});
}

TEST(UrlPattern, WildcardsAndNamedGroups) {
  const UrlPattern subdomains = compile({.protocol = "https", .hostname = "*.brimlake.dev"});
  expect_matches(subdomains, {{"https://app.brimlake.dev/x", true},
                              {"https://a.b.brimlake.dev/", true},
                              {"https://brimlake.dev/", false},
                              {"https://app.brimlake.dev.evil.com/", false}});

  const UrlPattern one_label = compile({.hostname = ":tenant.brimlake.dev"});
  expect_matches(one_label, {{"https://acme.brimlake.dev/", true},
                             {"https://a.b.brimlake.dev/", false},
                             {"https://.brimlake.dev/", false}});

  const UrlPattern segments = compile({.pathname = "/users/:id/*"});
  expect_matches(segments, {{"https://h/users/42/", true},
                            {"https://h/users/42/posts/7", true},
                            {"https://h/users//posts", false},
                            {"https://h/users/42", false}});

  expect_matches(compile({.pathname = "/*"}), {{"https://h", true}, {"https://h/a/b", true}});
  expect_matches(compile({.search = "lang=:code", .hash = ""}),
                 {{"https://h/?lang=en", true},
                  {"https://h/?lang=", false},
                  {"https://h/?lang=en#top", false}});
}

TEST(UrlPattern, EscapesMakeSpecialCharactersLiteral) {
  expect_matches(compile({.pathname = "/a\\*b\\:c"}),
                 {{"https://h/a*b:c", true}, {"https://h/aXb:c", false}});
}

TEST(UrlPattern, ManyWildcardsStayFast) {
  const UrlPattern pattern = compile({.pathname = "/*a*a*a*a*a*a*a*a*b"});
  const std::string url = "https://h/" + std::string(2000, 'a');
  EXPECT_FALSE(pattern.matches(url));
  EXPECT_TRUE(pattern.matches(url + "b"));
}

TEST(UrlPattern, RejectsUnsupportedOrMalformedSyntax) {
  const UrlPatternInit bad[] = {
      {.pathname = "/(\\d+)"}, {.pathname = "/{a}"},
      {.pathname = "/:id?"},   {.pathname = "/:id+"},
      {.hostname = ":"},       {.pathname = "/a\\"},
      {.hostname = ":x.:x"},   {.hostname = ":a", .pathname = "/:a"},
  };
  for (const auto& init : bad) {
    auto pattern = UrlPattern::compile(init);
    EXPECT_FALSE(pattern.ok());
  }
}

}  // namespace
}  // namespace brimlake::acl
