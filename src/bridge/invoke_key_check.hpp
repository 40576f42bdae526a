#pragma once
// The per-run invoke key every bridge call must carry.

#include <string_view>

namespace brimlake::bridge {

// Compares in time that depends only on the lengths, never on where the texts first differ, so
// a page cannot guess the key byte by byte from how long a rejection takes.
bool invoke_key_matches(std::string_view expected, std::string_view given);

}  // namespace brimlake::bridge
