// Run by the host when a page listener is registered: records it in the page's listener registry,
// where the event-dispatch function looks it up. Registry and per-name objects have no prototype,
// so event names such as "constructor" cannot reach inherited properties.
//
// Placeholders, filled by the host for each listener (written here without their two leading and
// two trailing underscores):
//   BRIMLAKE_TEMPLATE_event       JSON string: the event name
//   BRIMLAKE_TEMPLATE_event_id    number: the listener's event id
//   BRIMLAKE_TEMPLATE_target      JSON object: the listener's event target
//   BRIMLAKE_TEMPLATE_handler_id  number: the page callback that receives the events
(function () {
  'use strict';
  const REGISTRY = '__internal_unstable_listeners_object_id__';
  if (!Object.prototype.hasOwnProperty.call(window, REGISTRY)) {
    Object.defineProperty(window, REGISTRY, { value: Object.create(null) });
  }
  const registry = window[REGISTRY];
  const event = __BRIMLAKE_TEMPLATE_event__;
  if (!registry[event]) {
    registry[event] = Object.create(null);
  }
  Object.defineProperty(registry[event], __BRIMLAKE_TEMPLATE_event_id__, {
    value: { target: __BRIMLAKE_TEMPLATE_target__, handlerId: __BRIMLAKE_TEMPLATE_handler_id__ },
    configurable: true,
  });
})();
