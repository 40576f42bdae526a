// Events and channels in the real web view. Needs a build with the test-only grant tables
// (BRIMLAKE_TEST_GRANTS, on in the `test` preset), which let the loopback page use the event
// module and the streaming test command.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor, findWindow, x } from './lib/display.mjs';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { startProgram } from './lib/program.mjs';
import { probePage, reportOf } from './lib/probe_page.mjs';

// Listens for the host event `name`, tells the test it is listening (/report/listening-<name>), then reports the first one
// whose payload passes \`accept\` (the source of a function of the payload).
const eventProbe = (name, accept = '() => true') => `async () => {
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const received = new Promise((resolve) => {
    const handler = bridge.transformCallback((event) => { if ((${accept})(event.payload)) resolve(event); });
    bridge.invoke('plugin:event|listen',
      { event: 'brimlake://${name}', target: { kind: 'Any' }, handler })
      .then(() => fetch('/report/listening-${name}', { method: 'POST', body: '{}' }));
  });
  return received;
}`;

const kStreamSize = 200000;
// Streams one large message through an ordered channel and reports what arrived.
const streamProbe = `async () => {
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const messages = [];
  const ended = new Promise((resolve) => {
    const id = bridge.transformCallback((data) => {
      if (data.end) resolve(data.index); else messages.push(data);
    });
    bridge.invoke('plugin:brimlake_test|stream', { channel: '__CHANNEL__:' + id, size: ${kStreamSize} });
  });
  const endIndex = await ended;
  // The fetched message may still be on its way when the end marker arrives.
  while (messages.length === 0) await new Promise((r) => setTimeout(r, 20));
  const text = messages[0].message;
  let sum = 0;
  for (let i = 0; i < text.length; i++) sum = (sum * 31 + text.charCodeAt(i)) % 1000000007;
  return { endIndex, index: messages[0].index, length: text.length, sum };
}`;

let home;  // what the remote application serves at "/"
const env = useDisplayAndRemote({
  '/': (req, res) => res.writeHead(200, { 'Content-Type': 'text/html' }).end(home),
});

test('a page listener receives brimlake://resize when the window is resized', async (t) => {
  home = probePage('resize', eventProbe('resize'));
  const program = startProgram({ display: env.display });
  t.after(() => program.kill());

  await env.remote.waitForRequest((r) => r.method === 'POST' && r.url === '/report/listening-resize', 30000);
  const id = await waitFor(() => findWindow(env.display, 'brimlake'), 20000, 'the main window');
  // The window starts maximized, which ignores size requests: a double click on the window
  // manager's title bar (just above the client area) restores it, which is a resize itself.
  const info = x(env.display, 'xwininfo', '-id', id);
  const at = (name) => Number(info.match(new RegExp(`Absolute upper-left ${name}:\\s+(-?\\d+)`))[1]);
  x(env.display, 'xdotool', 'mousemove', String(at('X') + 300), String(Math.max(at('Y') - 8, 0)),
    'click', '--repeat', '2', '--delay', '80', '1');

  const report = await reportOf(env.remote, 'resize');
  assert.equal(report.ok, true, report.error);
  assert.equal(report.value.event, 'brimlake://resize');
  assert.equal(typeof report.value.payload.width, 'number');
  assert.equal(typeof report.value.payload.height, 'number');
  assert.equal(typeof report.value.id, 'number');
});

// Where a window is, as X11 tells it: the client area's top-left corner on the root window.
function rootPosition(display, id) {
  const info = x(display, 'xwininfo', '-id', id);
  const at = (name) => Number(info.match(new RegExp(`Absolute upper-left ${name}:\\s+(-?\\d+)`))[1]);
  return { x: at('X'), y: at('Y') };
}

test('a page listener receives brimlake://move with the position X11 gives the window', async (t) => {
  // The move asked for below, not the placing at start: the window manager's frame adds a little.
  home = probePage('move', eventProbe('move', '(p) => p.x >= 200 && p.x < 240 && p.y >= 150 && p.y < 220'));
  const program = startProgram({ display: env.display });
  t.after(() => program.kill());

  await env.remote.waitForRequest((r) => r.method === 'POST' && r.url === '/report/listening-move', 30000);
  const id = await waitFor(() => findWindow(env.display, 'brimlake'), 20000, 'the main window');
  // A maximized window stays where it is: restore it first (a double click on the title bar).
  const start = rootPosition(env.display, id);
  x(env.display, 'xdotool', 'mousemove', String(start.x + 300), String(Math.max(start.y - 8, 0)),
    'click', '--repeat', '2', '--delay', '80', '1');
  await waitFor(() => !x(env.display, 'xprop', '-id', id, '_NET_WM_STATE').includes('MAXIMIZED'),
    10000, 'the restored window');
  x(env.display, 'xdotool', 'windowmove', id, '200', '150');

  const report = await reportOf(env.remote, 'move');
  assert.equal(report.ok, true, report.error);
  assert.equal(report.value.event, 'brimlake://move');
  assert.deepEqual(report.value.payload, rootPosition(env.display, id));
});

test('a large channel message travels through the fetch command intact', async (t) => {
  home = probePage('stream', streamProbe);
  const program = startProgram({ display: env.display });
  t.after(() => program.kill());

  const report = await reportOf(env.remote, 'stream');
  assert.equal(report.ok, true, report.error);
  const text = Array.from({ length: kStreamSize }, (_, i) => String(i % 10)).join('');
  let sum = 0;
  for (let i = 0; i < text.length; i++) sum = (sum * 31 + text.charCodeAt(i)) % 1000000007;
  assert.deepEqual(report.value, { endIndex: 1, index: 0, length: kStreamSize, sum });
});
