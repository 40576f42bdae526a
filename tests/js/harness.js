'use strict';
// Loads the page scripts into a fresh `vm` context that stands in for one document of the web view:
// a fake window with fetch, the message channel of the GTK host, console, crypto, timers and a
// minimal DOM. The scripts are filled exactly the way the host fills them: plain text replacement
// of each placeholder, every placeholder present exactly once, JSON literals for values.

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { webcrypto } = require('node:crypto');

const ROOT = path.join(__dirname, '..', '..');
const PAGE_SCRIPTS = path.join(ROOT, 'src', 'scripts');

const LINUX = { osName: 'linux', sep: '/', delimiter: ':', localScheme: 'http' };
const WINDOWS = { osName: 'windows', sep: '\\', delimiter: ';', localScheme: 'http' };
const INVOKE_KEY = 'q7&L)z!bR0.9wK$e=Hm]';

const CORE_PARTS = [
  'core_pattern',
  'core_ipc',
  'core_callbacks',
  'core_convert_file_src',
  'core_invoke',
  'core_event_dispatch',
];

function readScript(name) {
  return fs.readFileSync(path.join(PAGE_SCRIPTS, `${name}.js`), 'utf8');
}

function fill(name, source, replacements) {
  let filled = source;
  for (const [placeholder, value] of replacements) {
    const token = `__BRIMLAKE_TEMPLATE_${placeholder}__`;
    const pieces = filled.split(token);
    if (pieces.length !== 2) {
      throw new Error(`${name}: ${token} occurs ${pieces.length - 1} times, expected once`);
    }
    filled = pieces.join(value);
  }
  if (filled.includes('__BRIMLAKE_TEMPLATE_')) {
    throw new Error(`${name}: a placeholder was left unfilled`);
  }
  return filled;
}

const json = (value) => JSON.stringify(value);

// The start-up scripts of one web view, in the order the host registers them.
// `omitCoreParts` leaves parts of the core bundle out, to observe the bundle before they exist.
function pageScripts({
  platform = LINUX,
  invokeKey = INVOKE_KEY,
  windowLabel = 'main',
  webviewLabel = 'main',
  freezePrototype = false,
  omitCoreParts = [],
} = {}) {
  const coreSources = {
    core_convert_file_src: fill('core_convert_file_src', readScript('core_convert_file_src'), [
      ['os_name', json(platform.osName)],
      ['local_scheme', json(platform.localScheme)],
    ]),
  };
  const coreBundle = fill('core_bundle', readScript('core_bundle'), [
    ['freeze_prototype', freezePrototype ? 'Object.freeze(Object.prototype);' : ''],
    ...CORE_PARTS.map((part) => [
      part,
      omitCoreParts.includes(part) ? '' : (coreSources[part] ?? fill(part, readScript(part), [])),
    ]),
  ]);
  return [
    ['bridge_object', fill('bridge_object', readScript('bridge_object'), [])],
    [
      'invoke_transport',
      fill('invoke_transport', readScript('invoke_transport'), [
        ['process_ipc_message_fn', readScript('process_ipc_message')],
        ['invoke_key', json(invokeKey)],
      ]),
    ],
    [
      'metadata',
      fill('metadata', readScript('metadata'), [
        ['window_label', json(windowLabel)],
        ['webview_label', json(webviewLabel)],
      ]),
    ],
    ['core_bundle', coreBundle],
    [
      'module_path',
      fill('module_path', readScript('module_path'), [
        ['path_sep', json(platform.sep)],
        ['path_delimiter', json(platform.delimiter)],
      ]),
    ],
    ['module_event', fill('module_event', readScript('module_event'), [])],
    ['module_window', fill('module_window', readScript('module_window'), [])],
  ];
}

// A minimal DOM element: a name and attributes.
class HTMLElement {
  constructor(localName, attributes = {}) {
    this.localName = localName;
    this.attributes = new Map(Object.entries(attributes));
  }

  getAttribute(name) {
    return this.attributes.has(name) ? this.attributes.get(name) : null;
  }
}

class FakeDocument {
  constructor() {
    this.listeners = [];
  }

  addEventListener(type, listener) {
    this.listeners.push({ type, listener });
  }

  dispatch(type, event) {
    for (const entry of this.listeners) {
      if (entry.type === type) {
        entry.listener(event);
      }
    }
  }
}

// Intervals that run only when the test moves the clock.
class FakeClock {
  constructor() {
    this.now = 0;
    this.intervals = new Map();
    this.nextId = 1;
  }

  setInterval(fn, ms) {
    const id = this.nextId++;
    this.intervals.set(id, { fn, ms, due: this.now + ms });
    return id;
  }

  clearInterval(id) {
    this.intervals.delete(id);
  }

  advance(ms) {
    const end = this.now + ms;
    for (;;) {
      const due = [...this.intervals.entries()]
        .filter(([, timer]) => timer.due <= end)
        .sort(([, a], [, b]) => a.due - b.due)[0];
      if (!due) {
        break;
      }
      const [, timer] = due;
      this.now = timer.due;
      timer.due += timer.ms;
      timer.fn();
    }
    this.now = end;
  }
}

// Loads the scripts into a new document. Returns handles on everything the scripts touch.
function openPage(options = {}) {
  const requests = [];
  const channelMessages = [];
  const consoleMessages = [];
  const clock = new FakeClock();
  const document = new FakeDocument();
  const record =
    (level) =>
    (...args) =>
      consoleMessages.push({ level, args });

  const context = vm.createContext({
    console: { log: record('log'), warn: record('warn'), error: record('error') },
    crypto: webcrypto,
    Headers,
    fetch: (url, init) =>
      new Promise((resolve, reject) => requests.push({ url, init, resolve, reject })),
    setInterval: (fn, ms) => clock.setInterval(fn, ms),
    clearInterval: (id) => clock.clearInterval(id),
    webkit: { messageHandlers: { ipc: { postMessage: (text) => channelMessages.push(text) } } },
    document,
    HTMLElement,
  });
  vm.runInContext('globalThis.window = globalThis;', context);
  if (options.before) {
    vm.runInContext(options.before, context);
  }
  const messageChannel = fill('message_channel', readScript('message_channel'), [
    ['engine_port', 'window.webkit.messageHandlers.ipc'],
  ]);
  vm.runInContext(messageChannel, context, { filename: 'message_channel.js' });
  for (const [name, source] of pageScripts(options)) {
    vm.runInContext(source, context, { filename: `${name}.js` });
  }

  return {
    context,
    window: context,
    bridge: context.__BRIMLAKE_BRIDGE__,
    requests,
    channelMessages,
    consoleMessages,
    clock,
    document,
    run: (code) => vm.runInContext(code, context),
    warnings: () => consoleMessages.filter((m) => m.level === 'warn'),
  };
}

// The payload encoder on its own, as the host inserts it.
function loadPayloadEncoder() {
  const context = vm.createContext({});
  const encoder = vm.runInContext(`(${readScript('process_ipc_message')})`, context);
  return { encoder, run: (code) => vm.runInContext(code, context) };
}

// Lets pending promise reactions of the page run.
async function settle() {
  for (let i = 0; i < 20; i++) {
    await new Promise((resolve) => setImmediate(resolve));
  }
}

// A host answer on the request scheme.
function hostAnswer(body, headers) {
  return new Response(body, { status: 200, headers });
}

module.exports = {
  HTMLElement,
  INVOKE_KEY,
  WINDOWS,
  hostAnswer,
  loadPayloadEncoder,
  openPage,
  readScript,
  settle,
};
