// Keeps this build's files in the browser, so the page starts and plays offline after the
// first visit. Written by web/service-worker.cmake: the list holds every file of the build
// with its SHA-256, and the cache is named after them, so a new build gets a new cache.
'use strict';
const VERSION = '@ZB_SW_VERSION@';
const FILES = new Map([
@ZB_SW_FILES@]);
const CACHE = 'zorbatin-' + VERSION;
const SCOPE = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function matches(response, sha256) {
  if (!response.ok) return false;
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return hex(digest) === sha256;
}

// A file of exactly this build: a server caught half-way through an update fails the check.
// On a first visit the copy the page itself has just loaded is taken from the browser's cache
// when it is the right one, so nothing is downloaded twice. An update asks the host for every
// file: the page that runs was served by the old worker, and the host's files are what count.
async function fetchChecked(name, sha256, firstVisit) {
  // The page itself came as the folder's address.
  for (const url of firstVisit ? (name === 'index.html' ? ['./', name] : [name]) : []) {
    try {
      const cached = await fetch(new Request(url, { cache: 'only-if-cached', mode: 'same-origin' }));
      if (await matches(cached, sha256)) return cached;
    } catch (error) {
      // Not in the browser's cache: fetched below.
    }
  }
  const response = await fetch(new Request(name, { cache: 'no-store' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  if (!(await matches(response, sha256))) throw new Error(`${name} is not the file of build ${VERSION}`);
  return response;
}

// Everything is fetched and checked before anything is stored: a failed update leaves the
// cache of the build that runs now untouched, and that build keeps serving the page.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const firstVisit = !(await caches.keys()).some((name) => name.startsWith('zorbatin-'));
    const fetched = await Promise.all(
      Array.from(FILES, async ([name, sha256]) => [name, await fetchChecked(name, sha256, firstVisit)]));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('zorbatin-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page switches to a waiting build only once it has loaded all of its own files, so no
// page ever mixes the files of two builds. Kept alive until the switch is made.
self.addEventListener('message', (event) => {
  if (event.data === 'zorbatin-take-over') event.waitUntil(self.skipWaiting());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return;
  const name = request.mode === 'navigate' ? 'index.html' : url.pathname.slice(SCOPE.pathname.length);
  if (!FILES.has(name)) return;
  // Read without opening: opening a cache that a newer build has just deleted would make it
  // again, empty, and leave it behind.
  event.respondWith((async () => (await caches.match(name, { cacheName: CACHE })) || fetch(request))());
});
