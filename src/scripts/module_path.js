// Start-up script of the path module: the platform's path separator and list delimiter.
// Placeholders (written here without their two leading and two trailing underscores):
//   BRIMLAKE_TEMPLATE_path_sep        JSON string: "/" on Linux, "\\" on Windows
//   BRIMLAKE_TEMPLATE_path_delimiter  JSON string: ":" on Linux, ";" on Windows
(function () {
  'use strict';
  window.__BRIMLAKE_BRIDGE__.plugins.path = Object.freeze({
    sep: __BRIMLAKE_TEMPLATE_path_sep__,
    delimiter: __BRIMLAKE_TEMPLATE_path_delimiter__,
  });
})();
