// A virtual X display with a small window manager, for tests that need a real screen.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';

export async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  let text = '';
  for await (const chunk of xvfb.stdio[3]) {
    text += chunk;
    if (text.includes('\n')) break;
  }
  const display = `:${text.trim()}`;
  const wm = spawn('openbox', ['--sm-disable'], {
    env: { ...process.env, DISPLAY: display },
    stdio: 'ignore',
  });
  await waitFor(() => {
    try {
      return execFileSync('xprop', ['-root', '-display', display, '_NET_SUPPORTING_WM_CHECK'])
        .toString()
        .includes('window id');
    } catch {
      return false;
    }
  }, 10000, 'the window manager to start');
  return {
    display,
    async stop() {
      wm.kill();
      xvfb.kill();
      await once(xvfb, 'exit');
    },
  };
}

export async function waitFor(check, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export function x(display, command, ...args) {
  return execFileSync(command, args, { env: { ...process.env, DISPLAY: display } }).toString();
}

// The top-level client window of the program, found by its title and class.
export function findWindow(display, title) {
  let ids = '';
  try {
    ids = x(display, 'xdotool', 'search', '--name', `^${title}$`);
  } catch {
    return null;
  }
  for (const id of ids.split('\n').filter(Boolean)) {
    if (x(display, 'xprop', '-id', id, 'WM_CLASS').includes('"brimlake"')) return id;
  }
  return null;
}
