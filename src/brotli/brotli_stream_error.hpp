#pragma once
// The one failure of the Brotli decoder: a malformed or truncated stream. The pieces throw it so
// each check stays one line; decode() catches it and answers nothing, so it never leaves the
// decoder.

namespace brimlake::brotli {

struct StreamError {};

inline void require(bool condition) {
  if (!condition) throw StreamError{};
}

}  // namespace brimlake::brotli
