// How much of the page's wasm the browser compiles before the first frame. Chromium compiles a
// wasm function when it is first called, on the page's own thread: a Chromium trace's
// wasm.CompileLazy events name them, and the wasm's code section gives their sizes. Loads
// build/web/site and build/web/bare-site (or the folders given) into fresh contexts and prints,
// for each, the functions and bytes compiled before its first frame and the time the trace
// gives for it (which follows the machine's load; the bytes do not). Not a test.
// Run by `web/test.sh --compiled [DIR...]`.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { waitInPage, loadingReport } = require('./game-hooks');
const { ROOT, BUILD, CHROMIUM } = require('./places');

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

function leb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (b < 0x80) return [value, at];
  }
}

// The body size of each function the module defines, and how many it imports (function
// indices count the imported ones first).
function functionSizes(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  let imported = 0;
  const sizes = [];
  while (at < bytes.length) {
    const id = bytes[at++];
    let size;
    [size, at] = leb(bytes, at);
    const end = at + size;
    if (id === 2) {
      let count;
      let p;
      [count, p] = leb(bytes, at);
      for (let i = 0; i < count; ++i) {
        for (let name = 0; name < 2; ++name) {
          let n;
          [n, p] = leb(bytes, p);
          p += n;
        }
        const kind = bytes[p++];
        if (kind === 0) {
          ++imported;
          [, p] = leb(bytes, p);
        } else if (kind === 1 || kind === 2) {
          if (kind === 1) ++p;  // the table's element type
          let flags;
          [flags, p] = leb(bytes, p);
          [, p] = leb(bytes, p);
          if (flags & 1) [, p] = leb(bytes, p);
        } else if (kind === 3) {
          p += 2;  // a global's type and mutability
        }
      }
    } else if (id === 10) {
      let count;
      let p;
      [count, p] = leb(bytes, at);
      for (let i = 0; i < count; ++i) {
        let n;
        [n, p] = leb(bytes, p);
        sizes.push(n);
        p += n;
      }
    }
    at = end;
  }
  return { imported, sizes };
}

(async () => {
  const dirs = process.argv.length > 2 ? process.argv.slice(2) : [path.join(BUILD, 'site'), path.join(BUILD, 'bare-site')];
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const traceFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zb-compiled-')), 'trace.json');
  try {
    for (const dir of dirs) {
      const { imported, sizes } = functionSizes(path.join(dir, 'zorbatin.wasm'));
      const host = await start(dir);
      const context = await browser.newContext(PHONE);
      let first = 0;
      try {
        const page = await context.newPage();
        await browser.startTracing(page, { path: traceFile, categories: ['v8.wasm', 'devtools.timeline'] });
        await page.goto(host.url);
        first = await waitInPage(page, `${dir} drew no first frame`, () => window.Module && Module.zbFirstFrame, null,
          { report: loadingReport });
        await browser.stopTracing();
      } finally {
        await context.close();
        await host.close();
      }
      // The page's clock starts at its navigation: what came after the first frame is left out.
      const events = JSON.parse(fs.readFileSync(traceFile, 'utf8')).traceEvents;
      const navigation = events.find((e) => e.name === 'navigationStart');
      const until = navigation ? navigation.ts + first * 1000 : Infinity;
      const compiles = events.filter((e) => e.name === 'wasm.CompileLazy' && e.ts <= until);
      const bytes = compiles.reduce((sum, e) => sum + (sizes[e.args.func_index - imported] || 0), 0);
      const ms = compiles.reduce((sum, e) => sum + e.dur / 1000, 0);
      const all = sizes.reduce((sum, n) => sum + n, 0);
      console.log(`${path.relative(ROOT, dir) || dir}: ${compiles.length} functions, ${bytes} bytes compiled before the ` +
        `first frame (of ${all} bytes of code), ${ms.toFixed(1)} ms in the trace`);
    }
  } finally {
    await browser.close();
    fs.rmSync(path.dirname(traceFile), { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
