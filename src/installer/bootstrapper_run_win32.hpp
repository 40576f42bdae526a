#pragma once
// Runs Microsoft's WebView2 bootstrapper the documented silent way ("/silent /install") and waits
// for it: it downloads and installs the runtime, for this user when it runs without elevation.

#include <filesystem>

#include "util/result.hpp"

namespace brimlake::installer {

Result<void> run_bootstrapper(const std::filesystem::path& bootstrapper);

}  // namespace brimlake::installer
