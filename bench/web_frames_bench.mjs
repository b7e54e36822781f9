// Frames in the browser on a phone-class processor: plays both roads (the maxi, then the
// saree, as tests/scripts/dresses/*.play play them) by touch in headless Chromium as a phone
// (844 x 390, pixel ratio 3), with the CPU unthrottled and throttled 4x, and reports for
// every scene change the longest frame and the median frame around it (from half a second
// before the change to three seconds after), and the median of the whole play.
// Targets: no frame over 50 ms at any change, median within 17 ms, at both rates.
// Usage: node bench/web_frames_bench.mjs [BUNDLE_DIR] [RATES] [SECONDS]
//   RATES: 1,4 unless given; SECONDS: the longest a play may take at each rate (it stops there
//   and reports the changes it reached; none unless given)
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { launchBrowser, PHONE, serveBundle } from '../tests/web/browser.mjs';

const bundleDir = process.argv[2] || 'build-web/bundle';
const rates = (process.argv[3] || '1,4').split(',').map(Number);
const limitMs = Number(process.argv[4] || 0) * 1000;
const roads = ['tests/scripts/dresses/maxi.play', 'tests/scripts/dresses/saree.play'];
const TARGET = { longestMs: 50, medianMs: 17 };
const PLAY = { width: 11.25, height: 7.5 };  // world units the camera always shows, y up
const ADVERTS = ['Interstitial', 'AppOpen', 'RewardedInterstitial', 'Rewarded'].map((n) => `AdsOverlay/${n}`);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };

// Every animation frame's time and the scene it showed, recorded in the page from its start.
function recordFrames() {
  window.thimbleFrames = [];
  const tick = (t) => {
    const scene = window.Module && Module.calledRun && Module._thimble_scene ? Module._thimble_scene() : -1;
    window.thimbleFrames.push(t, scene);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// A road's script played by touch, one game frame per input line, as the script runner would.
class Player {
  constructor(page, deadline) { this.page = page; this.deadline = deadline; this.held = null; this.warnings = []; }

  state() { return this.page.evaluate(() => JSON.parse(Module.ccall('thimble_state', 'string', [], []))); }
  frames() { return this.page.evaluate(() => Module._thimble_frames()); }
  async nextFrames(n = 1) {
    const until = (await this.frames()) + n;
    while ((await this.frames()) < until) await sleep(2);
  }

  async view() {
    if (!this.rect) this.rect = await this.page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; });
    const r = this.rect, aspect = r.w / r.h;
    const v = aspect >= PLAY.width / PLAY.height ? { w: PLAY.height * aspect, h: PLAY.height } : { w: PLAY.width, h: PLAY.width / aspect };
    return { r, v };
  }
  async css([x, y]) {
    const { r, v } = await this.view();
    return { x: r.x + (x / v.w + 0.5) * r.w, y: r.y + (0.5 - y / v.h) * r.h };
  }
  // An object's aim: the centre of its hit box, else its position.
  async aim(path, state) {
    state = state || await this.state();
    const o = state.objects.find((ob) => ob.path === path);
    if (!o) throw new Error(`no object ${path}`);
    if (o.hitbox) return [(o.hitbox.min[0] + o.hitbox.max[0]) / 2, (o.hitbox.min[1] + o.hitbox.max[1]) / 2];
    return o.position;
  }
  // TARGETs: "X Y" in world units or an object's path; a trailing lone number is seconds.
  async targets(args) {
    const points = [];
    let seconds = null;
    for (let i = 0; i < args.length; ++i) {
      const n = Number(args[i]);
      if (!Number.isNaN(n) && i + 1 < args.length && !Number.isNaN(Number(args[i + 1]))) { points.push([n, Number(args[++i])]); continue; }
      if (!Number.isNaN(n) && i + 1 === args.length) { seconds = n; break; }
      points.push(await this.aim(args[i]));
    }
    return { points, seconds };
  }

  async down(p) { const c = await this.css(p); await this.page.touchscreen.touchStart(c.x, c.y); this.held = p; await this.nextFrames(); }
  async to(p) { const c = await this.css(p); await this.page.touchscreen.touchMove(c.x, c.y); this.held = p; await this.nextFrames(); }
  async up() { if (this.held) await this.page.touchscreen.touchEnd(); this.held = null; await this.nextFrames(); }
  // Moves along the points in per-frame steps, each leg taking `seconds` of real time.
  async glide(points, seconds) {
    for (let leg = 1; leg < points.length; ++leg) {
      const [a, b] = [points[leg - 1], points[leg]], start = Date.now();
      for (let t = 0; t < 1;) {
        t = Math.min(1, (Date.now() - start) / 1000 / seconds);
        await this.to([a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t]);
      }
    }
  }
  async scene(n) {
    const end = Date.now() + 30000;
    while (Date.now() < end) {
      if ((await this.page.evaluate(() => Module._thimble_scene())) === n) return;
      await sleep(20);
    }
    this.warnings.push(`scene ${n} did not come`);
    console.error(`warning: scene ${n} did not come`);
  }

  async line(text, folder) {
    const [cmd, ...args] = text.trim().split(/\s+/);
    switch (cmd) {
      case 'wait': return sleep(Number(args[0]) * 1000);
      case 'frames': return this.nextFrames(Number(args[0]));
      case 'press': return this.down((await this.targets(args)).points[0]);
      case 'move': return this.to((await this.targets(args)).points[0]);
      case 'release': return this.up();
      case 'tap': case 'click': { const p = (await this.targets(args)).points[0]; await this.down(p); return this.up(); }
      case 'drag': case 'path': {
        const { points, seconds } = await this.targets(args);
        await this.down(points[0]);
        return this.glide(points, seconds ?? 0.5);
      }
      case 'back': await this.page.keyboard.press('Escape'); return this.nextFrames();
      case 'network': return this.page.setOfflineMode(args[0] === '0');
      case 'ad': {  // ad close: the child closes the advert on screen
        const s = await this.state();
        const shown = ADVERTS.find((p) => s.objects.find((o) => o.path === p)?.active);
        if (shown) { const p = await this.aim(`${shown}/Close`, s); await this.down(p); await this.up(); }
        return;
      }
      case 'play': return this.play(join(folder, args[0]));
      case 'expect': if (args[0] === 'scene') return this.scene(Number(args[1])); return;  // the rest is the tests' part
      default: return;  // screenshot, dump, comments: nothing to play
    }
  }
  async play(file) {
    console.error(`playing ${file}`);
    const lines = (await readFile(file, 'utf8')).split('\n');
    for (const [i, text] of lines.entries()) {
      if (!text.trim() || text.trim().startsWith('#')) continue;
      if (Date.now() > this.deadline) {
        this.warnings.push(`stopped at ${file}:${i + 1}, out of time`);
        return;
      }
      try {
        await this.line(text, dirname(file));
      } catch (e) {  // play goes on: the frames are what is measured
        this.warnings.push(`${file}:${i + 1}: ${text.trim()}: ${e.message}`);
        console.error(`warning: ${this.warnings.at(-1)}`);
      }
    }
  }
}

// Frames from the page's record: [{ t, ms, scene }], ms being the time since the frame before.
async function framesOf(page) {
  const flat = await page.evaluate(() => window.thimbleFrames);
  const out = [];
  for (let i = 2; i < flat.length; i += 2) out.push({ t: flat[i], ms: flat[i] - flat[i - 2], scene: flat[i + 1] });
  return out;
}

function changes(frames) {
  const found = [];
  for (let i = 1; i < frames.length; ++i) {
    const [a, b] = [frames[i - 1].scene, frames[i].scene];
    if (a !== b && a >= 0 && b >= 0) found.push({ from: a, to: b, t: frames[i].t });
  }
  for (const c of found) {
    const around = frames.filter((f) => f.t >= c.t - 500 && f.t <= c.t + 3000).map((f) => f.ms);
    c.longest = Math.max(...around);
    c.median = median(around);
  }
  return found;
}

async function run(browser, url, rate) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(recordFrames);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const started = Date.now();
  const player = new Player(page, limitMs ? started + limitMs : Infinity);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await player.scene(1);
  await sleep(1500);  // the notice pops in
  await player.line('click NoticeCanvas/start_privacy_Policy/Panel/OK', '.');
  for (const road of roads) await player.play(resolve(road));
  if (Date.now() < player.deadline) await player.scene(1);
  const frames = await framesOf(page);
  await context.close();
  return { rate, frames, changes: changes(frames), warnings: player.warnings, seconds: (Date.now() - started) / 1000 };
}

const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
try {
  for (const rate of rates) {
    const r = await run(browser, server.url, rate);
    const all = median(r.frames.map((f) => f.ms));
    const worst = Math.max(...r.changes.map((c) => c.longest));
    console.log(`\n### CPU throttled ${rate}x: ${r.changes.length} scene changes, ${r.frames.length} frames in ${r.seconds.toFixed(0)} s`);
    console.log('\n| Change | Longest frame | Median frame |\n|---|---|---|');
    for (const c of r.changes) console.log(`| ${c.from} -> ${c.to} | ${c.longest.toFixed(1)} ms${c.longest > TARGET.longestMs ? ' (over)' : ''} | ${c.median.toFixed(1)} ms |`);
    console.log(`\nlongest frame at a change ${worst.toFixed(1)} ms (target ${TARGET.longestMs}: ${worst <= TARGET.longestMs ? 'met' : 'MISSED'}); ` +
      `median frame of the play ${all.toFixed(1)} ms (target ${TARGET.medianMs}: ${all <= TARGET.medianMs ? 'met' : 'MISSED'})`);
    for (const w of r.warnings) console.log(`warning: ${w}`);
  }
} finally {
  await browser.close();
  await server.close();
}
