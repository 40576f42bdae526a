'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { hostEventListenScript, openPage } = require('./harness');

// Values made in the page's realm are compared as JSON.
const asJson = (value) => JSON.parse(JSON.stringify(value));

// Runs the script the host's event module sends when the page registers a listener.
function registerListener(page, event, eventId, handlerId) {
  page.run(hostEventListenScript({ event, eventId, handlerId }));
}

function pageWithListeners(listeners) {
  const page = openPage();
  const received = [];
  for (const [event, eventId] of listeners) {
    const handlerId = page.bridge.transformCallback((data) => received.push(data));
    registerListener(page, event, eventId, handlerId);
  }
  // The call the host's delivery script makes.
  const deliver = (event, payload, ids) => {
    const eventData = `{ event: '${event}', payload: ${JSON.stringify(payload)} }`;
    page.run(`__internal_unstable_listeners_function_id__(${eventData}, ${JSON.stringify(ids)})`);
  };
  return { page, received, deliver };
}

test('delivery reaches the chosen listeners of the event, each with its own id', () => {
  const { page, received, deliver } = pageWithListeners([
    ['my-app:ready/1', 1],
    ['my-app:ready/1', 2],
    ['my-app:ready/1', 5],
    ['other', 3],
  ]);
  deliver('my-app:ready/1', { n: 1 }, [2, 3, 9, 1]);
  // Handed out objects keep their own id after later listeners ran.
  assert.deepStrictEqual(asJson(received), [
    { event: 'my-app:ready/1', payload: { n: 1 }, id: 2 },
    { event: 'my-app:ready/1', payload: { n: 1 }, id: 1 },
  ]);
  assert.strictEqual(page.warnings().length, 0, 'ids without an entry are skipped silently');
});

test('delivery does nothing without a matching registry', async (t) => {
  const cases = [
    { name: 'no registry yet', listeners: [] },
    { name: 'no listener of that name', listeners: [['other', 1]] },
    {
      name: 'a name that exists only on Object.prototype',
      listeners: [['other', 1]],
      event: 'constructor',
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const { page, received, deliver } = pageWithListeners(c.listeners);
      deliver(c.event ?? 'ready', null, [1, 2]);
      assert.deepStrictEqual(asJson(received), []);
      assert.deepStrictEqual(page.consoleMessages, []);
    });
  }
});

test('listeners of names that Object.prototype carries are recorded and reached', async (t) => {
  for (const event of ['constructor', '__proto__', 'toString']) {
    await t.test(event, () => {
      const { page, received, deliver } = pageWithListeners([[event, 4]]);
      deliver(event, 'p', [4]);
      assert.deepStrictEqual(asJson(received), [{ event, payload: 'p', id: 4 }]);
      assert.strictEqual(page.run('Object.prototype.hasOwnProperty("4")'), false);
    });
  }
});

test('a failing listener does not keep the event from the next one', () => {
  const { page, received, deliver } = pageWithListeners([['ready', 2]]);
  const failing = page.bridge.transformCallback(() => {
    throw new Error('listener bug');
  });
  registerListener(page, 'ready', 1, failing);
  deliver('ready', 'p', [1, 2]);
  assert.deepStrictEqual(asJson(received), [{ event: 'ready', payload: 'p', id: 2 }]);
  assert.strictEqual(page.consoleMessages.filter((m) => m.level === 'error').length, 1);
});

test('unregisterListener drops the handler and keeps the registry entry', () => {
  const { page, received, deliver } = pageWithListeners([
    ['ready', 1],
    ['ready', 2],
  ]);
  const entry = page.run('__internal_unstable_listeners_object_id__.ready[1]');
  assert.strictEqual(page.bridge.callbacks.size, 2);

  page.window.__BRIMLAKE_EVENT_INTERNALS__.unregisterListener('ready', 1);
  assert.ok(!page.bridge.callbacks.has(entry.handlerId));
  assert.strictEqual(page.bridge.callbacks.size, 1);
  assert.strictEqual(page.run('1 in __internal_unstable_listeners_object_id__.ready'), true);

  deliver('ready', null, [1, 2]);
  assert.deepStrictEqual(asJson(received), [{ event: 'ready', payload: null, id: 2 }]);
  assert.strictEqual(page.warnings().length, 1);
  assert.match(page.warnings()[0].args[0], new RegExp(String(entry.handlerId)));
});

test('unregisterListener ignores listeners it does not know', async (t) => {
  const cases = [
    { name: 'no registry yet', listeners: [], event: 'ready', id: 1 },
    { name: 'unknown event', listeners: [['ready', 1]], event: 'other', id: 1 },
    { name: 'unknown id', listeners: [['ready', 1]], event: 'ready', id: 7 },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const { page } = pageWithListeners(c.listeners);
      page.window.__BRIMLAKE_EVENT_INTERNALS__.unregisterListener(c.event, c.id);
      assert.strictEqual(page.bridge.callbacks.size, c.listeners.length);
    });
  }
});

test('the event module global is frozen', () => {
  const page = openPage();
  assert.ok(Object.isFrozen(page.window.__BRIMLAKE_EVENT_INTERNALS__));
  assert.deepStrictEqual(Object.keys(page.window.__BRIMLAKE_EVENT_INTERNALS__), [
    'unregisterListener',
  ]);
});
