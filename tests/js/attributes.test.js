'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { WINDOWS, openPage } = require('./harness');

const HIDDEN_CONSTANT = { writable: false, enumerable: false, configurable: false };

function attributesOf(object, name) {
  const descriptor = Object.getOwnPropertyDescriptor(object, name);
  assert.ok(descriptor, `${name} is defined`);
  const { writable, enumerable, configurable } = descriptor;
  return { writable, enumerable, configurable };
}

test('globals are read-only', async (t) => {
  const page = openPage();
  const globals = [
    ['__BRIMLAKE_HOSTED__', 'boolean'],
    ['__BRIMLAKE_BRIDGE__', 'object'],
    ['__BRIMLAKE_EVENT_INTERNALS__', 'object'],
    ['__internal_unstable_listeners_function_id__', 'function'],
    ['ipc', 'object'],
  ];
  for (const [name, type] of globals) {
    await t.test(name, () => {
      assert.strictEqual(typeof page.window[name], type);
      assert.deepStrictEqual(attributesOf(page.window, name), HIDDEN_CONSTANT);
      assert.throws(() => page.run(`'use strict'; window.${name} = {};`), /read only/);
    });
  }
  assert.strictEqual(page.window.__BRIMLAKE_HOSTED__, true);
});

test('bridge properties are non-writable, non-enumerable and non-configurable', async (t) => {
  const { bridge } = openPage();
  const names = [
    'postMessage',
    'metadata',
    '__BRIMLAKE_PATTERN__',
    'ipc',
    'convertFileSrc',
    'transformCallback',
    'unregisterCallback',
    'runCallback',
    'callbacks',
    'invoke',
  ];
  for (const name of names) {
    await t.test(name, () => assert.deepStrictEqual(attributesOf(bridge, name), HIDDEN_CONSTANT));
  }
  await t.test('plugins is an ordinary property', () => {
    assert.deepStrictEqual(attributesOf(bridge, 'plugins'), {
      writable: true,
      enumerable: true,
      configurable: true,
    });
  });
  await t.test('only plugins is enumerable', () =>
    assert.deepStrictEqual(Object.keys(bridge), ['plugins']),
  );
});

test('the pattern descriptor and the dispatcher are frozen', () => {
  const { bridge, run } = openPage();
  assert.deepStrictEqual({ ...bridge.__BRIMLAKE_PATTERN__ }, { pattern: 'brownfield' });
  assert.ok(Object.isFrozen(bridge.__BRIMLAKE_PATTERN__));
  assert.ok(Object.isFrozen(bridge.ipc));
  assert.throws(() => run(`'use strict'; __BRIMLAKE_BRIDGE__.ipc.extra = 1;`), {
    name: 'TypeError',
  });
  assert.ok(bridge.callbacks instanceof run('Map'));
});

test('the bridge object is created only when missing', () => {
  const page = openPage({ before: 'window.__BRIMLAKE_BRIDGE__ = { plugins: { early: true } };' });
  assert.strictEqual(page.bridge.plugins.early, true);
  assert.strictEqual(typeof page.bridge.invoke, 'function');
});

test('metadata names the window and web view', () => {
  const { bridge } = openPage({ windowLabel: 'main', webviewLabel: 'side-"panel"' });
  assert.strictEqual(bridge.metadata.currentWindow.label, 'main');
  assert.strictEqual(bridge.metadata.currentWebview.label, 'side-"panel"');
});

test('platform values', async (t) => {
  const cases = [
    {
      name: 'linux',
      options: {},
      path: { sep: '/', delimiter: ':' },
      addresses: [
        [['/home/a b/x.png'], 'asset://localhost/%2Fhome%2Fa%20b%2Fx.png'],
        [['plugin:app|version', 'ipc'], 'ipc://localhost/plugin%3Aapp%7Cversion'],
      ],
    },
    {
      name: 'windows',
      options: { platform: WINDOWS },
      path: { sep: '\\', delimiter: ';' },
      addresses: [
        [['C:\\a b\\x.png'], 'http://asset.localhost/C%3A%5Ca%20b%5Cx.png'],
        [['plugin:app|version', 'ipc'], 'http://ipc.localhost/plugin%3Aapp%7Cversion'],
      ],
    },
    {
      name: 'windows with a secure local scheme',
      options: { platform: WINDOWS, localScheme: 'https' },
      path: { sep: '\\', delimiter: ';' },
      addresses: [[['x', 'brimlake'], 'https://brimlake.localhost/x']],
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const { bridge } = openPage(c.options);
      assert.deepStrictEqual({ ...bridge.plugins.path }, c.path);
      assert.ok(Object.isFrozen(bridge.plugins.path));
      for (const [args, expected] of c.addresses) {
        assert.strictEqual(bridge.convertFileSrc(...args), expected);
      }
    });
  }
});
