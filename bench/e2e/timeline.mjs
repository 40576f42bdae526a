// The timeline of one start-up, from the program's exec to the remote page's load event, across
// its processes: the host's, WebKit's web process and network process (their exec, display and
// socket milestones from strace), the loopback server (the page's request), and the page's own
// navigation timing. Prints the median time of each milestone over a few runs of brimlake and of
// the tuned engine floor side by side, so the serial parts show.
//
// bench/timeline [--build-dir DIR] [--port PORT] [--runs N]
// strace runs with a seccomp filter on a handful of system calls, which keeps its cost low; the
// absolute figures are still a little slower than bench/run's, the order and the gaps are what
// count.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { startDisplay } from '../../tests/e2e/lib/display.mjs';
import { benchPage, startLoopbackApp } from './loopback_app.mjs';
import { candidates } from './candidates.mjs';
import { killTree } from './process_tree.mjs';
import { median } from './stats.mjs';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string', default: resolve(new URL('../../build/bench', import.meta.url).pathname) },
    port: { type: 'string', default: '47616' },
    runs: { type: 'string', default: '3' },
  },
});
const buildDir = resolve(options['build-dir']);
const port = Number(options.port);
const runs = Number(options.runs);

process.env.BRIMLAKE_BINARY ??= join(buildDir, 'src', 'brimlake');
const { freshHome, programEnvironment } = await import('../../tests/e2e/lib/program.mjs');

// Each milestone: the first strace line of a process role that matches.
const milestones = [
  { name: 'host: X display connected', role: 'host', pattern: /connect\(.*X11-unix/ },
  { name: 'host: accessibility bus', role: 'host', pattern: /connect\(.*(at-spi|a11y)/ },
  { name: 'web process: X display connected', role: 'web', pattern: /connect\(.*X11-unix/ },
  { name: 'web process: fonts', role: 'web', pattern: /openat\(.*fontconfig/ },
  { name: 'network process: connects to the app', role: 'network', pattern: new RegExp(`connect\\(.*htons\\(${port}\\)`) },
];
const pageMarks = ['requestStart', 'responseStart', 'responseEnd', 'domInteractive',
  'domContentLoadedEventEnd', 'first-paint', 'first-contentful-paint', 'loadEventStart'];

// The host is the process whose exec comes first; WebKit's processes are named by their exec.
function parseTrace(text) {
  const roles = new Map();
  const found = new Map();
  let execAt = NaN;
  for (const line of text.split('\n')) {
    const match = /^(\d+)\s+(\d+\.\d+)\s+(.*)$/.exec(line);
    if (!match) continue;
    const [, pid, seconds, call] = match;
    const at = Number(seconds) * 1000;
    if (Number.isNaN(execAt) && call.startsWith('execve(') && call.endsWith(' = 0')) {
      execAt = at;
      roles.set(pid, 'host');
    }
    if (/execve\(".*WebKitWebProcess"/.test(call)) roles.set(pid, 'web');
    if (/execve\(".*WebKitNetworkProcess"/.test(call)) roles.set(pid, 'network');
    const role = roles.get(pid) ?? 'other';
    // Every program started on the way (WebKit's processes, its sandbox and D-Bus proxy, ...).
    const exec = /^execve\("[^"]*\/([^/"]+)"/.exec(call);
    if (exec && call.endsWith(' = 0') && !found.has(`exec ${exec[1]}`)) found.set(`exec ${exec[1]}`, at);
    for (const milestone of milestones) {
      if (found.has(milestone.name)) continue;
      if (milestone.role !== 'any' && milestone.role !== role) continue;
      if (milestone.pattern.test(call)) found.set(milestone.name, at);
    }
  }
  return { execAt, found };
}

async function traceRun(candidate, app, display) {
  const home = freshHome();
  const traceFolder = mkdtempSync(join(tmpdir(), 'brimlake-timeline-'));
  const traceFile = join(traceFolder, 'trace');
  const report = app.expect('timeline', 60000);
  const request = app.expect('request', 60000);
  const child = spawn('strace', ['-f', '-ttt', '--seccomp-bpf', '-e', 'trace=execve,connect,openat',
    '-o', traceFile, candidate.path, ...candidate.args(home)], {
    env: programEnvironment({ display, home, env: candidate.env }),
    stdio: 'ignore',
  });
  const exited = new Promise((done) => child.on('exit', done));
  try {
    const [page, served] = await Promise.all([report, request]);
    killTree(child.pid);
    await exited;
    const { execAt, found } = parseTrace(readFileSync(traceFile, 'utf8'));
    const times = new Map();
    for (const [name, at] of found) times.set(name, at - execAt);
    times.set('server: page requested', served.receivedAt - execAt);
    for (const mark of pageMarks) {
      if (page.value.marks[mark]) times.set(`page: ${mark}`, page.value.marks[mark] - execAt);
    }
    times.set('server: load reported', page.receivedAt - execAt);
    return times;
  } finally {
    killTree(child.pid);
    await exited;
    rmSync(home, { recursive: true, force: true });
    rmSync(traceFolder, { recursive: true, force: true });
  }
}

async function main() {
  const url = `http://127.0.0.1:${port}/`;
  const chosen = candidates({ buildDir, url })
    .filter((c) => ['brimlake', 'engine floor (software path)'].includes(c.name) && c.available);
  const display = await startDisplay();
  const app = await startLoopbackApp(port);
  const samples = new Map(chosen.map((c) => [c.name, []]));
  try {
    app.serve(benchPage('timeline_report'));
    for (let run = 0; run < runs; ++run) {
      for (const candidate of chosen) samples.get(candidate.name).push(await traceRun(candidate, app, display.display));
    }
  } finally {
    await app.stop();
    await display.stop();
  }
  const names = [...new Set(chosen.flatMap((c) => samples.get(c.name).flatMap((s) => [...s.keys()])))];
  const at = (c, name) => median(samples.get(c.name).map((s) => s.get(name)).filter((v) => v !== undefined));
  const rows = names.map((name) => ({ name, times: chosen.map((c) => at(c, name)) }))
    .sort((a, b) => (a.times[0] ?? Infinity) - (b.times[0] ?? Infinity));
  console.log(`| milestone (ms after exec, median of ${runs}) | ${chosen.map((c) => c.name).join(' | ')} |`);
  console.log(`|---|${chosen.map(() => '---:').join('|')}|`);
  for (const row of rows) {
    console.log(`| ${row.name} | ${row.times.map((t) => (Number.isFinite(t) ? t.toFixed(0) : '-')).join(' | ')} |`);
  }
}

main().catch((error) => {
  console.error(error.stack ?? String(error));
  process.exit(1);
});
