#pragma once
// Where the installer may download from: https only. Plain http is refused, except to 127.0.0.1
// in the test-only loopback build, whose tests serve a stand-in of the download.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace brimlake::installer {

enum class PlainHttp { Refused, LoopbackAllowed };

struct DownloadAddress {
  bool secure = true;  // https: WinHTTP verifies the server's certificate
  std::wstring host;
  std::uint16_t port = 443;
  std::wstring path;  // with the query, e.g. "/fwlink/p/?LinkId=2124703"
};

Result<DownloadAddress> parse_download_address(std::wstring_view url, PlainHttp plain_http);

}  // namespace brimlake::installer
