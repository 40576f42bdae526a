// Start-up script of every web view, run before the bridge scripts: the page's message channel to
// the host, the global `ipc`, over the engine's own message port.
// Placeholders:
//   BRIMLAKE_TEMPLATE_engine_port  code: the engine's object whose postMessage reaches the host
//                                  (WebKit's script message handler "ipc", WebView2's
//                                  window.chrome.webview)
(function () {
  'use strict';
  // Taken now, before any page script could replace the engine's object.
  const port = __BRIMLAKE_TEMPLATE_engine_port__;
  const postToHost = port.postMessage.bind(port);

  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage(text) {
        postToHost(String(text));
      },
    }),
  });
})();
