// One road of the web build played to the end by touch in the system's Chromium as a phone
// (844 x 390, 19.5:9, pixel ratio 3), as a child plays it: the privacy notice, the catalogue,
// choosing the material (both cloths), ironing (both), measuring, cutting, stitching and the
// decoration, then Home through the celebration to the main menu, where the finished dress
// hangs on the rack; after a reload it is still there and the wardrobe page shows it.
// Usage: node roads_test.mjs maxi|saree BUNDLE_DIR OUT_DIR   (exit 77: no bundle to test)
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { needBundleAndDriver } from './prerequisites.mjs';

const [roadName, bundleDir, outDir] = process.argv.slice(2);
if (!['maxi', 'saree'].includes(roadName) || !bundleDir || !outDir) {
  console.error('usage: roads_test.mjs maxi|saree BUNDLE_DIR OUT_DIR');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
needBundleAndDriver(bundleDir);
const { gameState, launchBrowser, phonePage, serveBundle } = await import('./browser.mjs');
const { aimOf, arrive, drag, find, frames, moveTo, release, screenshot, settled, shown, step, tap, until } = await import('./touch.mjs');

const sceneFile = async (name) => JSON.parse(await readFile(join(here, '..', '..', 'assets', 'scenes', `${name}.json`), 'utf8'));
const near = (a, b) => Math.abs(a - b) < 0.01;
const tintOf = (state, path) => find(state, path)?.tint;
const alphaOf = (state, path) => parseInt(tintOf(state, path).slice(7, 9), 16);

// What differs between the roads: the dress picked, its two colours, the scenes of its own,
// the pieces to sew, the cloth fed through the machine, and the
// decoration's taps with the part each one changes; the maxi's celebration plays out, the
// saree's is skipped by a tap. The maxi is played online, closing each full-screen advert by
// its close button; the saree offline from the catalogue on, from the offline copy, without one.
const ROADS = {
  maxi: {
    dress: 'Canvas/Catalogue/MaxiPage/Maxis/Maxi2', body: '#B39DDBFF', skirt: '#9BE3B5FF',
    measurements: 4, firstMark: 0, cutting: 6, stitching: 7, decoration: 8,
    pieces: ['screen1', 'screen2', 'screen3'],
    seams: ['Screen1/BodyCloth', 'Screen2/BodyCloth'],
    feed: 'Screen3/Cloth',
    decorate: [
      { tap: 'Canvas/Panel/Pages/Page0/Body', part: 'Dress/Bodice', tint: '#FF6F61FF' },
      { tap: 'Canvas/Tabs/Tab2', page: 'Canvas/Panel/Pages/Page2' },
      { tap: 'Canvas/Panel/Pages/Page2/Flowers', part: 'Dress/Sash', tint: '#FF8FB1FF' },
    ],
    figure: { 'Dress/Bodice': '#B39DDBFF', 'Dress/Skirt': '#9BE3B5FF' },
    kept: { part: 'Bodice', tint: '#FF6F61FF' },
    skipCelebration: false,
    offline: false,
  },
  saree: {
    dress: 'Canvas/Catalogue/SareePage/Sarees/Saree2', body: '#1FA99BFF', skirt: '#FF8C42FF',
    measurements: 3, firstMark: 4, cutting: 9, stitching: 10, decoration: 11,
    pieces: ['Saree'],
    seams: ['Screen1/Body'],
    feed: 'Screen2/Cloth',
    decorate: [
      { tap: 'Canvas/Panel/Pages/Page0/Royal/Saree', part: 'Dress/Saree', shows: true },
      { tap: 'Canvas/Tabs/Tab1', page: 'Canvas/Panel/Pages/Page1' },
      { tap: 'Canvas/Panel/Pages/Page1/Body', part: 'Dress/Blouse', tint: '#FF6F61FF' },
      { tap: 'Canvas/Tabs/Tab2', page: 'Canvas/Panel/Pages/Page2' },
      { tap: 'Canvas/Panel/Pages/Page2/Dots', part: 'Dress/Belt', tint: '#6EC6FFFF' },
    ],
    figure: { 'Dress/Blouse': '#1FA99BFF', 'Dress/Skirt': '#FF8C42FF' },
    kept: { part: 'Belt', tint: '#6EC6FFFF' },
    skipCelebration: true,
    offline: true,
  },
};
const road = ROADS[roadName];
const shot = (name) => screenshot(page, outDir, `road_${roadName}_${name}`);

// Scene n reached, its advert (if any) closed; offline none may come.
async function reach(scene) {
  const advert = await arrive(page, scene);
  if (!road.offline) return;
  assert.equal(advert, undefined, `an advert came offline over scene ${scene}`);
  assert.ok(!shown(await gameState(page), 'AdsOverlay/Banner'), `a banner shows offline over scene ${scene}`);
}

async function chooseCloth(colour) {
  let s = await gameState(page);
  assert.equal(tintOf(s, 'Cloths/Cloth6'), colour, 'the cloth on the table takes the dress\'s colour');
  await tap(page, 'Cloths/Cloth6');
  s = await until(page, 'the roll to come for the picked cloth', (st) => near(find(st, 'Roll').position[0], 1.93) && near(find(st, 'Roll').position[1], -2.03));
  assert.equal(tintOf(s, 'Roll'), colour, 'the roll takes the colour of the cloth picked');
  await tap(page, 'Roll');
  await until(page, 'the scissors to come out', (st) => find(st, 'Ciszer').hitbox?.enabled && near(find(st, 'Ciszer').position[0], 2.85));
  await drag(page, ['Ciszer', 'Line']);
  await until(page, 'the cut to finish and Next to show', (st) => shown(st, 'Canvas/Next'), 20000);
}

// The iron scrubbed back and forth over the cloth, a still frame between strokes (holding
// it still ends a stroke), until the creases are gone and Next shows.
async function iron() {
  await until(page, 'the iron to be ready', (s) => find(s, 'Iron').hitbox?.enabled && !shown(s, 'Canvas/Next'));
  await settled(page, 'Iron');
  await drag(page, ['Iron', [1.5, -0.4]], { lift: false });
  let strokes = 0;
  for (let s = await gameState(page); !shown(s, 'Canvas/Next'); s = await gameState(page)) {
    assert.ok(++strokes < 200, `the cloth is still creased after ${strokes} strokes (alpha ${alphaOf(s, 'BodyCloth')})`);
    await moveTo(page, strokes % 2 ? [-1, 0.3] : [1.5, -0.4]);
    await frames(page);
  }
  await release(page);
  assert.equal(alphaOf(await gameState(page), 'BodyCloth'), 0, 'no crease is left');
}

// The paths PARENT/NAME0/LEAF, PARENT/NAME1/LEAF ... in the order of their numbers.
function numbered(state, parent, name, leaf) {
  const pattern = new RegExp(`^${parent}/${name}(\\d+)/${leaf}$`);
  return state.objects.map((o) => o.path.match(pattern)).filter(Boolean)
    .sort((a, b) => Number(a[1]) - Number(b[1])).map((m) => m[0]);
}

// The held piece goes where the finger is: the finger's path that carries the seam's first
// stitch point, then its last, under the needle, from a little before to a little beyond.
function seamPath(state, piece) {
  const at = find(state, piece).position;
  const points = numbered(state, piece, 'Seam', 'Point').map((path) => find(state, path));
  const needle = aimOf(state, state.objects.find((o) => o.path.endsWith('/Needle')).path);
  const under = (o) => [needle[0] - (o.position[0] - at[0]), needle[1] - (o.position[1] - at[1])];
  const [first, last] = [under(points[0]), under(points.at(-1))];
  const len = Math.hypot(last[0] - first[0], last[1] - first[1]), d = [(last[0] - first[0]) / len, (last[1] - first[1]) / len];
  return [[first[0] - 0.2 * d[0], first[1] - 0.2 * d[1]], [last[0] + 0.2 * d[0], last[1] + 0.2 * d[1]]];
}

async function cut(prefix) {
  let s = await until(page, `the chalk over ${prefix}`, (st) => shown(st, prefix) && find(st, 'Chalk').hitbox?.enabled);
  await settled(page, 'Chalk');
  const line = numbered(s, `${prefix}/Cloth`, 'Holder', 'Point');
  assert.ok(line.length > 5, `${prefix} has a line to follow`);
  // A tool on the line follows it to where the finger is, up to two points ahead, so the
  // finger need only touch every other point.
  const aims = line.filter((_, i) => i % 2 === 0 || i === line.length - 1);
  await drag(page, ['Chalk', ...aims]);
  await until(page, 'the scissors to take over', (st) => find(st, 'Ciszer').hitbox?.enabled && !find(st, 'Chalk').hitbox?.enabled);
  await settled(page, 'Ciszer');
  await drag(page, ['Ciszer', ...aims]);
  s = await until(page, `${prefix} to be cut and Next to show`, (st) => shown(st, 'Canvas/Next'));
  assert.ok(!find(s, line.at(-1)).hitbox.enabled, 'the scissors cut to the line\'s end');
}

await mkdir(outDir, { recursive: true });
const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
let page;
try {
  page = await phonePage(browser);

  await step(`the main menu: the privacy notice answered, Play leads to the catalogue${road.offline ? ' offline' : ''}`, async () => {
    await page.goto(server.url);
    await arrive(page, 1);
    await until(page, 'the privacy notice', (s) => shown(s, 'NoticeCanvas/start_privacy_Policy'));
    await settled(page, 'NoticeCanvas/start_privacy_Policy/Panel');
    await tap(page, 'NoticeCanvas/start_privacy_Policy/Panel/OK');
    await until(page, 'the notice to go', (s) => !shown(s, 'NoticeCanvas/start_privacy_Policy'));
    const s = await gameState(page);
    assert.equal(find(s, 'Rack/Hanger0/Spot/Dress(Clone)'), undefined, 'a new player\'s rack is empty');
    if (road.offline) {
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 20000 })
        .catch(() => assert.fail('no service worker keeps an offline copy'));
      await page.setOfflineMode(true);
    }
    await tap(page, 'Canvas/Play');
    await reach(2);
  });

  await step(`the catalogue: the ${roadName} picked, Next`, async () => {
    await tap(page, 'Canvas/Catalogue/Open');
    await until(page, 'the open book', (s) => shown(s, road.dress));
    await settled(page, road.dress);
    await tap(page, road.dress);
    await until(page, 'Next for the picked dress', (s) => shown(s, 'Canvas/Next'));
    await shot('02_catalogue');
    await tap(page, 'Canvas/Next');
    await reach(3);
  });

  await step('choosing the material: a cloth for the body, then one for the skirt', async () => {
    await chooseCloth(road.body);
    await tap(page, 'Canvas/Next');
    const waiting = (await sceneFile('choosing_material')).objects.find((o) => o.name === 'Roll').position[0];
    await until(page, 'the second stage', (s) => !shown(s, 'Canvas/Next') && near(find(s, 'Roll').position[0], waiting));
    await chooseCloth(road.skirt);
    await shot('03_material');
    await tap(page, 'Canvas/Next');
    await reach(4);
  });

  await step('ironing: both cloths smoothed', async () => {
    assert.equal(tintOf(await gameState(page), 'SkirtCloth'), road.body);
    await iron();
    await tap(page, 'Canvas/Next');
    await until(page, 'the skirt cloth', (s) => tintOf(s, 'SkirtCloth') === road.skirt && alphaOf(s, 'BodyCloth') > 0);
    await iron();
    await shot('04_ironed');
    await tap(page, 'Canvas/Next');
    await reach(5);
  });

  await step(`measuring: ${road.measurements} measurements with the tape`, async () => {
    for (let k = 0; k < road.measurements; ++k) {
      await until(page, `the tape for measurement ${k + 1}`, (s) => find(s, 'InchTape').hitbox?.enabled);
      await settled(page, 'InchTape');
      await drag(page, ['InchTape', 'TapeTarget']);
      await until(page, `mark ${k + 1}`, (s) => shown(s, `Marks/Mark${road.firstMark + k}`), 10000);
    }
    await until(page, 'Next after the last measurement', (s) => shown(s, 'Canvas/Next'), 10000);
    await shot('05_measured');
    await tap(page, 'Canvas/Next');
    await reach(road.cutting);
  });

  await step('cutting: the chalk along each line, then the scissors', async () => {
    for (const [i, prefix] of road.pieces.entries()) {
      if (i > 0) {
        await tap(page, 'Canvas/Next');
        await until(page, `${prefix} on the table`, (s) => shown(s, prefix) && !shown(s, 'Canvas/Next'));
      }
      await cut(prefix);
    }
    await shot('06_cut');
    await tap(page, 'Canvas/Next');
    await reach(road.stitching);
  });

  await step('stitching: each piece led past the needle, the last fed through the machine', async () => {
    for (const piece of road.seams) {
      const screen = piece.split('/')[0];
      await until(page, `${screen}`, (s) => shown(s, screen) && !shown(s, 'Canvas/Next') && find(s, piece).hitbox?.enabled);
      await settled(page, piece);
      await drag(page, [piece, ...seamPath(await gameState(page), piece)], { lift: false });
      const s = await until(page, `${piece} sewn`, (st) => shown(st, 'Canvas/Next'), 5000);
      assert.ok(!find(s, piece).hitbox.enabled, `${piece} is finished`);
      // Each stitch draws the thread behind it in white: every segment but the last.
      const threads = numbered(s, piece, 'Seam', 'Thread').map((path) => find(s, path));
      assert.ok(threads.length > 2, `${piece} has a seam`);
      assert.deepEqual(threads.slice(0, -1).map((o) => o.tint), threads.slice(0, -1).map(() => '#FFFFFFFF'), `${piece}'s seam is sewn`);
      await release(page);
      await tap(page, 'Canvas/Next');
    }
    const screen = road.feed.split('/')[0];
    await until(page, `${screen}`, (s) => shown(s, screen) && find(s, road.feed).hitbox?.enabled);
    await drag(page, [road.feed], { lift: false });
    await frames(page, 30);
    await shot('07_feeding');
    const s = await until(page, 'the cloth fed through', (st) => shown(st, 'Canvas/Next'), 20000);
    assert.ok(!find(s, road.feed).hitbox.enabled, 'the machine took the whole cloth');
    await release(page);
    await tap(page, 'Canvas/Next');
    await reach(road.decoration);
  });

  await step('decoration: the dress on the figure in its colours, then decorated', async () => {
    let s = await gameState(page);
    assert.ok(!shown(s, 'Canvas/Home'), 'Home waits for a first decoration');
    for (const [part, tint] of Object.entries(road.figure)) assert.equal(tintOf(s, part), tint, `${part} on the figure is in the dress's colour`);
    await shot('08_dressed');
    for (const d of road.decorate) {
      await tap(page, d.tap);
      if (d.page) await until(page, `${d.page}`, (st) => shown(st, d.page));
      else if (d.shows) await until(page, `${d.part} on the figure`, (st) => shown(st, d.part));
      else await until(page, `${d.part} in ${d.tint}`, (st) => tintOf(st, d.part) === d.tint);
    }
    s = await until(page, 'Home', (st) => shown(st, 'Canvas/Home'));
    await shot('08_decorated');
  });

  await step('Home: the celebration, then the main menu with the dress on the rack', async () => {
    await tap(page, 'Canvas/Home');
    await until(page, 'the celebration', (s) => shown(s, 'CelebrationCanvas/Skip'));
    if (road.skipCelebration) {
      // It lasts 2.5 s; a child's tap anywhere ends it at once.
      const tapped = Date.now();
      await tap(page, [0, 0]);
      await until(page, 'the tap to skip the celebration', (s) => !shown(s, 'CelebrationCanvas/Skip'));
      assert.ok(Date.now() - tapped < 1500, `the celebration went on ${Date.now() - tapped} ms after the tap`);
    } else {
      // The figure turns once on its stand while the confetti rains, and the scene waits.
      // The turn ends with the celebration, so what it shows is checked mid-turn: a
      // busy machine's poll may only see the loading screen after the turn.
      const yaw = (st) => (((find(st, 'Dress')?.rotation[1] ?? 0) % 360) + 360) % 360;
      const turning = await until(page, 'the figure to turn round', (st) => yaw(st) > 20 && yaw(st) < 340);
      assert.ok(shown(turning, 'CelebrationCanvas/Skip') && turning.scene === road.decoration, 'the celebration plays before the game goes on');
      await shot('09_celebration');
    }
    await until(page, 'the loading screen', (s) => s.scene === 0, 10000);
    await reach(1);
    const s = await gameState(page);
    assert.ok(!shown(s, 'NoticeCanvas/start_privacy_Policy'), 'the privacy notice stays answered');
    assert.equal(tintOf(s, `Rack/Hanger0/Spot/Dress(Clone)/${road.kept.part}`), road.kept.tint, 'the decorated dress hangs on the rack');
    await shot('10_home');
  });

  await step('a reload keeps the dress; the wardrobe page puts it on the form', async () => {
    await page.reload();
    await reach(1);
    let s = await until(page, 'the rack', (st) => find(st, 'Rack/Hanger0/Spot/Dress(Clone)'));
    assert.equal(tintOf(s, `Rack/Hanger0/Spot/Dress(Clone)/${road.kept.part}`), road.kept.tint, 'the dress outlived the reload');
    await tap(page, 'Canvas/WardrobeDoor');
    s = await until(page, 'the wardrobe page', (st) => shown(st, 'WardrobeCanvas/Page'));
    assert.equal(tintOf(s, `WardrobeCanvas/Page/Model/Dress(Clone)/${road.kept.part}`), road.kept.tint, 'the form wears the dress');
    await settled(page, 'WardrobeCanvas/Page');
    await shot('11_wardrobe');
    const errors = (await gameState(page)).log.filter((l) => l.startsWith('error: '));
    assert.deepEqual(errors, [], 'the game logged no error');
  });
} catch (e) {
  if (page) await page.screenshot({ path: join(outDir, `road_${roadName}_failure.png`) }).catch(() => {});
  console.error(`FAILED: ${e.stack}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await server.close();
}
