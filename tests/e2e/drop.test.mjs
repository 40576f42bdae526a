// Files dropped on the real program never reach the page and never navigate it; the drag is
// reported as host window events instead. The drop is a real one under the X server; the page
// listens to those events, which needs the test-only grant tables (BRIMLAKE_TEST_GRANTS, on in the
// `test` preset).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, waitFor, findWindow } from './lib/display.mjs';
import { startRemoteApp } from './lib/remote_app.mjs';
import { startProgram } from './lib/program.mjs';
import { scratchDir } from './lib/scratch.mjs';
import { scriptedPage } from './lib/scripted_page.mjs';
import { startDragSource } from './lib/native_drag.mjs';

// Records what the page's own drag events and the host's drag events bring.
const recorder = `<script>
  window.domEvents = [];
  for (const type of ['dragenter', 'dragover', 'dragleave', 'drop']) {
    addEventListener(type, (e) => domEvents.push(type), true);
  }
  window.hostEvents = [];
  window.listening = (async () => {
    const bridge = window.__BRIMLAKE_BRIDGE__;
    for (const name of ['drag-enter', 'drag-over', 'drag-drop', 'drag-leave']) {
      const handler = bridge.transformCallback((e) => hostEvents.push({ name, payload: e.payload }));
      await bridge.invoke('plugin:event|listen', { event: 'brimlake://' + name, target: { kind: 'Any' }, handler });
    }
    return true;
  })();
</script>`;

let display;
let remote;
let program;
let windowId;
let source;
let file;
const page = scriptedPage(recorder);

before(async () => {
  display = await startDisplay();
  remote = await startRemoteApp(page.routes);
  program = startProgram({ display: display.display });
  windowId = await waitFor(() => findWindow(display.display, 'brimlake'), 20000, 'the main window');
  assert.equal(await page.run('listening'), true);
  file = join(scratchDir('brimlake-drop-'), 'dropped file.txt');
  writeFileSync(file, 'dropped');
  source = await startDragSource(display.display, [file]);
});

after(async () => {
  await source?.stop();
  program?.kill();
  await remote?.stop();
  await display?.stop();
});

const names = (events) => [...new Set(events.map((e) => e.name))];

test('a file dropped on the window reaches neither the page nor its address; the host reports the drag', async () => {
  await page.run('domEvents.length = 0; hostEvents.length = 0');
  await source.drag(windowId, { x: 900, y: 500 });
  const hostEvents = await waitFor(async () => {
    const events = await page.run('hostEvents');
    return events.some((e) => e.name === 'drag-drop') ? events : null;
  }, 10000, 'the drop event');

  assert.deepEqual(await page.run('domEvents'), []);
  assert.equal(await page.run('location.href'), page.url);
  assert.deepEqual(names(hostEvents), ['drag-enter', 'drag-over', 'drag-drop']);
  const enter = hostEvents.find((e) => e.name === 'drag-enter').payload;
  const drop = hostEvents.find((e) => e.name === 'drag-drop').payload;
  assert.deepEqual(enter.paths, [file]);
  assert.deepEqual(drop.paths, [file]);
  assert.deepEqual(drop.position, { x: 900, y: 500 });
});

test('a drag that passes over the window and goes back ends with drag-leave and no drop', async () => {
  await page.run('domEvents.length = 0; hostEvents.length = 0');
  await source.drag(windowId, { x: 900, y: 500 }, { release: 'source' });
  const hostEvents = await waitFor(async () => {
    const events = await page.run('hostEvents');
    return events.some((e) => e.name === 'drag-leave') ? events : null;
  }, 10000, 'the leave event');

  assert.deepEqual(await page.run('domEvents'), []);
  assert.deepEqual(names(hostEvents), ['drag-enter', 'drag-over', 'drag-leave']);
  assert.deepEqual(hostEvents.at(-1).payload, {});
  // After one drop and one pass, the engine got its own drop handling back unharmed.
  assert.equal(program.child.exitCode, null, program.stderr);
});

test('a drop event made by the page itself does not navigate it either', async () => {
  await page.run(`(() => {
    const data = new DataTransfer();
    data.items.add(new File(['made up'], 'made-up.html', { type: 'text/html' }));
    for (const type of ['dragenter', 'dragover', 'drop']) {
      document.body.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }));
    }
  })()`);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await page.run('location.href'), page.url);
});
