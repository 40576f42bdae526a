'use strict';
const test = require('node:test');
const assert = require('node:assert');
const vm = require('node:vm');
const { openPage, readScript } = require('./harness');

test('callback ids are random unsigned 32-bit numbers', () => {
  const { bridge } = openPage();
  const ids = Array.from({ length: 50 }, () => bridge.transformCallback(() => {}));
  for (const id of ids) {
    assert.ok(Number.isInteger(id) && id >= 0 && id <= 0xffffffff, `${id}`);
  }
  assert.ok(new Set(ids).size > 1);
});

test('a once-callback is removed before it runs; a lasting one stays', async (t) => {
  for (const once of [true, false]) {
    await t.test(`once = ${once}`, () => {
      const { bridge } = openPage();
      const seen = [];
      const id = bridge.transformCallback(
        (data) => seen.push([data, bridge.callbacks.has(id)]),
        once,
      );
      bridge.runCallback(id, 'first');
      bridge.runCallback(id, 'second');
      const expected = once
        ? [['first', false]]
        : [
            ['first', true],
            ['second', true],
          ];
      assert.deepStrictEqual(seen, expected);
    });
  }
});

test('unregisterCallback removes a registration', () => {
  const page = openPage();
  const seen = [];
  const id = page.bridge.transformCallback((data) => seen.push(data));
  page.bridge.unregisterCallback(id);
  page.bridge.runCallback(id, 'late');
  assert.deepStrictEqual(seen, []);
  assert.strictEqual(page.warnings().length, 1);
});

test('an answer for an unknown callback id only warns, naming the id', () => {
  const page = openPage();
  page.bridge.runCallback(4242, { any: 'value' });
  const warnings = page.warnings();
  assert.strictEqual(warnings.length, 1);
  assert.match(String(warnings[0].args[0]), /\b4242\b/);
});

test('invoke settles once and removes both of its callbacks', async (t) => {
  for (const outcome of ['result', 'error']) {
    await t.test(outcome, async () => {
      const page = openPage();
      const call = page.run('__BRIMLAKE_BRIDGE__.invoke("plugin:app|version")');
      const [callback, error] = [...page.bridge.callbacks.keys()];
      page.bridge.runCallback(outcome === 'result' ? callback : error, 'value');
      assert.strictEqual(page.bridge.callbacks.size, 0);
      if (outcome === 'result') {
        assert.strictEqual(await call, 'value');
      } else {
        await assert.rejects(call, (value) => value === 'value');
      }
      // A second answer for the same call finds nothing to run.
      page.bridge.runCallback(callback, 'again');
      assert.strictEqual(page.warnings().length, 1);
    });
  }
});

test('calls made before the dispatcher exists wait for it, checked every 50 ms, in order', () => {
  const page = openPage({ omitCoreParts: ['core_ipc'] });
  page.run('__BRIMLAKE_BRIDGE__.invoke("plugin:app|name")');
  page.run('__BRIMLAKE_BRIDGE__.invoke("plugin:app|version")');
  page.clock.advance(50);
  assert.strictEqual(page.requests.length, 0);

  page.run(`Object.defineProperty(__BRIMLAKE_BRIDGE__, 'ipc', {
    value: (message) => __BRIMLAKE_BRIDGE__.postMessage(message) })`);
  // A call made now still waits behind the earlier ones.
  page.run('__BRIMLAKE_BRIDGE__.invoke("plugin:app|toolkit_version")');
  assert.strictEqual(page.requests.length, 0);
  page.clock.advance(49);
  assert.strictEqual(page.requests.length, 0);
  page.clock.advance(1);
  assert.deepStrictEqual(
    page.requests.map((r) => decodeURIComponent(r.url.split('/').pop())),
    ['plugin:app|name', 'plugin:app|version', 'plugin:app|toolkit_version'],
  );
  assert.strictEqual(page.clock.intervals.size, 0, 'the poll stops');

  page.run('__BRIMLAKE_BRIDGE__.invoke("plugin:app|identifier")');
  assert.strictEqual(page.requests.length, 4, 'later calls go out at once');
});

test('the dispatcher refuses a pattern it does not know', () => {
  const sent = [];
  const bridge = {
    __BRIMLAKE_PATTERN__: { pattern: 'isolation' },
    postMessage: (m) => sent.push(m),
  };
  const context = vm.createContext({ window: { __BRIMLAKE_BRIDGE__: bridge } });
  vm.runInContext(readScript('core_ipc'), context);
  assert.throws(() => bridge.ipc({ cmd: 'x' }), /unsupported bridge pattern isolation/);
  assert.deepStrictEqual(sent, []);
});
