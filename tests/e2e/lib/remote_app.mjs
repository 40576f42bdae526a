// A loopback HTTP server standing in for the remote application. The program is built with
// BRIMLAKE_REMOTE_URL pointing at it, so its address is fixed at build time.
import http from 'node:http';
import { once } from 'node:events';

export const remoteUrl = new URL(process.env.BRIMLAKE_TEST_REMOTE_URL ?? 'http://127.0.0.1:47615/');

// `pages` maps a path to its HTML; every request is recorded, with its body. It listens at the
// remote application's address, or at `address` (port 0: a free one) for a page of another origin.
export async function startRemoteApp(pages = {}, address = remoteUrl) {
  const requests = [];
  const listeners = [];
  const server = http.createServer(async (req, res) => {
    let body = '';
    for await (const chunk of req) body += chunk;
    const record = { method: req.method, url: req.url, headers: req.headers, body };
    requests.push(record);
    for (const listener of listeners) listener(record);
    const path = new URL(req.url, remoteUrl).pathname;
    const page = pages[path];
    if (typeof page === 'function') return page(req, res, body);
    if (page === undefined) {
      res.writeHead(req.method === 'POST' ? 204 : 404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page);
  });
  server.listen(Number(address.port), address.hostname);
  await once(server, 'listening');
  return {
    origin: `http://${address.hostname}:${server.address().port}`,
    requests,
    // Resolves with the first request (past or future) that satisfies `match`.
    waitForRequest(match, timeoutMs = 30000) {
      const seen = requests.find(match);
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no matching request arrived')), timeoutMs);
        listeners.push((record) => {
          if (match(record)) {
            clearTimeout(timer);
            resolve(record);
          }
        });
      });
    },
    async stop() {
      server.closeAllConnections();
      server.close();
      await once(server, 'close');
    },
  };
}
