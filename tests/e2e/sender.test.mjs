// A message-channel call is judged by the page that posted it, even while a navigation to another
// origin is pending. The page at 127.0.0.2 has no grant (the test build's grants name the host
// 127.0.0.1); it starts a navigation to the granted remote application, whose answer the server
// holds back, and keeps calling a granted command until it has reported. A host that took the
// pending address for the sender's would let those calls through.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { once } from 'node:events';
import { remoteUrl } from './lib/remote_app.mjs';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { startProgram } from './lib/program.mjs';

const kCalls = 50;
const refused = { rejected: 'Command plugin:event|emit not allowed by ACL' };
const heldUrl = new URL('/held', remoteUrl).href;

// The sender's page. Its policy keeps it off the request scheme, so every call goes over the
// message channel.
const senderPage = `<!doctype html><meta charset="utf-8"><title>sender</title><script>
(async () => {
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const call = () => bridge.invoke('plugin:event|emit', { event: 'probe' })
    .then((v) => ({ resolved: v }), (e) => ({ rejected: e }));
  const before = await call();
  location.href = ${JSON.stringify(heldUrl)};
  const sameTurn = call();
  // Asked again and again: a request under way when the navigation starts is cancelled.
  let started = false;
  while (!started) {
    started = await fetch('/navigation-started').then((r) => r.status === 200, () => false);
    if (!started) await new Promise((resolve) => setTimeout(resolve, 10));
  }
  const during = [];
  for (let i = 0; i < ${kCalls}; i++) during.push(await call());
  await fetch('/report', { method: 'POST',
    body: JSON.stringify({ before, sameTurn: await sameTurn, during }) });
})();
</script>`;

// The sender's own origin, 127.0.0.2 on a free port.
async function startSenderOrigin() {
  let reported;
  const report = new Promise((resolve) => (reported = resolve));
  let navigationHasStarted = false;
  const server = http.createServer(async (req, res) => {
    let body = '';
    for await (const chunk of req) body += chunk;
    const path = new URL(req.url, 'http://127.0.0.2').pathname;
    if (path === '/sender') {
      res.writeHead(200, {
        'Content-Type': 'text/html; charset=utf-8',
        'Content-Security-Policy': "connect-src 'self'",
      }).end(senderPage);
    } else if (path === '/navigation-started') {
      res.writeHead(navigationHasStarted ? 200 : 204).end();
    } else if (path === '/report') {
      reported(JSON.parse(body));
      res.writeHead(204).end();
    } else {
      res.writeHead(404).end();
    }
  });
  server.listen(0, '127.0.0.2');
  await once(server, 'listening');
  return {
    origin: `http://127.0.0.2:${server.address().port}`,
    report,
    navigationStarted: () => (navigationHasStarted = true),
    async stop() {
      server.closeAllConnections();
      server.close();
      await once(server, 'close');
    },
  };
}

let sender;
let releaseHeld;
const env = useDisplayAndRemote({
  '/': (req, res) => res.writeHead(302, { Location: `${sender.origin}/sender` }).end(),
  // The navigation's target: requested once the navigation has started, answered after the report.
  '/held': async (req, res) => {
    sender.navigationStarted();
    await new Promise((resolve) => (releaseHeld = resolve));
    res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>held</title>');
  },
});

test('calls posted while the page navigates to a granted origin are judged by their sender', { timeout: 120000 }, async (t) => {
  sender = await startSenderOrigin();
  const program = startProgram({ display: env.display });
  t.after(async () => {
    releaseHeld?.();
    program.kill();
    await sender.stop();
  });

  const report = await sender.report;
  assert.deepEqual(report.before, refused);
  assert.deepEqual(report.sameTurn, refused);
  assert.equal(report.during.length, kCalls);
  for (const answer of report.during) assert.deepEqual(answer, refused);
});
