// Every scene of the web build on phones of five shapes, from 4:3 to 21:9, held landscape:
// the game fills the whole window (no bars at any of them), the controls anchored to the
// screen's corners keep their distance to those corners, and a screenshot of each is kept.
// Usage: node screens_test.mjs BUNDLE_DIR OUT_DIR   (exit 77: no bundle to test)
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { needBundleAndDriver } from './prerequisites.mjs';

const [bundleDir, outDir] = process.argv.slice(2);
if (!bundleDir || !outDir) { console.error('usage: screens_test.mjs BUNDLE_DIR OUT_DIR'); process.exit(2); }
needBundleAndDriver(bundleDir);
const { gameState, launchBrowser, serveBundle } = await import('./browser.mjs');
const { find, PLAY, until } = await import('./touch.mjs');

const HEIGHT = 390;  // CSS pixels of a phone held landscape
const SHAPES = [['4x3', 4 / 3], ['3x2', 3 / 2], ['16x9', 16 / 9], ['19.5x9', 19.5 / 9], ['21x9', 21 / 9]];
const SCENES = 12;
const PLUM = [0x6D, 0x4C, 0x72];  // the page behind the canvas: what a bar would show

// The colours at the middle of each edge and at each corner of a whole-page screenshot.
async function edgeColours(page, png) {
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const w = bitmap.width - 1, h = bitmap.height - 1;
    const points = [[0, 0], [w, 0], [0, h], [w, h], [w >> 1, 0], [w >> 1, h], [0, h >> 1], [w, h >> 1]];
    return points.map(([x, y]) => Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, png);
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 6);

await mkdir(outDir, { recursive: true });
const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
let failed = false;
try {
  const page = await browser.newPage();
  for (const [name, aspect] of SHAPES) {
    const width = Math.round(HEIGHT * aspect);
    await page.setViewport({ width, height: HEIGHT, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    for (let scene = 0; scene < SCENES; ++scene) {
      const started = Date.now();
      await page.goto(`${server.url}?start=${scene}`);
      await until(page, `scene ${scene} at ${name}`, (s) => s.scene === scene);
      await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).visibility === 'hidden');
      // A touch on the corner of the screen, as a child's first, wakes the sound and changes nothing.
      await page.touchscreen.tap(2, 2);
      await new Promise((r) => setTimeout(r, 1000));  // tools that fly in are in place
      const canvas = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
      assert.deepEqual(canvas, [0, 0, width, HEIGHT], `scene ${scene} at ${name}: the canvas fills the window`);
      const png = await page.screenshot({ encoding: 'base64' });
      await writeFile(join(outDir, `screen_${name}_scene${String(scene).padStart(2, '0')}.png`), Buffer.from(png, 'base64'));
      for (const colour of await edgeColours(page, png))
        assert.ok(!near(colour, PLUM), `scene ${scene} at ${name}: a bar shows at the screen's edge (${colour})`);
      if (scene === 1) {
        // The main menu's two corner buttons keep their distance from the screen's bottom corners.
        const state = await gameState(page);
        const viewWidth = aspect >= 1.5 ? PLAY.height * aspect : PLAY.width;
        const viewHeight = aspect >= 1.5 ? PLAY.height : PLAY.width / aspect;
        for (const [path, side] of [['Canvas/Rate', -1], ['Canvas/Policy', 1]]) {
          const at = find(state, path).position;
          assert.ok(Math.abs(viewWidth / 2 - side * at[0] - 0.875) < 0.02, `${path} at ${name} is ${at[0]}, not by its corner`);
          assert.ok(Math.abs(viewHeight / 2 + at[1] - 0.73) < 0.02, `${path} at ${name} is ${at[1]}, not by the bottom edge`);
        }
      }
      console.log(`ok  scene ${scene} at ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    }
  }
} catch (e) {
  failed = true;
  console.error(`FAILED: ${e.message}`);
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
