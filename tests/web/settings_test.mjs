// The web build's settings store in IndexedDB: a store damaged between visits is set aside
// with one error, the next visit starts clean from there, and what is stored after it
// survives a reload. Usage: node settings_test.mjs BUNDLE_DIR   (exit 77: nothing to test)
import assert from 'node:assert/strict';
import { needBundle } from './need_bundle.mjs';

const [bundleDir] = process.argv.slice(2);
needBundle(bundleDir);
const { gameState, launchBrowser, phonePage, serveBundle } = await import('./browser.mjs');

const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
try {
  const page = await phonePage(browser);
  const visit = async (load) => {
    await load();
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
    return gameState(page);
  };
  const errors = (state) => state.log.filter((line) => line.startsWith('error: '));
  const folder = () => page.evaluate(() => Module.FS.readdir('/userdata').filter((n) => n !== '.' && n !== '..'));
  // Waits until IndexedDB holds what the page last wrote.
  const settle = () => page.evaluate(() => new Promise((done) => Module.FS.syncfs(false, done)));

  assert.deepEqual(errors(await visit(() => page.goto(server.url))), [], 'a first visit starts without errors');
  await page.evaluate(() => Module.FS.writeFile('/userdata/settings.txt', 'thimble-settings 1\nPrivacy=yes\n'));
  await settle();

  let state = await visit(() => page.reload());
  const found = errors(state);
  assert.equal(found.length, 1, `one error for the damaged store: ${JSON.stringify(found)}`);
  assert.match(found[0], /settings\.txt was damaged \(line 2 has a value that is not an integer\) and was set aside as /);
  assert.deepEqual(state.settings, {});
  const kept = await folder();
  assert.ok(kept.length === 1 && kept[0].startsWith('settings.txt.damaged-'), `only the set-aside file: ${kept}`);

  await page.evaluate(() => Module.FS.writeFile('/userdata/settings.txt', 'thimble-settings 1\nIsWeRated=1\nKept=-3\n'));
  await settle();
  state = await visit(() => page.reload());
  assert.deepEqual(errors(state), [], 'the set-aside file stays aside and no new error is logged');
  assert.equal(state.settings.IsWeRated, 1);
  assert.equal(state.settings.Kept, -3);
  console.log('ok  a damaged store is set aside with one error; a sound one is read back after a reload');
} finally {
  await browser.close();
  await server.close();
}
