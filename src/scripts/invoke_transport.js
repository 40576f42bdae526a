// Start-up script 2: the transport that carries one bridge message to the host, as a POST on the
// `ipc` request scheme or, once that has failed in this document, over the web view's message
// channel (the global `ipc` object of the web view layer).
//
// Placeholders, filled by the host once per run in this order (written here without their two
// leading and two trailing underscores, so that filling never touches this comment):
//   BRIMLAKE_TEMPLATE_process_ipc_message_fn  the source of process_ipc_message.js, as code
//   BRIMLAKE_TEMPLATE_invoke_key              JSON string: the per-run invoke key
(function () {
  'use strict';
  const processIpcMessage = __BRIMLAKE_TEMPLATE_process_ipc_message_fn__;
  // The key lives only in this closure; no property of the bridge object leads to it.
  const invokeKey = __BRIMLAKE_TEMPLATE_invoke_key__;
  // Taken before any page script runs, so page libraries that wrap fetch never see the key.
  const fetchFromHost = window.fetch.bind(window);
  const bridge = window.__BRIMLAKE_BRIDGE__;
  let requestTransportFailed = false;

  function extraHeaders(options) {
    return new Headers(options && options.headers ? options.headers : undefined);
  }

  function mediaTypeOf(response) {
    const contentType = response.headers.get('Content-Type') || '';
    return contentType.split(',')[0].split(';')[0].trim().toLowerCase();
  }

  function readAnswer(response) {
    const succeeded = response.headers.get('Brimlake-Response') === 'ok';
    const mediaType = mediaTypeOf(response);
    let body;
    if (mediaType === 'application/json') {
      body = response.json();
    } else if (mediaType === 'text/plain') {
      body = response.text();
    } else {
      body = response.arrayBuffer();
    }
    return body.then((value) => ({ succeeded, value }));
  }

  function sendOverRequest(message) {
    const { cmd, callback, error, payload, options } = message;
    const { contentType, data } = processIpcMessage(payload);
    const headers = extraHeaders(options);
    headers.set('Content-Type', contentType);
    headers.set('Brimlake-Callback', String(callback));
    headers.set('Brimlake-Error', String(error));
    headers.set('Brimlake-Invoke-Key', invokeKey);
    fetchFromHost(bridge.convertFileSrc(cmd, 'ipc'), { method: 'POST', body: data, headers })
      .then(readAnswer)
      // Only a failed request or an unreadable answer switches transports and sends the call again.
      .then(
        ({ succeeded, value }) => bridge.runCallback(succeeded ? callback : error, value),
        (failure) => {
          console.warn(
            'brimlake: bridge request failed, using the message channel from now on',
            failure,
          );
          requestTransportFailed = true;
          sendIpcMessage(message);
        },
      );
  }

  function sendOverMessageChannel(message) {
    const { cmd, callback, error, payload, options } = message;
    const { data } = processIpcMessage({
      cmd,
      callback,
      error,
      payload,
      options: {
        headers: Object.fromEntries(extraHeaders(options)),
        customProtocolIpcBlocked: requestTransportFailed,
      },
      __BRIMLAKE_INVOKE_KEY__: invokeKey,
    });
    window.ipc.postMessage(data);
  }

  function sendIpcMessage(message) {
    if (requestTransportFailed) {
      sendOverMessageChannel(message);
    } else {
      sendOverRequest(message);
    }
  }

  Object.defineProperty(bridge, 'postMessage', { value: sendIpcMessage });
})();
