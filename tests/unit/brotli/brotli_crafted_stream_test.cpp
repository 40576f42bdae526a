// Our own Brotli decoder on streams written bit by bit: parts of the format libbrotli's encoder
// never uses (every dictionary transform, every context mode, metadata) and streams broken in one
// chosen place. libbrotli's decoder is the reference for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "brotli/brotli_decoder.hpp"
#include "brotli/brotli_dictionary.hpp"
#include "brotli/system_brotli_decoder.hpp"
#include "support/brotli_stream_writer.hpp"

namespace brimlake::brotli {
namespace {

using testing::BrotliStreamWriter;

std::optional<std::string> reference(std::string_view stream) {
  return system_brotli::decode(stream, kDefaultOutputLimit);
}

// The canonical code `code` of `length` bits: its most significant bit is read first.
void write_code(BrotliStreamWriter& writer, unsigned code, unsigned length) {
  for (unsigned bit = length; bit > 0; --bit) writer.bits((code >> (bit - 1)) & 1U, 1);
}

// The start of a last, compressed meta-block with one block type per category, no distance
// postfix or direct codes, context mode LSB6, a code of one literal, a simple code of the given
// commands (insert-and-copy symbols) and a code of one distance code. Symbols of one-symbol codes
// take no bits.
BrotliStreamWriter compressed_start(std::size_t length, unsigned literal,
                                    std::initializer_list<unsigned> commands,
                                    unsigned distance_code) {
  BrotliStreamWriter writer;
  writer.window_16().meta_block(length, true);
  writer.small_count(0).small_count(0).small_count(0);  // block types
  writer.bits(0, 2).bits(0, 4).bits(0, 2);              // NPOSTFIX, NDIRECT, context mode
  writer.small_count(0).small_count(0);                 // one literal code, one distance code
  writer.simple_code(8, {literal}).simple_code(10, commands).simple_code(6, {distance_code});
  return writer;
}

// A distance with no postfix and no direct codes: the code (16 on) and its extra bits.
struct DistanceCode {
  unsigned code;
  std::uint32_t extra;
  unsigned extra_bits;
};
DistanceCode distance_code(std::uint32_t distance) {
  for (unsigned bits = 1;; ++bits) {
    for (unsigned high = 0; high < 2; ++high) {
      const std::uint32_t offset = ((2U + high) << bits) - 4;
      if (distance - 1 - offset < (1U << bits)) {
        return {16 + 2 * (bits - 1) + high, distance - 1 - offset, bits};
      }
    }
  }
}

// The insert-and-copy symbol for one literal and a copy of `length` (4..24) with an explicit
// distance, with its extra bits.
struct CopyCommand {
  unsigned symbol;
  std::uint32_t extra;
  unsigned extra_bits;
};
CopyCommand copy_command(unsigned length) {
  if (length < 10) return {136 + length - 2, 0, 0};
  struct Code {
    unsigned symbol, base, bits;
  };
  for (const Code code :
       {Code{204, 22, 3}, Code{203, 18, 2}, Code{202, 14, 2}, Code{201, 12, 1}, Code{200, 10, 1}}) {
    if (length >= code.base) return {code.symbol, length - code.base, code.bits};
  }
  return {};
}

// A stream of a literal, a static dictionary reference and another literal (so even a word that
// a transform empties is read). The output before the word is one byte, so distance d names
// word id d - 2.
std::string dictionary_reference(unsigned length, std::uint32_t word_id, std::size_t word_size) {
  constexpr unsigned kOneLiteral = 8;  // insert 1, copy 2 (never reached): the meta-block ends
  const auto command = copy_command(length);
  const auto distance = distance_code(word_id + 2);
  auto writer = compressed_start(2 + word_size, 'x', {kOneLiteral, command.symbol}, distance.code);
  write_code(writer, 1, 1);  // the code of the larger symbol
  writer.bits(command.extra, command.extra_bits).bits(distance.extra, distance.extra_bits);
  write_code(writer, 0, 1);
  return writer.bytes();
}

struct WordChoice {
  unsigned length;
  unsigned index_bits;  // 2^index_bits words of this length
  std::uint32_t index;
};

// Words in plain ASCII, of the shortest and the longest length, and ones whose first character
// takes two or three bytes in UTF-8.
std::vector<WordChoice> words_for_transforms() {
  std::vector<WordChoice> words = {{4, 10, 0}, {9, 10, 700}, {24, 5, 31}};
  for (const auto& [length, index_bits] : {std::pair{6U, 11U}, std::pair{12U, 10U}}) {
    for (std::uint32_t index = 0; index < (1U << index_bits); ++index) {
      const auto byte = static_cast<unsigned char>(dictionary_word(length, index).value()[0]);
      if (byte >= 0xC0) {
        words.push_back({length, index_bits, index});
        break;
      }
    }
  }
  return words;
}

TEST(BrotliCraftedStream, EveryDictionaryTransformGivesWhatLibbrotliGives) {
  const auto words = words_for_transforms();
  ASSERT_EQ(words.size(), 5U);
  for (std::uint32_t transform = 0; transform < 121; ++transform) {
    for (const auto& word : words) {
      const std::uint32_t word_id = transform << word.index_bits | word.index;
      const auto expected = dictionary_word(word.length, word_id);
      ASSERT_TRUE(expected.has_value());
      const std::string stream = dictionary_reference(word.length, word_id, expected->size());
      EXPECT_EQ(reference(stream), "x" + *expected + "x")
          << "transform " << transform << " of word " << word.length << "/" << word.index;
      EXPECT_EQ(decode(stream), "x" + *expected + "x");
    }
  }
}

// Literals from two codes of four random bytes each, the code picked per literal by a random
// context map from the last two bytes' context: a mistake in a context function changes the
// output for most maps.
std::string context_mode_stream(unsigned mode, std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto bits_of = [&random](unsigned mask) { return static_cast<unsigned>(random()) & mask; };
  std::array<unsigned, 8> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    do {
      bytes[i] = bits_of(0xFF);
    } while (std::find(bytes.begin(), bytes.begin() + i, bytes[i]) != bytes.begin() + i);
  }
  constexpr unsigned kLiterals = 190;  // insert code 16: 130 plus 6 extra bits
  BrotliStreamWriter writer;
  writer.window_16().meta_block(kLiterals, true);
  writer.small_count(0).small_count(0).small_count(0).bits(0, 2).bits(0, 4);
  writer.bits(mode, 2);
  writer.small_count(1);                     // two literal codes, so a map follows
  writer.bits(0, 1).simple_code(1, {0, 1});  // no zero runs; map entries are 0 or 1, one bit each
  for (int i = 0; i < 64; ++i) writer.bits(bits_of(1), 1);
  writer.bits(bits_of(1), 1);  // inverse move-to-front or not
  writer.small_count(0);       // one distance code
  writer.simple_code(8, {bytes[0], bytes[1], bytes[2], bytes[3]});
  writer.simple_code(8, {bytes[4], bytes[5], bytes[6], bytes[7]});
  writer.simple_code(10, {448}).simple_code(6, {16});
  writer.bits(kLiterals - 130, 6);
  for (unsigned i = 0; i < kLiterals; ++i) writer.bits(bits_of(3), 2);
  return writer.bytes();
}

TEST(BrotliCraftedStream, EveryContextModeGivesWhatLibbrotliGives) {
  for (unsigned mode = 0; mode < 4; ++mode) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      const std::string stream = context_mode_stream(mode, seed);
      const auto expected = reference(stream);
      ASSERT_TRUE(expected.has_value()) << "mode " << mode << " seed " << seed;
      ASSERT_EQ(decode(stream), expected) << "mode " << mode << " seed " << seed;
    }
  }
}

// A context map with runs of zeros: symbol 0 is one zero, 1 a run of 2 or 3, 2 the value 1.
TEST(BrotliCraftedStream, ContextMapZeroRunsGiveWhatLibbrotliGives) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    const auto bits_of = [&random](unsigned mask) {
      return static_cast<unsigned>(random()) & mask;
    };
    BrotliStreamWriter writer;
    writer.window_16().meta_block(40, true);
    writer.small_count(0).small_count(0).small_count(0).bits(0, 2).bits(0, 4);
    writer.bits(2, 2);                            // UTF-8 context mode
    writer.small_count(1).bits(1, 1).bits(0, 4);  // two codes; runs of up to 2^1 + 1 zeros
    writer.simple_code(2, {0, 1, 2});             // code lengths 1, 2, 2: codes 0, 10, 11
    for (unsigned filled = 0; filled < 64;) {
      const unsigned choice = bits_of(0xFFFF) % 3;
      if (choice == 1 && filled + 3 <= 64) {
        const unsigned extra = bits_of(1);
        write_code(writer, 2, 2);
        writer.bits(extra, 1);
        filled += 2 + extra;
      } else {
        write_code(writer, choice == 2 ? 3 : 0, choice == 2 ? 2 : 1);
        ++filled;
      }
    }
    writer.bits(seed % 2, 1).small_count(0);
    writer.simple_code(8, {'a', 'b'}).simple_code(8, {'C', 'D'});
    writer.simple_code(10, {288}).simple_code(6, {16});  // insert code 12: 34 plus 4 extra bits
    writer.bits(40 - 34, 4);
    for (int i = 0; i < 40; ++i) writer.bits(bits_of(1), 1);
    const std::string stream = writer.bytes();
    const auto expected = reference(stream);
    ASSERT_TRUE(expected.has_value()) << "seed " << seed;
    EXPECT_EQ(decode(stream), expected) << "seed " << seed;
  }
}

struct CraftedCase {
  std::string name;
  std::string stream;
  std::optional<std::string> expected;
};

BrotliStreamWriter empty_stream_with_window(std::uint32_t header, unsigned header_bits) {
  BrotliStreamWriter writer;
  writer.bits(header, header_bits).last_empty_meta_block();
  return writer;
}

std::vector<CraftedCase> crafted_cases() {
  using Writer = BrotliStreamWriter;
  std::vector<CraftedCase> cases = {
      {"window 16", empty_stream_with_window(0, 1).bytes(), ""},
      {"window 17", empty_stream_with_window(0b0000001, 7).bytes(), ""},
      {"window 24", empty_stream_with_window(0b1111, 4).bytes(), ""},
      {"large-window marker", empty_stream_with_window(0b0010001, 7).bytes(), std::nullopt},
      {"padding after the last meta-block is not zero",
       Writer().window_16().last_empty_meta_block().bits(1, 1).bytes(), std::nullopt},
      {"stored bytes",
       Writer()
           .window_16()
           .meta_block(5, false, true)
           .aligned_bytes("hello")
           .last_empty_meta_block()
           .bytes(),
       "hello"},
      {"padding before stored bytes is not zero",
       Writer()
           .window_16()
           .meta_block(5, false, true)
           .bits(1, 1)
           .aligned_bytes("hello")
           .last_empty_meta_block()
           .bytes(),
       std::nullopt},
      {"stored bytes cut short",
       Writer().window_16().meta_block(5, false, true).aligned_bytes("hell").bytes(), std::nullopt},
      {"superfluous zero nibble in the length",
       Writer()
           .window_16()
           .bits(0, 1)
           .bits(1, 2)
           .bits(4, 20)
           .bits(1, 1)
           .aligned_bytes("hello")
           .last_empty_meta_block()
           .bytes(),
       std::nullopt},
      {"metadata skipped",
       Writer()
           .window_16()
           .bits(0, 1)
           .bits(3, 2)
           .bits(0, 1)
           .bits(1, 2)
           .bits(2, 8)
           .aligned_bytes("abc")
           .meta_block(2, false, true)
           .aligned_bytes("ok")
           .last_empty_meta_block()
           .bytes(),
       "ok"},
      {"empty metadata",
       Writer()
           .window_16()
           .bits(0, 1)
           .bits(3, 2)
           .bits(0, 1)
           .bits(0, 2)
           .aligned_bytes("")
           .last_empty_meta_block()
           .bytes(),
       ""},
      {"metadata with the reserved bit set",
       Writer()
           .window_16()
           .bits(0, 1)
           .bits(3, 2)
           .bits(1, 1)
           .bits(0, 2)
           .last_empty_meta_block()
           .bytes(),
       std::nullopt},
      {"metadata length with a superfluous zero byte",
       Writer()
           .window_16()
           .bits(0, 1)
           .bits(3, 2)
           .bits(0, 1)
           .bits(2, 2)
           .bits(2, 8)
           .bits(0, 8)
           .aligned_bytes("abc")
           .last_empty_meta_block()
           .bytes(),
       std::nullopt},
      {"metadata as the last meta-block",
       Writer()
           .window_16()
           .bits(1, 1)
           .bits(0, 1)
           .bits(3, 2)
           .bits(0, 1)
           .bits(1, 2)
           .bits(0, 8)
           .aligned_bytes("z")
           .bytes(),
       ""},
      {"copy from the output", compressed_start(6, 'x', {146}, 16).bits(0, 1).bytes(), "xxxxxx"},
      {"copy beyond the output names a dictionary word",
       compressed_start(6, 'x', {146}, 17).bits(0, 1).bytes(), "xxtime"},
      {"copy longer than the meta-block", compressed_start(5, 'x', {146}, 16).bits(0, 1).bytes(),
       std::nullopt},
      {"insert longer than the meta-block", compressed_start(3, 'x', {40}, 16).bytes(),
       std::nullopt},
      {"dictionary word of a length without words",
       compressed_start(3, 'x', {129}, 16).bits(0, 1).bytes(), std::nullopt},
      {"dictionary transform beyond the last", dictionary_reference(4, 121U << 10U, 4),
       std::nullopt},
      {"insert-and-copy symbol beyond the alphabet", compressed_start(3, 'x', {704}, 16).bytes(),
       std::nullopt},
      {"the last distance after a dictionary word", compressed_start(8, 'x', {2}, 16).bytes(),
       "leftleft"},
  };
  // A simple code that names a symbol twice.
  cases.push_back({"simple code with a repeated symbol",
                   Writer()
                       .window_16()
                       .meta_block(2, true)
                       .small_count(0)
                       .small_count(0)
                       .small_count(0)
                       .bits(0, 2)
                       .bits(0, 4)
                       .bits(0, 2)
                       .small_count(0)
                       .small_count(0)
                       .simple_code(8, {'a', 'a'})
                       .bytes(),
                   std::nullopt});
  return cases;
}

TEST(BrotliCraftedStream, HandWrittenStreamsGiveWhatLibbrotliGives) {
  for (const auto& [name, stream, expected] : crafted_cases()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(reference(stream), expected);
    EXPECT_EQ(decode(stream), expected);
  }
}

}  // namespace
}  // namespace brimlake::brotli
