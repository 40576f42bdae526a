#include "brotli/brotli_transform.hpp"

#include <algorithm>
#include <array>

namespace brimlake::brotli {

namespace {

// What happens to the word: kept, cut by 1..9 letters at its end or start, or upper-cased.
enum class Change : std::uint8_t {
  kIdentity,
  kOmitLast,
  kOmitFirst,
  kUppercaseFirst,
  kUppercaseAll
};

struct Transform {
  std::string_view prefix;
  Change change;
  std::uint8_t omitted;  // for kOmitLast and kOmitFirst
  std::string_view suffix;
};

constexpr Transform identity(std::string_view prefix, std::string_view suffix) {
  return {prefix, Change::kIdentity, 0, suffix};
}
constexpr Transform omit_last(std::uint8_t count, std::string_view suffix = "") {
  return {"", Change::kOmitLast, count, suffix};
}
constexpr Transform omit_first(std::uint8_t count) { return {"", Change::kOmitFirst, count, ""}; }
constexpr Transform upper_first(std::string_view prefix, std::string_view suffix) {
  return {prefix, Change::kUppercaseFirst, 0, suffix};
}
constexpr Transform upper_all(std::string_view prefix, std::string_view suffix) {
  return {prefix, Change::kUppercaseAll, 0, suffix};
}

constexpr std::array<Transform, kTransformCount> kTransforms = {
    identity("", ""),               // 0
    identity("", " "),              // 1
    identity(" ", " "),             // 2
    omit_first(1),                  // 3
    upper_first("", " "),           // 4
    identity("", " the "),          // 5
    identity(" ", ""),              // 6
    identity("s ", " "),            // 7
    identity("", " of "),           // 8
    upper_first("", ""),            // 9
    identity("", " and "),          // 10
    omit_first(2),                  // 11
    omit_last(1),                   // 12
    identity(", ", " "),            // 13
    identity("", ", "),             // 14
    upper_first(" ", " "),          // 15
    identity("", " in "),           // 16
    identity("", " to "),           // 17
    identity("e ", " "),            // 18
    identity("", "\""),             // 19
    identity("", "."),              // 20
    identity("", "\">"),            // 21
    identity("", "\n"),             // 22
    omit_last(3),                   // 23
    identity("", "]"),              // 24
    identity("", " for "),          // 25
    omit_first(3),                  // 26
    omit_last(2),                   // 27
    identity("", " a "),            // 28
    identity("", " that "),         // 29
    upper_first(" ", ""),           // 30
    identity("", ". "),             // 31
    identity(".", ""),              // 32
    identity(" ", ", "),            // 33
    omit_first(4),                  // 34
    identity("", " with "),         // 35
    identity("", "'"),              // 36
    identity("", " from "),         // 37
    identity("", " by "),           // 38
    omit_first(5),                  // 39
    omit_first(6),                  // 40
    identity(" the ", ""),          // 41
    omit_last(4),                   // 42
    identity("", ". The "),         // 43
    upper_all("", ""),              // 44
    identity("", " on "),           // 45
    identity("", " as "),           // 46
    identity("", " is "),           // 47
    omit_last(7),                   // 48
    omit_last(1, "ing "),           // 49
    identity("", "\n\t"),           // 50
    identity("", ":"),              // 51
    identity(" ", ". "),            // 52
    identity("", "ed "),            // 53
    omit_first(9),                  // 54
    omit_first(7),                  // 55
    omit_last(6),                   // 56
    identity("", "("),              // 57
    upper_first("", ", "),          // 58
    omit_last(8),                   // 59
    identity("", " at "),           // 60
    identity("", "ly "),            // 61
    identity(" the ", " of "),      // 62
    omit_last(5),                   // 63
    omit_last(9),                   // 64
    upper_first(" ", ", "),         // 65
    upper_first("", "\""),          // 66
    identity(".", "("),             // 67
    upper_all("", " "),             // 68
    upper_first("", "\">"),         // 69
    identity("", "=\""),            // 70
    identity(" ", "."),             // 71
    identity(".com/", ""),          // 72
    identity(" the ", " of the "),  // 73
    upper_first("", "'"),           // 74
    identity("", ". This "),        // 75
    identity("", ","),              // 76
    identity(".", " "),             // 77
    upper_first("", "("),           // 78
    upper_first("", "."),           // 79
    identity("", " not "),          // 80
    identity(" ", "=\""),           // 81
    identity("", "er "),            // 82
    upper_all(" ", " "),            // 83
    identity("", "al "),            // 84
    upper_all(" ", ""),             // 85
    identity("", "='"),             // 86
    upper_all("", "\""),            // 87
    upper_first("", ". "),          // 88
    identity(" ", "("),             // 89
    identity("", "ful "),           // 90
    upper_first(" ", ". "),         // 91
    identity("", "ive "),           // 92
    identity("", "less "),          // 93
    upper_all("", "'"),             // 94
    identity("", "est "),           // 95
    upper_first(" ", "."),          // 96
    upper_all("", "\">"),           // 97
    identity(" ", "='"),            // 98
    upper_first("", ","),           // 99
    identity("", "ize "),           // 100
    upper_all("", "."),             // 101
    identity("\xc2\xa0", ""),       // 102: a no-break space in UTF-8
    identity(" ", ","),             // 103
    upper_first("", "=\""),         // 104
    upper_all("", "=\""),           // 105
    identity("", "ous "),           // 106
    upper_all("", ", "),            // 107
    upper_first("", "='"),          // 108
    upper_first(" ", ","),          // 109
    upper_all(" ", "=\""),          // 110
    upper_all(" ", ", "),           // 111
    upper_all("", ","),             // 112
    upper_all("", "("),             // 113
    upper_all("", ". "),            // 114
    upper_all(" ", "."),            // 115
    upper_all("", "='"),            // 116
    upper_all(" ", ". "),           // 117
    upper_first(" ", "=\""),        // 118
    upper_all(" ", "='"),           // 119
    upper_first(" ", "='"),         // 120
};

// Upper-cases the character that starts at `at` the simple way the format defines (ASCII
// letters, and fixed bit flips in UTF-8 sequences) and gives its length. Bytes past the end of
// the word are left alone.
std::size_t uppercase_character(std::string& word, std::size_t at) {
  const auto byte = static_cast<unsigned char>(word[at]);
  if (byte < 0xC0) {
    if (byte >= 'a' && byte <= 'z') word[at] = static_cast<char>(byte ^ 0x20U);
    return 1;
  }
  const std::size_t length = byte < 0xE0 ? 2 : 3;
  const unsigned char flip = length == 2 ? 0x20 : 0x05;
  if (at + length - 1 < word.size()) {
    word[at + length - 1] =
        static_cast<char>(static_cast<unsigned char>(word[at + length - 1]) ^ flip);
  }
  return length;
}

}  // namespace

std::string apply_transform(std::uint32_t id, std::string_view word) {
  const Transform& transform = kTransforms[id];
  const std::size_t omitted = std::min<std::size_t>(transform.omitted, word.size());
  if (transform.change == Change::kOmitLast) word.remove_suffix(omitted);
  if (transform.change == Change::kOmitFirst) word.remove_prefix(omitted);

  std::string changed(word);
  if (transform.change == Change::kUppercaseFirst && !changed.empty()) {
    uppercase_character(changed, 0);
  }
  if (transform.change == Change::kUppercaseAll) {
    for (std::size_t at = 0; at < changed.size();) at += uppercase_character(changed, at);
  }
  std::string result(transform.prefix);
  result += changed;
  result += transform.suffix;
  return result;
}

}  // namespace brimlake::brotli
