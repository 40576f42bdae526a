// The demo page of scripts/run --demo in the real program: what it says is what the shell does.
// Its download is left to downloads.test.mjs: while WebDriver drives the web view, WebKitGTK saves
// no download, not even after a real click.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDisplay, managedMainWindow, waitFor } from './lib/display.mjs';
import { startRemoteApp } from './lib/remote_app.mjs';
import { freshHome } from './lib/program.mjs';
import { startSession } from './lib/webdriver.mjs';
import { demoPages } from '../../demo/pages.mjs';

let display;
let remote;
let session;

const text = (id) => session.driver.executeScript(`return document.getElementById('${id}').textContent`);
const clickAndRead = async (button, output) => {
  await session.driver.executeScript(`document.getElementById('${button}').click()`);
  return waitFor(async () => (await text(output)) || null, 10000, `the answer in #${output}`);
};

before(async () => {
  display = await startDisplay();
  remote = await startRemoteApp(demoPages());
  session = await startSession({ display: display.display, home: freshHome() });
  await managedMainWindow(display.display);
  await waitFor(async () => (await session.driver.getTitle()) === 'brimlake demo', 20000, 'the demo page');
});

after(async () => {
  await session?.stop();
  await remote?.stop();
  await display?.stop();
});

test('the demo page shows the bridge, a refused command with its message and a refused window', async () => {
  assert.equal(await text('hosted'), 'Running inside brimlake: the bridge is here.');
  assert.equal(await clickAndRead('refused', 'refusal'),
    'Refused by the gate: Command plugin:window|set_title not allowed by ACL');
  assert.equal(await clickAndRead('popup', 'popup-result'), 'Refused: no window opened.');
  // Listening for drops is granted to this build's stand-in: no refusal shows.
  assert.equal(await text('dropped'), '');
});
