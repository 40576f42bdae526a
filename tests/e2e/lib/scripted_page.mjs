// Steers a page of the loopback remote application without a driver, for runs where automation
// must stay off: the page asks the server for scripts, runs each one and posts its result back.
import { remoteUrl } from './remote_app.mjs';

const pollScript = `<script>
(async () => {
  for (;;) {
    const next = await fetch('/script/next').catch(() => null);
    if (next && next.status === 200) {
      const { id, source } = await next.json();
      let result;
      try {
        result = { ok: true, value: await (0, eval)(source) };
      } catch (error) {
        result = { ok: false, error: String(error) };
      }
      await fetch('/script/result', { method: 'POST', body: JSON.stringify({ id, ...result }) });
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
})();
</script>`;

// The page's routes, to add to the pages of startRemoteApp, and run(source), which resolves with
// the value of the script's last expression (awaited) in the page.
export function scriptedPage(body = '') {
  const queue = [];
  const waiting = new Map();
  let lastId = 0;
  const routes = {
    '/': `<!doctype html><meta charset="utf-8"><title>remote</title>${body}${pollScript}`,
    '/script/next': (req, res) => {
      const script = queue.shift();
      if (!script) return res.writeHead(204).end();
      res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(script));
    },
    '/script/result': (req, res, text) => {
      const { id, ok, value, error } = JSON.parse(text);
      const pending = waiting.get(id);
      waiting.delete(id);
      if (ok) pending?.resolve(value);
      else pending?.reject(new Error(error));
      res.writeHead(204).end();
    },
  };
  return {
    routes,
    url: new URL('/', remoteUrl).href,
    run(source, timeoutMs = 20000) {
      const id = ++lastId;
      queue.push({ id, source });
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`the page did not run: ${source}`)), timeoutMs);
        waiting.set(id, {
          resolve: (value) => resolve(clearTimeout(timer) ?? value),
          reject: (error) => reject(clearTimeout(timer) ?? error),
        });
      });
    },
  };
}
