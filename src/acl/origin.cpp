#include "acl/origin.hpp"

#include <algorithm>
#include <boost/url/grammar/ci_string.hpp>
#include <boost/url/parse.hpp>

#include "util/uri.hpp"

namespace brimlake::acl {

namespace {

using boost::urls::grammar::ci_is_equal;

constexpr std::string_view kLocalhost = "localhost";
constexpr std::string_view kDotLocalhost = ".localhost";

// NAME://localhost
bool is_scheme_localhost(std::string_view scheme, std::string_view host, std::string_view name) {
  return ci_is_equal(scheme, name) && ci_is_equal(host, kLocalhost);
}

// NAME.localhost as a host
bool is_dot_localhost(std::string_view host, std::string_view name) {
  return host.size() == name.size() + kDotLocalhost.size() &&
         ci_is_equal(host.substr(0, name.size()), name) &&
         ci_is_equal(host.substr(name.size()), kDotLocalhost);
}

bool is_local_url(std::string_view scheme, std::string_view host, const LocalOrigins& origins) {
  const auto& custom = origins.custom_protocols;
  if (origins.form == LocalOriginForm::SchemeLocalhost) {
    auto matches = [&](const std::string& name) { return is_scheme_localhost(scheme, host, name); };
    return matches(origins.asset_protocol) || std::any_of(custom.begin(), custom.end(), matches);
  }
  // The asset pages are served on plain http; any registered protocol also on https.
  const bool http = ci_is_equal(scheme, "http");
  if (http && is_dot_localhost(host, origins.asset_protocol)) return true;
  if (!http && !ci_is_equal(scheme, "https")) return false;
  return std::any_of(custom.begin(), custom.end(),
                     [&](const std::string& name) { return is_dot_localhost(host, name); });
}

}  // namespace

RequestOrigin classify_origin(std::string_view page_url, const LocalOrigins& origins) {
  auto url = brimlake::parse_uri(page_url);
  if (url && url->has_authority() && is_local_url(url->scheme(), url->encoded_host(), origins)) {
    return LocalOrigin{};
  }
  return RemoteOrigin{std::string(page_url)};
}

}  // namespace brimlake::acl
