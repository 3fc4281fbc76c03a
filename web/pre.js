// Part of the generated zorbatin.js, ahead of the runtime. The data folder (preferences and
// the local leaderboard) is an in-memory folder mirrored to the browser's IndexedDB: read back
// before main() runs, written back after every save (Module.zbFlush, called by the game).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var DATA_DIR = '/data';
  var ready = false;   // until the stored copy is read back, a flush would erase it
  var busy = false;    // one write at a time, in order
  var again = false;   // a save arrived during a write: write once more after it
  var lastStamp = 0;

  // IndexedDB takes a file whose time differs from the stored copy's; two saves in the same
  // millisecond would look unchanged, so every write gives every file a newer time.
  function touchAll(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) {
        touchAll(path);
      } else if (FS.isFile(mode)) {
        lastStamp = Math.max(Date.now(), lastStamp + 1);
        FS.utime(path, lastStamp, lastStamp);
      }
    });
  }

  function flush() {
    if (!ready) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    touchAll(DATA_DIR);
    // One IndexedDB transaction for all changes: the store keeps the old set or the new one.
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.warn('Zorbatin: could not store the game data in this browser: ' + error);
      else Module['zbFlushes'] = (Module['zbFlushes'] || 0) + 1;
      if (again) {
        again = false;
        flush();
      }
    });
  }
  Module['zbFlush'] = flush;

  FS.mkdir(DATA_DIR);
  FS.mount(IDBFS, {}, DATA_DIR);
  addRunDependency('zorbatin-data');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (some private modes) the game still runs, forgetting on reload.
    if (error) console.warn('Zorbatin: no stored game data in this browser: ' + error);
    ready = !error;
    removeRunDependency('zorbatin-data');
  });

  // Assets the first frame does not need (the tutorial slides, the sounds), fetched once it is
  // drawn and written where the game reads its assets; the game is told when they are all there.
  Module['zbFetchLater'] = function () {
    if (!Module['zbFirstFrame']) Module['zbFirstFrame'] = performance.now();  // for web/tests/first-frame.js
    if (Module['zbLater']) return;
    Module['zbLater'] = 'loading';
    fetch('later.txt')
      .then(function (r) { return r.ok ? r.text() : ''; })
      .then(function (list) {
        var names = list.split('\n').filter(function (n) { return n; });
        return Promise.all(names.map(function (name) {
          return fetch(name).then(function (r) {
            if (!r.ok) throw new Error(name + ': ' + r.status);
            return r.arrayBuffer();
          }).then(function (bytes) {
            var path = '/assets/' + name;
            var dir = path.substring(0, path.lastIndexOf('/'));
            try { FS.mkdirTree(dir); } catch (e) {}
            FS.writeFile(path, new Uint8Array(bytes));
          });
        }));
      })
      .then(function () {
        Module['zbLater'] = 'loaded';
        Module['_ZbAssetsArrived']();
      })
      .catch(function (error) {
        Module['zbLater'] = 'failed';
        console.warn('Zorbatin: could not load the tutorial pictures and sounds: ' + error);
      });
  };

  // Ask the browser not to evict the store under storage pressure; it may say no.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  // A phone may end a hidden tab without warning.
  addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
});

// A hidden tab gets no frames, so the game cannot silence itself there: the page does, and
// lets the sound go on when the tab is shown again. (SDL resumes a context the browser held
// back on the first tap or key.)
document.addEventListener('visibilitychange', function () {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!audio) return;
  var change = document.visibilityState === 'hidden' ? audio.suspend() : audio.resume();
  if (change && change.catch) change.catch(function () {});
});
