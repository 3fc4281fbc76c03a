#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A private X server (Xvfb) for one test, with a window manager when the test asks for one,
// and the real game binary run in windows on it.
class XDisplay {
public:
    XDisplay(int width, int height);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Empty once the server answers; otherwise why it does not.
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }  // ":N"
    // openbox, started on this display; false with Error() set when it does not come up.
    bool StartWindowManager();
    // A shell command with DISPLAY set to this server; its exit status.
    int Run(const std::string& command) const;

private:
    pid_t server_ = -1;
    pid_t manager_ = -1;
    std::string name_;
    std::string error_;
};

// What the X server holds for a window: its pixels as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    bool operator==(const Picture&) const = default;
};

// The server's copy of the game's window, read with xwd.
bool CaptureWindow(const XDisplay& display, Picture& picture, std::string& error);
bool SavePng(const Picture& picture, const std::filesystem::path& file);
// The first pixel where two pictures differ, as "x,y", or a size mismatch; empty when equal.
std::string FirstDifference(const Picture& a, const Picture& b);

// One game in a window: its script runs, then it signals that its frame stands, and waits to
// be told to close (SIGTERM, as a desktop's close does).
class WindowedGame {
public:
    // `args` follow the binary; `script` gets a last "dump" that tells the frame stands.
    WindowedGame(const XDisplay& display, const std::filesystem::path& dir, const std::vector<std::string>& args,
                 const std::string& script);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Waits (at most 60 s) until the script's end; false when the game ended or hung first.
    bool WaitReady();
    // Closes the game and waits for it; its exit status.
    int Close();
    const std::filesystem::path& ReadyDump() const { return ready_; }

private:
    pid_t pid_ = -1;
    std::filesystem::path ready_;
};
