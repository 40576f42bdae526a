// The demo's routes for the loopback stand-in of the remote application: the page, and a file that
// the web view saves without asking.
import { readFileSync } from 'node:fs';

export function demoPages() {
  return {
    '/': readFileSync(new URL('index.html', import.meta.url), 'utf8'),
    '/download/brimlake-demo.txt': (req, res) =>
      res
        .writeHead(200, {
          'Content-Type': 'text/plain; charset=utf-8',
          'Content-Disposition': 'attachment; filename="brimlake-demo.txt"',
        })
        .end('Saved by brimlake without asking.\n'),
  };
}
