// Light and dark: the real program follows the desktop's colour-scheme preference from the settings
// portal (a stand-in on a private session bus), and GTK's own settings when the portal states none;
// high contrast cancels dark. The page sees the result as prefers-color-scheme and, through the
// event module (test-only grant tables, BRIMLAKE_TEST_GRANTS), as brimlake://theme-changed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { waitFor } from './lib/display.mjs';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { freshHome } from './lib/program.mjs';
import { startSession } from './lib/webdriver.mjs';
import { startSessionBus, startSettingsPortal } from './lib/session_bus.mjs';

const listener = `<script>
  window.themeEvents = [];
  window.listening = (async () => {
    const bridge = window.__BRIMLAKE_BRIDGE__;
    const handler = bridge.transformCallback((e) => themeEvents.push(e.payload));
    await bridge.invoke('plugin:event|listen', { event: 'brimlake://theme-changed', target: { kind: 'Any' }, handler });
    return true;
  })();
</script>`;

const env = useDisplayAndRemote({ '/': `<!doctype html><title>remote</title>${listener}` });

// Runs the program with a portal stating `portal` ({colorScheme, contrast}, or none) and GTK
// settings `gtk` (settings.ini lines, or none); `steps` gets the driver, a check of the page's
// scheme and the portal.
async function withProgram({ portal, gtk }, steps) {
  const home = freshHome();
  if (gtk) {
    mkdirSync(join(home, 'config', 'gtk-4.0'), { recursive: true });
    writeFileSync(join(home, 'config', 'gtk-4.0', 'settings.ini'), `[Settings]\n${gtk}\n`);
  }
  const bus = await startSessionBus();
  const settingsPortal = portal ? await startSettingsPortal(bus.address, portal) : null;
  const session = await startSession({ display: env.display, home, env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
  try {
    await session.driver.executeAsyncScript('listening.then(arguments[arguments.length - 1])');
    const scheme = () =>
      session.driver.executeScript('return matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light"');
    const becomes = (expected) => waitFor(async () => (await scheme()) === expected, 10000, `the ${expected} scheme`);
    await steps({ driver: session.driver, scheme, becomes, portal: settingsPortal });
  } finally {
    await session.stop();
    await settingsPortal?.stop();
    await bus.stop();
  }
}

test('the starting scheme follows the portal, else GTK settings; high contrast cancels dark', async (t) => {
  const cases = [
    { name: 'portal prefers dark', portal: { colorScheme: 1 }, expected: 'dark' },
    { name: 'portal prefers light over GTK dark', portal: { colorScheme: 2 }, gtk: 'gtk-application-prefer-dark-theme=1', expected: 'light' },
    { name: 'no portal preference, GTK prefers dark', portal: { colorScheme: 0 }, gtk: 'gtk-application-prefer-dark-theme=1', expected: 'dark' },
    { name: 'no portal at all, GTK dark theme name', gtk: 'gtk-theme-name=Adwaita-dark', expected: 'dark' },
    { name: 'no preference anywhere', expected: 'light' },
    { name: 'dark with high contrast', portal: { colorScheme: 1, contrast: 1 }, expected: 'light' },
  ];
  for (const c of cases) {
    await t.test(c.name, () => withProgram(c, async ({ becomes }) => becomes(c.expected)));
  }
});

test('a change of the desktop preference while running switches the scheme and emits theme-changed', async () => {
  await withProgram({ portal: { colorScheme: 2 } }, async ({ driver, becomes, portal }) => {
    await becomes('light');
    portal.set('color-scheme', 1);
    await becomes('dark');
    portal.set('contrast', 1);
    await becomes('light');
    portal.set('contrast', 0);
    await becomes('dark');
    const events = await waitFor(async () => {
      const seen = await driver.executeScript('return themeEvents');
      return seen.length === 3 ? seen : null;
    }, 10000, 'three theme-changed events');
    assert.deepEqual(events, ['dark', 'light', 'dark']);
  });
});
