// brimlake.exe under Wine on a virtual display, on a system without any WebView2 runtime: the
// user sees the missing-runtime dialog once; OK ends the program with status 101. And the process
// takes its AppUserModelID before it makes any window.
// BRIMLAKE_DIALOG_SCREENSHOT=path keeps a screenshot of the dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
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

// Wine 8 stores the id but cannot give it back (its getter is a stub), so the test reads the
// program's calls from Wine's relay trace, up to its missing-runtime dialog. Wine's own desktop
// process is traced too; the program's lines are those of the process that shows the dialog.
test('the process sets its AppUserModelID to the application identifier before any window', async (t) => {
  const screen = await startDisplay();
  t.after(() => screen.stop());
  const env = { ...process.env, DISPLAY: screen.display, WINEDEBUG: '+pid,+relay' };
  for (const name of Object.keys(env)) if (name.startsWith('WEBVIEW2_')) delete env[name];
  // Only these calls are traced: a whole relay trace slows the start-up tenfold.
  const relayKey = ['HKCU\\Software\\Wine\\Debug', '/v', 'RelayInclude'];
  const traced = ['shell32', 'shcore'].map((dll) => `${dll}.SetCurrentProcessExplicitAppUserModelID`)
    .concat('user32.CreateWindowExW', 'comctl32.TaskDialogIndirect');
  execFileSync(wine, ['reg', 'add', ...relayKey, '/t', 'REG_SZ', '/d', traced.join(';'), '/f']);
  t.after(() => execFileSync(wine, ['reg', 'delete', ...relayKey, '/f']));

  const program = spawn(wine, [exe], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const exited = once(program, 'exit');
  t.after(() => program.exitCode === null && program.kill('SIGKILL'));
  const dialog = /^(\w+):\w+:Call comctl32\.TaskDialogIndirect\(/m;
  let trace = '';
  for await (const chunk of program.stderr) {
    trace += chunk;
    if (dialog.test(trace)) break;
  }
  program.kill('SIGKILL');
  await exited;

  const pid = trace.match(dialog)?.[1];
  assert.ok(pid, 'the program reached its missing-runtime dialog');
  const calls = trace.split('\n').filter((line) => line.startsWith(`${pid}:`));
  const setId = calls.findIndex((line) =>
    /:Call \w+\.SetCurrentProcessExplicitAppUserModelID\([0-9a-f]+ L"dev\.brimlake\.desktop"\)/.test(line));
  const firstWindow = calls.findIndex((line) => /:Call user32\.CreateWindowExW\(/.test(line));
  assert.notEqual(setId, -1, 'the program sets its AppUserModelID');
  assert.ok(firstWindow === -1 || setId < firstWindow, 'before its first window');
});
