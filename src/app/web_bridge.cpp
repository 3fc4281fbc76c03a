#include "app/web_bridge.h"

#include <cstdio>
#include <string_view>

#include "core/lives_manager.h"
#include "engine/button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/daily_manager.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "flow/pause_manager.h"
#include "flow/prompt_line.h"
#include "flow/terminal_cursor.h"
#include "flow/win_condition_ui.h"

namespace {

bool Shown(const plat::Element* e) { return e && e->IsShown(); }

// The first words a shown element or any of its shown descendants carry, in tree order: a
// button's label, a panel's question.
std::string FirstText(const plat::Element& e) {
    if (!e.IsShown()) return {};
    if (!e.Text().empty()) return e.Text();
    // An icon button says what its picture shows.
    static const std::pair<const char*, const char*> ICONS[] = {
        {"icons/return.png", "RETURN"}, {"icons/pause.png", "PAUSE"}, {"icons/trophy.png", "LEADERBOARD"}};
    for (const auto& [image, words] : ICONS)
        if (e.Image() == image) return words;
    for (std::size_t i = 0; i < e.ChildCount(); ++i)
        if (std::string text = FirstText(e.Child(i)); !text.empty()) return text;
    return {};
}

std::string PageWords(const std::string& page) {
    static const std::pair<const char*, const char*> NAMES[] = {
        {"game", "GAME TERMINAL"}, {"mainmenu", "MAIN MENU"}, {"freeplay", "FREE PLAY"}, {"settings", "SETTINGS"},
        {"tutorial", "TUTORIAL"},  {"about", "ABOUT"},        {"record", "RECORD"}};
    for (const auto& [id, words] : NAMES)
        if (page == id) return words;
    return {};
}

// A small JSON writer: the shipped page links no JSON library for these few fields.
class Fields {
public:
    void Add(std::string_view name, std::string_view text) {
        Name(name);
        out_ += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out_ += escaped;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    void Add(std::string_view name, int value) {
        Name(name);
        out_ += std::to_string(value);
    }
    void Add(std::string_view name, bool value) {
        Name(name);
        out_ += value ? "true" : "false";
    }
    std::string Done() { return out_ + '}'; }

private:
    void Name(std::string_view name) {
        out_ += out_.size() > 1 ? ",\"" : "\"";
        out_ += name;
        out_ += "\":";
    }
    std::string out_ = "{";
};

}  // namespace

std::string PageReport(plat::Scene& scene) {
    Fields report;
    PageManager* pages = PageManager::Instance.TryGet();
    const std::string page = pages ? pages->ShownPage() : "none";
    report.Add("page", PageWords(page));
    const bool paused = pages && Shown(pages->pausePanel);
    report.Add("paused", paused);
    std::string panel;
    for (const char* name : {"relevantAdsPanel", "neutralAgePanel", "resetPanel", "leaderboardOverlay"})
        if (const plat::Element* e = scene.FindByName(name); Shown(e)) panel = FirstText(*e);
    report.Add("panel", panel);

    // On the terminal the prompt line names the group under the cursor; elsewhere the focus
    // ring's button does.
    std::string focus;
    const TerminalCursor* cursor = scene.Find<TerminalCursor>();
    const bool onTerminal = page == "game" && !paused && panel.empty() && cursor && cursor->Cell() >= 0;
    if (!onTerminal && scene.Focus().Visible() && scene.Focus().Focused()) focus = FirstText(*scene.Focus().Focused());
    report.Add("focus", focus);
    std::string prompt;
    if (const PromptLine* line = scene.Find<PromptLine>(); line && page == "game") {
        prompt = line->Text();
        if (prompt.starts_with(PromptLine::PROMPT)) prompt.erase(0, PromptLine::PROMPT.size());
    }
    report.Add("prompt", prompt);

    int count = 0;
    std::string guess;
    std::string likeness;
    if (const GuessUI* ui = scene.Find<GuessUI>(); ui && ui->guessContainer && page == "game") {
        for (std::size_t i = 0; i < ui->guessContainer->ChildCount(); ++i) {
            const plat::Element& entry = ui->guessContainer->Child(i);
            if (&entry == ui->guessTemplate) continue;
            ++count;
            if (const plat::Element* g = entry.FindChild("Guess")) guess = g->Text();
            if (const plat::Element* l = entry.FindChild("Likeness")) likeness = l->Text();
        }
    }
    report.Add("guessCount", count);
    report.Add("lastGuess", guess);
    report.Add("lastLikeness", likeness);
    report.Add("lives", page == "game" ? LivesManager::GetLives() : -1);
    const WinConditionUI* banner = scene.Find<WinConditionUI>();
    report.Add("banner", banner && Shown(banner->winConditionObj) && banner->winCondition ? banner->winCondition->Text()
                                                                                          : std::string());
    const DailyManager* daily = DailyManager::Instance.TryGet();
    report.Add("dailyInPlay", daily && daily->InDailyGame() && daily->Record().DailyInPlay());
    return report.Done();
}

void PauseForBrowserBack(plat::Scene& scene) {
    PageManager* pages = PageManager::Instance.TryGet();
    PauseManager* pause = PauseManager::Instance.TryGet();
    if (!pages || !pause || !Shown(pages->gamePanel) || Shown(pages->pausePanel)) return;
    if (pause->pauseButton && pause->pauseButton->interactable) pause->OnPause();
    scene.MarkDirty();
}
