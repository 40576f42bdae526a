// When the remote application cannot be reached the window shows our own error page; F5 and its
// "Try again" button load the application once it is back. The page is not the application: it
// gets no bridge. BRIMLAKE_ERROR_PAGE_SCREENSHOT=shot.png keeps a screenshot of it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import { join } from 'node:path';
import { startDisplay, managedMainWindow, waitFor, x } from './lib/display.mjs';
import { startRemoteApp, remoteUrl } from './lib/remote_app.mjs';
import { freshHome } from './lib/program.mjs';
import { startSession } from './lib/webdriver.mjs';

const remotePage = '<!doctype html><meta charset="utf-8"><title>remote</title><h1>remote app</h1>';

const light = 'rgb(246, 248, 250)';
const dark = 'rgb(13, 17, 23)';

let display;
let session;
let windowId;

const errorPage = () =>
  session.driver.executeScript(`
    const text = (id) => document.getElementById(id)?.textContent ?? null;
    return {
      heading: document.querySelector('h1')?.textContent ?? null,
      address: text('address'), reason: text('reason'), button: text('retry'),
      loaded: document.readyState === 'complete',
      icon: document.querySelector('img')?.naturalWidth ?? 0,
      bridge: typeof window.__BRIMLAKE_BRIDGE__, hosted: typeof window.__BRIMLAKE_HOSTED__,
      origin: self.origin,
      background: getComputedStyle(document.body).backgroundColor,
    };`);

const showsErrorPage = () => waitFor(async () => {
  const page = await errorPage().catch(() => null);
  return page?.loaded && page.button ? page : null;
}, 30000, 'the error page');

const showsRemotePage = () =>
  waitFor(async () => (await session.driver.executeScript('return document.title').catch(() => '')) === 'remote',
    30000, 'the remote page');

// A real click, as a user's.
async function click(id) {
  const [left, top] = await session.driver.executeScript(
    `const r = document.getElementById('${id}').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];`);
  x(display.display, 'xdotool', 'mousemove', '--window', windowId, String(Math.round(left)), String(Math.round(top)), 'click', '1');
}

// Whether something, another test run's stand-in say, listens where the application is expected.
const listening = () =>
  new Promise((resolve) => {
    const socket = net.connect(Number(remoteUrl.port), remoteUrl.hostname);
    socket.once('connect', () => resolve(socket.end() && true));
    socket.once('error', () => resolve(false));
  });

before(async () => {
  // The test starts with the application unreachable.
  await waitFor(async () => !(await listening()), 120000, 'nothing to listen at the remote address');
  display = await startDisplay();
  session = await startSession({ display: display.display, home: freshHome() });
  windowId = await managedMainWindow(display.display);
  x(display.display, 'xdotool', 'windowactivate', '--sync', windowId);
});

after(async () => {
  await session?.stop();
  await display?.stop();
});

test('an unreachable application shows the error page, and F5 loads it once it is back', async (t) => {
  const page = await showsErrorPage();
  assert.equal(page.heading, "brimlake can't reach its application");
  assert.equal(page.address, remoteUrl.href);
  assert.match(page.reason, /refused the connection/);
  assert.equal(page.button, 'Try again');
  assert.ok(page.icon > 0, 'the product icon is shown');
  assert.equal(page.background, light);
  if (process.env.BRIMLAKE_ERROR_PAGE_SCREENSHOT) {
    // Laid out is not yet painted.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    x(display.display, 'import', '-window', 'root', process.env.BRIMLAKE_ERROR_PAGE_SCREENSHOT);
  }

  const remote = await startRemoteApp({ '/': remotePage });
  t.after(() => remote.stop());
  x(display.display, 'xdotool', 'key', 'F5');
  await showsRemotePage();
});

test('"Try again" loads the application once it is back', async () => {
  // Down again: a reload fails and shows the page.
  x(display.display, 'xdotool', 'key', 'F5');
  await showsErrorPage();

  const remote = await startRemoteApp({ '/': remotePage });
  try {
    await click('retry');
    await showsRemotePage();
  } finally {
    await remote.stop();
  }
});

test('the error page has no bridge and an origin of its own, neither local nor remote', async () => {
  x(display.display, 'xdotool', 'key', 'F5');
  const page = await showsErrorPage();
  assert.equal(page.bridge, 'undefined');
  assert.equal(page.hosted, 'undefined');
  assert.equal(page.origin, 'null');
});

test('the error page follows a dark desktop', async () => {
  await session.stop();
  const home = freshHome();
  mkdirSync(join(home, 'config', 'gtk-4.0'), { recursive: true });
  writeFileSync(join(home, 'config', 'gtk-4.0', 'settings.ini'), '[Settings]\ngtk-application-prefer-dark-theme=1\n');
  session = await startSession({ display: display.display, home });
  const page = await showsErrorPage();
  assert.equal(page.background, dark);
});
