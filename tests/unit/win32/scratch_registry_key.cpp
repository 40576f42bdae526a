#include "scratch_registry_key.hpp"

#include <gtest/gtest.h>

namespace brimlake::win32::testing {

ScratchRegistryKey::ScratchRegistryKey()
    : path_(L"Software\\brimlake-tests\\" + std::to_wstring(GetCurrentProcessId())) {
  RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());  // left over by a crashed run
  create(L"");
}

ScratchRegistryKey::~ScratchRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

void ScratchRegistryKey::create(const std::wstring& subkey) const {
  HKEY key = nullptr;
  const std::wstring full = subkey.empty() ? path_ : path_ + L"\\" + subkey;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void ScratchRegistryKey::set_text(const std::wstring& subkey, const std::wstring& value,
                                  const std::wstring& text, DWORD type) const {
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, (path_ + L"\\" + subkey).c_str(), value.c_str(),
                            type, text.c_str(), bytes),
            ERROR_SUCCESS);
}

void ScratchRegistryKey::set_dword(const std::wstring& subkey, const std::wstring& value,
                                   DWORD data) const {
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, (path_ + L"\\" + subkey).c_str(), value.c_str(),
                            REG_DWORD, &data, sizeof(data)),
            ERROR_SUCCESS);
}

}  // namespace brimlake::win32::testing
