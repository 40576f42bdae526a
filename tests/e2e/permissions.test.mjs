// A page's permission request asks the user in a small dialog over the window that names the
// page's origin and what it asks for; the answer is kept per origin in the profile, given again
// without asking in this run and the next, and reported by the Permissions API. Notifications,
// once allowed, go to the desktop's notification service (a stand-in on a private session bus).
// The dialog is answered with its keys, as a user would: Alt+A allows, Alt+B blocks, Escape
// dismisses (refused this once, asked again next time).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { clientWindows, closeNormally, findWindow, waitFor, x } from './lib/display.mjs';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { freshHome, startProgram } from './lib/program.mjs';
import { remoteUrl } from './lib/remote_app.mjs';
import { scriptedPage } from './lib/scripted_page.mjs';
import { startNotificationService, startSessionBus } from './lib/session_bus.mjs';

const page = scriptedPage();
const env = useDisplayAndRemote(page.routes);
let bus;
let notifications;
before(async () => {
  bus = await startSessionBus();
  notifications = await startNotificationService(bus.address);
});
after(async () => {
  await notifications?.stop();
  await bus?.stop();
});

const origin = remoteUrl.origin;
// The engine lets a page ask for notifications only from a user's action: the request is made
// from a click, which the test gives with the X tools.
const requests = {
  notifications: {
    question: `Allow ${origin} to show notifications?`,
    ask: `new Promise((resolve) => document.addEventListener('click', () => Notification.requestPermission().then(resolve), { once: true }))`,
    byClick: true,
  },
  geolocation: {
    question: `Allow ${origin} to know your location?`,
    // Allowed, the position itself is unavailable here (no location service): any answer but
    // PERMISSION_DENIED shows the request went through.
    ask: `new Promise((resolve) => navigator.geolocation.getCurrentPosition(
      () => resolve('allowed'), (error) => resolve(error.code === error.PERMISSION_DENIED ? 'blocked' : 'allowed'),
      { timeout: 3000 }))`,
  },
  // The test build offers WebKit's stand-in camera and microphone.
  media: {
    question: `Allow ${origin} to use your camera and microphone?`,
    ask: `navigator.mediaDevices.getUserMedia({ video: true, audio: true }).then(
      (stream) => { stream.getTracks().forEach((track) => track.stop()); return 'allowed'; },
      (error) => (error.name === 'NotAllowedError' ? 'blocked' : error.name))`,
  },
};

const queryState = (name) => `navigator.permissions.query({ name: '${name}' }).then((status) => status.state)`;

async function start(t, home) {
  const program = startProgram({ display: env.display, home, env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
  t.after(() => program.kill());
  await page.run('true');
  return program;
}

const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
const dialogWith = (question) => findWindow(env.display, question) ?? null;

// Makes the request; result() resolves with what the page gets. (The page's script loop waits for
// an answer once asked for one, so it is asked only when the test is ready to wait.)
async function makeRequest(kind) {
  const { ask, byClick } = requests[kind];
  await page.run(`window.asked = ${ask}; true`);
  if (byClick) {
    const main = findWindow(env.display, 'brimlake');
    x(env.display, 'xdotool', 'mousemove', '--window', main, '300', '300', 'click', '1');
  }
  return { result: () => page.run('window.asked', 30000) };
}

const questionShown = (kind) =>
  waitFor(() => dialogWith(escaped(requests[kind].question)), 10000, `the question about ${kind}`);
const questionGone = (kind) =>
  waitFor(() => dialogWith(escaped(requests[kind].question)) === null, 5000, `the question about ${kind} to go`);

// Makes the request and answers its question with `key` (or expects no question when `key` is
// null); resolves with what the page got.
async function request(kind, key) {
  const { result } = await makeRequest(kind);
  if (key === null) {
    const got = await result();
    assert.equal(dialogWith(escaped(requests[kind].question)), null, `no question about ${kind}`);
    assert.equal(clientWindows(env.display).length, 1, 'only the main window is open');
    return got;
  }
  const id = await questionShown(kind);
  x(env.display, 'xdotool', 'windowactivate', '--sync', id, 'key', '--clearmodifiers', key);
  const got = await result();
  await questionGone(kind);
  return got;
}

async function reload() {
  const reloaded = page.nextClient();
  await page.run('setTimeout(() => location.reload(), 100); true');
  await reloaded;
}

test('the answers given in the dialog are kept for the origin, in this run and the next', async (t) => {
  const home = freshHome();
  const first = await start(t, home);
  assert.equal(await request('notifications', 'alt+a'), 'granted');
  assert.equal(await request('geolocation', 'alt+b'), 'blocked');
  assert.equal(await request('notifications', null), 'granted');
  assert.equal(await request('geolocation', null), 'blocked');

  notifications.shown.length = 0;
  await page.run(`new Notification('Hello', { body: 'from the page' }); true`);
  await waitFor(() => notifications.shown.length > 0, 10000, 'the notification to reach the desktop');
  assert.deepEqual(notifications.shown.map(({ summary, body }) => ({ summary, body })), [
    { summary: 'Hello', body: 'from the page' },
  ]);
  await closeNormally(env.display, first);

  const second = await start(t, home);
  assert.deepEqual(
    await page.run(`Promise.all([Notification.permission, ${queryState('notifications')}])`),
    ['granted', 'granted'],
  );
  assert.equal(await request('geolocation', null), 'blocked');
  await closeNormally(env.display, second);
});

// The engine itself refuses a document's further location requests once one was refused, so "again"
// is the next document.
test('a dismissed question refuses once and is asked again', async (t) => {
  const program = await start(t, freshHome());
  assert.equal(await request('geolocation', 'Escape'), 'blocked');
  await reload();
  assert.equal(await request('geolocation', 'alt+a'), 'allowed');
  assert.equal(await page.run(queryState('geolocation')), 'granted');
  await closeNormally(env.display, program);
});

test('a question goes away with the page that asked', async (t) => {
  const program = await start(t, freshHome());
  await makeRequest('geolocation');
  await questionShown('geolocation');
  await reload();
  await questionGone('geolocation');
  // Nothing was kept: the new page is asked.
  assert.equal(await request('geolocation', 'alt+b'), 'blocked');
  await closeNormally(env.display, program);
});

test('camera and microphone are asked about together and kept together', async (t) => {
  const program = await start(t, freshHome());
  assert.equal(await request('media', 'alt+a'), 'allowed');
  await reload();
  assert.deepEqual(await page.run(`Promise.all([${queryState('camera')}, ${queryState('microphone')}])`), ['granted', 'granted']);
  assert.equal(await request('media', null), 'allowed');
  await closeNormally(env.display, program);
});
