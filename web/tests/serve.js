// A static file server on the loopback address, with the MIME types a browser needs to
// stream-compile WebAssembly, for the browser tests and for trying the page by hand.
// start(dir) -> { url, close(), setRoot(dir), requests }: setRoot serves another folder at the
// same address, as a host does after a new release; requests lists the paths asked for.
// A browser that accepts gzip gets FILE.gz (written by web/build.sh) where it is not older
// than FILE. Every answer may be cached and is checked again on each use (ETag), so a new
// release shows at the next load.
// With an api address (http://127.0.0.1:PORT of a zorbatin-server), the game service's paths
// (/v1/..., /healthz) are passed on to it and every file carries "Server-Timing:
// zorbatin-service", so the page finds the service on its own server.
//   node web/tests/serve.js [DIR] [PORT] [API]    serves DIR (build/web/site) at
//                                                 127.0.0.1:PORT (8000), passing the service to API
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.wav': 'audio/wav',
  '.webmanifest': 'application/manifest+json',
};

// Passes the request on to the game service as it came, and its answer back as it comes.
function pass(api, req, res) {
  const target = new URL(req.url, api);
  const headers = { ...req.headers, host: target.host };
  const out = http.request(target, { method: req.method, headers }, (answer) => {
    res.writeHead(answer.statusCode, answer.headers);
    answer.pipe(res);
  });
  out.on('error', () => {
    if (!res.headersSent) res.writeHead(502, { 'Content-Type': 'application/json' });
    res.end('{"error":"unavailable","message":"The game service does not answer."}');
  });
  req.pipe(out);
}

function start(root, port = 0, api = null) {
  let base = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    requests.push(urlPath);
    if (api && (urlPath.startsWith('/v1/') || urlPath === '/healthz')) {
      pass(api, req, res);
      return;
    }
    let file = path.resolve(base, '.' + urlPath);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (urlPath.endsWith('/')) file = path.join(file, 'index.html');
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    // The page looks for this to use the service on its own server (web/pre.js).
    if (api) headers['Server-Timing'] = 'zorbatin-service';
    let body = file;
    let gz = null;
    try {
      gz = fs.statSync(file + '.gz');
    } catch {}
    if (gz && gz.mtimeMs >= stat.mtimeMs && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = file + '.gz';
      headers['Content-Encoding'] = 'gzip';
    }
    headers.ETag = `"${stat.size}-${Math.floor(stat.mtimeMs)}${body === file ? '' : '-gz'}"`;
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers).end();
      return;
    }
    fs.readFile(body, (err, bytes) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, headers);
      res.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
        setRoot: (dir) => { base = path.resolve(dir); },
      });
    });
  });
}

module.exports = { start };

if (require.main === module) {
  const dir = process.argv[2] || path.join(__dirname, '../../build/web/site');
  const api = process.argv[4] || null;
  start(dir, Number(process.argv[3] || 8000), api).then((s) =>
    console.log(`serving ${dir} at ${s.url}` + (api ? `, the game service from ${api}` : '')));
}
