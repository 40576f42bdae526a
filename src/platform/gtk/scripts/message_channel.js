// Start-up script of the GTK host, run before the bridge scripts: the page's message channel to
// the host, the global `ipc`, over WebKit's script message handler named "ipc".
// Placeholders: none.
(function () {
  'use strict';
  // Taken now, before any page script could replace window.webkit.
  const handler = window.webkit.messageHandlers.ipc;
  const postToHost = handler.postMessage.bind(handler);

  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage(text) {
        postToHost(String(text));
      },
    }),
  });
})();
