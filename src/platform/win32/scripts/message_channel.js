// Start-up script of the WebView2 host, run before the bridge scripts: the page's message channel
// to the host, the global `ipc`, over WebView2's window.chrome.webview.postMessage.
// Placeholders: none.
(function () {
  'use strict';
  // Taken now, before any page script could replace window.chrome.
  const webview = window.chrome.webview;
  const postToHost = webview.postMessage.bind(webview);

  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage(text) {
        postToHost(String(text));
      },
    }),
  });
})();
