// Measures the web bundle: each file's size raw and gzipped, and the time from the page's
// navigation to the first frame the game drew (the page marks it as "thimble-first-frame",
// and "thimble-runtime-ready" when the code and files are in and main() is about to start),
// in headless Chromium as a phone, on a first visit (empty profile) and on a return visit
// (the service worker serves every file).
// Usage: node bench/web_bench.mjs [BUNDLE_DIR] [RUNS]
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, PHONE, serveBundle } from '../tests/web/browser.mjs';

const bundleDir = process.argv[2] || 'build-web/bundle';
const runs = Number(process.argv[3] || 5);
const MB = 1024 * 1024;
const TARGET = { gzipBytes: 8 * MB, firstFrameMs: 1500 };

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const sizes = [];
for (const name of (await readdir(bundleDir)).sort()) {
  const body = await readFile(join(bundleDir, name));
  sizes.push({ name, raw: body.length, gzip: gzipSync(body, { level: 9 }).length });
}
const total = sizes.reduce((t, s) => ({ raw: t.raw + s.raw, gzip: t.gzip + s.gzip }), { raw: 0, gzip: 0 });

console.log('| File | Raw | Gzip -9 |\n|---|---|---|');
for (const s of sizes) console.log(`| \`${s.name}\` | ${kb(s.raw)} | ${kb(s.gzip)} |`);
console.log(`| all ${sizes.length} files | ${(total.raw / MB).toFixed(2)} MiB | ${(total.gzip / MB).toFixed(2)} MiB (target under 8 MiB: ${total.gzip < TARGET.gzipBytes ? 'met' : 'MISSED'}) |`);

async function firstFrame(context, url) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('thimble-first-frame').length, { timeout: 30000 });
  const value = await page.evaluate(() => ({
    ready: performance.getEntriesByName('thimble-runtime-ready')[0].startTime,
    frame: performance.getEntriesByName('thimble-first-frame')[0].startTime,
  }));
  // The service worker has the files once it is active; a return visit needs it.
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
  await page.close();
  return value;
}

const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
const first = [], again = [];
try {
  // A browser's very first page also pays for starting its renderer; that run is not counted.
  const warmUp = await browser.createBrowserContext();
  await firstFrame(warmUp, server.url);
  await warmUp.close();
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();  // an empty profile each run
    first.push(await firstFrame(context, server.url));
    again.push(await firstFrame(context, server.url));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;
const row = (name, visits) => {
  const frames = visits.map((v) => v.frame), ready = visits.map((v) => v.ready);
  return `| ${name} | ${ms(median(frames))} | ${ms(Math.min(...frames))}-${ms(Math.max(...frames))} | ${ms(median(ready))} | ${median(frames) <= TARGET.firstFrameMs ? 'met' : 'MISSED'} |`;
};
console.log(`\n| Page load to first frame (${runs} runs) | Median | Range | Of which until main() starts (median) | Target 1.5 s |\n|---|---|---|---|---|`);
console.log(row('first visit, from the server', first));
console.log(row('return visit, from the service worker', again));
