#include "backend/web/web_page.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "backend/sdl/backend.h"
#include "backend/web/web_text.h"
#include "engine/staged_start.h"
#include "sys/clipboard.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/prefs.h"

// clang 16 gives main(int, char**) the symbol __main_argc_argv on WebAssembly, while the
// runtime of emscripten 3.1.6 starts the program by calling "main".
extern "C" int __main_argc_argv(int argc, char** argv);
extern "C" int ZbMain(int argc, char** argv) __asm__("main");
extern "C" int ZbMain(int argc, char** argv) { return __main_argc_argv(argc, argv); }

// clang-format off
// Defined in web/pre.js; before the stored data have been read back it does nothing, so an
// early flush can never replace the stored files with an empty folder.
EM_JS(void, ZbFlushDataFolder, (), { if (Module['zbFlush']) Module['zbFlush'](); });
EM_JS(void, ZbFetchLater, (), { if (Module['zbFetchLater']) Module['zbFetchLater'](); });
EM_JS(void, ZbFirstFrameShown, (), { if (Module['zbFirstFrameShown']) Module['zbFirstFrameShown'](); });
// Whether web/pre.js has read the data folder back from the browser's store (or found none).
EM_JS(int, ZbStoreIsRead, (), { return Module['zbStoreRead'] === false ? 0 : 1; });

// The next step of the start (or of later work split the same way), in a task of its own: a
// message to ourselves runs after whatever the page has waiting (input, a paint), and unlike
// an animation frame it does not wait for the display.
EM_JS(void, ZbPostStep, (), {
    var channel = Module['zbStartChannel'];
    if (!channel) {
        channel = Module['zbStartChannel'] = new MessageChannel();
        channel.port1.onmessage = function() { Module['_ZbStep'](); };
    }
    channel.port2.postMessage(0);
});

// The game's frames: one animation frame asked for at a time, and only when one is due. A timer
// runs the frame of a scheduled step itself in a shown page (a 2D canvas shows it at the next
// paint, and an animation frame asked for from the timer would be a second task); input, the page becoming
// visible again, a resize or a gamepad plugged in ask for an animation frame at once
// (Module.zbWake, from listeners added once). With nothing due the page asks for nothing.
EM_JS(void, ZbRequestFrame, (), {
    if (Module['zbFrameAsked']) return;
    Module['zbFrameAsked'] = requestAnimationFrame(function() {
        Module['zbFrameAsked'] = 0;
        Module['_ZbAnimationFrame']();
    });
});
EM_JS(void, ZbWakeIn, (int ms), {
    clearTimeout(Module['zbWakeTimer']);
    Module['zbWakeTimer'] = ms < 0 ? 0 : setTimeout(function() {
        Module['zbWakeTimer'] = 0;
        // A hidden page's frames wait for it to be shown, as animation frames do.
        if (document.hidden) Module['zbWake']();
        else if (!Module['zbFrameAsked']) Module['_ZbAnimationFrame']();
    }, ms);
});
EM_JS(void, ZbWakeOnInput, (), {
    if (Module['zbWake']) return;
    Module['zbWake'] = function() { Module['_ZbWake'](); };
    // Capturing listeners see every event on its way to SDL's own, bubbling or not.
    var options = { capture: true, passive: true };
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'pointerleave', 'mousedown', 'mousemove',
     'mouseup', 'mouseleave', 'mouseout', 'wheel', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
     'keydown', 'keypress', 'keyup', 'focus', 'blur', 'resize', 'orientationchange', 'fullscreenchange',
     'pageshow', 'gamepadconnected', 'gamepaddisconnected'].forEach(function(type) {
        window.addEventListener(type, Module['zbWake'], options);
    });
    document.addEventListener('visibilitychange', Module['zbWake'], options);
    // A lifted finger or button runs its frame at once, inside its own event, once SDL's listeners
    // (on the canvas and the document, before the window's) have queued it: what the tap starts
    // then counts as the player's doing, and a phone shows its keyboard only for a text field
    // focused so (FollowTextField). The animation frame the wake asked for has little left to do.
    ['touchend', 'mouseup'].forEach(function(type) {
        window.addEventListener(type, function() { Module['_ZbAnimationFrame'](); }, { passive: true });
    });
});

// The browser's clipboard. The text ends with the page's address (web/pre.js), so a friend who
// gets it can play too. SDL's own keeps text inside the page, so the share goes straight to
// the page's clipboard API, which a tap a frame earlier allows; the old copy command serves where
// that API is missing. Module.zbCopied keeps the last text for the page's tests.
EM_JS(int, ZbCopyText, (const char* text), {
    var t = Module["zbWithAddress"](UTF8ToString(text));
    Module["zbCopied"] = t;
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function(e) {
            console.warn("Zorbatin: the browser refused the copy: " + e);
        });
        return 1;
    }
    return Module["zbCopyByCommand"](t) ? 1 : 0;
});

// The share sheet where the browser has one (phones), else the clipboard; the outcome comes
// back by ZbShareDone(id, outcome) with Clipboard::Shared's order: copied, shared, sheet
// closed, refused. Always later, never inside this call.
EM_JS(void, ZbShareText, (const char* text, int id), {
    var t = Module["zbWithAddress"](UTF8ToString(text));
    Module["zbCopied"] = t;
    var done = function(outcome) { Module["_ZbShareDone"](id, outcome); };
    var copy = function() {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(t).then(function() { done(0); }, function(e) {
                console.warn("Zorbatin: the browser refused the copy: " + e);
                done(3);
            });
            return;
        }
        var copied = Module["zbCopyByCommand"](t);
        Promise.resolve().then(function() { done(copied ? 0 : 3); });
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare({text: t}))) {
        navigator.share({text: t}).then(function() { done(1); }, function(e) {
            // Closed by the player: nothing to say. Refused (no share target): copy instead.
            if (e && e.name === "AbortError") done(2);
            else copy();
        });
        return;
    }
    copy();
});

// Tells the page what the game shows (web/pre.js).
EM_JS(void, ZbReport, (const char* json), { if (Module['zbReport']) Module['zbReport'](UTF8ToString(json)); });

// Two 32-bit halves, as a JavaScript number cannot hold 64 bits exactly.
EM_JS(unsigned, ZbEntropyHalf, (), {
    const word = new Uint32Array(1);
    crypto.getRandomValues(word);
    return word[0];
});

// Sets the page's CSS colour variables, each given as 0xRRGGBB.
EM_JS(void, ZbSetPageColours, (int back, int text, int accent), {
  var css = function (c) { return '#' + (0x1000000 + c).toString(16).slice(1); };
  var style = document.documentElement.style;
  style.setProperty('--zb-back', css(back));
  style.setProperty('--zb-text', css(text));
  style.setProperty('--zb-accent', css(accent));
  var theme = document.querySelector('meta[name="theme-color"]');
  if (theme) theme.setAttribute('content', css(back));
  // For the next load's loading words (web/index.html).
  try {
    localStorage.setItem('zorbatin-colours', JSON.stringify({back: css(back), text: css(text)}));
  } catch (e) {
  }
});
// clang-format on

namespace plat::web {
namespace {

Running running;
StagedStart* starting = nullptr;
bool drawnHeld = false;  // the first frame drawn, not yet shown
// After the start: the late pictures decoded one per task, then drawn.
StagedStart arrivals;
std::function<Scene&()> startedScene;
std::function<Scene&()> storeTakenOver;
std::function<PageColours()> coloursSource;
std::optional<std::array<int, 3>> shownColours;

struct PageLink {
    std::function<std::string()> report;
    std::function<void()> back;
    std::string told;
    std::uint64_t paints = 0;
};
PageLink link;
std::map<int, Clipboard::Done> sharing;  // offers the page has not answered yet, by id
int lastShare = 0;

void ReportChanges() {
    if (!link.report || running.backend->Paints() == link.paints) return;
    link.paints = running.backend->Paints();
    std::string now = link.report();
    if (now == link.told) return;
    link.told = std::move(now);
    ZbReport(link.told.c_str());
}

int Rgb(const Colour& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

void ShowPageColours() {
    if (!coloursSource) return;
    const PageColours c = coloursSource();
    const std::array<int, 3> now{Rgb(c.back), Rgb(c.text), Rgb(c.accent)};
    if (shownColours == now) return;
    shownColours = now;
    ZbSetPageColours(now[0], now[1], now[2]);
}

void FlushDataFolder() { ZbFlushDataFolder(); }

// A page cannot close itself: the game stops, with everything stored.
void Stop() {
    PrefStore::Current().Save();
    FlushDataFolder();
    Log::Write("The game has ended; reload the page to play again");
}

bool looping = false;      // the frames have begun and the game has not ended
bool storeWanted = false;  // the start waits for the data folder (ZbStoreRead)

// The next frame when one is due (Backend::NextFrameTime): at the next animation frame, or
// after a timer for a step further off. A timer is cut to an hour and simply asks again.
void ScheduleFrame() {
    const double wait = running.backend->NextFrameTime(*running.scene) - Clock::Time();
    if (wait <= 1.0 / 60.0) {
        ZbWakeIn(-1);
        ZbRequestFrame();
    } else {
        ZbWakeIn(std::isfinite(wait) ? static_cast<int>(std::ceil(std::min(wait, 3600.0) * 1000.0)) : -1);
    }
}

void Wake() {
    if (looping) ZbRequestFrame();
}

bool firstShown = false;  // the first frame is on the canvas
bool afterFirst = false;  // and what it did not need is still to do (Step)

// One frame; false once the game has ended.
bool Frame() {
    const bool going = running.backend->Step(*running.scene, false);
    FollowTextField(*running.scene);
    if (going && !firstShown && running.backend->Paints() > 0) {
        // The first frame is on the canvas: the task ends here, so the browser may show it,
        // and what it did not need comes in the next one.
        firstShown = true;
        ZbFirstFrameShown();
        afterFirst = true;
        ZbPostStep();
        return true;
    }
    ShowPageColours();
    ReportChanges();
    if (going) {
        ScheduleFrame();
        return true;
    }
    looping = false;
    ZbWakeIn(-1);
    Stop();
    return false;
}

// After the first frame: the page's colours and words, the store's first write, the pictures
// and sounds that come later, the listeners that wake the frames, and the next frame.
void AfterFirstFrame() {
    ShowPageColours();
    ReportChanges();
    StoreAfterEverySave();
    ZbFetchLater();
    ZbWakeOnInput();
    ScheduleFrame();
}

void AnimationFrame() {
    if (looping) Frame();
}

void Step() {
    if (afterFirst) {
        afterFirst = false;
        if (looping) AfterFirstFrame();
        return;
    }
    if (!starting) {
        if (arrivals.RunNext()) {
            if (!arrivals.Done())
                ZbPostStep();
            else
                Wake();
        }
        return;
    }
    if (!starting->Done()) {
        // The start's steps open the data folder: not before the page has read it back.
        if (!ZbStoreIsRead()) {
            storeWanted = true;
            return;
        }
        starting->RunNext();
        ZbPostStep();
        return;
    }
    if (!drawnHeld) {
        // The first frame drawn in a task of its own,
        running.scene = &startedScene();
        drawnHeld = true;
        running.backend->HoldShow(true);
        const bool going = running.backend->Step(*running.scene, false);
        running.backend->HoldShow(false);
        if (going)
            ZbPostStep();
        else
            Stop();
        return;
    }
    // and put on the canvas in the next, with one more frame: the browser shows it at its
    // next paint, which an animation frame would only wait for. Then the browser's animation
    // frames while anything is due (they stop while the tab is hidden), and none while nothing is.
    starting = nullptr;
    looping = true;
    Frame();
}

}  // namespace

std::optional<std::uint64_t> SeedFromAddress() {
#ifdef ZB_WEB_TEST_PAGE
    const std::string_view text =
        emscripten_run_script_string("new URLSearchParams(location.search).get('seed') || ''");
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return seed;
#endif
    return std::nullopt;
}

std::string DateFromAddress() {
#ifdef ZB_WEB_TEST_PAGE
    return emscripten_run_script_string("new URLSearchParams(location.search).get('date') || ''");
#else
    return {};
#endif
}

std::string RendererFromAddress() {
    return emscripten_run_script_string("new URLSearchParams(location.search).get('renderer') || ''");
}

std::uint64_t EntropySeed() {
    const std::uint64_t high = ZbEntropyHalf();
    return (high << 32u) | ZbEntropyHalf();
}

void StoreAfterEverySave() {
    PrefStore::Current().SetAfterSave(FlushDataFolder);
    FlushDataFolder();
}

void Run(sdl::Backend& backend, StagedStart& start, std::function<Scene&()> scene) {
    running = {&backend, nullptr};
    starting = &start;
    // The tutorial's slides are fetched once the first frame is up (web/pre.js).
    backend.AwaitLateImages();
    startedScene = std::move(scene);
    Clipboard::SetWriter([](const std::string& text) { return ZbCopyText(text.c_str()) != 0; });
    Clipboard::SetSharer([](const std::string& text, Clipboard::Done done) {
        sharing[++lastShare] = std::move(done);
        ZbShareText(text.c_str(), lastShare);
    });
    ZbPostStep();
    emscripten_unwind_to_js_event_loop();
}

void SetPageColours(std::function<PageColours()> source) {
    coloursSource = std::move(source);
    shownColours.reset();
    // Before the first frame the page keeps its loading colours: the canvas covers them.
    if (firstShown) ShowPageColours();
}

void ReportToPage(std::function<std::string()> report, std::function<void()> back) {
    link = PageLink{std::move(report), std::move(back), {}, 0};
}

void WakeForFrame() { Wake(); }
void OnStoreTakenOver(std::function<Scene&()> takeOver) { storeTakenOver = std::move(takeOver); }

const Running& Current() { return running; }

}  // namespace plat::web

// Called by web/pre.js once the assets fetched after the first frame are in the file system.
// Each picture that was missing is decoded in a task of its own (a first launch holds three
// slides under its panels: one task of them all would be long), then the next frame draws them.
extern "C" EMSCRIPTEN_KEEPALIVE void ZbAssetsArrived() {
    const plat::web::Running& running = plat::web::Current();
    if (!running.backend || !running.scene) return;
    plat::StagedStart& arrivals = plat::web::arrivals;
    arrivals = plat::StagedStart();
    for (const std::string& name : running.backend->MissingImages())
        arrivals.Add([name] { plat::web::Current().backend->RetryImage(name); });
    arrivals.Add([] {
        plat::web::Current().backend->RetryMissingImages();
        plat::web::Current().scene->MarkDirty();
    });
    ZbPostStep();
}

// The next step, from the message ZbPostStep sent.
extern "C" EMSCRIPTEN_KEEPALIVE void ZbStep() { plat::web::Step(); }

// web/pre.js: the data folder is read back; a start waiting for it goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void ZbStoreRead() {
    if (!plat::web::storeWanted) return;
    plat::web::storeWanted = false;
    ZbPostStep();
}

// The frame ZbRequestFrame or a timer asked for, or a tap's own, and a wake from input
// (ZbWakeOnInput).
extern "C" EMSCRIPTEN_KEEPALIVE void ZbAnimationFrame() { plat::web::AnimationFrame(); }
extern "C" EMSCRIPTEN_KEEPALIVE void ZbWake() { plat::web::Wake(); }

// The page's answer to an offer to share (ZbShareText).
extern "C" EMSCRIPTEN_KEEPALIVE void ZbShareDone(int id, int outcome) {
    const auto it = plat::web::sharing.find(id);
    if (it == plat::web::sharing.end()) return;
    const plat::Clipboard::Done done = std::move(it->second);
    plat::web::sharing.erase(it);
    if (outcome < 0 || outcome > static_cast<int>(plat::Clipboard::Shared::Refused)) return;
    if (done) done(static_cast<plat::Clipboard::Shared>(outcome));
    plat::web::Wake();
}

// web/pre.js: the tab that held the store is gone and this one has read it again. Called
// between frames, so the old scene is not in use while it is replaced.
extern "C" EMSCRIPTEN_KEEPALIVE void ZbTakeOverStore() {
    if (!plat::web::storeTakenOver || !plat::web::running.scene) return;
    plat::Log::Write("Another tab let the store go: this one holds it now");
    plat::web::running.scene = &plat::web::storeTakenOver();
    plat::web::running.scene->MarkDirty();
    plat::web::Wake();
}

// web/pre.js: the browser's back button while the page guards a daily game.
extern "C" EMSCRIPTEN_KEEPALIVE void ZbBrowserBack() {
    if (plat::web::link.back) plat::web::link.back();
    plat::web::Wake();
}
