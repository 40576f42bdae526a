// Core bundle part: the `ipc` dispatcher that every bridge message passes through.
// Placeholders: none.
(function () {
  'use strict';
  const bridge = window.__BRIMLAKE_BRIDGE__;

  function ipc(message) {
    const { pattern } = bridge.__BRIMLAKE_PATTERN__;
    if (pattern !== 'brownfield') {
      throw new Error(`brimlake: unsupported bridge pattern ${pattern}`);
    }
    bridge.postMessage(message);
  }

  Object.defineProperty(bridge, 'ipc', { value: Object.freeze(ipc) });
})();
