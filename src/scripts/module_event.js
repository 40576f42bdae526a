// Start-up script of the event module: `unregisterListener`, which drops the page side of a
// listener after the host has been told to stop sending its events.
// Placeholders: none.
(function () {
  'use strict';
  const bridge = window.__BRIMLAKE_BRIDGE__;

  function unregisterListener(event, eventId) {
    const registry = window.__internal_unstable_listeners_object_id__;
    const listeners = registry && registry[event];
    const listener = listeners && listeners[eventId];
    if (!listener) {
      return;
    }
    // The registry entry stays; an event still on its way finds no callback and only warns.
    bridge.unregisterCallback(listener.handlerId);
  }

  Object.defineProperty(window, '__BRIMLAKE_EVENT_INTERNALS__', {
    value: Object.freeze({ unregisterListener }),
  });
})();
