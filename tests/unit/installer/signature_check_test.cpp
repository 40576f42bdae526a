#include "installer/signature_check_win32.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace brimlake::installer {
namespace {

std::filesystem::path this_program() {
  wchar_t path[MAX_PATH]{};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Signed programs are made by the installer tests (tests/win32/installer.test.mjs); here, the
// refusals that need none.
TEST(SignatureCheck, RefusesUnsignedAndMissingFiles) {
  const auto unsigned_program = check_signature(this_program(), kMicrosoftPublisher);
  ASSERT_FALSE(unsigned_program.ok());
  EXPECT_EQ(unsigned_program.error().message, "it is not signed");

  const auto missing =
      check_signature(this_program().parent_path() / L"absent.exe", kMicrosoftPublisher);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("its signature is not valid"), std::string::npos)
      << missing.error().message;
}

}  // namespace
}  // namespace brimlake::installer
