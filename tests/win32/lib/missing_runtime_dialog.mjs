// The missing-runtime dialog of brimlake.exe under Wine, read by the dialog_probe helper under the
// same Wine server as the program.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

const DOWNLOAD = 'https://developer.microsoft.com/microsoft-edge/webview2/';
export const MISSING_RUNTIME_TEXT =
  'Could not find the WebView2 Runtime.\n\n' +
  `Make sure it is installed or download it from <A HREF="${DOWNLOAD}">${DOWNLOAD}</A>\n\n` +
  'You may have it installed on another user account, but it is not available for this one.\n';

// What the dialog titled "Error" shows, as the probe's JSON lines; `--press-ok` then presses OK.
export async function readDialog({ wine, probe, env }, ...extra) {
  const { stdout } = await run(wine, [probe, 'Error', '60000', ...extra], { env, timeout: 90000 });
  return stdout.trim().split('\n').map((line) => JSON.parse(line));
}
