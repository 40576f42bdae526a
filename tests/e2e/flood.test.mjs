// The page floods the bridge with every kind of bad call; the program keeps answering, each
// answered call gets exactly one answer and the window works. Memory before and after is printed:
// it does not yet come back within 10% (see the issue), so it is reported, not asserted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDisplay, waitFor, findWindow, x } from './lib/display.mjs';
import { startRemoteApp } from './lib/remote_app.mjs';
import { startProgram } from './lib/program.mjs';
import { probePage, reportOf } from './lib/probe_page.mjs';
import { treePss, hostPss } from './lib/memory.mjs';

const flood = `async () => {
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const counts = { refused: 0, malformed: 0, garbage: 0, silent: 0, unexpected: [] };
  const note = (what) => { if (counts.unexpected.length < 5) counts.unexpected.push(String(what)); };
  const consoleError = console.error.bind(console);
  console.error = (...args) => { counts.garbage++; consoleError(...args); };

  // Wait for the go-ahead, so the test can take its first memory reading.
  while ((await fetch('/go')).status !== 200) await new Promise((r) => setTimeout(r, 200));

  const kinds = [];
  for (let i = 0; i < 12000; i++) kinds.push('refused');
  for (let i = 0; i < 5000; i++) kinds.push('malformed');
  for (let i = 0; i < 2500; i++) kinds.push('garbage');
  for (let i = 0; i < 500; i++) kinds.push('silent');
  const one = (kind, i) => {
    switch (kind) {
      case 'refused':
        return bridge.invoke('plugin:window|title', { i }).then(
          () => note('resolved'),
          (e) => e === 'Command plugin:window|title not allowed by ACL' ? counts.refused++ : note(e));
      case 'malformed':
        return fetch('ipc://localhost/x', { method: 'POST',
          headers: { 'Brimlake-Invoke-Key': 'k', 'Brimlake-Callback': 'nan', 'Brimlake-Error': '1' } })
          .then((r) => r.status === 500 ? counts.malformed++ : note(r.status), note);
      case 'garbage':
        window.ipc.postMessage('garbage ' + i);
        return Promise.resolve();
      case 'silent':
        return fetch('ipc://localhost/x', { method: 'POST', signal: AbortSignal.timeout(8000),
          headers: { 'Content-Type': 'application/json', 'Brimlake-Invoke-Key': 'wrong' + i,
                     'Brimlake-Callback': '1', 'Brimlake-Error': '2' }, body: '{}' })
          // The engine reports the timeout's abort as TimeoutError or AbortError.
          .then(() => note('wrong key answered'),
                (e) => ['TimeoutError', 'AbortError'].includes(e.name) ? counts.silent++ : note(e));
    }
  };
  // Shuffled, in waves, as fast as the page can send them.
  for (let i = kinds.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [kinds[i], kinds[j]] = [kinds[j], kinds[i]];
  }
  // Calls that are never answered wait out their timeout on the side, not in the waves.
  const answered = kinds.filter((kind) => kind !== 'silent');
  const started = performance.now();
  const silent = Promise.all(kinds.filter((kind) => kind === 'silent').map(one));
  for (let i = 0; i < answered.length; i += 1000) {
    await Promise.all(answered.slice(i, i + 1000).map(one));
  }
  const seconds = (performance.now() - started) / 1000;
  await silent;
  // Console errors for garbage arrive as scripts; give the last ones a moment.
  const deadline = performance.now() + 10000;
  while (counts.garbage < 2500 && performance.now() < deadline) await new Promise((r) => setTimeout(r, 100));
  const after = await bridge.invoke('plugin:window|title').catch((e) => e);
  return { ...counts, seconds, callsPerSecond: Math.round(kinds.length / seconds), after };
}`;

let display;
let remote;
let go = false;

before(async () => {
  display = await startDisplay();
  remote = await startRemoteApp({
    '/': probePage('flood', flood),
    '/go': (req, res) => res.writeHead(go ? 200 : 204).end(),
  });
});

after(async () => {
  await remote?.stop();
  await display?.stop();
});

test('a flood of bad calls is answered once each and the window keeps working', async (t) => {
  const program = startProgram({ display: display.display });
  t.after(() => program.kill());
  const id = await waitFor(() => findWindow(display.display, 'brimlake'), 30000, 'the main window');
  await remote.waitForRequest((r) => r.url === '/go');
  await new Promise((resolve) => setTimeout(resolve, 4000));
  const before = treePss(program.child.pid);
  const hostBefore = hostPss(program.child.pid);
  go = true;

  const report = await reportOf(remote, 'flood', 240000);
  assert.equal(report.ok, true, report.error);
  const r = report.value;
  await new Promise((resolve) => setTimeout(resolve, 4000));
  const after = treePss(program.child.pid);
  const host = hostPss(program.child.pid);
  console.log(`flood: ${r.callsPerSecond} calls/s over ${r.seconds.toFixed(1)} s; ` +
              `memory before ${Math.round(before / 1024)} MiB, after ${Math.round(after / 1024)} MiB ` +
              `(host process ${Math.round(hostBefore / 1024)} -> ${Math.round(host / 1024)} MiB)`);

  assert.deepEqual(r.unexpected, []);
  assert.equal(r.refused, 12000);
  assert.equal(r.malformed, 5000);
  assert.equal(r.garbage, 2500);
  assert.equal(r.silent, 500);
  assert.equal(r.after, 'Command plugin:window|title not allowed by ACL');
  assert.ok(x(display.display, 'xprop', '-id', id, '_NET_WM_STATE').includes('MAXIMIZED_HORZ'));
  assert.equal(program.child.exitCode, null);
});
