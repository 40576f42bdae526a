// brimlake.exe under Wine on a virtual display with a runtime that detection finds (through
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER) but whose client library cannot make an environment: no
// dialog, status 101 and one "Failed to setup app: failed to create webview: ..." line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay } from '../e2e/lib/display.mjs';

const wine = process.env.BRIMLAKE_WINE_RUN;
const exe = process.env.BRIMLAKE_EXE;
const fakeClient = process.env.BRIMLAKE_FAKE_CLIENT;

// Wine shows the machine's root as drive Z:.
const windowsPath = (path) => 'Z:' + path.replaceAll('/', '\\');

// A runtime folder: its browser executable (any program with a version record will do; ours has
// one) and, when given, a file in place of the client library.
function runtimeFolder(t, clientLibrary) {
  const folder = mkdtempSync(join(tmpdir(), 'brimlake-runtime-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  copyFileSync(exe, join(folder, 'msedgewebview2.exe'));
  if (clientLibrary) {
    const libraryFolder = join(folder, 'EBWebView', 'x64');
    mkdirSync(libraryFolder, { recursive: true });
    clientLibrary(join(libraryFolder, 'EmbeddedBrowserWebView.dll'));
  }
  return folder;
}

const cannotLoad =
  /^Failed to setup app: failed to create webview: cannot load .*EmbeddedBrowserWebView\.dll/m;

const cases = [
  {
    name: 'no client library',
    library: null,
    message: cannotLoad,
  },
  {
    name: 'a client library that is no library',
    library: (path) => writeFileSync(path, 'not a library'),
    message: cannotLoad,
  },
  {
    // The stand-in completes from a timer, which only the message loop of the waiting program runs.
    name: 'a client library whose creation fails',
    library: (path) => copyFileSync(fakeClient, path),
    env: { BRIMLAKE_FAKE_CLIENT_RESULT: '80070005' },
    // The system's own text for "access denied" (Wine's differs from Windows'), then its code.
    message: /^Failed to setup app: failed to create webview: [^\n]+ \(os error 5\)\r?$/m,
  },
];

for (const c of cases) {
  test(`a runtime with ${c.name} ends the program with status 101`, async (t) => {
    const screen = await startDisplay();
    t.after(() => screen.stop());
    const env = { ...process.env, DISPLAY: screen.display, ...c.env };
    for (const name of Object.keys(env)) if (name.startsWith('WEBVIEW2_')) delete env[name];
    env.WEBVIEW2_BROWSER_EXECUTABLE_FOLDER = windowsPath(runtimeFolder(t, c.library));

    const outcome = await new Promise((resolve) => {
      execFile(wine, [exe], { env, timeout: 120000 }, (error, stdout, stderr) =>
        resolve({ status: error ? error.code : 0, stderr }));
    });
    assert.equal(outcome.status, 101, outcome.stderr);
    assert.match(outcome.stderr, c.message);
    assert.equal(outcome.stderr.match(/Failed to setup app/g).length, 1);
  });
}
