// Reports, after the load event, the page's navigation timing and paint entries in epoch
// milliseconds, so they line up with the spawn time and the processes' system calls.
addEventListener('load', () => {
  setTimeout(() => {
    const origin = performance.timeOrigin;
    const navigation = performance.getEntriesByType('navigation')[0] ?? {};
    const marks = {};
    for (const name of ['fetchStart', 'connectStart', 'requestStart', 'responseStart', 'responseEnd',
      'domInteractive', 'domContentLoadedEventEnd', 'loadEventStart']) {
      if (navigation[name] > 0) marks[name] = origin + navigation[name];
    }
    for (const paint of performance.getEntriesByType('paint')) marks[paint.name] = origin + paint.startTime;
    fetch('/report/timeline', { method: 'POST', body: JSON.stringify({ origin, marks }) });
  }, 0);
});
