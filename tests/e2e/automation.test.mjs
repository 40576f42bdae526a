// Automation is on only when BRIMLAKE_AUTOMATION is exactly "true": with any other value the
// driver may connect, but the program answers it with no web view, so nothing can be driven.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useDisplayAndRemote } from './lib/fixture.mjs';
import { remoteUrl } from './lib/remote_app.mjs';
import { startSession } from './lib/webdriver.mjs';

const env = useDisplayAndRemote({ '/': '<!doctype html><title>remote</title><h1>remote</h1>' });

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
