#pragma once
// The per-run key every bridge call must carry: the Z85 text of 16 random bytes (20 characters).

#include <string>

#include "util/result.hpp"

namespace brimlake::app {

inline constexpr std::size_t kInvokeKeyLength = 20;

Result<std::string> make_invoke_key();

}  // namespace brimlake::app
