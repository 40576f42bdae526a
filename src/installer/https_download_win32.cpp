#include "installer/https_download_win32.hpp"

#include <windows.h>
#include <winhttp.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "util/text_win32.hpp"

namespace brimlake::installer {

namespace {

struct InternetCloser {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

constexpr int kTimeoutMs = 60'000;  // for each of resolving, connecting, sending and receiving
constexpr std::size_t kReadSize = std::size_t{64} * 1024;

Error last_error(const std::string& step) {
  return fail(step + ": " + win32_error_text(GetLastError()));
}

// The system's proxy configuration where WinHTTP can find it itself (Windows 8.1 on), else the
// one set with netsh.
Internet open_session() {
  constexpr wchar_t kAgent[] = L"brimlake-setup";
  if (HINTERNET session = WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                      WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)) {
    return Internet(session);
  }
  return Internet(WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0));
}

Result<void> receive_body(HINTERNET request, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot write " + to_utf8(file.wstring()));
  std::vector<char> buffer(kReadSize);
  while (true) {
    DWORD read = 0;
    if (!WinHttpReadData(request, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
      return last_error("the download broke off");
    }
    if (read == 0) break;
    out.write(buffer.data(), read);
    if (!out) return fail("cannot write " + to_utf8(file.wstring()));
  }
  out.close();
  if (!out) return fail("cannot write " + to_utf8(file.wstring()));
  return {};
}

Result<void> download(const DownloadAddress& address, const std::filesystem::path& file) {
  const Internet session = open_session();
  if (!session) return last_error("cannot start WinHTTP");
  WinHttpSetTimeouts(session.get(), kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs);
  DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof redirects);

  const std::string server = to_utf8(address.host);
  const Internet connection(WinHttpConnect(session.get(), address.host.c_str(), address.port, 0));
  if (!connection) return last_error("cannot reach " + server);
  const Internet request(WinHttpOpenRequest(connection.get(), L"GET", address.path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            address.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return last_error("cannot ask " + server);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return last_error("no answer from " + server);
  }
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return last_error("no answer from " + server);
  }
  if (status != HTTP_STATUS_OK) {
    return fail(server + " answered with HTTP status " + std::to_string(status));
  }
  return receive_body(request.get(), file);
}

}  // namespace

Result<void> download_to_file(const DownloadAddress& address, const std::filesystem::path& file) {
  auto result = download(address, file);
  if (!result.ok()) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  return result;
}

}  // namespace brimlake::installer
