// The web build speaks the browser's language: the page's navigator.languages picks the
// texts (English when none of them has a file), and Hindi is drawn with its Devanagari face.
// Usage: node language_test.mjs BUNDLE_DIR OUT_DIR   (exit 77: nothing to test)
import assert from 'node:assert/strict';
import { needBundle } from './need_bundle.mjs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';

const [bundleDir, outDir] = process.argv.slice(2);
needBundle(bundleDir);
const { gameState, launchBrowser, phonePage, serveBundle } = await import('./browser.mjs');

const HEADING = 'NoticeCanvas/start_privacy_Policy/Panel/Heading';
const cases = [
  { languages: ['hi-IN', 'en-US'], heading: 'बड़ों के लिए', shot: 'notice_hi.png' },
  { languages: ['ja-JP', 'de-AT', 'en'], heading: 'Für Erwachsene' },
  { languages: ['ja-JP'], heading: 'For grown-ups' },
];

await mkdir(outDir, { recursive: true });
const server = await serveBundle(bundleDir);
const browser = await launchBrowser();
try {
  for (const c of cases) {
    const context = await browser.createBrowserContext();  // nothing stored from the visit before
    const page = await phonePage(context);
    await page.evaluateOnNewDocument((languages) => {
      Object.defineProperty(navigator, 'languages', { get: () => languages });
      Object.defineProperty(navigator, 'language', { get: () => languages[0] });
    }, c.languages);
    await page.goto(server.url);
    const end = Date.now() + 30000;
    let state = null;
    while (Date.now() < end) {
      state = await gameState(page);
      if (state && state.scene === 1 && state.objects.find((o) => o.path === HEADING)?.active) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    const heading = state && state.objects.find((o) => o.path === HEADING);
    assert.ok(heading, `the notice came up for ${c.languages}`);
    assert.equal(heading.text, c.heading, `the notice's heading for ${c.languages}`);
    assert.deepEqual(state.log.filter((l) => l.startsWith('error: ')), [], `no errors for ${c.languages}`);
    if (c.shot) {
      await new Promise((r) => setTimeout(r, 500));  // the panel's fade has ended
      await page.screenshot({ path: join(outDir, c.shot) });
    }
    await context.close();
  }
  console.log('ok  the browser\'s languages pick the texts, with English behind them');
} finally {
  await browser.close();
  await server.close();
}
