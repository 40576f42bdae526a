// The engine's own processes under a running program, found by their executables, so that a test
// can end one as a crash or the out-of-memory killer would.
import { readFileSync } from 'node:fs';
import { processTree } from './memory.mjs';

// The ids of `name` (WebKitWebProcess, WebKitNetworkProcess) under `pid`; the sandbox's own bwrap
// processes around them are not counted.
export function engineProcesses(pid, name) {
  return processTree(pid).filter((member) => {
    try {
      return readFileSync(`/proc/${member}/cmdline`, 'utf8').split('\0')[0].endsWith(`/${name}`);
    } catch {
      return false;  // ended while we looked
    }
  });
}

// Kills every `name` under `pid` with SIGKILL; fails when there is none.
export function killEngineProcesses(pid, name) {
  const found = engineProcesses(pid, name);
  if (found.length === 0) throw new Error(`no ${name} under ${pid}`);
  for (const member of found) process.kill(member, 'SIGKILL');
  return found;
}
