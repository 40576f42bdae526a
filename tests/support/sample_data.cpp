#include "sample_data.hpp"

#include <array>
#include <random>
#include <string_view>
#include <utility>

namespace brimlake::testing {

namespace {

constexpr auto kEnglishWords = std::to_array<std::string_view>({
    "the",
    "of",
    "and",
    "to",
    "in",
    "is",
    "that",
    "for",
    "it",
    "as",
    "was",
    "with",
    "be",
    "by",
    "on",
    "not",
    "he",
    "this",
    "are",
    "or",
    "his",
    "from",
    "at",
    "which",
    "but",
    "have",
    "an",
    "had",
    "they",
    "you",
    "were",
    "their",
    "one",
    "all",
    "we",
    "can",
    "her",
    "has",
    "there",
    "been",
    "if",
    "more",
    "when",
    "will",
    "would",
    "who",
    "so",
    "no",
    "time",
    "people",
    "year",
    "way",
    "day",
    "thing",
    "world",
    "life",
    "hand",
    "part",
    "child",
    "eye",
    "woman",
    "place",
    "work",
    "week",
    "case",
    "point",
    "government",
    "company",
    "number",
    "group",
    "problem",
    "fact",
    "working",
    "played",
    "quickly",
    "beautiful",
    "careful",
    "information",
    "development",
    "international",
    "understanding",
    "management",
    "business",
    "services",
    "available",
    "community",
    "together",
    "different",
    "important",
    "following",
    "interest",
    "children",
    "possible",
    "hopeless",
    "creative",
    "modernize",
    "famous",
    "national",
});

constexpr auto kMultilingualWords = std::to_array<std::string_view>({
    "время", "жизнь",   "работа", "человек", "страна", "город",    "मनुष्य",  "भारत",
    "सरकार", "जानकारी", "时间",   "生活",    "工作",   "国家",     "城市",  "信息",
    "größe", "straße",  "café",   "niño",    "über",   "français", "время", "शिक्षा",
});

struct SampleWriter {
  explicit SampleWriter(std::uint32_t seed) : random(seed) {}

  std::size_t below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
  }

  // A sentence of 4 to 14 words from the list, the first capitalised.
  void sentence(const auto& words) {
    const std::size_t count = 4 + below(11);
    for (std::size_t i = 0; i < count; ++i) {
      std::string word(words[below(words.size())]);
      if (i == 0 && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
      text += word;
      if (i + 1 < count) text += below(8) == 0 ? ", " : " ";
    }
    text += below(10) == 0 ? "?" : ".";
    text += below(6) == 0 ? "\n" : " ";
  }

  std::string finish(std::size_t size) {
    text.resize(size);
    return std::move(text);
  }

  std::mt19937 random;
  std::string text;
};

// Adds pieces until the size is reached, then cuts the text there.
template <typename AddPiece>
std::string generate(std::size_t size, std::uint32_t seed, AddPiece add_piece) {
  SampleWriter writer(seed);
  while (writer.text.size() < size) add_piece(writer);
  return writer.finish(size);
}

}  // namespace

std::string english_like_text(std::size_t size, std::uint32_t seed) {
  return generate(size, seed, [](SampleWriter& writer) { writer.sentence(kEnglishWords); });
}

std::string html_like_text(std::size_t size, std::uint32_t seed) {
  return generate(size, seed, [](SampleWriter& writer) {
    const std::string id = std::to_string(writer.below(1000));
    writer.text += "<div class=\"item\" id=\"item-" + id + "\">\n  <a href=\"/page/" + id +
                   ".html\" title='More'>";
    writer.sentence(kEnglishWords);
    writer.text += "</a>\n  <p>";
    writer.sentence(kEnglishWords);
    writer.text += "</p>\n</div>\n";
  });
}

std::string multilingual_text(std::size_t size, std::uint32_t seed) {
  return generate(size, seed, [](SampleWriter& writer) { writer.sentence(kMultilingualWords); });
}

std::string binary_samples(std::size_t size, std::uint32_t seed) {
  std::int32_t value = 0;
  return generate(size, seed, [&value](SampleWriter& writer) {
    value += static_cast<std::int32_t>(writer.below(201)) - 100;
    const auto bits = static_cast<std::uint32_t>(value);
    for (unsigned shift = 0; shift < 32; shift += 8) {
      writer.text += static_cast<char>((bits >> shift) & 0xFFU);
    }
  });
}

std::string random_bytes(std::size_t size, std::uint32_t seed) {
  return generate(size, seed, [](SampleWriter& writer) {
    writer.text += static_cast<char>(writer.below(256));
  });
}

}  // namespace brimlake::testing
