/*
 * Keeps the backend's two hooks and the last text copied or shared in one static State. Share
 * falls back to SetText when no sharer is installed, and both paths record the text before calling
 * a hook, so LastText holds it even after a refusal.
 */
#include "sys/clipboard.h"

#include "sys/log.h"

namespace plat {
namespace {
struct State {
    Clipboard::Writer writer;
    Clipboard::Sharer sharer;
    std::string last;
};
State& Slot() {
    static State state;
    return state;
}
}  // namespace

void Clipboard::SetWriter(Writer writer) { Slot().writer = std::move(writer); }

bool Clipboard::SetText(const std::string& text) {
    Slot().last = text;
    if (!Slot().writer) return true;
    if (Slot().writer(text)) return true;
    Log::Write("Could not copy to the clipboard");
    return false;
}

void Clipboard::SetSharer(Sharer sharer) { Slot().sharer = std::move(sharer); }

void Clipboard::Share(const std::string& text, Done done) {
    if (!Slot().sharer) {
        const bool copied = SetText(text);
        if (done) done(copied ? Shared::Copied : Shared::Refused);
        return;
    }
    Slot().last = text;
    // The outcome may come after Share has returned, so the callback owns done instead of
    // referring to it.
    Slot().sharer(text, [done = std::move(done)](Shared outcome) {
        if (outcome == Shared::Refused) Log::Write("Could not copy to the clipboard");
        if (done) done(outcome);
    });
}

const std::string& Clipboard::LastText() { return Slot().last; }

// The writer belongs to the backend and stays; only what a run copied is forgotten.
void Clipboard::Reset() { Slot().last.clear(); }

}  // namespace plat
