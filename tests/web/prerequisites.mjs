// What a browser test needs before it starts the browser: a built bundle and the driver. It
// imports nothing outside node, so it can say what is missing when the driver is not installed.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// Exits when either is missing: 77 (skipped) for a developer, 1 when the test command requires the test.
export function needBundleAndDriver(bundleDir) {
  const missing = !existsSync(join(bundleDir, 'index.html'))
    ? `no web bundle in ${bundleDir}: build it with scripts/web.sh --build-only`
    : !existsSync(join(here, 'node_modules', 'puppeteer-core'))
      ? `no browser driver: run npm ci in ${here}`
      : null;
  if (!missing) return;
  console.error(missing);
  process.exit(process.env.THIMBLE_WEB_TEST_REQUIRED ? 1 : 77);
}
