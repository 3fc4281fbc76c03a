/*
 * Edits the player's handle inside a single text row. Begin copies the present handle into a
 * draft, OnText and OnKey change it, and Submit closes the edit and sends the draft through the
 * online client, whose answer becomes a note for a few seconds. Show picks what the row says from
 * this shared state, and sending_ keeps a new edit from starting while a change awaits its answer.
 */
#include "services/handle_field.h"

#include <limits>

#include "engine/element.h"
#include "services/clients/games_client.h"
#include "sys/clock.h"

namespace {

// May be null, so callers test the result before using it.
plat::OnlineGames* Online() { return plat::GamesClient::Instance().Online(); }

// Drops the last UTF-8 character, not just its last byte.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Continuation bytes have the form 10xxxxxx, so bytes are dropped until one that starts a
        // character is gone. For "é" (C3 A9), A9 goes and the loop continues; C3 goes and it
        // stops.
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

std::string HandleField::Current() const {
    const plat::OnlineGames* online = Online();
    return online && !online->Handle().empty() ? online->Handle() : "NOT SIGNED IN";
}

void HandleField::Begin() {
    if (editing_) {
        GetScene().SetWantsText(true);  // the keyboard again, if the player put it away
        return;
    }
    if (sending_ || !Online() || !Online()->HasAccount()) {
        if (Online() && !Online()->HasAccount()) {
            note_ = "SIGN IN FIRST";
            noteUntil_ = plat::Clock::Time() + NOTE_SECONDS;
            Show();
        }
        return;
    }
    editing_ = true;
    // Starting from the present handle lets Submit see an untouched draft and send nothing.
    draft_ = Online()->Handle();
    note_.clear();
    GetScene().SetWantsText(true);
    Show();
}

// The draft is dropped, not sent. PlayGamesManager::Update calls this on each of its updates.
void HandleField::EndWhenHidden() {
    if (editing_ && !GetElement().IsShown()) {
        End();
        Show();
    }
}

// Leaves draft_ as it is, because Submit still reads it after ending the edit.
void HandleField::End() {
    editing_ = false;
    GetScene().SetWantsText(false);
}

bool HandleField::OnText(const std::string& text) {
    if (!editing_) return false;
    // Control bytes and DEL are dropped. The cast matters: where char is signed, the bytes of
    // non-ASCII characters are negative and would fail the comparison.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && draft_.size() < MAX_BYTES) draft_ += c;
    Show();
    return true;
}

bool HandleField::OnKey(plat::Key key) {
    if (!editing_) return false;
    switch (key) {
        case plat::Key::Backspace:
            PopCharacter(draft_);
            break;
        case plat::Key::Return:
        case plat::Key::Enter:
            Submit();
            break;
        case plat::Key::Escape:
        case plat::Key::Back:
            End();
            break;
        default:
            break;  // a field being edited keeps every other key from moving the focus
    }
    Show();
    return true;
}

void HandleField::Submit() {
    End();
    plat::OnlineGames* online = Online();
    if (!online || draft_ == online->Handle()) return;
    sending_ = true;
    note_ = "CHANGING...";
    // The note has no end of its own: Update cannot clear it until the answer sets a real time.
    // The callback uses this component, which must still exist when the answer comes.
    noteUntil_ = std::numeric_limits<double>::infinity();
    online->ChangeHandle(draft_, [this](const std::string& refusal) {
        sending_ = false;
        note_ = refusal.empty() ? "HANDLE CHANGED" : refusal;
        noteUntil_ = plat::Clock::Time() + NOTE_SECONDS;
        Show();
    });
}

void HandleField::Update() {
    if (!note_.empty() && plat::Clock::Time() >= noteUntil_) note_.clear();
    Show();
}

// Wakes the loop when the note runs out, so that Update can clear it and bring the handle back.
double HandleField::WakeTime() const { return note_.empty() ? std::numeric_limits<double>::infinity() : noteUntil_; }

void HandleField::Show() {
    // An open edit comes before a note, and a note before the stored handle. The underscore stands
    // as the cursor.
    const std::string text = editing_ ? PREFIX + draft_ + "_" : !note_.empty() ? note_ : PREFIX + Current();
    if (text == shown_) return;
    shown_ = text;
    GetElement().SetText(text);
}
