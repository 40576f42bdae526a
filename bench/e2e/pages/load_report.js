// Reports the page's load event, with the page's own clock, to the loopback server.
addEventListener('load', () => {
  const at = performance.timeOrigin + performance.now();
  fetch('/report/load', { method: 'POST', body: JSON.stringify({ at }) });
});
