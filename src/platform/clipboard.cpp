#include "platform/clipboard.h"

#include "platform/log.h"

namespace plat {
namespace {
struct State {
    Clipboard::Writer writer;
    std::string last;
};
State& Slot() {
    static State state;
    return state;
}
}  // namespace

void Clipboard::SetWriter(Writer writer) { Slot().writer = std::move(writer); }

bool Clipboard::SetText(const std::string& text) {
    // Stored before the writer runs, so a refusal doesn't lose it.
    Slot().last = text;
    // No writer counts as success, so Share then reports Copied.
    if (!Slot().writer) return true;
    if (Slot().writer(text)) return true;
    Log::Write("Could not copy to the clipboard");
    return false;
}

const std::string& Clipboard::LastText() { return Slot().last; }

// The writer belongs to the backend and stays; only what a run copied is forgotten.
void Clipboard::Reset() { Slot().last.clear(); }

}  // namespace plat
