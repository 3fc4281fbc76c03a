#include "app/web_bridge.h"

#include "app/tutorial_words.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/lives_manager.h"
#include "engine/button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/back_navigation.h"
#include "flow/daily_manager.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "flow/prompt_line.h"
#include "flow/save_notice.h"
#include "flow/terminal_cursor.h"
#include "flow/tutorial_manager.h"
#include "flow/win_condition_ui.h"
#include "services/clients/games_client.h"
#include "sys/prefs.h"

namespace {

bool Shown(const plat::Element* e) { return e && e->IsShown(); }

// An element's own words: a label's text, or what an icon button's picture shows.
std::string OwnWords(const plat::Element& e) {
    if (!e.Text().empty()) return e.Text();
    static const std::pair<const char*, const char*> ICONS[] = {
        {"icons/return.png", "RETURN"}, {"icons/pause.png", "PAUSE"}, {"icons/trophy.png", "LEADERBOARD"}};
    for (const auto& [image, words] : ICONS)
        if (e.Image() == image) return words;
    return {};
}

// The first words a shown element or any of its shown descendants carry, in tree order: a
// button's label, a panel's question.
std::string FirstText(const plat::Element& e) {
    if (!e.IsShown()) return {};
    if (std::string own = OwnWords(e); !own.empty()) return own;
    for (std::size_t i = 0; i < e.ChildCount(); ++i)
        if (std::string text = FirstText(e.Child(i)); !text.empty()) return text;
    return {};
}

// Everything a shown panel says, in tree order: its title, its question, its buttons.
std::string AllText(const plat::Element& e) {
    if (!e.IsShown()) return {};
    std::string said = OwnWords(e);
    for (std::size_t i = 0; i < e.ChildCount(); ++i) {
        const std::string more = AllText(e.Child(i));
        if (more.empty()) continue;
        if (!said.empty()) said += ". ";
        said += more;
    }
    return said;
}

// The panel drawn over every other: the root's last shown child of those that cover a page.
const plat::Element* TopPanel(plat::Scene& scene) {
    static constexpr std::string_view PANELS[] = {"relevantAdsPanel", "neutralAgePanel", "resetPanel",
                                                  "leaderboardOverlay"};
    const plat::Element& root = scene.Root();
    for (std::size_t i = root.ChildCount(); i-- > 0;) {
        const plat::Element& e = root.Child(i);
        for (const std::string_view name : PANELS)
            if (e.Name() == name && e.IsShown()) return &e;
    }
    return nullptr;
}

std::string PageWords(const std::string& page) {
    static const std::pair<const char*, const char*> NAMES[] = {
        {"game", "GAME TERMINAL"}, {"mainmenu", "MAIN MENU"}, {"freeplay", "FREE PLAY"}, {"settings", "SETTINGS"},
        {"tutorial", "TUTORIAL"},  {"about", "ABOUT"},        {"record", "RECORD"}};
    for (const auto& [id, words] : NAMES)
        if (page == id) return words;
    // An unlisted page, including the "none" used without a page manager, is reported as empty
    // words.
    return {};
}

// A small JSON writer: the shipped page links no JSON library for these few fields.
class Fields {
public:
    void Add(std::string_view name, std::string_view text) {
        Name(name);
        out_ += '"';
        for (const char c : text) {
            // Quotes and backslashes would end or corrupt the JSON string. The unsigned cast below
            // keeps UTF-8 bytes from 0x80 up out of the control range, where a signed char would
            // be negative and get escaped.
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
    // A bare string literal as the value would land here and print true, because pointer to bool
    // outranks the conversion to string_view. Pass a std::string or a string_view for text.
    void Add(std::string_view name, bool value) {
        Name(name);
        out_ += value ? "true" : "false";
    }
    std::string Done() { return out_ + '}'; }

private:
    void Name(std::string_view name) {
        // A size of 1 means only the opening brace is there, so the first field gets no comma.
        // Names are written unescaped and must need no escaping.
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
    const plat::Element* top = TopPanel(scene);
    const std::string panel = top ? FirstText(*top) : std::string();
    report.Add("panel", panel);
    report.Add("panelText", top ? AllText(*top) : std::string());
    const TutorialManager* tutorial = scene.Find<TutorialManager>();
    const int slide = tutorial ? tutorial->currentSlideIndex : -1;
    const bool onSlide = page == "tutorial" && slide >= 0 && slide < static_cast<int>(TUTORIAL_WORDS.size());
    report.Add("slide", onSlide ? slide : -1);
    report.Add("slideText", onSlide ? std::string(TUTORIAL_WORDS[static_cast<std::size_t>(slide)]) : std::string());
    const plat::OnlineLeaderboard* board = plat::GamesClient::Instance().OnlineScreen();
    report.Add("leaderboard", board ? board->Summary() : std::string());

    // On the terminal the prompt line names the group under the cursor; elsewhere the focus
    // ring's button does.
    std::string focus;
    const TerminalCursor* cursor = scene.Find<TerminalCursor>();
    const bool onTerminal = page == "game" && !paused && panel.empty() && cursor && cursor->Cell() >= 0;
    if (!onTerminal && scene.Focus().Visible() && scene.Focus().Focused()) focus = FirstText(*scene.Focus().Focused());
    report.Add("focus", focus);
    // Shift+Tab from the first stop leaves the game for the page's other controls.
    const std::vector<plat::Element*> stops = scene.Focus().Stops();
    report.Add("focusFirst", scene.Focus().Visible() && !stops.empty() && scene.Focus().Focused() == stops.front());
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
    report.Add("backLeaves", !pages || BackNavigation::BackLeaves());
    report.Add("dailyInPlay", daily && daily->InDailyGame() && daily->Record().DailyInPlay());
    // A failed save still being tried: leaving now would lose what it holds.
    const plat::PrefStore& store = plat::PrefStore::Current();
    report.Add("unsaved", store.Behind() && store.WhyNotSaved().empty());
    report.Add("notSaved", SaveNotice::Text());
    return report.Done();
}

void BrowserBack(plat::Scene& scene) {
    // The page lets the browser's back leave from the root page; elsewhere it is the game's own.
    if (!PageManager::Instance.TryGet() || BackNavigation::BackLeaves()) return;
    scene.KeyPress(plat::Key::Back);
    scene.MarkDirty();
}
