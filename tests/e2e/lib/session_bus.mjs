// A private D-Bus session bus, and a stand-in settings portal on it.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

async function firstLine(stream) {
  const lines = createInterface({ input: stream });
  const [line] = await once(lines, 'line');
  lines.close();
  return line.trim();
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  child.kill();
  await once(child, 'exit');
}

export async function startSessionBus() {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await firstLine(daemon.stdout);
  return { address, stop: () => stopProcess(daemon) };
}

// Serves org.freedesktop.appearance with these starting values; set() changes one while running.
export async function startSettingsPortal(busAddress, { colorScheme = 0, contrast = 0 } = {}) {
  const script = fileURLToPath(new URL('./settings_portal.py', import.meta.url));
  const portal = spawn('/usr/bin/python3', [script, String(colorScheme), String(contrast)], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: busAddress },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const ready = await firstLine(portal.stdout);
  if (ready !== 'ready') throw new Error(`the settings portal did not start: ${ready}`);
  return {
    set(key, value) {
      portal.stdin.write(`${key} ${value}\n`);
    },
    stop: () => stopProcess(portal),
  };
}
