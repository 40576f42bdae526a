// Our own Brotli decoder against libbrotli, on streams libbrotli's encoder makes: every quality,
// every window size, the distance parameters, large inputs, the page assets the build packs, and
// the same streams broken by truncation, flipped bits and trailing bytes.
#include "brotli/brotli_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "assets/page_asset_table.hpp"
#include "brotli/system_brotli_decoder.hpp"
#include "support/brotli_reference_encoder.hpp"
#include "support/sample_data.hpp"

namespace brimlake::brotli {
namespace {

using brimlake::testing::EncoderSettings;
using brimlake::testing::reference_encode;

struct NamedData {
  std::string name;
  std::string bytes;
};

// One of each kind of data the encoder treats differently.
const std::vector<NamedData>& sample_inputs() {
  static const auto* const inputs = new std::vector<NamedData>{
      {"empty", ""},
      {"one byte", "x"},
      {"random", brimlake::testing::random_bytes(40000)},
      {"repetitive", std::string(30000, 'a') + std::string(5000, 'b') + std::string(20000, 'a')},
      {"english", brimlake::testing::english_like_text(60000)},
      {"html", brimlake::testing::html_like_text(40000)},
      {"multilingual", brimlake::testing::multilingual_text(30000)},
      {"binary", brimlake::testing::binary_samples(30000)},
  };
  return *inputs;
}

// Compares without printing megabytes: the sizes and the first differing offset.
::testing::AssertionResult same_bytes(const std::optional<std::string>& decoded,
                                      std::string_view expected) {
  if (!decoded) return ::testing::AssertionFailure() << "decoded nothing";
  if (*decoded == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < decoded->size() && at < expected.size() && (*decoded)[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "decoded " << decoded->size() << " bytes, expected "
                                       << expected.size() << ", first difference at " << at;
}

void expect_decodes(std::string_view data, const EncoderSettings& settings) {
  EXPECT_TRUE(same_bytes(decode(reference_encode(data, settings)), data))
      << "quality " << settings.quality << ", window bits " << settings.window_bits
      << ", postfix bits " << settings.postfix_bits << ", direct codes " << settings.direct_codes;
}

class EveryQuality : public ::testing::TestWithParam<int> {};

TEST_P(EveryQuality, DecodesEveryKindOfData) {
  for (const auto& input : sample_inputs()) {
    SCOPED_TRACE(input.name);
    expect_decodes(input.bytes, {.quality = GetParam()});
  }
}
INSTANTIATE_TEST_SUITE_P(BrotliDecoder, EveryQuality, ::testing::Range(0, 12));

// Windows from 1 KiB to 16 MiB on data with repeats near and far: the window bounds how far back
// a copy may reach, and beyond it distances name dictionary words.
class EveryWindow : public ::testing::TestWithParam<int> {};

TEST_P(EveryWindow, DecodesRepeatsNearAndFar) {
  const std::string text = brimlake::testing::english_like_text(150000, 7);
  const std::string noise = brimlake::testing::random_bytes(70000, 8);
  const std::string data = text + noise + text.substr(0, 40000) + noise.substr(500, 3000);
  for (const int quality : {2, 5, 11}) {
    expect_decodes(data, {.quality = quality, .window_bits = GetParam()});
  }
}
INSTANTIATE_TEST_SUITE_P(BrotliDecoder, EveryWindow, ::testing::Range(10, 25));

TEST(BrotliDecoder, DecodesEveryDistanceCodeLayout) {
  const std::string data =
      brimlake::testing::binary_samples(50000) + brimlake::testing::english_like_text(50000);
  for (int postfix_bits = 0; postfix_bits <= 3; ++postfix_bits) {
    for (const int direct : {0, 1, 15}) {
      for (const int quality : {4, 11}) {
        expect_decodes(data, {.quality = quality,
                              .postfix_bits = postfix_bits,
                              .direct_codes = direct << postfix_bits});
      }
    }
  }
  expect_decodes(data, {.quality = 11, .mode = BROTLI_MODE_FONT});
  expect_decodes(data, {.quality = 11, .mode = BROTLI_MODE_TEXT});
}

// Megabytes of mixed data: past several windows, meta-blocks and block switches, with a block
// repeated from further back than the smaller windows reach. (Quality 11 meets every window in
// EveryWindow; here it would only make the test slow.)
TEST(BrotliDecoder, DecodesLargeMixedData) {
  std::string data;
  const std::string far_block = brimlake::testing::random_bytes(200000, 11);
  data += far_block;
  data += brimlake::testing::english_like_text(800000, 12);
  data += brimlake::testing::binary_samples(400000, 13);
  data += far_block;
  data += brimlake::testing::html_like_text(600000, 14);
  data += std::string(100000, '\0');
  for (const auto& settings : {EncoderSettings{.quality = 1, .window_bits = 16},
                               EncoderSettings{.quality = 5, .window_bits = 18},
                               EncoderSettings{.quality = 7, .window_bits = 20},
                               EncoderSettings{.quality = 9, .window_bits = 24}}) {
    expect_decodes(data, settings);
  }
}

TEST(BrotliDecoder, DecodesThePackedPageAssets) {
  ASSERT_FALSE(assets::compiled_in_assets().assets.empty());
  for (const auto& asset : assets::compiled_in_assets().assets) {
    SCOPED_TRACE(asset.key);
    const auto expected = system_brotli::decode(asset.brotli, kDefaultOutputLimit);
    ASSERT_TRUE(expected.has_value());
    EXPECT_TRUE(same_bytes(decode(asset.brotli), *expected));
  }
}

// Small streams of different make-up, for the corruption tests.
std::vector<NamedData> small_streams() {
  return {
      {"empty input", reference_encode("")},
      {"english q11", reference_encode(brimlake::testing::english_like_text(900, 21))},
      {"html q5 window 10", reference_encode(brimlake::testing::html_like_text(1500, 22),
                                             {.quality = 5, .window_bits = 10})},
      {"multilingual q11", reference_encode(brimlake::testing::multilingual_text(700, 23))},
      {"binary q9 with postfix",
       reference_encode(brimlake::testing::binary_samples(1200, 24),
                        {.quality = 9, .postfix_bits = 2, .direct_codes = 8})},
      {"random, stored", reference_encode(brimlake::testing::random_bytes(300, 25))},
  };
}

TEST(BrotliDecoder, TruncatedStreamsDecodeToNothing) {
  for (const auto& [name, stream] : small_streams()) {
    SCOPED_TRACE(name);
    for (std::size_t size = 0; size < stream.size(); ++size) {
      EXPECT_EQ(decode(std::string_view(stream).substr(0, size)), std::nullopt) << size << " bytes";
    }
  }
}

// Both decoders are exact: on any stream they fail together or give the same bytes.
TEST(BrotliDecoder, FlippedBitsGiveWhatLibbrotliGives) {
  std::size_t still_decoded = 0;
  for (const auto& [name, stream] : small_streams()) {
    SCOPED_TRACE(name);
    for (std::size_t bit = 0; bit < stream.size() * 8; ++bit) {
      std::string flipped = stream;
      flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
      const auto expected = system_brotli::decode(flipped, kDefaultOutputLimit);
      EXPECT_EQ(decode(flipped), expected) << "bit " << bit;
      if (expected) ++still_decoded;
    }
  }
  EXPECT_GT(still_decoded, 0U);  // some flips land in literals and still decode, differently
}

TEST(BrotliDecoder, BytesAfterTheStreamAreRefused) {
  for (const auto& [name, stream] : small_streams()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(decode(stream).has_value());
    for (const std::string& tail : {std::string(1, '\0'), std::string("x"), stream}) {
      EXPECT_EQ(decode(stream + tail), std::nullopt);
    }
  }
}

TEST(BrotliDecoder, OutputAboveTheLimitIsRefused) {
  struct Case {
    std::string name;
    std::string data;
    EncoderSettings settings;
  };
  const std::vector<Case> cases = {
      {"compressed", brimlake::testing::english_like_text(20000), {}},
      {"stored", brimlake::testing::random_bytes(20000), {}},
      {"many meta-blocks", std::string(3 << 20, 'z'), {.quality = 1}},
  };
  for (const auto& [name, data, settings] : cases) {
    SCOPED_TRACE(name);
    const std::string stream = reference_encode(data, settings);
    EXPECT_TRUE(same_bytes(decode(stream, data.size()), data));
    EXPECT_EQ(decode(stream, data.size() - 1), std::nullopt);
    EXPECT_EQ(decode(stream, 0), std::nullopt);
  }
}

}  // namespace
}  // namespace brimlake::brotli
