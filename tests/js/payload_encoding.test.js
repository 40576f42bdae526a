'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPayloadEncoder, openPage } = require('./harness');

const bytesOf = (data) =>
  Array.from(new Uint8Array(data.buffer ?? data, data.byteOffset ?? 0, data.byteLength));

test('raw binary payloads travel as bytes', async (t) => {
  const { encoder, run } = loadPayloadEncoder();
  const cases = [
    { name: 'array of byte values', payload: '[1, 2, 255]', bytes: [1, 2, 255], sameObject: false },
    { name: 'Uint8Array', payload: 'new Uint8Array([7, 8])', bytes: [7, 8], sameObject: true },
    { name: 'ArrayBuffer', payload: 'new Uint8Array([9]).buffer', bytes: [9], sameObject: true },
    {
      name: 'Uint16Array (its bytes, little-endian)',
      payload: 'new Uint16Array([0x0102])',
      bytes: [2, 1],
      sameObject: true,
    },
    {
      name: 'DataView over part of a buffer',
      payload: 'new DataView(new Uint8Array([1, 2, 3, 4]).buffer, 1, 2)',
      bytes: [2, 3],
      sameObject: true,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const payload = run(c.payload);
      const { contentType, data } = encoder(payload);
      assert.strictEqual(contentType, 'application/octet-stream');
      assert.deepStrictEqual(bytesOf(data), c.bytes);
      assert.strictEqual(data === payload, c.sameObject);
    });
  }
});

test('everything else travels as JSON', async (t) => {
  const { encoder, run } = loadPayloadEncoder();
  const cases = [
    { name: 'plain object', payload: '({ a: 1, b: "x" })', json: { a: 1, b: 'x' } },
    { name: 'null', payload: 'null', json: null },
    { name: 'Map', payload: 'new Map([["a", 1], ["b", [2]]])', json: { a: 1, b: [2] } },
    {
      name: 'Map inside a Map',
      payload: 'new Map([["outer", new Map([["inner", true]])]])',
      json: { outer: { inner: true } },
    },
    {
      name: 'nested Uint8Array',
      payload: '({ data: new Uint8Array([1, 2, 3]) })',
      json: { data: [1, 2, 3] },
    },
    {
      name: 'nested ArrayBuffer',
      payload: '({ data: new Uint8Array([4, 5]).buffer })',
      json: { data: [4, 5] },
    },
    {
      name: 'nested view over part of a buffer keeps only its bytes',
      payload: '({ data: new Uint8Array([1, 2, 3, 4]).subarray(1, 3) })',
      json: { data: [2, 3] },
    },
    {
      name: 'object with the serialisation method',
      payload: '({ id: { secret: 1, __BRIMLAKE_SERIALIZE__() { return "rid:" + 42; } } })',
      json: { id: 'rid:42' },
    },
    {
      name: 'serialisation method returning a Map',
      payload: '({ __BRIMLAKE_SERIALIZE__() { return new Map([["k", new Uint8Array([6])]]); } })',
      json: { k: [6] },
    },
    {
      name: 'serialisation method called on its own object',
      payload: '({ value: 3, __BRIMLAKE_SERIALIZE__() { return this.value * 2; } })',
      json: 6,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const { contentType, data } = encoder(run(c.payload));
      assert.strictEqual(contentType, 'application/json');
      assert.deepStrictEqual(JSON.parse(data), c.json);
    });
  }
});

test('invoke posts the encoded payload with its content type', async (t) => {
  const cases = [
    {
      name: 'array as raw bytes',
      call: '__BRIMLAKE_BRIDGE__.invoke("plugin:image|from_bytes", [1, 2, 3])',
      type: 'application/octet-stream',
      check: (body) => assert.deepStrictEqual(bytesOf(body), [1, 2, 3]),
    },
    {
      name: 'typed array as raw bytes',
      call: '__BRIMLAKE_BRIDGE__.invoke("plugin:image|from_bytes", new Uint8Array([4, 5]))',
      type: 'application/octet-stream',
      check: (body) => assert.deepStrictEqual(bytesOf(body), [4, 5]),
    },
    {
      name: 'object with a nested Uint8Array as JSON',
      call: '__BRIMLAKE_BRIDGE__.invoke("plugin:image|new", { rgba: new Uint8Array([9]), w: 1 })',
      type: 'application/json',
      check: (body) => assert.deepStrictEqual(JSON.parse(body), { rgba: [9], w: 1 }),
    },
    {
      name: 'missing payload as an empty object',
      call: '__BRIMLAKE_BRIDGE__.invoke("plugin:app|version")',
      type: 'application/json',
      check: (body) => assert.strictEqual(body, '{}'),
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = openPage();
      page.run(c.call);
      assert.strictEqual(page.requests.length, 1);
      const { init } = page.requests[0];
      assert.strictEqual(init.headers.get('Content-Type'), c.type);
      c.check(init.body);
    });
  }
});

test('a payload that cannot be encoded rejects the call, leaving no callbacks', async () => {
  const page = openPage();
  const call = page.run('__BRIMLAKE_BRIDGE__.invoke("plugin:app|version", { big: 1n })');
  await assert.rejects(call, { name: 'TypeError' });
  assert.strictEqual(page.bridge.callbacks.size, 0);
  assert.strictEqual(page.requests.length, 0);
});
