// Temporary folders of one test file, removed when its process exits, so that a run leaves the
// temp directory as it found it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const made = [];

process.on('exit', () => {
  // The program's own children may still be letting go of files when the test ends; retrying
  // keeps a late write from leaving a half-removed folder behind.
  for (const dir of made) rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
});

export function scratchDir(prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  made.push(dir);
  return dir;
}
