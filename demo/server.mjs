// Serves the demo page as the loopback stand-in of the remote application that the `test` build
// loads (scripts/run --demo). Runs until it is stopped.
import { startRemoteApp, remoteUrl } from '../tests/e2e/lib/remote_app.mjs';
import { demoPages } from './pages.mjs';

await startRemoteApp(demoPages());
console.log(`demo: serving ${remoteUrl.href}`);
