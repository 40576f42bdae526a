#include "assets/content_type_sniff.hpp"

#include <algorithm>
#include <array>

namespace brimlake::assets {

namespace {

using namespace std::string_view_literals;

// Bytes expected at an offset; an empty part always matches.
struct Part {
  std::size_t offset = 0;
  std::string_view bytes;
};

struct Signature {
  std::string_view type;
  Part first;
  Part second;
};

// First match wins, so narrower signatures come before the wider ones they overlap (the "ftyp"
// brands before plain MP4).
constexpr std::array kSignatures{
    // Images
    Signature{"image/png", {0, "\x89PNG\r\n\x1A\n"sv}, {}},
    Signature{"image/gif", {0, "GIF87a"sv}, {}},
    Signature{"image/gif", {0, "GIF89a"sv}, {}},
    Signature{"image/jpeg", {0, "\xFF\xD8\xFF"sv}, {}},
    Signature{"image/webp", {0, "RIFF"sv}, {8, "WEBPVP"sv}},
    Signature{"image/bmp", {0, "BM"sv}, {}},
    Signature{"image/vnd.microsoft.icon", {0, "\x00\x00\x01\x00"sv}, {}},
    Signature{"image/tiff", {0, "II*\x00"sv}, {}},
    Signature{"image/tiff", {0, "MM\x00*"sv}, {}},
    Signature{"image/avif", {4, "ftyp"sv}, {8, "avif"sv}},
    Signature{"image/avif", {4, "ftyp"sv}, {8, "avis"sv}},
    // Audio and video
    Signature{"audio/mpeg", {0, "ID3"sv}, {}},
    Signature{"application/ogg", {0, "OggS\x00"sv}, {}},
    Signature{"audio/wav", {0, "RIFF"sv}, {8, "WAVE"sv}},
    Signature{"video/x-msvideo", {0, "RIFF"sv}, {8, "AVI "sv}},
    Signature{"audio/aiff", {0, "FORM"sv}, {8, "AIFF"sv}},
    Signature{"audio/flac", {0, "fLaC"sv}, {}},
    Signature{"audio/midi", {0, "MThd\x00\x00\x00\x06"sv}, {}},
    Signature{"video/webm", {0, "\x1A\x45\xDF\xA3"sv}, {}},
    Signature{"audio/mp4", {4, "ftyp"sv}, {8, "M4A "sv}},
    Signature{"video/quicktime", {4, "ftyp"sv}, {8, "qt  "sv}},
    Signature{"video/mp4", {4, "ftyp"sv}, {}},
    // Archives
    Signature{"application/zip", {0, "PK\x03\x04"sv}, {}},
    Signature{"application/gzip", {0, "\x1F\x8B\x08"sv}, {}},
    Signature{"application/x-bzip2", {0, "BZh"sv}, {}},
    Signature{"application/x-xz", {0, "\xFD\x37\x7A\x58\x5A\x00"sv}, {}},
    Signature{"application/zstd", {0, "\x28\xB5\x2F\xFD"sv}, {}},
    Signature{"application/x-7z-compressed", {0, "\x37\x7A\xBC\xAF\x27\x1C"sv}, {}},
    Signature{"application/vnd.rar", {0, "Rar!\x1A\x07"sv}, {}},
    Signature{"application/x-tar", {257, "ustar"sv}, {}},
    // Fonts
    Signature{"font/woff", {0, "wOFF"sv}, {}},
    Signature{"font/woff2", {0, "wOF2"sv}, {}},
    Signature{"font/ttf", {0, "\x00\x01\x00\x00"sv}, {}},
    Signature{"font/otf", {0, "OTTO"sv}, {}},
    Signature{"font/collection", {0, "ttcf"sv}, {}},
    // Documents
    Signature{"application/pdf", {0, "%PDF-"sv}, {}},
    Signature{"application/postscript", {0, "%!PS-Adobe-"sv}, {}},
    Signature{"application/rtf", {0, "{\\rtf"sv}, {}},
    // Executables
    Signature{"application/wasm", {0, "\x00\x61\x73\x6D"sv}, {}},
    Signature{"application/x-executable", {0, "\x7F\x45\x4C\x46"sv}, {}},
};

// Tags that mark a body as HTML when it opens with one of them, followed by a blank or `>`.
constexpr std::array kHtmlOpenings{
    "<!DOCTYPE HTML"sv,
    "<HTML"sv,
    "<HEAD"sv,
    "<SCRIPT"sv,
    "<IFRAME"sv,
    "<H1"sv,
    "<DIV"sv,
    "<FONT"sv,
    "<TABLE"sv,
    "<A"sv,
    "<STYLE"sv,
    "<TITLE"sv,
    "<B"sv,
    "<BODY"sv,
    "<BR"sv,
    "<P"sv,
    "<!--"sv,
};

bool matches(std::string_view body, const Part& part) {
  return body.size() >= part.offset + part.bytes.size() &&
         body.substr(part.offset, part.bytes.size()) == part.bytes;
}

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view upper_prefix) {
  return text.size() >= upper_prefix.size() &&
         std::equal(upper_prefix.begin(), upper_prefix.end(), text.begin(),
                    [](char p, char t) { return p == ascii_upper(t); });
}

std::string_view skip_leading_whitespace(std::string_view body) {
  const auto start = body.find_first_not_of("\t\n\f\r ");
  return start == std::string_view::npos ? std::string_view{} : body.substr(start);
}

std::optional<std::string_view> sniff_markup(std::string_view body) {
  const auto text = skip_leading_whitespace(body);
  for (const auto opening : kHtmlOpenings) {
    if (starts_with_ignoring_case(text, opening) && text.size() > opening.size() &&
        (text[opening.size()] == ' ' || text[opening.size()] == '>')) {
      return "text/html";
    }
  }
  if (text.starts_with("<?xml")) return "text/xml";
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> sniff_content_type(std::string_view body) {
  if (const auto markup = sniff_markup(body)) return markup;
  for (const auto& signature : kSignatures) {
    if (matches(body, signature.first) && matches(body, signature.second)) return signature.type;
  }
  return std::nullopt;
}

}  // namespace brimlake::assets
