#pragma once
// A registry key of the test's own under HKEY_CURRENT_USER, made fresh for each test and deleted
// with everything below it afterwards. Named after the process, so that tests running side by
// side in one Wine prefix never share one.

#include <windows.h>

#include <string>

namespace brimlake::win32::testing {

class ScratchRegistryKey {
 public:
  ScratchRegistryKey();
  ~ScratchRegistryKey();
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  // The subkey of HKEY_CURRENT_USER that everything lives under.
  const std::wstring& path() const { return path_; }

  void set_text(const std::wstring& subkey, const std::wstring& value, const std::wstring& text,
                DWORD type = REG_SZ) const;
  void set_dword(const std::wstring& subkey, const std::wstring& value, DWORD data) const;
  void create(const std::wstring& subkey) const;

 private:
  std::wstring path_;
};

}  // namespace brimlake::win32::testing
