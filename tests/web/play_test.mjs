// Plays the web build in the system's Chromium as a child would on a phone, by touch only:
// loading screen, main menu, privacy OK, the grown-up check answered on its number pad, play, catalogue, a dress, Next, choosing the material
// (a cloth picked, the roll unrolled, the scissors dragged onto the line). Then a reload must
// keep the privacy choice, an offline reload must still reach the menu, and a new build must
// replace the old offline copy.
// Usage: node play_test.mjs BUNDLE_DIR OUT_DIR   (exit 77: no bundle to test)
import assert from 'node:assert/strict';
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { needBundleAndDriver } from './prerequisites.mjs';

const [bundleDir, outDir] = process.argv.slice(2);
if (!bundleDir || !outDir) { console.error('usage: play_test.mjs BUNDLE_DIR OUT_DIR'); process.exit(2); }
const here = dirname(fileURLToPath(import.meta.url));
needBundleAndDriver(bundleDir);
const { gameState, launchBrowser, phonePage, PHONE, serveBundle } = await import('./browser.mjs');
const { arrive, drag, find, frames, screenshot: shot, settled, shown, sleep, step, tap, until } = await import('./touch.mjs');
const screenshot = (page, name) => shot(page, outDir, name);

// Two fingers spread apart on the letterbox bar, as a child zooming a picture would.
async function pinch(page) {
  const cdp = await page.createCDPSession();
  const fingers = (d) => [{ x: 60, y: 195 - d, id: 1 }, { x: 60, y: 195 + d, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
  for (let d = 60; d <= 180; d += 30) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
    await sleep(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

await mkdir(outDir, { recursive: true });
// A copy of the bundle, so that a new build can be put in its place while the page runs.
const served = await mkdtemp(join(tmpdir(), 'thimble-web-'));
await cp(bundleDir, served, { recursive: true });
const server = await serveBundle(served);
const browser = await launchBrowser();
let page;
try {
  page = await phonePage(browser);

  await step('the page loads into the loading scene, letterboxed at 3:2 and crisp', async () => {
    await page.goto(server.url);
    await until(page, 'the loading scene', (s) => s.scene === 0);
    const c = await page.$eval('#canvas', (el) => ({ w: el.getBoundingClientRect().width, h: el.getBoundingClientRect().height, bw: el.width, bh: el.height }));
    assert.deepEqual([c.w, c.h], [844, 390], 'the canvas fills the whole 844 x 390 (19.5:9) screen');
    assert.deepEqual([c.bw, c.bh], [844 * 2, 390 * 2], 'the canvas draws at the pixel ratio, capped at 2');
    await screenshot(page, 'web_loading');
    await pinch(page);
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, 'a pinch zoomed the page');
  });

  await step('the main menu asks about privacy; OK stores the choice', async () => {
    await until(page, 'the privacy notice on the main menu', (s) => s.scene === 1 && shown(s, 'NoticeCanvas/start_privacy_Policy'));
    await settled(page, 'NoticeCanvas/start_privacy_Policy/Panel');
    await screenshot(page, 'web_menu_notice');
    // Another tab stores a key meanwhile, as its own transaction would; this tab's store must keep it.
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/userdata');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666,
          contents: new TextEncoder().encode('thimble-settings 1\nOtherTab=7\n') }, '/userdata/settings.txt');
        tx.oncomplete = () => { open.result.close(); done(); };
        tx.onerror = () => fail(tx.error);
      };
    }));
    await tap(page, 'NoticeCanvas/start_privacy_Policy/Panel/OK');
    const s = await until(page, 'the notice to go', (st) => !shown(st, 'NoticeCanvas/start_privacy_Policy'));
    assert.equal(s.settings.Privacy, 1);
  });

  await step('the star asks a grown-up: answers typed on the number pad, wrong ones lock the check', async () => {
    await page.evaluate(() => { window.thimbleOpened = []; window.open = (url) => { window.thimbleOpened.push(String(url)); return null; }; });
    const pad = 'GateCanvas/Gate/Panel';
    const product = (st) => { const [a, , b] = find(st, `${pad}/Question`).text.split(' '); return Number(a) * Number(b); };
    // Each key by touch, waiting for the digit to show before the next one.
    const typeAnswer = async (value) => {
      let typed = '';
      for (const digit of String(value)) {
        await tap(page, `${pad}/Key${digit}`);
        typed += digit;
        await until(page, `${typed} on the pad`, (st) => find(st, `${pad}/Entry/Digits`).text === typed);
      }
      await tap(page, `${pad}/OK`);
      await until(page, 'the answer to be taken', (st) => !shown(st, 'GateCanvas/Gate') || find(st, `${pad}/Entry/Digits`).text === '');
    };
    await tap(page, 'Canvas/Rate');
    let s = await until(page, 'the grown-up check', (st) => shown(st, 'GateCanvas/Gate'));
    await settled(page, `${pad}/OK`);
    await screenshot(page, 'web_gate');
    await typeAnswer(product(s));
    s = await gameState(page);
    assert.ok(shown(s, 'GateCanvas/Gate'), 'a second question follows the first');
    await typeAnswer(product(s));
    s = await until(page, 'the check to close', (st) => !shown(st, 'GateCanvas/Gate'));
    assert.deepEqual(await page.evaluate(() => window.thimbleOpened), ['market://details?id=com.thimble.tailor']);
    await tap(page, 'Canvas/Rate');
    s = await until(page, 'the grown-up check again', (st) => shown(st, 'GateCanvas/Gate'));
    await typeAnswer(product(s) + 1);
    await until(page, 'a wrong answer to close the check', (st) => !shown(st, 'GateCanvas/Gate'));
    await tap(page, 'Canvas/Rate');
    await frames(page, 20);
    assert.ok(!shown(await gameState(page), 'GateCanvas/Gate'), 'after a wrong answer the check stays shut');
    assert.equal((await page.evaluate(() => window.thimbleOpened)).length, 1, 'nothing more opened');
  });

  await step('play leads through the loading screen to the catalogue', async () => {
    await tap(page, 'Canvas/Play');
    await until(page, 'the loading screen', (s) => s.scene === 0);
    await arrive(page, 2);
  });

  await step('the catalogue opens, a saree is picked, Next goes on to choosing the material', async () => {
    await tap(page, 'Canvas/Catalogue/Open');
    await until(page, 'the open book', (s) => shown(s, 'Canvas/Catalogue/SareePage/Sarees/Saree3'));
    await settled(page, 'Canvas/Catalogue/SareePage/Sarees/Saree3');
    await tap(page, 'Canvas/Catalogue/SareePage/Sarees/Saree3');
    await until(page, 'the picked saree and Next', (s) => shown(s, 'Canvas/Catalogue/SareePreview') && shown(s, 'Canvas/Next'));
    await settled(page, 'Canvas/Catalogue/SareePreview');
    await screenshot(page, 'web_catalogue');
    await tap(page, 'Canvas/Next');
    await arrive(page, 3);
  });

  await step('a cloth is picked, the roll unrolls it and the scissors are dragged onto the line', async () => {
    const sareeBlue = '#3A5BD9FF';  // the body colour of the saree picked in the catalogue
    assert.equal(find(await gameState(page), 'Cloths/Cloth6').tint, sareeBlue, 'the picked dress tints the cloth');
    await tap(page, 'Cloths/Cloth6');
    let s = await until(page, 'the roll to come for the picked cloth', (st) => {
      const roll = find(st, 'Roll');
      return Math.abs(roll.position[0] - 1.93) < 0.01 && Math.abs(roll.position[1] + 2.03) < 0.01;
    });
    assert.equal(find(s, 'Roll').tint, sareeBlue, 'the roll takes the colour of the cloth picked');
    await tap(page, 'Roll');
    s = await until(page, 'the scissors to come out', (st) => find(st, 'Ciszer').hitbox?.enabled === true
      && Math.abs(find(st, 'Ciszer').position[0] - 2.85) < 0.01);
    await drag(page, ['Ciszer', 'Line']);
    s = await until(page, 'the cut to finish and Next to show', (st) => shown(st, 'Canvas/Next'), 20000);
    assert.equal(s.scene, 3);
    await screenshot(page, 'web_material_cut');
  });

  await step('held portrait, a picture asks to turn the phone; turned back, the game goes on', async () => {
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    const covered = await page.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2).closest('#turn') !== null);
    assert.ok(covered, 'the turn picture covers the game');
    await page.screenshot({ path: join(outDir, 'web_portrait.png') });
    await page.setViewport(PHONE);
    const uncovered = await page.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2).id === 'canvas');
    assert.ok(uncovered, 'the game is uncovered in landscape');
    // The game sees the new size at its next frames, as it would after a child turns the phone.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await tap(page, 'Canvas/Next');
    // The second stage brings the roll back to where the scene file has it wait.
    const scene = JSON.parse(await readFile(join(here, '..', '..', 'assets', 'scenes', 'choosing_material.json'), 'utf8'));
    const waiting = scene.objects.find((o) => o.name === 'Roll').position[0];
    await until(page, 'the second stage of choosing the material',
      (s) => !shown(s, 'Canvas/Next') && Math.abs(find(s, 'Roll').position[0] - waiting) < 0.01);
  });

  await step('a reload keeps the privacy choice and another tab\'s key', async () => {
    await page.reload();
    await until(page, 'the main menu', (s) => s.scene === 1);
    await frames(page, 30);  // the notice would be up by now
    const s = await gameState(page);
    assert.equal(s.settings.Privacy, 1, 'the choice survived the reload');
    assert.equal(s.settings.OtherTab, 7, 'what another tab stored survived this tab\'s writes');
    assert.ok(!shown(s, 'NoticeCanvas/start_privacy_Policy'), 'the privacy notice stays away');
  });

  await step('with the network off, a reload still starts and reaches the menu', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 20000 })
      .catch(() => assert.fail('no service worker controls the page'));
    await page.setOfflineMode(true);
    await page.reload();
    const s = await until(page, 'the main menu offline', (st) => st.scene === 1, 40000);
    await screenshot(page, 'web_menu_offline');
    assert.ok(!shown(s, 'AdsOverlay/Banner'), 'no advert is shown offline');
    await page.setOfflineMode(false);
  });

  await step('a new build replaces the offline copy of the old one', async () => {
    const cacheNames = () => page.evaluate(() => caches.keys());
    const [old] = await cacheNames();
    const sw = join(served, 'sw.js');
    await writeFile(sw, (await readFile(sw, 'utf8')).replace(/version: '[^']*'/, "version: 'next-build'"));
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).join() === 'thimble-next-build', { timeout: 40000 })
      .catch(async () => assert.fail(`caches are ${(await cacheNames()).join(', ')}, was ${old}`));
  });
} catch (e) {
  if (page) await page.screenshot({ path: join(outDir, 'web_failure.png') }).catch(() => {});
  console.error(`FAILED: ${e.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await server.close();
  await rm(served, { recursive: true, force: true });
}
