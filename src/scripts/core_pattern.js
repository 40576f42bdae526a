// Core bundle part: the pattern descriptor. brimlake only uses the "brownfield" pattern, in which
// pages talk to the host directly.
// Placeholders: none.
(function () {
  'use strict';
  // defineProperty's defaults make every bridge property read-only, hidden and permanent.
  Object.defineProperty(window.__BRIMLAKE_BRIDGE__, '__BRIMLAKE_PATTERN__', {
    value: Object.freeze({ pattern: 'brownfield' }),
  });
})();
