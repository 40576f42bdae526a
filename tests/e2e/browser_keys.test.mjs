// The browser keys of the real program: reload, back, find and print act on what the page leaves
// alone; a page that prevents a key keeps it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { clientWindows, colourCount, waitFor, x } from './lib/display.mjs';
import { useFocusedProgram } from './lib/fixture.mjs';
import { remoteUrl } from './lib/remote_app.mjs';

const page = (title, body) => `<!doctype html><meta charset="utf-8"><title>${title}</title>
<body style="margin:0">${body}
<script>
  window.keysSeen = [];
  addEventListener('keydown', (e) => keysSeen.push(e.key));
</script>`;

const cachedScriptHeaders = { 'Content-Type': 'text/javascript', 'Cache-Control': 'max-age=86400', ETag: '"v1"' };
const pages = {
  '/': page('first', `<a id="next" href="/second" style="display:block;height:60px">next</a>
    <p>Somewhere in this text hides a brimlakeneedle to find.</p>`),
  '/second': page('second', '<p>second page</p>'),
  '/keeps-f5': page('keeps', `<script>
    addEventListener('keydown', (e) => { if (e.key === 'F5') e.preventDefault(); });</script>`),
  '/cached': page('cached', '<script src="/cached.js"></script>'),
  // Unchanged, as a request that names the copy it has is told.
  '/cached.js': (req, res) => res.writeHead(req.headers['if-none-match'] ? 304 : 200, cachedScriptHeaders)
    .end(req.headers['if-none-match'] ? undefined : 'window.cachedScriptRan = true;'),
};

const fixture = useFocusedProgram(pages);

const settle = () => new Promise((resolve) => setTimeout(resolve, 1500));
const key = (...keys) => x(fixture.display, 'xdotool', 'key', '--clearmodifiers', ...keys);
const run = (script) => fixture.session.driver.executeScript(script);
const loadsOf = (path) => fixture.remote.requests.filter((r) => r.method === 'GET' && r.url === path).length;
// Requests that fetch `path` whole, rather than ask whether a kept copy is still good.
const fetchesOf = (path) =>
  fixture.remote.requests.filter((r) => r.method === 'GET' && r.url === path && !r.headers['if-none-match']).length;
const showsPage = (title) =>
  waitFor(async () => (await run('return document.title').catch(() => '')) === title, 20000, `the page "${title}"`);

async function open(path, title) {
  await fixture.session.driver.get(new URL(path, remoteUrl).href);
  await showsPage(title);
  // Keys go to the page, as after a user's click into it.
  x(fixture.display, 'xdotool', 'mousemove', '--window', fixture.windowId, '600', '600', 'click', '1');
}

// Presses `keys` on the page at `path` and waits until a new document of it has loaded.
async function reloadWith(keys, path, title) {
  const before = loadsOf(path);
  await run('window.reloadMark = true');
  key(keys);
  const reloaded = 'return window.reloadMark === undefined && document.readyState === "complete" && document.title';
  await waitFor(async () => loadsOf(path) > before && (await run(reloaded).catch(() => '')) === title,
    20000, `${keys} to reload`);
}

test('F5 and Ctrl+R reload the page, as do the cache-bypassing keys', async () => {
  await open('/', 'first');
  for (const keys of ['F5', 'ctrl+r', 'ctrl+F5', 'shift+F5', 'ctrl+shift+r']) await reloadWith(keys, '/', 'first');
});

// A script the server lets the cache keep for a day: a plain reload may take it from there (WebKit
// asks the server whether it changed), the keys past the cache must fetch it whole again.
const cacheCases = [
  { keys: 'F5', fetchesAgain: false },
  { keys: 'ctrl+F5', fetchesAgain: true },
  { keys: 'shift+F5', fetchesAgain: true },
  { keys: 'ctrl+shift+r', fetchesAgain: true },
];
for (const { keys, fetchesAgain } of cacheCases) {
  test(`${keys} ${fetchesAgain ? 'fetches a cached script again' : 'keeps a cached script'}`, async () => {
    await open('/cached', 'cached');
    const before = fetchesOf('/cached.js');
    await reloadWith(keys, '/cached', 'cached');
    assert.equal(await run('return window.cachedScriptRan'), true);
    const after = fetchesOf('/cached.js');
    assert.equal(after > before, fetchesAgain, `whole fetches of the script: ${before} before, ${after} after`);
  });
}

test('a page that prevents F5 keeps it: nothing reloads', async () => {
  await open('/keeps-f5', 'keeps');
  const before = loadsOf('/keeps-f5');
  await run('window.reloadMark = true');
  key('F5');
  await settle();
  assert.deepEqual(await run('return [window.reloadMark, keysSeen]'), [true, ['F5']]);
  assert.equal(loadsOf('/keeps-f5'), before);
});

test('Alt+Left after following a link returns to the first page, Alt+Right forward again', async () => {
  await open('/', 'first');
  const [left, top] = await run('const r = next.getBoundingClientRect(); return [r.x + 10, r.y + 10]');
  x(fixture.display, 'xdotool', 'mousemove', '--window', fixture.windowId, String(Math.round(left)), String(Math.round(top)), 'click', '1');
  await showsPage('second');
  key('alt+Left');
  await showsPage("first");
  key('alt+Right');
  await showsPage('second');
});

test("the mouse's back and forward buttons go back and forward", async () => {
  await open('/', 'first');
  await open('/second', 'second');
  x(fixture.display, 'xdotool', 'click', '8');
  await showsPage('first');
  x(fixture.display, 'xdotool', 'click', '9');
  await showsPage('second');
});

test('Ctrl+F opens the find bar, which finds a word as it is typed; Escape closes it', async () => {
  await open('/', 'first');
  await run('getSelection().removeAllRanges()');
  key('ctrl+f');
  await settle();
  x(fixture.display, 'xdotool', 'type', '--delay', '50', 'brimlakeneedle');
  await waitFor(async () => (await run('return getSelection().toString()')) === 'brimlakeneedle', 10000,
    'the match to be selected');
  // Typed into the bar, not the page, which saw only Ctrl+F, and left it alone.
  assert.deepEqual(await run('return keysSeen.filter((k) => k !== "Control")'), ['f']);

  key('Escape');
  await settle();
  await run('keysSeen.length = 0');
  key('q');
  await settle();
  assert.deepEqual(await run('return keysSeen'), ['q'], 'the page has the keys again');
});

// The find bar lies over the top right of the page, which is white there.
async function findBarShown() {
  const width = await run('return innerWidth');
  return colourCount(fixture.display, fixture.windowId, { left: width - 500, top: 0, width: 500, height: 80 }) > 1;
}

// Escape closes the find bar when it is open, from the bar or from the page; the page sees every
// Escape while it has the keys, and has them again once the bar is closed.
const escapeCases = [
  { bar: 'closed', opensBar: false, keysInPage: true },
  { bar: 'open, with the keys in it', opensBar: true, keysInPage: false },
  { bar: 'open, with the keys in the page', opensBar: true, keysInPage: true },
];
for (const { bar, opensBar, keysInPage } of escapeCases) {
  test(`with the find bar ${bar}, Escape leaves it closed, and reaches the page ${keysInPage ? 'each time' : 'next time'}`, async () => {
    await open('/', 'first');
    assert.equal(await findBarShown(), false);
    if (opensBar) {
      key('ctrl+f');
      await waitFor(findBarShown, 10000, 'the find bar to show');
      if (keysInPage) x(fixture.display, 'xdotool', 'mousemove', '--window', fixture.windowId, '600', '600', 'click', '1');
    }
    for (const pageSeesIt of [keysInPage, true]) {
      await run('keysSeen.length = 0');
      key('Escape');
      await settle();
      assert.deepEqual(await run('return keysSeen'), pageSeesIt ? ['Escape'] : [], 'the keys the page saw');
      assert.equal(await findBarShown(), false, 'the find bar shows');
    }
  });
}

test('Ctrl+P opens the print dialog, Escape closes it', async () => {
  await open('/', 'first');
  const windowsBefore = clientWindows(fixture.display);
  key('ctrl+p');
  const dialog = await waitFor(() => clientWindows(fixture.display).find((w) => !windowsBefore.includes(w)), 20000,
    'the print dialog');
  assert.match(x(fixture.display, 'xprop', '-id', dialog, '_NET_WM_NAME'), /Print/);
  key('Escape');
  await waitFor(() => clientWindows(fixture.display).join() === windowsBefore.join(), 10000, 'the dialog to close');
});
