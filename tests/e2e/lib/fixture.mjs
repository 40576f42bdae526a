// The usual surroundings of a test file: a virtual display and the loopback remote application
// serving `pages`, started before the file's tests and stopped after them. The returned object
// holds `display` (the X display name) and `remote` once the tests run.
import { before, after } from 'node:test';
import { startDisplay } from './display.mjs';
import { startRemoteApp } from './remote_app.mjs';

export function useDisplayAndRemote(pages) {
  const fixture = { display: null, remote: null };
  let screen;
  before(async () => {
    screen = await startDisplay();
    fixture.display = screen.display;
    fixture.remote = await startRemoteApp(pages);
  });
  after(async () => {
    await fixture.remote?.stop();
    await screen?.stop();
  });
  return fixture;
}
