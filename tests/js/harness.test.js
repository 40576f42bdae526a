'use strict';
// The harness itself: the scripts it loads are the listed ones, and its own filling, used only for
// variants the host cannot produce, is the host's filling.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const {
  INVOKE_KEY,
  LINUX,
  LISTED_SCRIPTS,
  PAGE_SCRIPTS,
  WINDOWS,
  harnessPageScripts,
  hostPageScripts,
  openPage,
  readScript,
} = require('./harness');

test('the list names every script file of the host, each once', () => {
  const files = fs
    .readdirSync(PAGE_SCRIPTS)
    .filter((name) => name.endsWith('.js'))
    .map((name) => name.slice(0, -'.js'.length));
  assert.deepStrictEqual([...LISTED_SCRIPTS].sort(), files.sort());
  assert.strictEqual(new Set(LISTED_SCRIPTS).size, LISTED_SCRIPTS.length);
});

test('only listed scripts can be loaded', () => {
  assert.throws(() => readScript('page_call_scripts'), /not listed/);
});

test("the harness's filling is the host's", async (t) => {
  const cases = [
    { name: 'defaults', options: {} },
    { name: 'windows', options: { platform: WINDOWS } },
    { name: 'frozen prototype', options: { freezePrototype: true } },
    {
      name: 'labels and key that need escaping',
      options: { windowLabel: 'w"1\\', webviewLabel: 'v\u2028é', invokeKey: `${INVOKE_KEY}"\\` },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      assert.deepStrictEqual(harnessPageScripts(c.options), hostPageScripts(c.options));
    });
  }
});

test('a page of each platform reaches the host over its own engine port', async (t) => {
  for (const platform of [LINUX, WINDOWS]) {
    await t.test(platform.os_name, () => {
      const page = openPage({ platform });
      page.run('ipc.postMessage("hello")');
      assert.deepStrictEqual(page.channelMessages, ['hello']);
    });
  }
});
