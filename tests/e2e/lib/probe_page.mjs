// Pages of the loopback remote application that run a probe in the real web view and post what
// they saw back to the server, so tests need no driver to read the page.

// A page that runs `probe` (the source of an async function returning a JSON-able value) once the
// bridge is there and posts its result, or its error text, to /report/<name>.
export function probePage(name, probe, body = '') {
  return `<!doctype html><meta charset="utf-8"><title>probe ${name}</title>
<body>${body}<script>
(async () => {
  let report;
  try {
    report = { ok: true, value: await (${probe})() };
  } catch (error) {
    report = { ok: false, error: String(error && error.message !== undefined ? error.message : error) };
  }
  await fetch('/report/${name}', { method: 'POST', body: JSON.stringify(report) });
})();
</script></body>`;
}

// Waits for the report of `name` and returns it parsed.
export async function reportOf(remote, name, timeoutMs = 30000) {
  const request = await remote.waitForRequest((r) => r.method === 'POST' && r.url === `/report/${name}`, timeoutMs);
  return JSON.parse(request.body);
}
