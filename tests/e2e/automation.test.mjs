// Automation is on only when BRIMLAKE_AUTOMATION is exactly "true": with any other value the
// driver may connect, but the program answers it with no web view, so nothing can be driven. An
// automation run has a profile of its own, in memory: it neither sees nor changes the user's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { closeNormally } from './lib/display.mjs';
import { engineProcesses, enginesEnded } from './lib/engine.mjs';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { keptAs, readKept, writeKept } from './lib/kept_data.mjs';
import { freshHome, startProgram } from './lib/program.mjs';
import { remoteUrl } from './lib/remote_app.mjs';
import { scriptedPage } from './lib/scripted_page.mjs';
import { startSession } from './lib/webdriver.mjs';

const page = scriptedPage();
const env = useDisplayAndRemote(page.routes);

// What the page's address reads through the driver, or 'no answer' within a few seconds.
async function drivenAddress(value) {
  const session = await startSession({ display: env.display, env: { BRIMLAKE_AUTOMATION: value } });
  try {
    const noAnswer = new Promise((resolve) => setTimeout(() => resolve('no answer'), 8000));
    return await Promise.race([session.driver.getCurrentUrl().catch((e) => `error: ${e.name}`), noAnswer]);
  } finally {
    await session.stop();
  }
}

test('"true" lets WebKitWebDriver drive the main web view; other values do not', async (t) => {
  for (const [value, expected] of [['true', remoteUrl.href], ['TRUE', 'no answer'], ['1', 'no answer']]) {
    await t.test(`BRIMLAKE_AUTOMATION=${value}`, async () => {
      const address = await drivenAddress(value);
      if (expected === 'no answer') assert.notEqual(address, remoteUrl.href);
      else assert.equal(address, expected);
    });
  }
});

// What the page finds of a profile: its kept data and the answers it has for notifications and the
// location.
const readProfile = `${readKept}.then(async (kept) => ({
  ...kept,
  notifications: Notification.permission,
  geolocation: (await navigator.permissions.query({ name: 'geolocation' })).state,
}))`;

// A run of the user's, steered through the loopback application (automation stays off) in its own
// page only, whatever other page still asks for scripts; it is over once the engine's processes,
// which write the profile last, have ended too.
async function userRun(t, home, script) {
  const client = page.nextClient();
  const program = startProgram({ display: env.display, home });
  t.after(() => program.kill());
  const result = await page.runIn(await client, script);
  const engine = engineProcesses(program.child.pid);
  await closeNormally(env.display, program);
  await enginesEnded(engine);
  return result;
}

// Every file and folder of the user's profile, with its size and time of change.
const profileFiles = (home) =>
  execFileSync('find', [join(home, 'data', 'dev.brimlake.desktop'), join(home, 'cache', 'dev.brimlake.desktop'),
    '-printf', '%p %s %T@\\n']).toString();

test('an automation run neither sees the user\'s browsing data and permission answers nor writes any', async (t) => {
  const home = freshHome();
  assert.equal(await userRun(t, home, writeKept('user')), true);
  // The user has let the application show notifications and know the location.
  const answers = `[notifications]\n${remoteUrl.origin}=allow\n[geolocation]\n${remoteUrl.origin}=allow\n`;
  writeFileSync(join(home, 'data', 'dev.brimlake.desktop', 'permissions.ini'), answers);
  const userProfile = { ...keptAs('user'), notifications: 'granted', geolocation: 'granted' };
  assert.deepEqual(await userRun(t, home, readProfile), userProfile);
  const filesBefore = profileFiles(home);

  const session = await startSession({ display: env.display, home });
  try {
    const run = (script) => session.driver.executeScript(`return ${script}`);
    const nothingKept = { storage: null, cookie: '', record: null, notifications: 'default', geolocation: 'prompt' };
    assert.deepEqual(await run(readProfile), nothingKept);
    assert.equal(await run(writeKept('automation')), true);
    assert.deepEqual(await run(readProfile), { ...nothingKept, ...keptAs('automation') });
  } finally {
    await session.stop();
  }

  assert.equal(profileFiles(home), filesBefore, 'the automation run changed nothing in the profile');
  assert.deepEqual(await userRun(t, home, readProfile), userProfile);
});
