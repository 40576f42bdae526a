#pragma once
// A window's proxy setting: only http and socks5 proxies are supported.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace brimlake::host {

struct ProxyServer {
  std::string scheme;  // "http" or "socks5"
  std::string host;
  std::string port;  // as written, may be empty

  // scheme://host:port, the form engines take.
  [[nodiscard]] std::string uri() const;
};

// Fails with "Invalid proxy url" for any other scheme or a text that is not a URL with a host.
Result<ProxyServer> parse_proxy_url(std::string_view url);

}  // namespace brimlake::host
