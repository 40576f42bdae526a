// Proportional memory (PSS) of a process and all its descendants, from /proc.
import { readFileSync, readdirSync } from 'node:fs';

function children(pid) {
  const found = [];
  for (const task of readdirSync(`/proc/${pid}/task`, { withFileTypes: false })) {
    try {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (text) found.push(...text.split(/\s+/).map(Number));
    } catch {
      // the task ended while we looked
    }
  }
  return found;
}

export function processTree(pid) {
  const all = [];
  const queue = [pid];
  while (queue.length) {
    const next = queue.shift();
    all.push(next);
    try {
      queue.push(...children(next));
    } catch {
      // the process ended while we looked
    }
  }
  return all;
}

// In KiB.
export function treePss(pid) {
  let total = 0;
  for (const member of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${member}/smaps_rollup`, 'utf8');
      total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // the process ended while we looked
    }
  }
  return total;
}

// In KiB, the one process alone.
export function hostPss(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
}
