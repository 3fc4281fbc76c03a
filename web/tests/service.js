'use strict';
// The game service's own server for the browser tests: a zorbatin-server on a free loopback
// port and a database in `dir`, from the debug build (web/test.sh) or ZB_GAMES_SERVER_BINARY.
const path = require('node:path');
const net = require('node:net');
const { spawn } = require('node:child_process');

const SERVER = process.env.ZB_GAMES_SERVER_BINARY ||
  path.join(path.resolve(__dirname, '../..'), 'build/debug/server/zorbatin-server');

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Resolves once it takes connections, to { url, child }.
async function startService(dir) {
  const port = await freePort();
  const child = spawn(SERVER, ['--port', String(port), '--database', path.join(dir, 'service.db'),
    '--rate-signup', '100/100', '--no-request-log'], { stdio: 'ignore' });
  const deadline = Date.now() + 15000;
  for (;;) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.destroy(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (up) return { url: `http://127.0.0.1:${port}`, child };
    if (Date.now() > deadline || child.exitCode !== null) throw new Error('zorbatin-server did not start');
    await new Promise((r) => setTimeout(r, 50));
  }
}

module.exports = { SERVER, startService };
