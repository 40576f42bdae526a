// Start-up script 3: tells the page which window and web view it runs in.
// Placeholders (written here without their two leading and two trailing underscores):
//   BRIMLAKE_TEMPLATE_window_label   JSON string: the window's label
//   BRIMLAKE_TEMPLATE_webview_label  JSON string: the web view's label
(function () {
  'use strict';
  Object.defineProperty(window.__BRIMLAKE_BRIDGE__, 'metadata', {
    value: {
      currentWindow: { label: __BRIMLAKE_TEMPLATE_window_label__ },
      currentWebview: { label: __BRIMLAKE_TEMPLATE_webview_label__ },
    },
  });
})();
