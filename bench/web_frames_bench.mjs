// Frames in the browser on a phone-class processor: plays both roads (the maxi, then the
// saree, as tests/scripts/dresses/*.play play them) by touch in headless Chromium as a phone
// (844 x 390, pixel ratio 3), with the CPU unthrottled and throttled 4x, and reports for
// every scene change the longest frame and the median frame around it (from half a second
// before the change to three seconds after), and the median of the whole play.
// Targets: no frame over 50 ms at any change, median within 17 ms, at both rates.
// Usage: node bench/web_frames_bench.mjs [BUNDLE_DIR] [RATES] [SECONDS] [--trace FILE]
//   RATES: 1,4 unless given; SECONDS: the longest a play may take at each rate (it stops there
//   and reports the changes it reached; none unless given); --trace FILE records a Chromium
//   performance trace of each play's first minute into FILE-<rate>x.json (see web_trace.mjs).
//
// The page plays the scripts itself, one line per game frame, so no frame waits on a round
// trip to this process: each touch is a TouchEvent on the canvas, handled by the same
// listener as a finger's. The first tap (the privacy notice's OK) is a real touch through the
// DevTools protocol, so the page counts as touched and its sound plays. Lines the page
// cannot play itself (the back key, the network) come from here between the page's runs.
import { readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { launchBrowser, PHONE, serveBundle } from '../tests/web/browser.mjs';
import { ADVERTS, PLAY } from '../tests/web/touch.mjs';

const args = process.argv.slice(2);
const traceAt = args.indexOf('--trace');
const traceFile = traceAt >= 0 ? args.splice(traceAt, 2)[1] : null;
const bundleDir = args[0] || 'build-web/bundle';
const rates = (args[1] || '1,4').split(',').map(Number);
const limitMs = Number(args[2] || 0) * 1000;
const roads = ['tests/scripts/dresses/maxi.play', 'tests/scripts/dresses/saree.play'];
const TARGET = { longestMs: 50, medianMs: 17 };
const TRACE_MS = 60000;
const TRACE_CATEGORIES = [
  'devtools.timeline', 'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame',
  'v8', 'v8.execute', 'disabled-by-default-v8.gc', 'disabled-by-default-v8.cpu_profiler', 'blink.user_timing',
  'gpu', 'viz', 'cc', 'toplevel',
];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };

// Runs in the page before its scripts: every animation frame recorded (its time, the scene it
// showed, what the game's frames and the player cost since the one before), and the player.
// The play area and the advert pages are the browser tests' own (touch.mjs), passed in.
function pageSide({ PLAY, ADVERTS }) {
  const ready = () => window.Module && Module.calledRun && Module._thimble_frame_costs;
  const bench = window.thimbleBench = { record: [], playerMs: 0, warnings: [], done: true };
  let last = [0, 0, 0, 0];
  const tick = (t) => {
    let scene = -1, costs = last;
    if (ready()) {
      scene = Module._thimble_scene();
      const at = Module._thimble_frame_costs() / 8;
      costs = [0, 1, 2, 3].map((i) => Module.HEAPF64[at + i]);
    }
    // time, scene, game frames run, ms in them, ms rasterising, sprites made, ms in the player
    bench.record.push(t, scene, costs[0] - last[0], costs[1] - last[1], costs[2] - last[2], costs[3] - last[3], bench.playerMs);
    last = costs;
    bench.playerMs = 0;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);

  const animationFrame = () => new Promise((r) => requestAnimationFrame(r));
  const gameFrames = () => Module._thimble_frames();
  async function frames(n) {
    const until = gameFrames() + n;
    while (gameFrames() < until) await animationFrame();
  }
  const timed = (work) => { const s = performance.now(); try { return work(); } finally { bench.playerMs += performance.now() - s; } };

  const canvas = () => document.getElementById('canvas');
  const look = (path) => timed(() => JSON.parse(Module.ccall('thimble_aim', 'string', ['string'], [path])));
  function aim(path) {
    const found = look(path);
    if (!found) throw new Error(`no object ${path}`);
    return found;
  }
  // A frame's rate and the clock differ from the script runner's, so an advert may be up where
  // the script met none (the child closes it), and what the script touches first is let come to
  // rest, shown and touchable (as a child waits for it), for a few seconds at most.
  async function settle(words) {
    const advert = ADVERTS.find((p) => look(p)?.[2]);
    if (advert && !words[0].startsWith(advert)) {
      await down(aim(`${advert}/Close`));
      await up();
      await until(() => !look(advert)?.[2], 5000);
    }
    if (!Number.isNaN(Number(words[0]))) return;  // a point, not an object
    const path = words[0];
    let before = null;
    await until(() => {
      const now = look(path), same = JSON.stringify(now) === before;
      before = JSON.stringify(now);
      return now && now[2] && now[3] && same;
    }, 2000);
  }
  // TARGETs: "X Y" in world units or an object's path; a trailing lone number is seconds.
  function targets(words) {
    const points = [];
    let seconds = null;
    for (let i = 0; i < words.length; ++i) {
      const n = Number(words[i]);
      if (!Number.isNaN(n) && i + 1 < words.length && !Number.isNaN(Number(words[i + 1]))) { points.push([n, Number(words[++i])]); continue; }
      if (!Number.isNaN(n) && i + 1 === words.length) { seconds = n; break; }
      points.push(aim(words[i]).slice(0, 2));
    }
    return { points, seconds };
  }
  let held = false;
  function touch(type, [x, y]) {
    const c = canvas(), r = c.getBoundingClientRect(), aspect = r.width / r.height;
    const v = aspect >= PLAY.width / PLAY.height ? { w: PLAY.height * aspect, h: PLAY.height } : { w: PLAY.width, h: PLAY.width / aspect };
    const cx = r.x + (x / v.w + 0.5) * r.width, cy = r.y + (0.5 - y / v.h) * r.height;
    const finger = new Touch({ identifier: 1, target: c, clientX: cx, clientY: cy, pageX: cx, pageY: cy, screenX: cx, screenY: cy, radiusX: 4, radiusY: 4, force: 1 });
    const on = type === 'touchend' ? [] : [finger];
    c.dispatchEvent(new TouchEvent(type, { touches: on, targetTouches: on, changedTouches: [finger], bubbles: true, cancelable: true, composed: true }));
    held = type === 'touchend' ? false : [x, y];
  }
  const down = (p) => { timed(() => touch('touchstart', p)); return frames(1); };
  const to = (p) => { timed(() => touch('touchmove', p)); return frames(1); };
  const up = () => { if (held) timed(() => touch('touchend', held)); return frames(1); };
  // Moves through the points in per-frame steps, `seconds` at 60 frames a second for the
  // whole path, each leg its share by length, as the script runner does.
  async function glide(points, seconds) {
    const length = (a, b) => Math.hypot(b[0] - a[0], b[1] - a[1]);
    let total = 0;
    for (let leg = 1; leg < points.length; ++leg) total += length(points[leg - 1], points[leg]);
    for (let leg = 1; leg < points.length; ++leg) {
      const [a, b] = [points[leg - 1], points[leg]];
      const share = total > 0 ? length(a, b) / total : 1 / (points.length - 1);
      const steps = Math.max(1, Math.round(seconds * share * 60));
      for (let k = 1; k <= steps; ++k) await to([a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps]);
    }
  }
  async function until(test, ms) {
    const end = performance.now() + ms;
    while (performance.now() < end) { if (test()) return true; await animationFrame(); }
    return false;
  }

  async function line(text) {
    const [cmd, ...words] = text.trim().split(/\s+/);
    const at = (w) => timed(() => targets(w));
    switch (cmd) {
      case 'wait': { const end = performance.now() + Number(words[0]) * 1000; return until(() => performance.now() >= end, Infinity); }
      case 'frames': return frames(Number(words[0]));
      case 'press': await settle(words); return down(at(words).points[0]);
      case 'move': return to(at(words).points[0]);
      case 'release': return up();
      case 'tap': case 'click': { await settle(words); const p = at(words).points[0]; await down(p); return up(); }
      case 'drag': case 'path': {
        await settle(words);
        const { points, seconds } = at(words);
        await down(points[0]);
        return glide(points, seconds ?? 0.5 * (points.length - 1));
      }
      case 'ad': {  // ad close: the child closes the advert on screen
        const shown = ADVERTS.find((p) => look(p)?.[2]);
        if (shown) { await down(aim(`${shown}/Close`)); await up(); }
        return;
      }
      case 'expect':  // waited for, to keep in step with the script; the rest is the tests' part
        if (words[0] === 'scene' && !(await until(() => Module._thimble_scene() === Number(words[1]), 30000)))
          throw new Error(`scene ${words[1]} did not come`);
        if (words[0] === 'active' && !(await until(() => (look(words[1])?.[2] ?? false) === (words[2] === 'true'), 10000)))
          throw new Error(`${words[1]} did not become ${words[2] === 'true' ? 'shown' : 'hidden'}`);
        return;
      default: return;  // screenshot, dump: nothing to play
    }
  }
  // Plays [where, text] lines until the deadline (Date.now()); warnings go to bench.warnings.
  bench.play = async (lines, deadline) => {
    bench.done = false;
    for (const [where, text] of lines) {
      if (Date.now() > deadline) { bench.warnings.push(`stopped at ${where}, out of time`); bench.stopped = true; break; }
      bench.at = where;
      try {
        await line(text);
      } catch (e) {  // play goes on: the frames are what is measured
        bench.warnings.push(`${where}: ${text.trim()}: ${e.message}`);
      }
    }
    bench.done = true;
  };
}

// A script's lines with `play` lines replaced by the lines they play: [[file:line, text]].
async function scriptLines(file) {
  const out = [];
  for (const [i, raw] of (await readFile(file, 'utf8')).split('\n').entries()) {
    const text = raw.trim();
    if (!text || text.startsWith('#')) continue;
    const [cmd, name] = text.split(/\s+/);
    if (cmd === 'play') out.push(...await scriptLines(join(dirname(file), name)));
    else out.push([`${file}:${i + 1}`, text]);
  }
  return out;
}

const OUTSIDE = new Set(['back', 'network']);  // played from here, by the DevTools protocol

async function playHere(page, text) {
  const [cmd, arg] = text.split(/\s+/);
  if (cmd === 'back') await page.keyboard.press('Escape');
  if (cmd === 'network') await page.setOfflineMode(arg === '0');
  await page.waitForFunction((n) => Module._thimble_frames() >= n, { polling: 'raf' }, await page.evaluate(() => Module._thimble_frames() + 1));
}

async function play(page, lines, deadline) {
  for (let from = 0; from < lines.length;) {
    if (Date.now() > deadline) return;
    if (OUTSIDE.has(lines[from][1].split(/\s+/)[0])) { await playHere(page, lines[from++][1]); continue; }
    let to = from;
    while (to < lines.length && !OUTSIDE.has(lines[to][1].split(/\s+/)[0])) ++to;
    await page.evaluate((part, end) => { window.thimbleBench.play(part, end); }, lines.slice(from, to), deadline);
    for (let told = Date.now(); !(await page.evaluate(() => window.thimbleBench.done)); await sleep(500))
      if (Date.now() - told > 30000) { told = Date.now(); console.error(`at ${await page.evaluate(() => window.thimbleBench.at)}`); }
    if (await page.evaluate(() => window.thimbleBench.stopped)) return;
    from = to;
  }
}

// Frames from the page's record: [{ t, ms, scene, work, raster, made, player }], ms being the
// time since the frame before and the costs those of the game's frames run in it.
async function framesOf(page) {
  const flat = await page.evaluate(() => window.thimbleBench.record);
  const out = [];
  for (let i = 7; i < flat.length; i += 7)
    out.push({ t: flat[i], ms: flat[i] - flat[i - 7], scene: flat[i + 1], work: flat[i + 3], raster: flat[i + 4], made: flat[i + 5], player: flat[i + 6] });
  return out;
}

function changes(frames) {
  const found = [];
  for (let i = 1; i < frames.length; ++i) {
    const [a, b] = [frames[i - 1].scene, frames[i].scene];
    if (a !== b && a >= 0 && b >= 0) found.push({ from: a, to: b, t: frames[i].t });
  }
  for (const c of found) {
    const around = frames.filter((f) => f.t >= c.t - 500 && f.t <= c.t + 3000);
    c.worst = around.reduce((w, f) => (f.ms > w.ms ? f : w), around[0]);
    c.longest = c.worst.ms;
    c.median = median(around.map((f) => f.ms));
  }
  return found;
}

async function run(browser, url, rate, lines) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(pageSide, { PLAY, ADVERTS });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  let traced = null;
  if (traceFile) {
    traced = `${traceFile}-${rate}x.json`;
    await page.tracing.start({ path: traced, categories: TRACE_CATEGORIES });
    setTimeout(() => page.tracing.stop().catch(() => {}), TRACE_MS).unref();
  }
  const started = Date.now();
  const deadline = limitMs ? started + limitMs : Infinity;
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await page.waitForFunction(() => Module._thimble_scene() === 1, { timeout: 60000 });
  await sleep(1500);  // the notice pops in
  const ok = await page.evaluate(() => JSON.parse(Module.ccall('thimble_aim', 'string', ['string'], ['NoticeCanvas/start_privacy_Policy/Panel/OK'])));
  const box = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; });
  const viewW = 7.5 * box.w / box.h;  // the view is 7.5 units high at this aspect
  await page.touchscreen.tap(box.x + (ok[0] / viewW + 0.5) * box.w, box.y + (0.5 - ok[1] / 7.5) * box.h);
  await play(page, lines, deadline);
  if (Date.now() < deadline) await page.waitForFunction(() => Module._thimble_scene() === 1, { timeout: 30000 }).catch(() => {});
  const frames = await framesOf(page);
  const warnings = await page.evaluate(() => window.thimbleBench.warnings);
  if (traced) await page.tracing.stop().catch(() => {});
  await context.close();
  return { rate, frames, changes: changes(frames), warnings, seconds: (Date.now() - started) / 1000, traced };
}

// A frame's parts: the game's frames in it, and of them the rasterising (a sprite counts where
// it is begun, a large one being made in strips over several frames).
const part = (f) => `${f.ms.toFixed(0)} ms: game ${f.work.toFixed(0)}` +
  (f.raster >= 0.5 || f.made ? `, rasterising ${f.raster.toFixed(0)}${f.made ? ` (${f.made} begun)` : ''}` : '');

const lines = (await Promise.all(roads.map((r) => scriptLines(resolve(r))))).flat();
const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
try {
  for (const rate of rates) {
    const r = await run(browser, server.url, rate, lines);
    const all = median(r.frames.map((f) => f.ms));
    const worst = Math.max(...r.changes.map((c) => c.longest));
    console.log(`\n### CPU throttled ${rate}x: ${r.changes.length} scene changes, ${r.frames.length} frames in ${r.seconds.toFixed(0)} s`);
    console.log('\n| Change | Longest frame | Median frame | The longest: its game frame, rasterising (sprites begun) |\n|---|---|---|---|');
    for (const c of r.changes)
      console.log(`| ${c.from} -> ${c.to} | ${c.longest.toFixed(1)} ms${c.longest > TARGET.longestMs ? ' (over)' : ''} | ${c.median.toFixed(1)} ms | ${part(c.worst)} |`);
    const work = median(r.frames.filter((f) => f.work > 0).map((f) => f.work));
    console.log(`\nlongest frame at a change ${worst.toFixed(1)} ms (target ${TARGET.longestMs}: ${worst <= TARGET.longestMs ? 'met' : 'MISSED'}); ` +
      `median frame of the play ${all.toFixed(1)} ms (target ${TARGET.medianMs}: ${all <= TARGET.medianMs ? 'met' : 'MISSED'}); ` +
      `median game frame ${work.toFixed(1)} ms`);
    if (r.traced) console.log(`trace of the first ${TRACE_MS / 1000} s: ${r.traced}`);
    for (const w of r.warnings) console.log(`warning: ${w}`);
  }
} finally {
  await browser.close();
  await server.close();
}
