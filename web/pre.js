// Part of the generated zorbatin.js, ahead of the runtime. The data folder (preferences and
// the local leaderboard) is an in-memory folder mirrored to the browser's IndexedDB: read back
// before the game opens it, written back after every save (Module.zbFlush, called by the game).
// Opening the database takes a while on a first visit (it is created then): it is opened here,
// as the script starts, while the wasm compiles, the way IDBFS opens it (its name is the folder,
// its version and store are IDBFS's own), and handed to IDBFS before the read back.
var zbDataDb = (function () {
  try {
    var request = indexedDB.open('/data', 21);
    return new Promise(function (resolve) {
      request.onupgradeneeded = function (e) {
        var db = e.target.result;
        var store = db.objectStoreNames.contains('FILE_DATA')
          ? e.target.transaction.objectStore('FILE_DATA') : db.createObjectStore('FILE_DATA');
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function (e) { e.preventDefault(); resolve(null); };
      request.onblocked = function () { resolve(null); };
    });
  } catch (e) {
    return Promise.resolve(null);  // IDBFS then meets the same refusal and says so
  }
})();

// The game service of the server this page came from, when it serves one: such a server says so
// on the page itself with "Server-Timing: zorbatin-service" (web/tests/serve.js beside a service),
// which the page reads from its own navigation, asking nothing of the network: a plain host, or
// none at all offline, sees no request (src/backend/web/web_http.cpp reads the answer).
Module['zbGamesServer'] = '';
try {
  var zbNavigation = performance.getEntriesByType('navigation')[0];
  if (zbNavigation && zbNavigation.serverTiming &&
      zbNavigation.serverTiming.some(function (t) { return t.name === 'zorbatin-service'; })) {
    Module['zbGamesServer'] = location.origin;
  }
} catch (e) {
}

// One tab holds the store, as one window holds the desktop's data folder: a second tab plays on
// but saves nothing, and takes over when the first one goes. A Web Lock where the browser has
// them (released by the browser when the tab closes or crashes); elsewhere a claim in
// localStorage that its holder renews, taken over once it is older than a hidden tab's
// throttled timers could leave it. Resolves to whether this tab holds the store now;
// takeOver() runs if it comes to hold it later.
function zbClaimStore(takeOver) {
  var NAME = 'zorbatin-store';
  var forever = function () { return new Promise(function () {}); };
  if (navigator.locks && navigator.locks.request) {
    return new Promise(function (resolve) {
      navigator.locks.request(NAME, { ifAvailable: true }, function (lock) {
        resolve(!!lock);
        if (lock) return forever();
        navigator.locks.request(NAME, function () {
          takeOver();
          return forever();
        });
        return null;
      }).catch(function () { resolve(true); });
    });
  }
  var BEAT = 2000;
  var STALE = 180000;
  var me = String(Math.random()) + Date.now();
  var storage;
  try {
    storage = window.localStorage;
    storage.getItem(NAME);
  } catch (e) {
    return Promise.resolve(true);  // nowhere to keep a claim: this tab is on its own
  }
  function holder() {
    try { return JSON.parse(storage.getItem(NAME)); } catch (e) { return null; }
  }
  function free() {
    var h = holder();
    return !h || h.id === me || !(Date.now() - h.time < STALE);
  }
  function hold() {
    var beat = function () { storage.setItem(NAME, JSON.stringify({ id: me, time: Date.now() })); };
    beat();
    setInterval(beat, BEAT);
    addEventListener('pagehide', function () {
      var h = holder();
      if (h && h.id === me) storage.removeItem(NAME);
    });
  }
  if (free()) {
    hold();
    return Promise.resolve(true);
  }
  var waiting = setInterval(function () {
    if (!free()) return;
    clearInterval(waiting);
    hold();
    takeOver();
  }, BEAT);
  return Promise.resolve(false);
}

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
    // A tab that does not hold the store never writes it: its copy is older than the holder's.
    if (!ready || Module['zbHoldsStore'] === false) return;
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
  // main() sets up the window meanwhile: the game waits for the store only where it opens it
  // (src/backend/web/web_page.cpp), told by ZbStoreRead.
  Module['zbStoreRead'] = false;
  // When the tab that held the store lets it go, this one reads the store again and the game
  // starts afresh on it (once its first frame is up, so it has a game to start again).
  function takeOver() {
    if (!Module['zbFirstFrame']) {
      setTimeout(takeOver, 100);
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) console.warn('Zorbatin: could not read the game data again: ' + error);
      Module['zbHoldsStore'] = true;
      Module['_ZbTakeOverStore']();
    });
  }
  Promise.all([zbDataDb, zbClaimStore(takeOver)]).then(function (found) {
    var db = found[0];
    Module['zbHoldsStore'] = found[1];
    if (db && IDBFS.DB_VERSION === 21 && IDBFS.DB_STORE_NAME === 'FILE_DATA' && !IDBFS.dbs[DATA_DIR]) IDBFS.dbs[DATA_DIR] = db;
    else if (db) db.close();
    FS.syncfs(true, function (error) {
      // Without IndexedDB (some private modes) the game still runs, forgetting on reload.
      if (error) console.warn('Zorbatin: no stored game data in this browser: ' + error);
      ready = !error;
      Module['zbStoreRead'] = true;
      if (Module['calledRun']) Module['_ZbStoreRead']();
    });
  });

  // Assets the first frame does not need (the tutorial slides, the sounds), fetched once it is
  // drawn and written where the game reads its assets; the game is told when they are all there.
  // The game's first frame is on the canvas.
  Module['zbFirstFrameShown'] = function () {
    if (Module['zbFirstFrame']) return;
    Module['zbFirstFrame'] = performance.now();  // for web/tests/first-frame.js
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  };
  Module['zbFetchLater'] = function () {
    Module['zbFirstFrameShown']();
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
      })
      .then(function () {
        // Every file the page uses has now come through the browser's cache once.
        if (Module['onLaterAssets']) Module['onLaterAssets']();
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

// One audio context for the page's life. SDL makes a context whenever it opens the device and
// closes it when the device closes (after a second of silence), adding listeners to resume each
// new one. Here its close only suspends, the context stays for the next open, which resumes it.
(function () {
  var sdl2 = Module['SDL2'] = Module['SDL2'] || {};
  var kept;
  Object.defineProperty(sdl2, 'audioContext', {
    configurable: true,
    enumerable: true,
    get: function () { return kept; },
    set: function (context) {
      if (!context || context === kept) return;  // SDL forgetting its closed context
      kept = context;
      kept.close = function () { return kept.suspend(); };
      // One processing node for the page's life as well: SDL asks for a new one at every open
      // and only disconnects the old, which keeps its handler; the same shape gets the same node.
      var processor = kept.createScriptProcessor;
      var nodes = {};
      kept.createScriptProcessor = function () {
        if (kept.state === 'suspended' && document.visibilityState !== 'hidden') kept.resume().catch(function () {});
        var shape = Array.prototype.join.call(arguments, ',');
        if (!nodes[shape]) nodes[shape] = processor.apply(kept, arguments);
        return nodes[shape];
      };
    }
  });
})();

// The screen's safe area (the notch, the home bar) as the page's CSS reports it, in canvas
// pixels, read by the game's viewport (edge 0 to 3: left, top, right, bottom).
// All four from one look at the page's style, into the four ints at `out`.
Module['zbSafeInsets'] = function (out) {
  var probe = document.getElementById('safe-area');
  var canvas = Module['canvas'];
  var style = probe && canvas && canvas.clientWidth ? getComputedStyle(probe) : null;
  var css = style ? [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom] : [0, 0, 0, 0];
  for (var edge = 0; edge < 4; ++edge) {
    HEAP32[(out >> 2) + edge] = style ? Math.round((parseFloat(css[edge]) || 0) * canvas.width / canvas.clientWidth) : 0;
  }
};

// What the game reports after each change (src/app/web_bridge.cpp): words for a screen reader
// in the page's live region, and two guards. Away from the root page the browser's back button
// is the game's own back (a game pauses, a page goes where its back icon goes), so it leaves
// the site only from the main menu (a daily game in play survives a reload or a closed tab all
// the same: the next visit takes it up where it was). While a failed save is still being tried,
// leaving or reloading asks the browser's own question first: what it holds would be lost.
(function () {
  var last = {};
  var guarded = false;
  var dropping = false;  // our own step back over the guard's history entry

  function speak(words) {
    var region = document.getElementById('speech');
    if (!region || !words) return;
    // The same words twice are still news (a second wrong guess may read alike).
    region.textContent = region.textContent === words ? words + '\u00a0' : words;
  }

  // Registered before SDL's own (capture, first): SDL would tell the game it is ending, which
  // a player who answers "stay" would find true. Storing needs no warning: pagehide stores.
  function onBeforeUnload(event) {
    if (!last.unsaved) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    event.returnValue = '';
    return '';
  }

  function onPopState() {
    if (dropping) {
      dropping = false;
      return;
    }
    if (!guarded) return;
    history.pushState({ zorbatin: 'back' }, '');
    Module['_ZbBrowserBack']();
  }
  // Tab belongs to the browser until the game has the focus (its canvas, or its text field while
  // that edits): it moves the browser's focus onto the canvas (where a screen reader hands the
  // keys to the game), and Shift+Tab from the game's first stop moves it out again. SDL cancels
  // every Tab it sees, so it sees neither.
  addEventListener('keydown', function (event) {
    if (event.key !== 'Tab') return;
    var canvas = Module['canvas'];
    var inGame = document.activeElement === canvas || document.activeElement === document.getElementById('typing');
    if (inGame && !(event.shiftKey && last.focusFirst)) return;
    event.stopImmediatePropagation();
  }, true);
  addEventListener('popstate', onPopState);
  addEventListener('beforeunload', onBeforeUnload, true);

  function guard(on) {
    if (on === guarded) return;
    guarded = on;
    // A reload keeps the entry the page pushed before it.
    if (on && history.state && history.state.zorbatin === 'back') return;
    if (on) {
      history.pushState({ zorbatin: 'back' }, '');
    } else if (history.state && history.state.zorbatin === 'back') {
      dropping = true;
      history.back();
    }
  }

  function attempts(n) { return n + (n === 1 ? ' ATTEMPT LEFT' : ' ATTEMPTS LEFT'); }

  Module['zbReport'] = function (text) {
    var r = JSON.parse(text);
    var p = last;
    last = r;
    guard(!r.backLeaves);
    var said = [];
    var where = r.page + (r.paused ? ', PAUSED' : '');
    if (where !== (p.page + (p.paused ? ', PAUSED' : ''))) said.push(where);
    // A panel that comes up is read whole (a consent panel's question is its body), and so is
    // a tutorial slide: both are pictures and words the player cannot reach one by one.
    if (r.panel && r.panel !== p.panel) said.push(r.panelText || r.panel);
    if (!r.panel && r.slideText && (r.slide !== p.slide || r.panel !== p.panel || r.page !== p.page)) said.push(r.slideText);
    // The game service's leaderboard as it loads and changes tab: its summary line.
    if (r.leaderboard && r.leaderboard !== p.leaderboard) said.push(r.leaderboard);
    if (r.guessCount > (p.guessCount || 0) && r.lastGuess) said.push(r.lastGuess + ', ' + r.lastLikeness);
    if (r.lives >= 0 && (r.lives !== p.lives || r.page !== p.page)) said.push(attempts(r.lives));
    if (r.banner && r.banner !== p.banner) said.push(r.banner);
    if (r.focus && (r.focus !== p.focus || where !== p.page + (p.paused ? ', PAUSED' : ''))) said.push(r.focus);
    if (r.prompt && r.prompt !== p.prompt) said.push(r.prompt);
    if (r.notSaved && r.notSaved !== p.notSaved) said.push(r.notSaved);
    speak(said.join('. '));
  };
})();

// A shared text ends with the address of the page it came from, without its query (a test's
// seed, a renderer's choice): only a page served over the web has one worth sharing.
Module['zbWithAddress'] = function (text) {
  if (!/^https?:$/.test(location.protocol)) return text;
  var address = location.origin + location.pathname;
  return text + (text === '' || text.endsWith('\n') ? '' : '\n') + address + '\n';
};

// The old copy command, where the page's clipboard API is missing: true when it copied.
Module['zbCopyByCommand'] = function (text) {
  var area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  area.select();
  var copied = false;
  try {
    copied = document.execCommand('copy');
  } catch (e) {
  }
  document.body.removeChild(area);
  return copied;
};

// The game's text field (the player's handle) is typed in the page's own hidden <input>: a phone
// shows its keyboard only for a focused text field, and only when the focus comes within the
// player's tap (the game runs a tap's frame inside its event: src/backend/web/web_page.cpp).
// The game asks for it with zbTextField (src/backend/web/web_text.cpp), and what the field
// takes goes to the game as typed text and keys (Module.zbTyped; '\b' Backspace, '\r' Return,
// '\x1b' Escape). A physical key reaches the game through SDL's own listeners, which cancel its
// keypress, so the field sees only an on-screen keyboard's text, and nothing comes twice.
(function () {
  var field = null;
  var editing = false;
  var moving = false;  // the page's own blur before a focus again
  var sent = '';  // what of the field's value the game has: a phone's predictive keyboard
                  // keeps the word it is composing in the field until it is done with it

  function type(text) {
    if (!text) return;
    Module['zbTyped'] = (Module['zbTyped'] || '') + text;
    Module['_ZbPageTyped']();
  }
  // What changed since the last time, as Backspaces over what differs and the new text after.
  function pass() {
    var was = Array.from(sent);
    var now = Array.from(field.value.replace(/[\u0000-\u001f\u007f]/g, ''));
    var same = 0;
    while (same < was.length && same < now.length && was[same] === now[same]) ++same;
    sent = now.join('');
    type('\b'.repeat(was.length - same) + now.slice(same).join(''));
  }
  function empty() {
    field.value = '';
    sent = '';
  }
  // An edit the page ends itself, once: a second key would reach the page beneath.
  function finish(key) {
    if (!editing) return;
    editing = false;
    type(key);
  }

  function setUp() {
    field = document.getElementById('typing');
    if (!field) return false;
    field.addEventListener('input', function (event) {
      pass();
      if (!event.isComposing) empty();
    });
    field.addEventListener('compositionend', function () {
      pass();
      empty();
    });
    // The field let go of the focus within the page (iOS's Done above its keyboard): the edit
    // is sent, as Return sends it. A window that loses the focus gives it back to the field
    // when it has it again.
    field.addEventListener('blur', function () {
      if (!moving && document.hasFocus() && !document.hidden) finish('\r');
    });
    // A hidden page gives the edit up, as leaving the game's page does.
    document.addEventListener('visibilitychange', function () {
      if (!document.hidden || !editing) return;
      finish('\x1b');
      field.blur();
    });
    return true;
  }

  // on: 0 the edit ended, 1 it began, 2 it asks again: a phone shows a keyboard the player put
  // away only for a field that takes the focus anew.
  Module['zbTextField'] = function (on) {
    if (!field && !setUp()) return;
    var had = document.activeElement === field;
    editing = !!on;
    if (on !== 2) empty();
    if (on === 2 && had) {
      moving = true;
      field.blur();
      moving = false;
      had = false;
    }
    if (on && !had) field.focus({ preventScroll: true });
    if (!on && had) Module['canvas'].focus({ preventScroll: true });
  };
})();
