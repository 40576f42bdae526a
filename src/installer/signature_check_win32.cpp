#include "installer/signature_check_win32.hpp"

#include <windows.h>
// wintrust.h needs the declarations of windows.h first.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>

#include "util/text_win32.hpp"

namespace brimlake::installer {

namespace {

std::string trust_failure_text(LONG status) {
  switch (static_cast<HRESULT>(status)) {
    case TRUST_E_NOSIGNATURE:
      return "it is not signed";
    case TRUST_E_BAD_DIGEST:
      return "it was changed after it was signed";
    default:
      return "its signature is not valid (" + hresult_text(static_cast<HRESULT>(status)) + ")";
  }
}

// The simple name of the certificate that signed the verified file, e.g. "Microsoft Corporation".
std::wstring signer_name(HANDLE state) {
  CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
  CRYPT_PROVIDER_SGNR* signer =
      provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
  CRYPT_PROVIDER_CERT* certificate = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
  if (certificate == nullptr || certificate->pCert == nullptr) return {};
  wchar_t name[256]{};
  CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 256);
  return name;
}

}  // namespace

Result<void> check_signature(const std::filesystem::path& file, std::wstring_view publisher) {
  WINTRUST_FILE_INFO file_info{};
  file_info.cbStruct = sizeof file_info;
  file_info.pcwszFilePath = file.c_str();
  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file_info;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;

  const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  const std::wstring signer = status == ERROR_SUCCESS ? signer_name(data.hWVTStateData) : L"";
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

  if (status != ERROR_SUCCESS) return fail(trust_failure_text(status));
  if (signer != publisher) {
    return fail("it is signed by '" + to_utf8(signer) + "', not by '" + to_utf8(publisher) + "'");
  }
  return {};
}

}  // namespace brimlake::installer
