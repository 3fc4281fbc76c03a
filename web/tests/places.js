// Where the browser tests and measures find the built pages, put their screenshots and find
// the browser: one place, each overridable from the environment as web/test.sh does.
'use strict';
const path = require('node:path');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = process.env.WEB_BUILD_DIR || path.join(ROOT, 'build/web');
const SHOTS = process.env.WEB_SHOTS_DIR || path.join(ROOT, 'build/web-test/shots');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

module.exports = { ROOT, BUILD, SHOTS, CHROMIUM };
