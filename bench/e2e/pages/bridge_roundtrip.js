// Bridge round trips measured in the page: refused invokes over the request transport, plain
// fetch POSTs to the loopback server, then refused invokes over the message channel (after a
// content security policy has blocked the request transport once); each also as sustained calls
// per second with many in flight. The page POSTs every figure to /report/bridge.
(async () => {
  const params = { samples: 400, warmup: 50, concurrent: 64, sustainedCalls: 2000 };
  const bridge = window.__BRIMLAKE_BRIDGE__;
  const refusedCommand = 'bench_refused_command';

  const refused = () =>
    bridge.invoke(refusedCommand, { n: 1 }).then(
      () => {
        throw new Error(`${refusedCommand} was allowed`);
      },
      (reason) => reason,
    );
  const plainFetch = () =>
    fetch('/echo', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ n: 1 }),
    }).then((response) => response.arrayBuffer());

  async function timeEach(call) {
    for (let i = 0; i < params.warmup; ++i) await call();
    const samples = [];
    for (let i = 0; i < params.samples; ++i) {
      const start = performance.now();
      await call();
      samples.push(performance.now() - start);
    }
    return samples;
  }

  async function callsPerSecond(call) {
    let started = 0;
    const worker = async () => {
      while (started < params.sustainedCalls) {
        ++started;
        await call();
      }
    };
    const start = performance.now();
    await Promise.all(Array.from({ length: params.concurrent }, worker));
    return (params.sustainedCalls * 1000) / (performance.now() - start);
  }

  // Bridge requests the policy below blocked: one switches transports, any more would mean the
  // calls still went out as requests.
  let blockedBridgeRequests = 0;
  document.addEventListener('securitypolicyviolation', (event) => {
    if (event.blockedURI.startsWith('ipc:')) ++blockedBridgeRequests;
  });

  // The smallest step the page's clock shows, so the reader knows how fine the samples are.
  function clockStep() {
    let step = Infinity;
    for (let i = 0; i < 200; ++i) {
      const a = performance.now();
      let b = performance.now();
      while (b === a) b = performance.now();
      step = Math.min(step, b - a);
    }
    return step;
  }

  const report = { params, clockStepMs: clockStep(), isolated: window.crossOriginIsolated };
  try {
    const firstAnswer = await refused();
    report.refusal = String(firstAnswer);
    report.request = await timeEach(refused);
    report.requestPerSecond = await callsPerSecond(refused);
    report.fetch = await timeEach(plainFetch);
    report.fetchPerSecond = await callsPerSecond(plainFetch);
    // A policy that forbids fetching from the bridge scheme makes the request transport fail
    // once; from then on this document sends its calls over the message channel.
    const meta = document.createElement('meta');
    meta.httpEquiv = 'Content-Security-Policy';
    meta.content = "connect-src 'self'";
    document.head.append(meta);
    report.switchAnswer = String(await refused());
    report.channel = await timeEach(refused);
    report.channelPerSecond = await callsPerSecond(refused);
    report.blockedBridgeRequests = blockedBridgeRequests;
  } catch (error) {
    report.error = String(error && error.stack ? error.stack : error);
  }
  fetch('/report/bridge', { method: 'POST', body: JSON.stringify(report) });
})();
