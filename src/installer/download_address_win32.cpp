#include "installer/download_address_win32.hpp"

#include <windows.h>
#include <winhttp.h>

#include "util/text_win32.hpp"

namespace brimlake::installer {

Result<DownloadAddress> parse_download_address(std::wstring_view url, PlainHttp plain_http) {
  const std::wstring text(url);
  const std::string shown = to_utf8(text);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      static_cast<DWORD>(-1);
  if (text.empty() || !WinHttpCrackUrl(text.c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0) {
    return fail("'" + shown + "' is not a download address");
  }
  DownloadAddress address;
  address.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  address.port = parts.nPort;
  address.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  address.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (address.path.empty()) address.path = L"/";
  if (parts.nScheme == INTERNET_SCHEME_HTTPS) return address;

  const bool loopback_http = parts.nScheme == INTERNET_SCHEME_HTTP &&
                             plain_http == PlainHttp::LoopbackAllowed &&
                             address.host == L"127.0.0.1";
  if (!loopback_http) return fail("refusing to download '" + shown + "': only https is allowed");
  address.secure = false;
  return address;
}

}  // namespace brimlake::installer
