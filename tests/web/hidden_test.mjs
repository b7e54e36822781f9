// A hidden page sleeps: its sound device's context is suspended and no frame runs; shown
// again, both go on where they stopped. Usage: node hidden_test.mjs BUNDLE_DIR   (exit 77: nothing to test)
import assert from 'node:assert/strict';
import { needBundle } from './need_bundle.mjs';

const [bundleDir] = process.argv.slice(2);
needBundle(bundleDir);
const { gameState, launchBrowser, phonePage, serveBundle } = await import('./browser.mjs');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const look = (page) => page.evaluate(() => ({
  visibility: document.visibilityState,
  sound: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
  frames: Module.ccall('thimble_frames', 'number', [], []),
}));
async function until(page, what, test, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const seen = await look(page);
    if (test(seen)) return seen;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(seen)}`);
    await sleep(50);
  }
}

const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
try {
  const game = await phonePage(browser);
  await game.goto(server.url);
  await game.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
  // The left edge's middle is backdrop in every scene: the touch only wakes the sound.
  await game.touchscreen.tap(4, 195);
  const awake = await until(game, 'the sound to start and frames to run', (s) => s.sound === 'running' && s.frames > 30);
  const scene = (await gameState(game)).scene;

  const other = await browser.newPage();
  await other.bringToFront();
  const asleep = await until(game, 'the hidden page to suspend its sound', (s) => s.visibility === 'hidden' && s.sound === 'suspended');
  assert.ok(asleep.frames >= awake.frames);
  await sleep(1500);
  const later = await look(game);
  assert.equal(later.frames, asleep.frames, 'no frame runs while the page is hidden');
  assert.equal(later.sound, 'suspended');

  await game.bringToFront();
  const back = await until(game, 'the shown page to wake', (s) => s.visibility === 'visible' && s.sound === 'running' && s.frames > later.frames + 10);
  assert.equal((await gameState(game)).scene, scene, 'the game goes on in the scene it left');
  console.log(`ok  hidden: sound suspended, frames held at ${later.frames}; shown: sound ${back.sound}, frames run on`);
} finally {
  await browser.close();
  await server.close();
}
