#include "util/url_text.hpp"

#include <cstdint>
#include <optional>

namespace brimlake {

namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// How long the sequence a lead byte opens is, and which values its second byte may take (the
// narrower ranges exclude overlong forms, surrogates and code points above U+10FFFF).
struct LeadByte {
  std::size_t length;
  std::uint8_t second_min;
  std::uint8_t second_max;
};

std::optional<LeadByte> classify_lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return LeadByte{2, 0x80, 0xBF};
  if (byte == 0xE0) return LeadByte{3, 0xA0, 0xBF};
  if (byte == 0xED) return LeadByte{3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return LeadByte{3, 0x80, 0xBF};
  if (byte == 0xF0) return LeadByte{4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return LeadByte{4, 0x80, 0xBF};
  if (byte == 0xF4) return LeadByte{4, 0x80, 0x8F};
  return std::nullopt;
}

// The number of bytes of the well-formed prefix of the sequence starting at `bytes[0]`, a lead
// byte: its full length when the whole sequence is valid.
std::size_t valid_prefix(std::string_view bytes, const LeadByte& lead) {
  std::size_t count = 1;
  while (count < lead.length && count < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[count]);
    const bool fits = count == 1 ? (byte >= lead.second_min && byte <= lead.second_max)
                                 : (byte >= 0x80 && byte <= 0xBF);
    if (!fits) break;
    ++count;
  }
  return count;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        decoded += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

std::string utf8_with_replacement(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte < 0x80) {
      text += bytes[i++];
      continue;
    }
    const auto lead = classify_lead(byte);
    const std::size_t length = lead ? valid_prefix(bytes.substr(i), *lead) : 1;
    if (lead && length == lead->length) {
      text += bytes.substr(i, length);
    } else {
      text += kReplacement;
    }
    i += length;
  }
  return text;
}

}  // namespace brimlake
