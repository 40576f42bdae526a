#include "assets/window_origin.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace brimlake::assets {
namespace {

TEST(WindowOrigin, IsTheOriginOfTheWebViewsAddress) {
  struct Case {
    std::string_view url;
    LocalOriginForm form;
    std::string_view origin;
  };
  constexpr auto linux_form = LocalOriginForm::SchemeLocalhost;
  constexpr auto windows_form = LocalOriginForm::HttpDotLocalhost;
  const Case cases[] = {
      {"https://app.brimlake.dev/", linux_form, "https://app.brimlake.dev"},
      {"https://app.brimlake.dev/a/b?c=d#e", windows_form, "https://app.brimlake.dev"},
      {"http://127.0.0.1:8080/", linux_form, "http://127.0.0.1:8080"},
      {"http://[::1]:3000/x", linux_form, "http://[::1]:3000"},
      {"https://user:pw@Example.COM:8443", linux_form, "https://example.com:8443"},
      {"HTTPS://example.com:443/", linux_form, "https://example.com"},  // default port omitted
      {"http://example.com:80/", linux_form, "http://example.com"},
      {"http://example.com:443/", linux_form, "http://example.com:443"},
      {"data:text/html,<p>hi</p>", linux_form, "null"},
      {"DATA:,x", windows_form, "null"},
      {"brimlake://localhost/index.html", linux_form, "brimlake://localhost"},
      {"brimlake://localhost/index.html", windows_form, "http://brimlake.localhost"},
      {"custom:whatever", linux_form, "custom://localhost"},
      {"http:no-host", linux_form, "null"},
      {"not a url", linux_form, "null"},
      {"", linux_form, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(window_origin(c.url, c.form), c.origin);
  }
}

}  // namespace
}  // namespace brimlake::assets
