// The web engine's own processes (WebKitWebProcess, WebKitNetworkProcess) of a running program,
// which write the profile for a moment after the program has ended.
import { readFileSync } from 'node:fs';
import { waitFor } from './display.mjs';

// The state of a process ('Z' for one that has ended but is not yet reaped), or null once gone.
function processState(pid) {
  try {
    return readFileSync(`/proc/${pid}/stat`, 'utf8').match(/\) (\S)/)[1];
  } catch {
    return null;
  }
}

const running = (pid) => ![null, 'Z'].includes(processState(pid));

const isEngine = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKit');
  } catch {
    return false;
  }
};

// The engine's processes under the process `pid`, however deep.
export function engineProcesses(pid) {
  let children = [];
  try {
    children = readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').split(' ').filter(Boolean).map(Number);
  } catch {
    return [];
  }
  return [...children.filter(isEngine), ...children.flatMap(engineProcesses)];
}

// Resolves once none of `pids` runs any more.
export function enginesEnded(pids, timeoutMs = 10000) {
  return waitFor(() => !pids.some(running), timeoutMs, 'the engine processes to end');
}
