// The bridge and the local page in the real web view, against the loopback remote application.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor, findWindow, x } from './lib/display.mjs';
import { remoteUrl } from './lib/remote_app.mjs';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { startProgram } from './lib/program.mjs';
import { probePage, reportOf } from './lib/probe_page.mjs';
import { startSession } from './lib/webdriver.mjs';

const remoteOrigin = remoteUrl.origin;

// Every probe of this file runs in one page, one after the other, then the page reports.
const probes = `async () => {
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const outcome = async (promise) => promise.then((v) => ({ resolved: v }), (e) => ({ rejected: e }));
  const results = {};
  results.hosted = window.__BRIMLAKE_HOSTED__ === true;
  results.toggleMaximize = await outcome(bridge.invoke('plugin:window|internal_toggle_maximize'));
  results.appCommand = await outcome(bridge.invoke('my_app_command', { a: 1 }));
  results.fetchCommand = await outcome(bridge.invoke('plugin:__brimlake_channel__|fetch', null,
    { headers: { 'Brimlake-Channel-Id': '7' } }));
  results.moduleCommand = await outcome(bridge.invoke('plugin:window|title'));

  // A cross-origin read succeeds only when the answer's Access-Control-Allow-Origin names this
  // page's origin; the header itself is not exposed to the page.
  const asset = await fetch('brimlake://localhost/some/where', { mode: 'cors' });
  results.asset = {
    status: asset.status,
    type: asset.headers.get('Content-Type'),
    responseType: asset.type,
    body: await asset.text(),
  };

  // A raw call with a wrong key is never answered: the host closes it without any response.
  try {
    await fetch('ipc://localhost/' + encodeURIComponent('plugin:window|title'), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'Brimlake-Invoke-Key': 'wrong-key-000000000',
                 'Brimlake-Callback': '1', 'Brimlake-Error': '2' },
      body: '{}',
      signal: AbortSignal.timeout(3000),
    });
    results.wrongKey = 'answered';
  } catch (error) {
    results.wrongKey = error.name;
  }

  // A raw call with a malformed callback header gets the parse failure.
  const malformed = await fetch('ipc://localhost/x', { method: 'POST',
    headers: { 'Brimlake-Invoke-Key': 'k', 'Brimlake-Callback': 'abc', 'Brimlake-Error': '2' } });
  results.malformed = { status: malformed.status, body: await malformed.text() };
  return results;
}`;

let home;  // what the remote application serves at "/": a page, or a handler of its own
const env = useDisplayAndRemote({
  '/': (req, res) =>
    typeof home === 'function' ? home(req, res) : res.writeHead(200, { 'Content-Type': 'text/html' }).end(home),
});

test('the bridge refuses module and application commands of the remote page', async (t) => {
  home = probePage('bridge', probes);
  const program = startProgram({ display: env.display });
  t.after(() => program.kill());

  const report = await reportOf(env.remote, 'bridge');
  assert.equal(report.ok, true, report.error);
  const r = report.value;
  assert.equal(r.hosted, true);
  assert.deepEqual(r.toggleMaximize, { rejected: 'Command plugin:window|internal_toggle_maximize not allowed by ACL' });
  assert.deepEqual(r.appCommand, { rejected: 'Command my_app_command not allowed by ACL' });
  assert.deepEqual(r.moduleCommand, { rejected: 'Command plugin:window|title not allowed by ACL' });
  // The channel fetch passes the gate and finds nothing queued.
  assert.deepEqual(r.fetchCommand, { rejected: 'data not found' });

  assert.equal(r.asset.status, 200);
  assert.equal(r.asset.type, 'text/html');
  assert.equal(r.asset.responseType, 'cors');
  assert.match(r.asset.body, new RegExp(`content="0; url=${remoteOrigin}"`));

  // No answer: no status, header or body reaches the page; the load fails as a network error
  // (TypeError) at once, not by the page's own timeout (TimeoutError), so nothing is kept waiting.
  assert.equal(r.wrongKey, 'TypeError');
  assert.equal(r.malformed.status, 500);
  assert.equal(r.malformed.body, 'Brimlake callback header value must be a numeric string');

  // One diagnostic line for the wrong key, naming no key.
  const mismatch = program.stderr.split('\n').filter((line) => /key/i.test(line));
  assert.equal(mismatch.length, 1, program.stderr);
  assert.doesNotMatch(mismatch[0], /wrong-key/);
});

test('a double click on a drag region is refused and the window keeps its state', async (t) => {
  home = probePage('drag', `async () => {
    const seen = [];
    window.addEventListener('unhandledrejection', (e) => {
      seen.push(e.reason);
      if (seen.length === 1) fetch('/report/refused', { method: 'POST', body: JSON.stringify(seen) });
    });
    return 'ready';
  }`, '<div data-brimlake-drag-region style="height:100vh">drag me</div>');
  const program = startProgram({ display: env.display });
  t.after(() => program.kill());
  await reportOf(env.remote, 'drag');
  const id = await waitFor(() => findWindow(env.display, 'brimlake'), 20000, 'the main window');
  const maximized = () => x(env.display, 'xprop', '-id', id, '_NET_WM_STATE').includes('MAXIMIZED_HORZ');
  await waitFor(maximized, 10000, 'the maximized state');

  x(env.display, 'xdotool', 'mousemove', '--window', id, '300', '300', 'click', '--repeat', '2', '--delay', '60', '1');
  const refused = await reportOf(env.remote, 'refused');
  assert.ok(refused.includes('Command plugin:window|internal_toggle_maximize not allowed by ACL') ||
            refused.includes('Command plugin:window|start_dragging not allowed by ACL'), JSON.stringify(refused));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.equal(maximized(), true);
  assert.equal(program.child.exitCode, null);
});

test('navigating to the local origin comes back to the remote address', async (t) => {
  // The first visit sends the web view to the local origin; the redirect page sends it back.
  home = probePage('round-trip', `async () => {
    if (sessionStorage.getItem('went') === null) {
      sessionStorage.setItem('went', '1');
      location.href = 'brimlake://localhost/anything/else';
      await new Promise(() => {});
    }
    return { referrer: document.referrer, href: location.href };
  }`);
  const program = startProgram({ display: env.display });
  t.after(() => program.kill());
  const report = await reportOf(env.remote, 'round-trip');
  assert.equal(report.ok, true, report.error);
  assert.equal(report.value.href, `${remoteOrigin}/`);
});

test('an application command is not found from the local page and refused from the remote one', async (t) => {
  // The local page forwards to the remote address at once. From the second visit on, the stand-in
  // answers that address with "204 No Content", which ends the forward without leaving the page
  // (a navigation to a 204 shows nothing new), so the local page stays there to be driven.
  let visits = 0;
  home = (req, res) => {
    visits += 1;
    if (visits > 1) return res.writeHead(204).end();
    res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>remote</title>');
  };
  const session = await startSession({ display: env.display });
  t.after(() => session.stop());
  const { driver } = session;
  // The page the call ran in is read in the same script, so no navigation can slip in between.
  const invokeHere = (command) =>
    driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__BRIMLAKE_BRIDGE__.invoke(arguments[0]).then(
         (value) => done({ page: document.URL, resolved: value }),
         (error) => done({ page: document.URL, rejected: error }));`,
      command,
    );

  assert.deepEqual(await invokeHere('say_hello'), {
    page: remoteUrl.href,
    rejected: 'Command say_hello not allowed by ACL',
  });

  await driver.get('brimlake://localhost/');
  await waitFor(() => visits > 1, 10000, 'the local page to forward to the remote address');
  assert.deepEqual(await invokeHere('say_hello'), {
    page: 'brimlake://localhost/',
    rejected: 'Command say_hello not found',
  });
  // Module commands stay refused there too.
  assert.deepEqual(await invokeHere('plugin:window|title'), {
    page: 'brimlake://localhost/',
    rejected: 'Command plugin:window|title not allowed by ACL',
  });
});
