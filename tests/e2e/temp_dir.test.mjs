// One end-to-end file, run in a temp directory of its own, leaves nothing in it: the homes and
// files the tests make there are removed when the test process ends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

test('a run of an end-to-end file leaves the temp directory as it found it', (t) => {
  const temp = mkdtempSync(join(tmpdir(), 'brimlake-temp-check-'));
  t.after(() => rmSync(temp, { recursive: true, force: true }));

  // Without the runner's own marker, so the inner run is a test run of its own.
  const env = { ...process.env, TMPDIR: temp };
  delete env.NODE_TEST_CONTEXT;
  const run = spawnSync(process.execPath, ['--test', join(here, 'persistence.test.mjs')], {
    env,
    encoding: 'utf8',
    timeout: 240000,
  });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /# pass [1-9]/);
  assert.deepEqual(readdirSync(temp), []);
});
