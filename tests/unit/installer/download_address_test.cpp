#include "installer/download_address_win32.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brimlake::installer {
namespace {

TEST(DownloadAddress, HttpsOnlyUnlessLoopbackHttpIsAllowed) {
  struct Case {
    const wchar_t* url;
    PlainHttp plain_http;
    bool accepted;
    bool secure = false;
    const wchar_t* host = L"";
    int port = 0;
    const wchar_t* path = L"";
  };
  const Case cases[] = {
      {L"https://go.microsoft.com/fwlink/p/?LinkId=2124703", PlainHttp::Refused, true, true,
       L"go.microsoft.com", 443, L"/fwlink/p/?LinkId=2124703"},
      {L"https://example.test:8443", PlainHttp::Refused, true, true, L"example.test", 8443, L"/"},
      {L"https://go.microsoft.com/x", PlainHttp::LoopbackAllowed, true, true, L"go.microsoft.com",
       443, L"/x"},
      {L"http://127.0.0.1:8080/setup.exe", PlainHttp::LoopbackAllowed, true, false, L"127.0.0.1",
       8080, L"/setup.exe"},
      {L"http://127.0.0.1:8080/setup.exe", PlainHttp::Refused, false},
      {L"http://go.microsoft.com/fwlink/p/?LinkId=2124703", PlainHttp::Refused, false},
      {L"http://go.microsoft.com/x", PlainHttp::LoopbackAllowed, false},
      {L"http://localhost:8080/setup.exe", PlainHttp::LoopbackAllowed, false},
      {L"http://127.0.0.2/setup.exe", PlainHttp::LoopbackAllowed, false},
      {L"ftp://127.0.0.1/setup.exe", PlainHttp::LoopbackAllowed, false},
      {L"file:///C:/setup.exe", PlainHttp::LoopbackAllowed, false},
      {L"not an address", PlainHttp::LoopbackAllowed, false},
      {L"", PlainHttp::LoopbackAllowed, false},
  };
  for (const Case& c : cases) {
    const auto address = parse_download_address(c.url, c.plain_http);
    const std::string shown(c.url, c.url + std::wstring(c.url).size());
    ASSERT_EQ(address.ok(), c.accepted) << shown;
    if (!c.accepted) {
      EXPECT_FALSE(address.error().message.empty()) << shown;
      continue;
    }
    EXPECT_EQ(address->secure, c.secure) << shown;
    EXPECT_EQ(address->host, c.host) << shown;
    EXPECT_EQ(address->port, c.port) << shown;
    EXPECT_EQ(address->path, c.path) << shown;
  }
}

TEST(DownloadAddress, ARefusalNamesTheAddressAndTheRule) {
  const auto address =
      parse_download_address(L"http://go.microsoft.com/setup.exe", PlainHttp::Refused);
  ASSERT_FALSE(address.ok());
  EXPECT_EQ(address.error().message,
            "refusing to download 'http://go.microsoft.com/setup.exe': only https is allowed");
}

}  // namespace
}  // namespace brimlake::installer
