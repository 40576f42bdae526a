// The usual surroundings of a test file: a virtual display and the loopback remote application
// serving `pages`, started before the file's tests and stopped after them. The returned object
// holds `display` (the X display name) and `remote` once the tests run.
import { before, after } from 'node:test';
import { managedMainWindow, startDisplay, x } from './display.mjs';
import { freshHome } from './program.mjs';
import { startRemoteApp } from './remote_app.mjs';
import { startSession } from './webdriver.mjs';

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

// The same with the real program driven through WebDriver, its main window found and focused so
// that keys typed with xdotool reach it, as a user's would. The returned object also holds
// `session` and `windowId` once the tests run.
export function useFocusedProgram(pages) {
  const fixture = { display: null, remote: null, session: null, windowId: null };
  let screen;
  before(async () => {
    screen = await startDisplay();
    fixture.display = screen.display;
    fixture.remote = await startRemoteApp(pages);
    fixture.session = await startSession({ display: screen.display, home: freshHome() });
    fixture.windowId = await managedMainWindow(screen.display);
    x(screen.display, 'xdotool', 'windowactivate', '--sync', fixture.windowId);
  });
  after(async () => {
    await fixture.session?.stop();
    await fixture.remote?.stop();
    await screen?.stop();
  });
  return fixture;
}
