// The share text outlives the game on X11: a clipboard manager of the test's own, on a private
// X server, is asked to keep it as the game closes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "sdl/game_run.h"
#include "sdl/x_display.h"

// Last: Xlib's macros (None, Bool, Status) would otherwise rename parts of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The least of a clipboard manager (the freedesktop.org convention): it owns
// CLIPBOARD_MANAGER and, asked for SAVE_TARGETS, reads the clipboard's text from its owner and
// says it has it. Runs until it has saved once or `Stop`.
class TestClipboardManager {
public:
    // The selection is claimed and synced before the thread starts, so Running() can be asked as
    // soon as the constructor returns. If the display does not open, no thread starts and
    // Running() is false.
    explicit TestClipboardManager(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        manager_ = XInternAtom(display_, "CLIPBOARD_MANAGER", False);
        XSetSelectionOwner(display_, manager_, window_, CurrentTime);
        XSync(display_, False);
        thread_ = std::thread([this] { Serve(); });
    }
    // Serve uses display_ until it returns, so the thread is stopped and joined before the
    // connection is closed.
    ~TestClipboardManager() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (display_) XCloseDisplay(display_);
    }
    bool Running() const { return display_ && XGetSelectionOwner(display_, manager_) == window_; }
    // What it was handed, once it has been (empty until then).
    std::string Saved() const { return done_ ? saved_ : std::string(); }
    bool Done() const { return done_; }

private:
    // Polls with XPending, since a blocking XNextEvent would not notice stop_ and the destructor's
    // join could hang. A save takes two events: the request, which starts the fetch, and the
    // notify that brings the text and triggers the reply.
    void Serve() {
        const Atom save = XInternAtom(display_, "SAVE_TARGETS", False);
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        const Atom into = XInternAtom(display_, "TEST_KEPT", False);
        // Kept across turns of the loop: the reply goes out on a later event but must carry the
        // request's requestor, target, property and time.
        XSelectionRequestEvent asked{};
        bool fetching = false;
        while (!stop_ && !done_) {
            if (XPending(display_) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            XEvent e;
            XNextEvent(display_, &e);
            // A second request during a fetch is passed over, so `asked` still names the one being
            // answered.
            if (e.type == SelectionRequest && e.xselectionrequest.selection == manager_ &&
                e.xselectionrequest.target == save && !fetching) {
                asked = e.xselectionrequest;
                fetching = true;
                XConvertSelection(display_, clipboard, utf8, into, window_, CurrentTime);
                XFlush(display_);
            } else if (e.type == SelectionNotify && fetching && e.xselection.selection == clipboard) {
                // None here means the clipboard's owner refused the conversion; saved_ then stays
                // empty and the reply reports failure.
                if (e.xselection.property != None) {
                    Atom type = None;
                    int format = 0;
                    unsigned long count = 0, left = 0;
                    unsigned char* data = nullptr;
                    // The length is in 32-bit units, so 1 << 20 allows 4 MiB. True deletes the
                    // property once it is read to its end.
                    if (XGetWindowProperty(display_, window_, into, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                           &count, &left, &data) == Success &&
                        data) {
                        saved_.assign(reinterpret_cast<const char*>(data), count);
                        XFree(data);
                    }
                }
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = asked.requestor;
                reply.xselection.selection = asked.selection;
                reply.xselection.target = asked.target;
                reply.xselection.property = saved_.empty() ? None : asked.property;
                reply.xselection.time = asked.time;
                XSendEvent(display_, asked.requestor, False, 0, &reply);
                XFlush(display_);
                // Set last: Saved() reads saved_ from the test's thread once done_ is true, so the
                // text must be complete by then.
                done_ = true;
            }
        }
    }

    Display* display_ = nullptr;
    Window window_ = None;
    Atom manager_ = None;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::string saved_;
};

constexpr const char* DAY = "2026-12-23";

}  // namespace

TEST(RealClipboard, TheSharedTextIsHandedToAClipboardManagerAsTheGameCloses) {
    GameDriver driver;
    // Two folders, because the scout run leaves the day's game begun in its own; on a shared
    // folder the windowed game would resume it instead of opening on the main menu the script
    // expects.
    const auto data = [&](const std::string& name) {
        const std::filesystem::path dir = driver.Dir() / name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "prefs.txt") << "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";
        return dir.string();
    };
    const std::string open = "frames 2\ntap freePlay\nframes 2\ntap freePlayDaily\nframes 2\n";
    // The day's board, read headless first: its password's first cell.
    const GameRun scout = driver.Run(open, 7, {"--data-dir", data("scout"), "--date", DAY});
    ASSERT_EQ(scout.status, 0) << scout.errors;
    const std::vector<int> password = CellsOfWord(scout.state, scout.state["password"]);
    ASSERT_FALSE(password.empty());

    // Declared before the manager and the game, so it is destroyed after both of its clients.
    XDisplay display(1280, 720);
    ASSERT_EQ(display.Error(), "");
    TestClipboardManager manager(display.Name());
    ASSERT_TRUE(manager.Running()) << "the test's clipboard manager did not start";
    WindowedGame game(display, driver.Dir(),
                      {"--renderer", "software", "--data-dir", data("played"), "--date", DAY, "--seed", "7"},
                      open + "tap cell:" + std::to_string(password.front()) + "\nwait 8\ntap recordShare\nframes 2\n");
    ASSERT_TRUE(game.WaitReady());
    const nlohmann::json state = GameDriver::ReadJson(game.ReadyDump());
    const std::string shared = state["clipboard"];
    // rfind with position 0 matches at the start alone, so this is a prefix check. The script taps
    // the password first, hence one guess.
    ASSERT_EQ(shared.rfind(std::string("ZORBATIN DAILY ") + DAY + "\nWON IN 1 GUESS\n", 0), 0u) << shared;
    EXPECT_FALSE(manager.Done()) << "handed over before the game closed";
    EXPECT_EQ(game.Close(), 0);
    // The manager answers on its own thread, perhaps after Close returns, so it gets up to 200 x
    // 10 ms = 2 s. On a timeout Saved() is empty and the comparison fails.
    for (int i = 0; i < 200 && !manager.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(manager.Saved(), shared) << "the clipboard manager was not handed the share text";
}
