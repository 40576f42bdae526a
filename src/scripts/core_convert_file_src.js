// Core bundle part: `convertFileSrc`, the address of a path under one of the host's local schemes.
// Placeholders (written here without their two leading and two trailing underscores):
//   BRIMLAKE_TEMPLATE_os_name       JSON string: "linux" or "windows"
//   BRIMLAKE_TEMPLATE_local_scheme  JSON string: "http" or "https", the scheme of local origins
//                                   on Windows (unused on Linux, where each name is its own scheme)
(function () {
  'use strict';
  const osName = __BRIMLAKE_TEMPLATE_os_name__;
  const localScheme = __BRIMLAKE_TEMPLATE_local_scheme__;

  function convertFileSrc(path, protocol = 'asset') {
    const encodedPath = encodeURIComponent(path);
    return osName === 'windows'
      ? `${localScheme}://${protocol}.localhost/${encodedPath}`
      : `${protocol}://localhost/${encodedPath}`;
  }

  Object.defineProperty(window.__BRIMLAKE_BRIDGE__, 'convertFileSrc', { value: convertFileSrc });
})();
