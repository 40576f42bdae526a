// The payload encoder of the bridge transport. The host inserts this function as code into the
// invoke script (invoke_transport.js); it is never run as a script of its own.
// Placeholders: none.
//
// Raw binary payloads (an ArrayBuffer, any view of one, or an array of byte values) travel as
// bytes. Everything else travels as JSON, with binary data, Maps and objects that know how to
// serialise themselves turned into plain JSON values first.
function processIpcMessage(message) {
  'use strict';
  const SERIALIZE = '__BRIMLAKE_SERIALIZE__';

  if (message instanceof ArrayBuffer || ArrayBuffer.isView(message) || Array.isArray(message)) {
    return {
      contentType: 'application/octet-stream',
      data: Array.isArray(message) ? new Uint8Array(message) : message,
    };
  }

  function byteValues(binary) {
    const bytes = ArrayBuffer.isView(binary)
      ? new Uint8Array(binary.buffer, binary.byteOffset, binary.byteLength)
      : new Uint8Array(binary);
    return Array.from(bytes);
  }

  function toJsonValue(key, value) {
    const serialised =
      value !== null && typeof value === 'object' && typeof value[SERIALIZE] === 'function'
        ? value[SERIALIZE]()
        : value;
    if (serialised instanceof Map) {
      return Object.fromEntries(serialised);
    }
    if (serialised instanceof ArrayBuffer || ArrayBuffer.isView(serialised)) {
      return byteValues(serialised);
    }
    return serialised;
  }

  return { contentType: 'application/json', data: JSON.stringify(message, toJsonValue) };
}
