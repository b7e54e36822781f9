// The browser tests' first step: without a bundle or the browser driver there is nothing to
// test (exit 77, which CTest counts as skipped), unless scripts/test.sh built the bundle and
// so requires the test (THIMBLE_WEB_TEST_REQUIRED). Imports nothing that needs the driver.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export function needBundle(bundleDir) {
  const here = dirname(fileURLToPath(import.meta.url));
  if (bundleDir && existsSync(join(bundleDir, 'index.html')) && existsSync(join(here, 'node_modules', 'puppeteer-core'))) return;
  console.error('no web bundle or no browser driver: build with scripts/web.sh --build-only, run npm ci in ' + here);
  process.exit(process.env.THIMBLE_WEB_TEST_REQUIRED ? 1 : 77);
}
