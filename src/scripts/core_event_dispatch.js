// Core bundle part: the function through which the host delivers an event to the page's
// listeners. The host calls it with the event data ({event, payload}) and the ids of the
// listeners the event is meant for; the registry of page listeners is filled by the host.
// Placeholders: none.
(function () {
  'use strict';
  const bridge = window.__BRIMLAKE_BRIDGE__;

  function deliverEvent(eventData, eventIds) {
    const registry = window.__internal_unstable_listeners_object_id__;
    const listeners = registry && registry[eventData.event];
    if (!listeners) {
      return;
    }
    for (const eventId of eventIds) {
      const listener = listeners[eventId];
      if (listener) {
        // Each listener gets its own event object, so one cannot see the next one's id.
        bridge.runCallback(listener.handlerId, { ...eventData, id: eventId });
      }
    }
  }

  Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
    value: deliverEvent,
  });
})();
