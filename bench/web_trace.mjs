// Where a page's long frames go: reads a Chromium performance trace (web_frames_bench.mjs
// --trace FILE writes one per rate) and breaks the longest frames of the game's page down by
// what ran on its main thread and in the GPU process meanwhile.
// Usage: node bench/web_trace.mjs TRACE.json [FRAMES]   (FRAMES: how many of the longest, 8)
import { readFile } from 'node:fs/promises';

const [file, count = '8'] = process.argv.slice(2);
if (!file) {
  console.error('usage: node bench/web_trace.mjs TRACE.json [FRAMES]');
  process.exit(2);
}
const trace = JSON.parse(await readFile(file, 'utf8'));
const events = Array.isArray(trace) ? trace : trace.traceEvents;

// Threads by name; the page's main thread is the renderer main thread that ran its animation frames.
const names = new Map();
for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
const thread = (e) => `${e.pid}:${e.tid}`;
// A frame begins with the main thread's BeginMainFrame, which runs the page's animation callbacks.
const fired = events.find((e) => e.name === 'FireAnimationFrame' && e.ph === 'X');
if (!fired) {
  console.error(`${file}: no animation frames in the trace`);
  process.exit(1);
}
const main = thread(fired);
const frames = events.filter((e) => e.name === 'ProxyMain::BeginMainFrame' && e.ph === 'X' && thread(e) === main);
const gpu = [...names].filter(([, n]) => n === 'CrGpuMain' || n === 'VizCompositorThread').map(([k]) => k);

// Time (ms) in the events of each name on these threads between two times; an event inside
// another counts in both (a task's total and its parts).
function spent(threads, from, to) {
  const by = new Map();
  for (const e of events) {
    if (e.ph !== 'X' || !threads.includes(thread(e)) || e.ts + e.dur < from || e.ts > to) continue;
    const ms = (Math.min(to, e.ts + e.dur) - Math.max(from, e.ts)) / 1000;
    by.set(e.name, (by.get(e.name) || 0) + ms);
  }
  return [...by].sort((a, b) => b[1] - a[1]);
}

const starts = frames.map((f) => f.ts).sort((a, b) => a - b);
const gaps = [];
for (let i = 1; i < starts.length; ++i) gaps.push({ from: starts[i - 1], to: starts[i], ms: (starts[i] - starts[i - 1]) / 1000 });
const sorted = [...gaps].sort((a, b) => a.ms - b.ms);
console.log(`${file}: ${frames.length} animation frames, median ${sorted[Math.floor(sorted.length / 2)].ms.toFixed(1)} ms`);
const at0 = starts[0];
for (const g of [...gaps].sort((a, b) => b.ms - a.ms).slice(0, Number(count))) {
  console.log(`\nframe at ${((g.from - at0) / 1e6).toFixed(2)} s: ${g.ms.toFixed(1)} ms`);
  const show = (label, list) => console.log(`  ${label}: ${list.slice(0, 7).map(([n, ms]) => `${n} ${ms.toFixed(1)}`).join(', ') || 'nothing'}`);
  show('page main thread', spent([main], g.from, g.to));
  show('GPU process', spent(gpu, g.from, g.to));
}
