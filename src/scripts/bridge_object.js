// Start-up script 1: marks the document as running inside the brimlake host and creates the
// bridge object that every later start-up script extends.
// Placeholders: none.
(function () {
  'use strict';
  // Both globals are read-only: a page can test for them but not replace them.
  if (!('__BRIMLAKE_HOSTED__' in window)) {
    Object.defineProperty(window, '__BRIMLAKE_HOSTED__', { value: true });
  }
  if (!('__BRIMLAKE_BRIDGE__' in window)) {
    // `plugins` stays an ordinary property: module scripts and page libraries extend it.
    Object.defineProperty(window, '__BRIMLAKE_BRIDGE__', { value: { plugins: {} } });
  }
})();
