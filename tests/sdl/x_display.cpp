/*
 * Runs real X programs as child processes, so a test can compare the pixels the server holds for
 * the game's window. XDisplay starts Xvfb, learns the display number through a pipe and hands it
 * on as DISPLAY to each helper command and to the game. WindowedGame starts the game with a script
 * whose last dump creates a file; that file's appearance is the signal that the frame stands. The
 * order is display, Error(), window manager if wanted, game, WaitReady(), then CaptureWindow(). A
 * game has to be closed before its display goes, since the display's destructor stops the server.
 */
#include "sdl/x_display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Starts a program with DISPLAY set (and more variables); its pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd = -1) {
    const pid_t pid = fork();
    // The parent leaves here, and so does a failed fork with -1, which Stop() and Close() take as
    // nothing to stop.
    if (pid != 0) return pid;
    // putenv keeps the pointer instead of copying the text. The strings live in the child's copy
    // of the caller's memory, which lasts until execvp replaces it.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    // The test's own output stays readable: a child's chatter goes to the null device.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        if (!std::getenv("ZB_X_VERBOSE")) dup2(null, 2);
    }
    (void)keepFd;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit leaves without running the test process's exit handlers or flushing its copied output
    // buffers a second time. 127 is the shell's status for a command not found.
    _exit(127);
}

void Stop(pid_t& pid) {
    // The guard matters beyond saving work: kill() with 0 or -1 would signal the process group or
    // every process it may reach.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // SIGTERM gets 100 tries of 20 ms, about 2 s, before SIGKILL. Reaping the child and setting
    // pid to -1 make a second call do nothing.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Each byte is widened before its shift, so the top one cannot run into a sign bit. The bytes 0,
// 0, 1, 2 give 258.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

// A failure leaves its reason in error_ instead of throwing, so the caller has to read Error()
// before using the display.
XDisplay::XDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) dup2(null, 1), dup2(null, 2);
        // The write end of the pipe stays open across exec, so Xvfb can be given its descriptor
        // number.
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its own write end. Otherwise an Xvfb that exits at once would cause no end
    // of file, and the read below would wait out its time.
    close(fds[1]);
    server_ = pid;
    // Xvfb writes its display number once it listens; one that stalls is given 30 s.
    std::string number;
    char c = 0;
    pollfd ready{fds[0], POLLIN, 0};
    while (poll(&ready, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // An empty number covers a failed fork, a missing Xvfb and a stalled one alike.
    if (number.empty()) {
        error_ =
            "Xvfb did not give its display number within 30 s (is the xvfb package installed? "
            "tools/install-deps.sh installs it)";
        Stop(server_);
        return;
    }
    name_ = ":" + number;
    // The pointer rests in a corner, where it hovers nothing a test compares.
    if (Run("xdotool mousemove " + std::to_string(width - 1) + " " + std::to_string(height - 1)) != 0)
        error_ = "xdotool could not move the pointer (tools/install-deps.sh installs it)";
}

XDisplay::~XDisplay() {
    // The manager is a client of the server, so it goes first.
    Stop(manager_);
    Stop(server_);
}

bool XDisplay::StartWindowManager() {
    // The poll below makes 200 tries 25 ms apart, about 5 s plus the time of the commands. After a
    // failure manager_ keeps its pid, so the destructor still ends the process.
    manager_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + name_});
    // The manager is up once it names itself on the root window.
    for (int i = 0; i < 200; ++i) {
        if (Run("wmctrl -m >/dev/null 2>&1") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    error_ = "openbox did not come up (tools/install-deps.sh installs it and wmctrl)";
    return false;
}

int XDisplay::Run(const std::string& command) const {
    // The assignment in front covers the first simple command: in "a; b" it would not reach b. A
    // command killed by a signal gives -1.
    const int raw = std::system(("DISPLAY=" + name_ + " " + command).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool CaptureWindow(const XDisplay& display, Picture& picture, std::string& error) {
    // The process id and the display number keep captures of parallel tests apart. substr(1) drops
    // the colon, so the display needs its name by now.
    const fs::path file = fs::temp_directory_path() / ("zb-xwd-" + std::to_string(getpid()) + display.Name().substr(1));
    if (display.Run("xwd -silent -name Zorbatin -out '" + file.string() + "'") != 0) {
        error = "xwd could not read the window (the x11-apps package has it)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so that no early return leaves the file behind.
    fs::remove(file);
    // The XWD header: 25 big-endian words, then the window's name, then the colour map.
    if (bytes.size() < 100) {
        error = "short xwd file";
        return false;
    }
    const auto word = [&](int i) { return BigEndian(bytes.data() + 4 * i); };
    const std::uint32_t headerSize = word(0), format = word(2), width = word(4), height = word(5), byteOrder = word(7),
                        bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    // The header size includes the window's name, and a colour entry takes 12 bytes. A header of
    // 107 bytes with 256 colours puts the pixels at 107 + 3072 = 3179.
    const std::size_t start = headerSize + 12u * colours;
    if (format != 2 || bitsPerPixel != 32 || bytes.size() < start + std::size_t{bytesPerLine} * height) {
        error = "xwd wrote a layout this reader does not know";
        return false;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = bytes.data() + start + std::size_t{y} * bytesPerLine + 4u * x;
            // With byte order 0 the lowest byte comes first: 33 22 11 00 in hex reads as 0x112233.
            // The mask below clears the unused top byte, so it cannot make two pictures differ.
            const std::uint32_t v = byteOrder == 0 ? (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                                                         (std::uint32_t{p[1]} << 8) | p[0]
                                                   : BigEndian(p);
            picture.rgb[std::size_t{y} * width + x] = v & 0xFFFFFFu;
        }
    return true;
}

bool SavePng(const Picture& picture, const fs::path& file) {
    // The surface works on this buffer without copying it, so the buffer has to outlive the
    // surface.
    std::vector<std::uint32_t> pixels(picture.rgb);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.width, picture.height, 32,
                                                        picture.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::string FirstDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height)
        return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " + std::to_string(b.width) +
               "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x);
            if (a.rgb[i] != b.rgb[i]) return std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

WindowedGame::WindowedGame(const XDisplay& display, const fs::path& dir, const std::vector<std::string>& args,
                           const std::string& script) {
    // The count gives each game in the process its own file names, so the dump of an earlier game
    // in the same folder cannot pass for this one's.
    static int runs = 0;
    const std::string n = std::to_string(++runs);
    ready_ = dir / ("ready" + n + ".json");
    const fs::path scriptFile = dir / ("window-script" + n + ".txt");
    // The wait keeps the frame standing while the test reads it; the test ends the game.
    std::ofstream(scriptFile) << script << "\ndump " << ready_.string() << "\nwait 120\n";
    std::vector<std::string> argv{ZB_GAME_BINARY, "--mute", "--seed", "7", "--script", scriptFile.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env{"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                 "LSAN_OPTIONS=suppressions=" ZB_X11_LEAKS};
    // Mesa's driver keeps a few blocks to the end and is unloaded before the leak check, so
    // they cannot be told from the game's: the software path keeps the check for the game.
    if (std::find(args.begin(), args.end(), "gpu") != args.end())
        env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    pid_ = Spawn(argv, env);
}

WindowedGame::~WindowedGame() { Close(); }

bool WindowedGame::WaitReady() {
    // 600 tries of 100 ms make the 60 s. A game that ended is reaped here and Close() then gives
    // -1; one that hangs keeps its pid for Close() to end.
    for (int i = 0; i < 600; ++i) {
        if (fs::exists(ready_)) {
            // The dump is written whole before the next frame; give the server its last present.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

int WindowedGame::Close() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    // The game gets 500 tries of 20 ms, about 10 s, to end by itself. -1 stands for a game killed,
    // ended by a signal or already reaped.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}
