#pragma once
// libbrotli's encoder with every setting open, to make the streams our own decoder is tested on.

#include <brotli/encode.h>

#include <string>
#include <string_view>

namespace brimlake::testing {

struct EncoderSettings {
  int quality = BROTLI_MAX_QUALITY;         // 0..11
  int window_bits = BROTLI_DEFAULT_WINDOW;  // 10..24
  BrotliEncoderMode mode = BROTLI_MODE_GENERIC;
  int postfix_bits = 0;  // NPOSTFIX 0..3, used from quality 4 on
  int direct_codes = 0;  // NDIRECT: 0..15 times 2^NPOSTFIX
};

// The stream; a test fails through an exception if libbrotli refuses the settings.
std::string reference_encode(std::string_view data, const EncoderSettings& settings = {});

}  // namespace brimlake::testing
