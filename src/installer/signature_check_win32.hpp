#pragma once
// Before a downloaded program runs: its Authenticode signature must be intact and valid for the
// system (WinVerifyTrust; revocation is not checked, as that needs further servers), and made by
// the expected publisher.

#include <filesystem>
#include <string_view>

#include "util/result.hpp"

namespace brimlake::installer {

// The publisher whose name Microsoft's own programs are signed with.
inline constexpr std::wstring_view kMicrosoftPublisher = L"Microsoft Corporation";

Result<void> check_signature(const std::filesystem::path& file, std::wstring_view publisher);

}  // namespace brimlake::installer
