// brimlake.exe under Wine on a virtual display, on a system without any WebView2 runtime: the
// user sees the missing-runtime dialog once; OK ends the program with status 101.
// BRIMLAKE_DIALOG_SCREENSHOT=path keeps a screenshot of the dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { startDisplay, x } from '../e2e/lib/display.mjs';
import { MISSING_RUNTIME_TEXT, readDialog } from './lib/missing_runtime_dialog.mjs';

const wine = process.env.BRIMLAKE_WINE_RUN;
const exe = process.env.BRIMLAKE_EXE;
const probe = process.env.BRIMLAKE_DIALOG_PROBE;

test('without a WebView2 runtime the dialog is shown once and OK ends with status 101', async (t) => {
  const screen = await startDisplay();
  t.after(() => screen.stop());
  // Nothing in the environment may point the runtime search anywhere.
  const env = { ...process.env, DISPLAY: screen.display };
  for (const name of Object.keys(env)) if (name.startsWith('WEBVIEW2_')) delete env[name];

  const program = spawn(wine, [exe], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  program.stderr.on('data', (chunk) => (errors += chunk));
  const exited = once(program, 'exit');
  t.after(() => program.exitCode === null && program.kill());

  const shown = await readDialog({ wine, probe, env });
  assert.deepEqual(shown[0], { dialogs: 1 });
  const texts = shown.slice(1).map((control) => control.text);
  assert.ok(
    texts.includes(MISSING_RUNTIME_TEXT),
    `the dialog shows the message with its link; it shows ${JSON.stringify(shown)}`,
  );
  assert.ok(texts.includes('OK'), 'the dialog has an OK button');
  assert.equal(shown.filter((control) => /button/i.test(control.control)).length, 1, 'one button');
  if (process.env.BRIMLAKE_DIALOG_SCREENSHOT) {
    x(screen.display, 'import', '-window', 'root', process.env.BRIMLAKE_DIALOG_SCREENSHOT);
  }

  await readDialog({ wine, probe, env }, '--press-ok');
  const [status] = await exited;
  assert.equal(status, 101);
  assert.match(
    errors,
    /Failed to setup app: Could not find the webview runtime, make sure it is installed/,
  );
  assert.equal(errors.match(/Failed to setup app/g).length, 1);
});
