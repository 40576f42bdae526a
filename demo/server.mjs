// Serves the demo page as the loopback stand-in of the remote application that the `test` build
// loads (scripts/run --demo), with a file to download. Runs until it is stopped.
import { readFileSync } from 'node:fs';
import { startRemoteApp, remoteUrl } from '../tests/e2e/lib/remote_app.mjs';

const page = readFileSync(new URL('index.html', import.meta.url), 'utf8');

await startRemoteApp({
  '/': page,
  '/download/brimlake-demo.txt': (req, res) =>
    res
      .writeHead(200, {
        'Content-Type': 'text/plain; charset=utf-8',
        'Content-Disposition': 'attachment; filename="brimlake-demo.txt"',
      })
      .end('Saved by brimlake without asking.\n'),
});
console.log(`demo: serving ${remoteUrl.href}`);
