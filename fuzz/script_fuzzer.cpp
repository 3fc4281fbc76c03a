// The replay script parser: any text gives either commands or one error naming a line,
// and every command it accepts is one the runner can carry out.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/script.h"
#include "check.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AnswerHelp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript parsed = ParseScript(text);
    if (!parsed.error.empty()) {
        Check(parsed.commands.empty(), "an error kept commands");
        Check(parsed.error.starts_with("line "), "an error without its line");
        return 0;
    }
    int lastLine = 0;
    for (const ScriptCommand& c : parsed.commands) {
        Check(c.line > lastLine, "line numbers out of order");
        lastLine = c.line;
        using Op = ScriptCommand::Op;
        switch (c.op) {
            case Op::Move:
            case Op::Click:
            case Op::Tap:
            case Op::Screenshot:
            case Op::Dump:
                Check(!c.argument.empty(), "a command without its argument");
                break;
            case Op::Frames:
            case Op::Wait:
                // An hour of frames at most, so a script can never stall a run for long.
                Check(c.frames >= 0 && c.frames <= 60 * 60 * 60, "frame count out of range");
                break;
            case Op::Size:
                Check(c.width >= MIN_WINDOW_SIDE && c.width <= MAX_WINDOW_SIDE && c.height >= MIN_WINDOW_SIDE &&
                          c.height <= MAX_WINDOW_SIDE,
                      "a window size out of range");
                break;
            case Op::Fullscreen:
                Check(c.width == 0 || c.width == 1, "fullscreen neither on nor off");
                break;
            case Op::App:
                Check(c.argument == "background" || c.argument == "foreground" || c.argument == "quit",
                      "an app event the game does not know");
                break;
            case Op::Type:
                Check(!c.argument.empty(), "nothing to type");
                break;
            case Op::Service:
                Check(c.argument == "settle", "a service step the game does not know");
                break;
            case Op::Key:
            case Op::Pad:
            case Op::Quit:
                break;
        }
        Check(c.argument.find('\n') == std::string::npos, "an argument spans lines");
    }
    // Parsing is a function of the text alone.
    const ParsedScript again = ParseScript(text);
    Check(again.commands.size() == parsed.commands.size() && again.error == parsed.error, "parsing is not repeatable");
    return 0;
}
