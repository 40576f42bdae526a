#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "assets/content_type.hpp"
#include "assets/content_type_extension.hpp"
#include "assets/content_type_sniff.hpp"

namespace brimlake::assets {
namespace {

using namespace std::string_view_literals;

TEST(SniffContentType, EveryHtmlOpeningInAnyCaseAfterLeadingWhitespace) {
  for (const auto opening : {"<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv,
                             "<H1"sv, "<DIV"sv, "<FONT"sv, "<TABLE"sv, "<A"sv, "<STYLE"sv,
                             "<TITLE"sv, "<B"sv, "<BODY"sv, "<BR"sv, "<P"sv, "<!--"sv}) {
    std::string lower(opening);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& body :
         {std::string(opening) + ">", lower + " x", "\t\n\f\r " + std::string(opening) + " "}) {
      SCOPED_TRACE(body);
      EXPECT_EQ(sniff_content_type(body), "text/html");
    }
  }
}

TEST(SniffContentType, MarkupNeedsBlankOrCloseAfterTheTagAndOnlyHtmlWhitespaceBefore) {
  for (const auto body : {"<html"sv, "<html\n>"sv, "<Bogus>"sv, "<pre>"sv, "<h2>"sv, "\v<p>"sv,
                          "x<p>"sv, "\xEF\xBB\xBF<p>"sv, ""sv, "   "sv, "<!-x>"sv}) {
    SCOPED_TRACE(::testing::PrintToString(body));
    EXPECT_EQ(sniff_content_type(body), std::nullopt);
  }
  EXPECT_EQ(sniff_content_type("<!doctype html>\r\n<title>t</title>"), "text/html");
  EXPECT_EQ(sniff_content_type("  <?xml version=\"1.0\"?><feed/>"), "text/xml");
}

TEST(SniffContentType, RecognisesBinarySignatures) {
  struct Case {
    std::string_view body;
    std::string_view type;
  };
  const std::string tar = std::string(257, '\0') + "ustar";
  const Case cases[] = {
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "image/png"},
      {"GIF89a\x01\x00"sv, "image/gif"},
      {"\xFF\xD8\xFF\xE0\x00\x10JFIF"sv, "image/jpeg"},
      {"RIFF\x24\x00\x00\x00WEBPVP8 "sv, "image/webp"},
      {"RIFF\x24\x00\x00\x00WAVEfmt "sv, "audio/wav"},
      {"\x00\x00\x01\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
      {"\x00\x00\x00\x20"
       "ftypavif"sv,
       "image/avif"},
      {"\x00\x00\x00\x20"
       "ftypisom"sv,
       "video/mp4"},
      {"\x1A\x45\xDF\xA3\x9F"sv, "video/webm"},
      {"ID3\x04\x00"sv, "audio/mpeg"},
      {"PK\x03\x04\x14\x00"sv, "application/zip"},
      {"\x1F\x8B\x08\x00"sv, "application/gzip"},
      {tar, "application/x-tar"},
      {"wOF2\x00\x01\x00\x00"sv, "font/woff2"},
      {"\x00\x01\x00\x00\x00\x0E"sv, "font/ttf"},
      {"%PDF-1.7\n"sv, "application/pdf"},
      {"\x00"
       "asm\x01\x00\x00\x00"sv,
       "application/wasm"},
      {"\x7F"
       "ELF\x02\x01"sv,
       "application/x-executable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(sniff_content_type(c.body), c.type);
  }
}

TEST(SniffContentType, LeavesPlainTextAndShortOrUnknownBytesToTheExtension) {
  for (const auto body : {"body { color: red }"sv, "{\"a\": 1}"sv, "\x89PN"sv, "RIFF\0\0\0\0WEB"sv,
                          "\x00\x00\x00\x20"
                          "fty"sv}) {
    SCOPED_TRACE(::testing::PrintToString(body));
    EXPECT_EQ(sniff_content_type(body), std::nullopt);
  }
}

TEST(ContentTypeForExtension, MapsTheKnownExtensionsAndDefaultsToHtml) {
  struct Case {
    std::string_view extension;
    std::string_view type;
  };
  const Case cases[] = {
      {"bin", "application/octet-stream"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
      {"png", "text/html"},
      {"", "text/html"},
      {"JS", "text/html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(content_type_for_extension(c.extension), c.type);
  }
}

TEST(ChooseContentType, SniffsFirstExceptForSvgThenUsesTheTextAfterTheLastDot) {
  struct Case {
    std::string_view path;
    std::string_view body;
    std::string_view type;
  };
  const Case cases[] = {
      {"favicon.ico", "<!doctype html>\r\n", "text/html"},   // the bytes beat the extension
      {"logo.svg", "<!doctype html>\r\n", "image/svg+xml"},  // .svg never asks the sniffer
      {"logo.svg", "%PDF-1.4", "image/svg+xml"},
      {"report.rtf", "%PDF-1.4", "application/pdf"},
      {"app.js", "console.log(1)", "text/javascript"},
      {"notes.txt", "just words", "text/plain"},
      {"css", "a{}", "text/css"},             // no dot: the whole path
      {"v1.2/readme", "words", "text/html"},  // after the last dot: "2/readme"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(choose_content_type(c.path, c.body), c.type);
  }
}

}  // namespace
}  // namespace brimlake::assets
