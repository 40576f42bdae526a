#pragma once
// Downloads one file with WinHTTP. Over https, WinHTTP checks the server's certificate and host
// name as the system does, and no redirect may lead from https to plain http.

#include <filesystem>

#include "installer/download_address_win32.hpp"
#include "util/result.hpp"

namespace brimlake::installer {

// Succeeds only for a complete "200 OK" answer; anything else leaves no file behind.
Result<void> download_to_file(const DownloadAddress& address, const std::filesystem::path& file);

}  // namespace brimlake::installer
