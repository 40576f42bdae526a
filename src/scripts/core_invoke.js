// Core bundle part: `invoke`, the promise-returning call of a host command.
// Placeholders: none.
(function () {
  'use strict';
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const IPC_POLL_INTERVAL_MS = 50;
  const unsent = [];
  let ipcPoll = null;

  function send({ message, reject }) {
    try {
      bridge.ipc(message);
    } catch (failure) {
      bridge.unregisterCallback(message.callback);
      bridge.unregisterCallback(message.error);
      reject(failure);
    }
  }

  function sendUnsentOnceIpcExists() {
    if (typeof bridge.ipc !== 'function') {
      return;
    }
    clearInterval(ipcPoll);
    ipcPoll = null;
    unsent.splice(0).forEach(send);
  }

  // Calls made before the dispatcher exists wait for it, and later calls queue behind them so
  // that the host sees every call in the order the page made it.
  function sendOrQueue(entry) {
    if (typeof bridge.ipc === 'function' && unsent.length === 0) {
      send(entry);
      return;
    }
    unsent.push(entry);
    if (ipcPoll === null) {
      ipcPoll = setInterval(sendUnsentOnceIpcExists, IPC_POLL_INTERVAL_MS);
    }
  }

  function invoke(cmd, payload = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = bridge.transformCallback((result) => {
        resolve(result);
        bridge.unregisterCallback(error);
      }, true);
      const error = bridge.transformCallback((failure) => {
        reject(failure);
        bridge.unregisterCallback(callback);
      }, true);
      sendOrQueue({ message: { cmd, callback, error, payload, options }, reject });
    });
  }

  Object.defineProperty(bridge, 'invoke', { value: invoke });
})();
