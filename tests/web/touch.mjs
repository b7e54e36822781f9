// A child's finger on the game in the browser: where an object is on the screen (from the
// game's own account of itself), taps, presses and drags by touch events, waiting on the
// game's state and frames, closing an advert the way a child does, and checked screenshots.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gameState } from './browser.mjs';

export const PLAY = { width: 11.25, height: 7.5 };  // world units, centred on the origin, y up
export const ADVERTS = ['Interstitial', 'AppOpen', 'RewardedInterstitial', 'Rewarded'].map((n) => `AdsOverlay/${n}`);

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const find = (state, path) => state.objects.find((o) => o.path === path);

// Shown in the hierarchy: the object and every parent of it are active.
export function shown(state, path) {
  const parts = path.split('/');
  return parts.every((_, i) => find(state, parts.slice(0, i + 1).join('/'))?.active === true);
}

export const shownAdvert = (state) => ADVERTS.find((p) => shown(state, p));

export async function until(page, what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let state = null;
  for (;;) {
    state = await gameState(page).catch(() => null);
    if (state && test(state)) return state;
    if (Date.now() > end) break;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what} (scene ${state ? state.scene : 'not started'})`);
}

// Waits until the game has run n more frames: one round trip, counted at the page's animation frames.
export async function frames(page, n = 1) {
  await page.evaluate((count) => new Promise((done) => {
    const target = Module._thimble_frames() + count;
    const look = () => (Module._thimble_frames() >= target ? done() : requestAnimationFrame(look));
    requestAnimationFrame(look);
  }), n);
}

// A pop-up or a tool that moves into place is still once two looks a few frames apart agree.
export async function settled(page, path) {
  let before = null;
  for (let i = 0; i < 100; ++i) {
    const o = find(await gameState(page), path);
    assert.ok(o, `no object ${path}`);
    const now = JSON.stringify([o.position, o.scale]);
    if (now === before) return;
    before = now;
    await frames(page, 3);
  }
  assert.fail(`${path} never came to rest`);
}

// The canvas shows the play area and as much more of the world as its shape adds (it is
// never wider than 21:9 or taller than 4:3), so a world point maps straight into its rectangle.
export async function cssPoint(page, world) {
  const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; });
  const aspect = r.w / r.h;
  const view = aspect >= PLAY.width / PLAY.height ? { width: PLAY.height * aspect, height: PLAY.height }
                                                  : { width: PLAY.width, height: PLAY.width / aspect };
  return { x: r.x + (world[0] / view.width + 0.5) * r.w, y: r.y + (0.5 - world[1] / view.height) * r.h };
}

// Where a finger aims at a shown object: the centre of its hit box, else its position.
// A place the finger only passes over or drops on may be an unseen marker.
export function aimOf(state, path, { seen = true } = {}) {
  const o = find(state, path);
  assert.ok(o, `no object ${path}`);
  if (seen) assert.ok(shown(state, path), `${path} is hidden`);
  if (o.hitbox) return [(o.hitbox.min[0] + o.hitbox.max[0]) / 2, (o.hitbox.min[1] + o.hitbox.max[1]) / 2];
  return o.position;
}

// A target is an object's path or a world point [x, y].
const worldOf = (state, target, seen = true) => (typeof target === 'string' ? aimOf(state, target, { seen }) : target);

// The simulated adverts may put a full-screen page up as a scene starts; a child closes it.
export async function closeAdvert(page, advert) {
  const p = await cssPoint(page, aimOf(await gameState(page), `${advert}/Close`));
  await page.touchscreen.tap(p.x, p.y);
  await until(page, `${advert} to close`, (s) => !shown(s, advert));
}

// Waits for scene n and its first frames, and closes the advert it may have put up.
export async function arrive(page, scene, timeoutMs = 40000) {
  await until(page, `scene ${scene}`, (s) => s.scene === scene, timeoutMs);
  await frames(page, 4);
  const advert = shownAdvert(await gameState(page));
  if (advert) {
    await closeAdvert(page, advert);
    console.log(`    ${advert} over scene ${scene}, closed by its close button`);
  }
  return advert;
}

// The state to aim from, with any advert over the game closed first (unless the target is on it).
async function clearView(page, target) {
  const state = await gameState(page);
  const advert = shownAdvert(state);
  if (!advert || (typeof target === 'string' && target.startsWith(advert))) return state;
  await closeAdvert(page, advert);
  return gameState(page);
}

export async function tap(page, target) {
  const p = await cssPoint(page, worldOf(await clearView(page, target), target));
  await page.touchscreen.tap(p.x, p.y);
}

// A finger put down on the first target and moved through the others, one game frame each
// step, staying down unless `lift`. The game tests every point along each move, so a few
// well-placed points are enough.
export async function drag(page, targets, { lift = true } = {}) {
  const state = await clearView(page, targets[0]);
  const points = [];
  for (const [i, t] of targets.entries()) points.push(await cssPoint(page, worldOf(state, t, i === 0)));
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  await frames(page);
  for (const p of points.slice(1)) {
    await page.touchscreen.touchMove(p.x, p.y);
    await frames(page);
  }
  if (lift) await release(page);
}

export async function moveTo(page, world) {
  const p = await cssPoint(page, world);
  await page.touchscreen.touchMove(p.x, p.y);
  await frames(page);
}

export async function release(page) {
  await page.touchscreen.touchEnd();
  await frames(page);
}

// A screenshot of the canvas, saved and checked to hold a real picture: many colours,
// no loading cover over it.
export async function screenshot(page, outDir, name) {
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).visibility === 'hidden');
  const clip = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.x, y: b.y, width: b.width, height: b.height }; });
  const png = await page.screenshot({ clip, encoding: 'base64' });
  await writeFile(join(outDir, `${name}.png`), Buffer.from(png, 'base64'));
  const colours = await page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const px = c.getImageData(0, 0, bitmap.width, bitmap.height).data, seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
  assert.ok(colours > 500, `${name}.png is nearly blank (${colours} colours)`);
}

export async function step(name, fn) {
  const started = Date.now();
  await fn();
  console.log(`ok  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}
