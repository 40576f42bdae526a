// End-to-end benchmark: start-up to the remote page's load event and idle memory of brimlake, of
// the bare engine floor, of MiniBrowser and of Chromium in app mode, measured side by side in
// alternating runs with fresh profiles; the bridge round trip in brimlake's real web view; the
// size of the stripped program. Prints one table.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync, statSync, mkdtempSync } from 'node:fs';
import { cpus, totalmem, tmpdir, loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { startDisplay } from '../../tests/e2e/lib/display.mjs';
import { benchPage, nowMs, startLoopbackApp } from './loopback_app.mjs';
import { candidates } from './candidates.mjs';
import { killTree, treeMemoryKiB } from './process_tree.mjs';
import { median, quantile } from './stats.mjs';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string', default: resolve(new URL('../../build/bench', import.meta.url).pathname) },
    port: { type: 'string', default: '47616' },
    runs: { type: 'string', default: '5' },
    'settle-ms': { type: 'string', default: '4000' },
    only: { type: 'string' },
    'no-bridge': { type: 'boolean', default: false },
  },
});
const buildDir = resolve(options['build-dir']);
const port = Number(options.port);
const runs = Number(options.runs);
const settleMs = Number(options['settle-ms']);
const loadTimeoutMs = 60000;

// Fresh homes and run environments as the end-to-end tests make them; that helper names the
// program under test, which here is brimlake.
process.env.BRIMLAKE_BINARY ??= join(buildDir, 'src', 'brimlake');
const { freshHome, programEnvironment } = await import('../../tests/e2e/lib/program.mjs');
const runEnvironment = (home, display, env) => programEnvironment({ display, home, env });

function compiledRemoteUrl() {
  const cache = readFileSync(join(buildDir, 'CMakeCache.txt'), 'utf8');
  return /^BRIMLAKE_REMOTE_URL:STRING=(.*)$/m.exec(cache)?.[1];
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// One run: spawn with a fresh profile, wait for the load report, settle, read the tree's PSS.
async function measureRun(candidate, app, display) {
  const home = freshHome();
  const loaded = app.expect('load', loadTimeoutMs);
  const spawnedAt = nowMs();
  const child = spawn(candidate.path, candidate.args(home), {
    // Temporary files go into the run's home too: Chromium leaves its own behind otherwise.
    env: runEnvironment(home, display, { ...candidate.env, TMPDIR: home }),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr = (stderr + chunk).slice(-4000)));
  const exited = new Promise((done) => child.on('exit', done));
  try {
    const report = await Promise.race([
      loaded,
      exited.then((code) => {
        throw new Error(`${candidate.name} exited (${code}) before load:\n${stderr}`);
      }),
    ]);
    await sleep(settleMs);
    const memory = treeMemoryKiB(child.pid);
    return {
      loadMs: report.receivedAt - spawnedAt,
      pageLoadMs: report.value.at - spawnedAt,
      pssMiB: memory.pss / 1024,
      ussMiB: memory.uss / 1024,
    };
  } finally {
    killTree(child.pid);
    await exited;
    rmSync(home, { recursive: true, force: true });
  }
}

async function bridgeRoundTrip(brimlake, app, display) {
  // Cross-origin isolation gives the page a finer clock than the default millisecond.
  app.serve(benchPage('bridge_roundtrip'), {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
  });
  const home = freshHome();
  const report = app.expect('bridge', 180000);
  const child = spawn(brimlake.path, [], { env: runEnvironment(home, display), stdio: 'ignore' });
  try {
    return (await report).value;
  } finally {
    killTree(child.pid);
    rmSync(home, { recursive: true, force: true });
  }
}

function strippedSize(path) {
  const folder = mkdtempSync(join(tmpdir(), 'brimlake-strip-'));
  try {
    const out = join(folder, 'brimlake');
    execFileSync('strip', ['-o', out, path]);
    return statSync(out).size;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function machineLine() {
  const model = cpus()[0]?.model ?? 'unknown CPU';
  const gpu = existsSync('/dev/dri') ? 'GPU render node present' : 'no GPU (software rendering)';
  const webkit = execFileSync('pkg-config', ['--modversion', 'webkitgtk-6.0']).toString().trim();
  const load = loadavg().map((v) => v.toFixed(2)).join(' ');
  return `${cpus().length} x ${model}, ${(totalmem() / 2 ** 30).toFixed(0)} GiB, ${gpu}, ` +
    `Xvfb + openbox, WebKitGTK ${webkit}; load average at start ${load}`;
}

const fmt = (value, digits = 0) => (Number.isFinite(value) ? value.toFixed(digits) : '-');

async function main() {
  const url = `http://127.0.0.1:${port}/`;
  if (compiledRemoteUrl() !== url) {
    throw new Error(`${buildDir} is built for ${compiledRemoteUrl()}, not ${url}; ` +
      `configure it with -DBRIMLAKE_REMOTE_URL=${url}`);
  }
  let all = candidates({ buildDir, url });
  if (options.only) all = all.filter((c) => options.only.split(',').includes(c.name));
  for (const c of all.filter((c) => !c.available)) {
    console.log(`skipping ${c.name}: ${c.missing ?? `${c.path} not built`}`);
  }
  const present = all.filter((c) => c.available);
  console.log(machineLine());

  const display = await startDisplay();
  const app = await startLoopbackApp(port);
  const results = new Map(present.map((c) => [c.name, []]));
  let bridge = null;
  try {
    app.serve(benchPage('load_report'));
    for (let run = 0; run < runs; ++run) {
      // Alternate, and rotate who goes first, so no program always runs on a warmer machine.
      for (let i = 0; i < present.length; ++i) {
        const candidate = present[(run + i) % present.length];
        const result = await measureRun(candidate, app, display.display);
        results.get(candidate.name).push(result);
        console.log(`run ${run + 1} ${candidate.name}: load ${fmt(result.loadMs)} ms, ` +
          `PSS ${fmt(result.pssMiB, 1)} MiB, USS ${fmt(result.ussMiB, 1)} MiB`);
      }
    }
    const brimlake = present.find((c) => c.name === 'brimlake');
    if (brimlake && !options['no-bridge']) bridge = await bridgeRoundTrip(brimlake, app, display.display);
  } finally {
    await app.stop();
    await display.stop();
  }
  printTable(present, results, bridge);
}

function printTable(present, results, bridge) {
  const summary = new Map();
  console.log('');
  const after = `${settleMs / 1000} s after load`;
  console.log(`| program | start to load (ms) | in-page load (ms) | PSS ${after} (MiB) | USS ${after} (MiB) | runs |`);
  console.log('|---|---:|---:|---:|---:|---:|');
  for (const c of present) {
    const rows = results.get(c.name);
    const row = {
      loadMs: median(rows.map((r) => r.loadMs)),
      pageLoadMs: median(rows.map((r) => r.pageLoadMs)),
      pssMiB: median(rows.map((r) => r.pssMiB)),
      ussMiB: median(rows.map((r) => r.ussMiB)),
    };
    summary.set(c.name, row);
    console.log(`| ${c.name} | ${fmt(row.loadMs)} | ${fmt(row.pageLoadMs)} | ${fmt(row.pssMiB, 1)} | ${fmt(row.ussMiB, 1)} | ${rows.length} |`);
  }
  const ours = summary.get('brimlake');
  for (const other of ['engine floor', 'engine floor (software path)',
    'maximized engine floor (software path)', 'Chromium app']) {
    const theirs = summary.get(other);
    if (ours && theirs) {
      console.log(`| brimlake / ${other} | ${fmt(ours.loadMs / theirs.loadMs, 2)} | ` +
        `${fmt(ours.pageLoadMs / theirs.pageLoadMs, 2)} | ${fmt(ours.pssMiB / theirs.pssMiB, 2)} | ${fmt(ours.ussMiB / theirs.ussMiB, 2)} | |`);
    }
  }
  printGoals(results);
  const binary = present.find((c) => c.name === 'brimlake');
  if (binary) console.log(`\nstripped brimlake binary: ${(strippedSize(binary.path) / 1024).toFixed(0)} KiB`);
  if (bridge) printBridge(bridge);
  console.log(`\nload average at end ${loadavg().map((v) => v.toFixed(2)).join(' ')}`);
}

// The goals of the start-up work, each a ratio of brimlake to another program over the same
// alternating runs: the median of the per-run ratios, so a run on a busier machine weighs both.
const goals = [
  { figure: 'loadMs', what: 'start to load', other: 'engine floor (software path)', at: 0.90 },
  { figure: 'loadMs', what: 'start to load', other: 'Chromium app', at: 0.70 },
  { figure: 'pssMiB', what: 'PSS after load', other: 'engine floor (software path)', at: 0.95 },
  { figure: 'pssMiB', what: 'PSS after load', other: 'Chromium app', at: 0.55 },
];

function printGoals(results) {
  const ours = results.get('brimlake');
  if (!ours) return;
  console.log('\n| goal | pairwise median ratio | goal | met |');
  console.log('|---|---:|---:|---|');
  for (const goal of goals) {
    const theirs = results.get(goal.other);
    const pairs = theirs ? Math.min(ours.length, theirs.length) : 0;
    const ratios = [];
    for (let run = 0; run < pairs; ++run) ratios.push(ours[run][goal.figure] / theirs[run][goal.figure]);
    const ratio = ratios.length > 0 ? median(ratios) : NaN;
    const met = Number.isFinite(ratio) ? (ratio <= goal.at ? 'yes' : 'no') : 'not measured';
    console.log(`| ${goal.what}, brimlake / ${goal.other} | ${fmt(ratio, 2)} | ≤ ${goal.at.toFixed(2)} | ${met} |`);
  }
}

function printBridge(bridge) {
  if (bridge.error) {
    console.log(`\nbridge round trip failed: ${bridge.error}`);
    return;
  }
  const { samples, concurrent } = bridge.params;
  console.log(`\nbridge round trip in the web view (${samples} sequential calls each; ` +
    `page clock step ${fmt(bridge.clockStepMs * 1000)} us; ${concurrent} in flight for calls/s)`);
  console.log('| call | median (ms) | p99 (ms) | calls/s |');
  console.log('|---|---:|---:|---:|');
  const rows = [
    ['refused invoke, request transport', bridge.request, bridge.requestPerSecond],
    ['refused invoke, message channel', bridge.channel, bridge.channelPerSecond],
    ['plain fetch POST to loopback', bridge.fetch, bridge.fetchPerSecond],
  ];
  for (const [name, list, perSecond] of rows) {
    console.log(`| ${name} | ${fmt(median(list), 3)} | ${fmt(quantile(list, 0.99), 3)} | ${fmt(perSecond)} |`);
  }
  const plain = median(bridge.fetch);
  console.log(`| request transport / plain fetch | ${fmt(median(bridge.request) / plain, 2)} | ` +
    `${fmt(quantile(bridge.request, 0.99) / quantile(bridge.fetch, 0.99), 2)} | ` +
    `${fmt(bridge.requestPerSecond / bridge.fetchPerSecond, 2)} |`);
  console.log(`| message channel / plain fetch | ${fmt(median(bridge.channel) / plain, 2)} | ` +
    `${fmt(quantile(bridge.channel, 0.99) / quantile(bridge.fetch, 0.99), 2)} | ` +
    `${fmt(bridge.channelPerSecond / bridge.fetchPerSecond, 2)} |`);
  console.log(`(refusal: ${bridge.refusal}; bridge requests blocked to switch transports: ` +
    `${bridge.blockedBridgeRequests} (1 expected); `+
    `cross-origin isolated: ${bridge.isolated})`);
}

main().catch((error) => {
  console.error(error.stack ?? String(error));
  process.exit(1);
});
