#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace plat {
class Scene;
}

// The replay format: one command per line, `#` starts a comment.
struct ScriptCommand {
    enum class Op {
        Move,
        Click,
        Tap,
        Key,
        Pad,
        Frames,
        Wait,
        Screenshot,
        Dump,
        Quit,
        Size,
        Fullscreen,
        App,
        Service,
        Type
    };
    Op op = Op::Quit;
    std::string argument;  // target, key name, file or app event
    int frames = 0;        // frames, or wait converted to frames
    int width = 0;         // size: the window's new size; fullscreen: 1 on, 0 off
    int height = 0;
    int line = 0;
    std::string source;  // the line as an error quotes it
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty when every line parsed
};

// A window or output size, WIDTHxHEIGHT, each side from 16 to MAX_WINDOW_SIDE.
inline constexpr int MIN_WINDOW_SIDE = 16;
inline constexpr int MAX_WINDOW_SIDE = 8192;  // beyond this a frame alone takes gigabytes
bool ParseWindowSize(std::string_view text, int& w, int& h);

// Syntax only: whether a target exists is known once the scene is built.
ParsedScript ParseScript(std::string_view text);

// What running a script needs beyond the scene.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Advances n frames; false when the app ended meanwhile.
    virtual bool Frames(int n) = 0;
    virtual bool Screenshot(const std::string& file) = 0;
    virtual bool Dump(const std::string& file) = 0;
    // The window's size in points (headless: the output's) and its fullscreen state; the
    // change is drawn by the frames after it.
    virtual void Resize(int w, int h) = 0;
    virtual void Fullscreen(bool on) = 0;
    virtual void ToggleFullscreen() = 0;
    // The system's own events for the app, as a phone sends them: "background", "foreground"
    // or "quit". They are queued; the frames after them deliver them.
    virtual void AppEvent(const std::string& event) = 0;
};

// The centre of a target in reference units: `cell:I`, `menu:I` or an element's name.
std::optional<plat::Vec2> ResolveTarget(plat::Scene& scene, const std::string& target, std::string& error);

// Runs the commands in order. Returns an error naming the line, or an empty string.
// `quitted` tells whether a `quit` ended the run.
std::string RunScript(const std::vector<ScriptCommand>& commands, plat::Scene& scene, ScriptHost& host, bool& quitted);
