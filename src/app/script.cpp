/*
 * Turns the text of a replay script into a list of commands and plays that list against a scene.
 * ParseScript checks the syntax of the whole text before anything runs, so a slip on the last line
 * leaves no commands to run. RunScript then takes the commands in order and looks up a target only
 * when its command comes, because earlier commands may have changed the scene. Pointer, pad, text
 * and keys other than F11 go to the scene, while time, files, window and app events go to the
 * ScriptHost.
 */
#include "app/script.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "flow/menu_terminal.h"
#include "services/clients/games_client.h"

namespace {

constexpr double FRAME_RATE = 60.0;
constexpr int MAX_FRAMES = 60 * 60 * 60;  // an hour of frames: a typo must not hang a run
// How long `service settle` waits for the game service, in real time.
constexpr std::chrono::seconds SERVICE_SETTLE_LIMIT{20};

// Returns a view into the same characters, so the caller's text must outlive it. '\r' counts as
// blank, so a script with Windows line endings parses the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// True only when the whole view is one number: "12x" stops early and "" has no digits, so both
// fail. For "12x" from_chars has already stored 12, so `out` counts only after true. A minus sign
// is accepted, and callers check the range.
bool ParseInt(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseSeconds(std::string_view s, double& out) {
    // from_chars for double is in libstdc++ 11+, but an explicit digit check keeps "1e999" and
    // "nan" out of the frame count.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "inf" and "nan" come out of from_chars without an error code, so it is isfinite that turns
    // them away; "1e999" already has an out-of-range code.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && out >= 0.0;
}

// Matching is exact and case-sensitive. ParseScript checks a name with this table and RunScript
// gets the key from it again, so a name added here works in both, but the list in the parser's
// error text is written out by hand.
std::optional<plat::Key> KeyNamed(std::string_view name) {
    if (name == "escape") return plat::Key::Escape;
    if (name == "back") return plat::Key::Back;
    if (name == "return") return plat::Key::Return;
    if (name == "f11") return plat::Key::F11;
    if (name == "up") return plat::Key::Up;
    if (name == "down") return plat::Key::Down;
    if (name == "left") return plat::Key::Left;
    if (name == "right") return plat::Key::Right;
    if (name == "tab") return plat::Key::Tab;
    if (name == "shift+tab") return plat::Key::BackTab;
    if (name == "space") return plat::Key::Space;
    if (name == "home") return plat::Key::Home;
    if (name == "end") return plat::Key::End;
    if (name == "enter") return plat::Key::Enter;
    if (name == "backspace") return plat::Key::Backspace;
    return std::nullopt;
}

std::optional<plat::PadButton> PadNamed(std::string_view name) {
    if (name == "up") return plat::PadButton::Up;
    if (name == "down") return plat::PadButton::Down;
    if (name == "left") return plat::PadButton::Left;
    if (name == "right") return plat::PadButton::Right;
    if (name == "a") return plat::PadButton::A;
    if (name == "b") return plat::PadButton::B;
    if (name == "start") return plat::PadButton::Start;
    return std::nullopt;
}

// A script's own text as an error shows it: bytes that do not print escaped, and cut to a
// length that reads on one line (a runaway line may be megabytes).
std::string Printable(std::string_view text, std::size_t limit = 60) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The limit is tested before a byte is added and an escape adds four characters, so with a
        // limit of 60 the text can reach 63 before the dots. A text that ends exactly at the limit
        // gets no dots.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        // Where plain char is signed, a byte such as 0xc3 would be negative and index outside HEX;
        // as unsigned it splits into 0xc and 3 and prints as \xc3.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            constexpr char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[c >> 4u];
            out += HEX[c & 15u];
        }
    }
    return out;
}

// Appending instead of "'" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
std::string Quoted(std::string_view word) {
    std::string out = "'";
    out += Printable(word);
    out += '\'';
    return out;
}

// "cell:12" gives 12. "cell:x" gives false although the prefix fits, and ResolveTarget then tries
// it as an element's name. "cell:-1" gives true with -1, so the caller has to check the range.
bool IndexTarget(std::string_view target, std::string_view prefix, int& index) {
    if (!target.starts_with(prefix)) return false;
    return ParseInt(target.substr(prefix.size()), index);
}

// The image, where there is one, stands for the button's place. The state dump picks its cell
// rectangles the same way, so a click lands in the middle of the dumped one.
plat::Vec2 CentreOf(const UI_Button& button) {
    const plat::Element& e = button.buttonImage ? *button.buttonImage : button.GetElement();
    return e.WorldRect().Centre();
}

}  // namespace

// Splits at the first 'x', so "640x480x2" fails on "480x2". Both sides may have been written even
// when the answer is false, as for "8x600", so they count only after true.
bool ParseWindowSize(std::string_view s, int& w, int& h) {
    const std::size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w >= MIN_WINDOW_SIDE &&
           h >= MIN_WINDOW_SIDE && w <= MAX_WINDOW_SIDE && h <= MAX_WINDOW_SIDE;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // The cut comes before the command is known, so '#' starts a comment inside an argument as
        // well: `type a#b` types only a.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        // Only the first blank splits the line. The rest keeps its inner blanks, so `type two
        // words` carries "two words", but blanks at its ends are gone.
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
        // Every failing branch returns through here, so a result with an error carries no
        // commands, not even those of the good lines before it.
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNumber) + ": " + why + " in \"" + Printable(line, 80) + '"';
            result.commands.clear();
            return result;
        };

        ScriptCommand command;
        command.line = lineNumber;
        command.source = Printable(line, 80);
        command.argument = std::string(rest);
        using Op = ScriptCommand::Op;
        if (word == "move" || word == "click" || word == "tap") {
            command.op = word == "move" ? Op::Move : word == "click" ? Op::Click : Op::Tap;
            if (rest.empty()) return fail(Quoted(word) + " needs a target");
        } else if (word == "key") {
            command.op = Op::Key;
            if (!KeyNamed(rest))
                return fail("unknown key " + Quoted(rest) +
                            " (escape, back, return, enter, space, tab, shift+tab, up, down, left, right, home, "
                            "end, backspace, f11)");
        } else if (word == "pad") {
            command.op = Op::Pad;
            if (!PadNamed(rest))
                return fail("unknown pad button " + Quoted(rest) + " (up, down, left, right, a, b, start)");
        } else if (word == "frames") {
            command.op = Op::Frames;
            if (!ParseInt(rest, command.frames) || command.frames < 0 || command.frames > MAX_FRAMES)
                return fail("'frames' needs a whole number from 0 to " + std::to_string(MAX_FRAMES));
        } else if (word == "wait") {
            command.op = Op::Wait;
            double seconds = 0.0;
            // The bound is tested on the double, before the cast below, because casting a value
            // too large for int is undefined. `wait 3600` gives exactly 216000 and passes.
            if (!ParseSeconds(rest, seconds) || seconds * FRAME_RATE > MAX_FRAMES)
                return fail("'wait' needs seconds from 0 to " + std::to_string(MAX_FRAMES / 60));
            // Part of a frame counts as a whole one: 0.51 s is 30.6 frames and becomes 31. The
            // 1e-9 keeps a product that rounding left a hair above a whole number from costing one
            // more frame.
            command.frames = static_cast<int>(std::ceil(seconds * FRAME_RATE - 1e-9));
        } else if (word == "screenshot" || word == "dump") {
            command.op = word == "screenshot" ? Op::Screenshot : Op::Dump;
            if (rest.empty()) return fail(Quoted(word) + " needs a file name");
        } else if (word == "size") {
            command.op = Op::Size;
            if (!ParseWindowSize(rest, command.width, command.height))
                return fail("'size' needs WIDTHxHEIGHT from 16x16 to " + std::to_string(MAX_WINDOW_SIDE) + "x" +
                            std::to_string(MAX_WINDOW_SIDE));
        } else if (word == "fullscreen") {
            command.op = Op::Fullscreen;
            if (rest != "on" && rest != "off") return fail("'fullscreen' needs on or off");
            command.width = rest == "on" ? 1 : 0;
        } else if (word == "app") {
            command.op = Op::App;
            if (rest != "background" && rest != "foreground" && rest != "quit")
                return fail("'app' needs background, foreground or quit");
        } else if (word == "type") {
            command.op = Op::Type;
            if (rest.empty()) return fail("'type' needs the text to type");
        } else if (word == "service") {
            command.op = Op::Service;
            if (rest != "settle") return fail("'service' needs settle");
        } else if (word == "quit") {
            command.op = Op::Quit;
            if (!rest.empty()) return fail("'quit' takes nothing after it");
        } else {
            return fail("unknown command " + Quoted(word));
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

std::optional<plat::Vec2> ResolveTarget(plat::Scene& scene, const std::string& target, std::string& error) {
    int index = 0;
    if (IndexTarget(target, "cell:", index)) {
        TerminalCreator* terminal = scene.Find<TerminalCreator>();
        if (!terminal || index < 0 || index >= static_cast<int>(terminal->allCellButtons.size())) {
            error = "no cell " + Printable(target.substr(5)) + " (cells are 0 to 249)";
            return std::nullopt;
        }
        return CentreOf(*terminal->allCellButtons[static_cast<std::size_t>(index)]);
    }
    if (IndexTarget(target, "menu:", index)) {
        MenuTerminal* menu = scene.Find<MenuTerminal>();
        std::vector<UI_Button*> buttons;
        // One numbering runs through three lists, headers, then symbols, then words: with 2
        // headers and 3 symbols, menu:5 would be the first word. A new order here would change
        // what existing scripts press. Without a menu the list stays empty and any index is
        // refused.
        if (menu) {
            buttons = menu->allHexHeaders;
            buttons.insert(buttons.end(), menu->allSymbols.begin(), menu->allSymbols.end());
            buttons.insert(buttons.end(), menu->allWords.begin(), menu->allWords.end());
        }
        if (index < 0 || index >= static_cast<int>(buttons.size())) {
            error = "no menu button " + Printable(target.substr(5)) + " (menu buttons are 0 to " +
                    std::to_string(static_cast<int>(buttons.size()) - 1) + ")";
            return std::nullopt;
        }
        return CentreOf(*buttons[static_cast<std::size_t>(index)]);
    }
    if (plat::Element* e = scene.FindByName(target)) return e->WorldRect().Centre();
    error = "unknown target " + Quoted(target);
    return std::nullopt;
}

// An empty string comes back in three cases: the list is done, the host reported that the app
// ended, or a `quit` was reached. Only the last sets `quitted`.
std::string RunScript(const std::vector<ScriptCommand>& commands, plat::Scene& scene, ScriptHost& host, bool& quitted) {
    quitted = false;
    using Op = ScriptCommand::Op;
    for (const ScriptCommand& c : commands) {
        const std::string where = "line " + std::to_string(c.line) + ": ";
        const std::string in = " in \"" + c.source + '"';
        switch (c.op) {
            case Op::Move:
            case Op::Click:
            case Op::Tap: {
                std::string error;
                const auto p = ResolveTarget(scene, c.argument, error);
                if (!p) return where + error + in;
                if (c.op == Op::Tap) {
                    scene.Tap(*p);
                } else {
                    // A click moves the pointer there first, so the scene sees it arrive before
                    // the press, and no frame runs between press and release. A tap gets no such
                    // move from here.
                    scene.PointerMove(*p);
                    if (c.op == Op::Click) {
                        scene.PointerDown(*p);
                        scene.PointerUp(*p);
                    }
                }
                break;
            }
            case Op::Key:
                // F11 belongs to the window, as the real key does; every other key to the scene.
                if (auto key = KeyNamed(c.argument); key && *key == plat::Key::F11)
                    host.ToggleFullscreen();
                else if (key)
                    scene.KeyPress(*key);
                break;
            case Op::Pad:
                // Pressed and let go, as a controller's button is.
                if (auto button = PadNamed(c.argument)) {
                    scene.Pad().Press(scene, *button);
                    scene.Pad().Release(*button);
                }
                break;
            case Op::Frames:
            case Op::Wait:
                // False is the app ending, not a failure, so the run stops without an error text.
                if (!host.Frames(c.frames)) return {};
                break;
            case Op::Screenshot:
                if (!host.Screenshot(c.argument))
                    return where + "could not write the screenshot " + Printable(c.argument) + in;
                break;
            case Op::Dump:
                if (!host.Dump(c.argument)) return where + "could not write the state to " + Printable(c.argument) + in;
                break;
            case Op::Size:
                host.Resize(c.width, c.height);
                break;
            case Op::Fullscreen:
                host.Fullscreen(c.width != 0);
                break;
            case Op::App:
                host.AppEvent(c.argument);
                break;
            case Op::Type:
                scene.TextInput(c.argument);
                break;
            case Op::Service: {
                // Frames until the game service has answered every request under way: the
                // answers come in real time, however fast headless frames run.
                const auto limit = std::chrono::steady_clock::now() + SERVICE_SETTLE_LIMIT;
                const plat::OnlineGames* online = plat::GamesClient::Instance().Online();
                // A turn sleeps at least 2 ms and runs one frame, so the 20 s allow about 10000
                // frames at most. steady_clock is used because a change of the system's time does
                // not move it.
                while (online && online->Busy()) {
                    if (std::chrono::steady_clock::now() > limit)
                        return where + "the game service did not answer within " +
                               std::to_string(SERVICE_SETTLE_LIMIT.count()) + " s" + in;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (!host.Frames(1)) return {};
                }
                // Reached also when nothing was under way or there is no online client, so the
                // command asks for at least one frame.
                if (!host.Frames(1)) return {};
                break;
            }
            // Commands after this one are not run, though ParseScript has already checked their
            // syntax.
            case Op::Quit:
                quitted = true;
                return {};
        }
    }
    return {};
}
