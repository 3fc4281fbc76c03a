/*
 * Gathers the running game into one JSON object and writes it to a file. DumpState looks up the
 * managers in the scene, joins what they report with state held outside it, such as groups, score,
 * prefs, sounds and the window, and leaves the larger parts to helpers that each build one nested
 * value. Cells are gathered before groups, because groups name their members by cell index.
 * WriteState calls DumpState, adds the processor time and reports whether the file was written in
 * full.
 */
#include "app/state_dump.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "app/scene_layout.h"
#include "app/tutorial_slides.h"
#include "core/cell_action.h"
#include "core/game_scoring.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "flow/difficulty_ui.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "flow/prompt_line.h"
#include "flow/record_page.h"
#include "flow/save_notice.h"
#include "flow/terminal_cursor.h"
#include "flow/title_effect.h"
#include "flow/tutorial_manager.h"
#include "flow/win_condition_ui.h"
#include "services/clients/games_client.h"
#include "services/handle_field.h"
#include "services/play_games_manager.h"
#include "sys/clipboard.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/random.h"
#include "sys/sound.h"
#include "sys/window_state.h"
#include "theme/theme_manager.h"

using nlohmann::json;

namespace {

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a mark is added; until it is handled, such a mark reads as "none".
const char* MarkName(rules::WordMark mark) {
    switch (mark) {
        case rules::WordMark::Guessed:
            return "guessed";
        case rules::WordMark::RuledOut:
            return "ruledOut";
        case rules::WordMark::None:
            break;
    }
    return "none";
}

json Rgba(const plat::Colour& c) {
    return json::array({plat::ToByte(c.r), plat::ToByte(c.g), plat::ToByte(c.b), plat::ToByte(c.a)});
}

// Reference units: the layout (1600 x 900 sideways) is scaled uniformly into the output.
json RectOf(const plat::Element& e) {
    const plat::Rect r = e.WorldRect();
    return json::array({r.x, r.y, r.w, r.h});
}

bool Shown(const plat::Element* e) { return e && e->IsShown(); }

// A missing element and an empty one both read as "". The text comes back whether or not the
// element is shown, so callers that care test that themselves.
std::string TextOf(const plat::Element* e) { return e ? e->Text() : std::string(); }

// The kind is read from the action's dynamic type. A group without an action gives null, and an
// action class added later reads as "unknown" until it gets its own test here.
json BonusKind(const CellGroup& group) {
    if (!group.action) return nullptr;
    if (dynamic_cast<const ExtraLife*>(group.action.get())) return "extraLife";
    if (dynamic_cast<const RemoveDud*>(group.action.get())) return "removeDud";
    return "unknown";
}

json ModeFigures(const ModeRecord& mode) {
    return {{"played", mode.Played()}, {"won", mode.Won()}, {"winRate", mode.WinRate()}, {"guesses", mode.guesses}};
}

json DailyState(const DailyManager& manager) {
    const PlayerRecord& r = manager.Record();
    const std::string date = manager.TodayDate();
    const bool today = manager.PlayedToday();
    json marks = json::array();
    // The marks are taken only if the record's own date is today's as well; otherwise the list
    // stays empty, and "guesses", which is its length, reads 0.
    if (today && r.dailyDate == date)
        for (const rules::daily::Mark& m : r.dailyMarks) marks.push_back(m.likeness);
    // at() needs an entry for today, so PlayedToday must be true only when the history holds one.
    // The IN_PLAY used otherwise is a filler that does not reach the output.
    const int outcome = today ? r.history.at(manager.Today()) : rules::daily::IN_PLAY;
    // The order matters. !today comes first, as the filler would otherwise read "playing". IN_PLAY
    // and PRACTISED are taken out before the last arm, so whatever else is not above 0 counts as
    // lost.
    const char* result = !today                               ? "none"
                         : outcome == rules::daily::IN_PLAY   ? "playing"
                         : outcome > 0                        ? "won"
                         : outcome == rules::daily::PRACTISED ? "practised"
                                                              : "lost";
    json history = json::object();
    for (const auto& [day, value] : r.history) history[rules::daily::FormatDay(day)] = value;
    const plat::Button* entry = manager.dailyButton ? manager.dailyButton->GetComponent<plat::Button>() : nullptr;
    // "moves" is filled only while a daily game is in play, and "bestGame" and "perfectPlay" only
    // when none is, so the two groups do not appear together. The header and the exit note are
    // blank while hidden, whatever text they hold.
    return {{"date", date},
            {"closed", manager.ClosedReason()},
            {"entryEnabled", entry && entry->interactable},
            {"header", manager.dailyHeader && manager.dailyHeader->ActiveSelf() ? TextOf(manager.dailyHeader) : ""},
            {"exitNote", manager.exitNote && manager.exitNote->IsShown() ? manager.exitNote->Text() : ""},
            {"moves", r.DailyInPlay() ? rules::daily::FormatMoves(r.dailyMoves) : ""},
            {"history", history},
            {"seed", rules::daily::SeedOf(date)},
            {"played", today},
            {"result", result},
            {"guesses", static_cast<int>(marks.size())},
            {"likeness", marks},
            {"inGame", manager.InDailyGame()},
            {"entry", manager.EntryText()},
            {"note", manager.NoteText()},
            {"secondsToNext", manager.SecondsToNextDay()},
            {"shareText", manager.ShareText()},
            {"bestGame", today && !r.DailyInPlay() ? r.dailyBest : 0},
            {"perfectPlay", today && !r.DailyInPlay() ? r.dailyPerfect : 0},
            {"assisted", today && r.dailyAssisted}};
}

// "date" is the day being practised and "picked" the one the record page points at, counted back
// from today: 0 days back is today's date, 3 the date three days before. The two can differ, and
// "date" is blank outside practice, "picked" without a page.
json PracticeState(const DailyManager& manager, const RecordPage* page) {
    return {
        {"inGame", manager.InPractice()},
        {"date", manager.InPractice() ? manager.PracticeDate() : ""},
        {"picked", page ? rules::daily::FormatDay(manager.Today() - page->PastDaysBack()) : ""},
        {"label", manager.practiceLabel && manager.practiceLabel->ActiveSelf() ? TextOf(manager.practiceLabel) : ""}};
}

// The current streak is worked out from the record and today's day number, so it depends on the
// day of the dump as well; the best streak is given as stored.
json RecordState(const DailyManager& manager, RecordPage* page) {
    const PlayerRecord& r = manager.Record();
    json record = {{"free", ModeFigures(r.freePlay)},
                   {"daily", ModeFigures(r.dailyPlay)},
                   {"streak", rules::daily::CurrentStreak(r.streak, manager.Today())},
                   {"bestStreak", r.streak.best},
                   {"buckets", RecordPage::BUCKET_NAMES}};
    // Without a page the three keys below are left out rather than set to null, so a reader has to
    // test for them.
    if (page) {
        json bars = json::object();
        const std::pair<const char*, const RecordPage::Column*> columns[] = {{"free", &page->freeColumn},
                                                                             {"daily", &page->dailyColumn}};
        for (const auto& [name, column] : columns) {
            json widths = json::array();
            // A missing bar counts as 0, so that the bars after it keep their positions in the
            // list.
            for (const plat::Element* bar : column->bars) widths.push_back(bar ? bar->LocalRect().w : 0.0f);
            bars[name] = std::move(widths);
        }
        record["barWidths"] = std::move(bars);
        record["shareVisible"] = page->shareButton && page->shareButton->ActiveSelf();
        record["shareNote"] = TextOf(page->shareNote);
    }
    return record;
}

// The layout in use and where it puts each shown element of the scene description by name (the
// game terminal's cells are in "cells"; the menu's words stand under their own names), in its
// reference units.
json LayoutState(plat::Scene& scene) {
    const SceneLayout* layout = scene.Find<SceneLayout>();
    json elements = json::object();
    std::vector<const plat::Element*> skip;
    // The two boards go in with their own rectangles, but the walk does not go below them, so
    // their children stay out of "elements".
    for (const char* board : {"terminal", "guessContainer"})
        if (const plat::Element* e = scene.FindByName(board)) skip.push_back(e);
    std::function<void(const plat::Element&)> visit = [&](const plat::Element& e) {
        // Returning here drops the whole subtree. An element is therefore reached only through
        // active ancestors, and testing its own flag is enough.
        if (!e.ActiveSelf() || e.Name().starts_with("menuHeader") || e.Name().starts_with("menuSymbol")) return;
        // Only what the scene description built (not the focus ring or an open leaderboard).
        const bool described = layout && layout->Named(e.Name()) == &e;
        if (described && !elements.contains(e.Name())) elements[e.Name()] = RectOf(e);
        // Tested after the recording above; the other way round the boards themselves would be
        // missing from the list.
        if (std::find(skip.begin(), skip.end(), &e) != skip.end()) return;
        for (std::size_t i = 0; i < e.ChildCount(); ++i) visit(e.Child(i));
    };
    visit(scene.Root());
    // With no SceneLayout no element counts as described, so "elements" is empty and the shape
    // falls back to "landscape".
    return {{"shape", layout ? ShapeName(layout->Current().shape) : "landscape"},
            {"width", scene.ReferenceWidth()},
            {"height", scene.ReferenceHeight()},
            {"screen", {scene.ScreenWidth(), scene.ScreenHeight()}},
            {"elements", std::move(elements)}};
}

// Where the guess list draws its shown entries, in reference units, and their text's size.
json GuessListState(plat::Scene& scene) {
    json entries = json::array();
    float font = 0.0f;
    if (GuessUI* ui = scene.Find<GuessUI>(); ui && ui->guessContainer) {
        // The font comes from the template, so it is known before the first guess is listed. It
        // stays 0 without a template.
        const plat::Element* sample = ui->guessTemplate ? ui->guessTemplate->FindChild("Guess") : nullptr;
        if (sample) font = sample->FontSize();
        for (std::size_t i = 0; i < ui->guessContainer->ChildCount(); ++i) {
            const plat::Element& entry = ui->guessContainer->Child(i);
            // The template is a child of the same container and is not a guess. Entries that are
            // not shown are passed over too, while "guesses" in DumpState keeps them, so the two
            // lists can differ in length.
            if (&entry == ui->guessTemplate || !entry.IsShown()) continue;
            const plat::Element* guess = entry.FindChild("Guess");
            const plat::Element* likeness = entry.FindChild("Likeness");
            if (guess && likeness) entries.push_back({{"guess", RectOf(*guess)}, {"likeness", RectOf(*likeness)}});
        }
    }
    return {{"font", font}, {"entries", std::move(entries)}};
}

json RowState(const plat::OnlineGames::Row& r) {
    return {{"rank", r.rank}, {"playerId", r.playerId}, {"handle", r.handle}, {"score", r.score}};
}

const char* FetchName(plat::OnlineGames::Fetch f) {
    switch (f) {
        case plat::OnlineGames::Fetch::Idle:
            return "idle";
        case plat::OnlineGames::Fetch::Loading:
            return "loading";
        case plat::OnlineGames::Fetch::Ready:
            return "ready";
        case plat::OnlineGames::Fetch::Unreachable:
            return "unreachable";
    }
    return "idle";
}

// The game service as the client sees it: the account, what waits to be acknowledged and the
// leaderboard screen's data (null server: the local client).
json GamesServiceState() {
    const plat::GamesClient& client = plat::GamesClient::Instance();
    const plat::OnlineGames* online = client.Online();
    json out = {{"server", online ? json(online->Server()) : json(nullptr)},
                {"authenticated", client.IsAuthenticated()}};
    // For the local client the object ends here with two keys, so a reader must look at "server"
    // before asking for the rest.
    if (!online) return out;
    out["playerId"] = online->PlayerId();
    out["handle"] = online->Handle();
    const auto pending = online->PendingScore();
    out["pendingScore"] = pending ? json(*pending) : json(nullptr);
    out["pendingDailies"] = online->PendingDailies();
    out["acknowledged"] = online->Acknowledged();
    out["busy"] = online->Busy();
    // The settings page's handle row: whether it edits, the text typed so far and its last answer.
    const HandleField* field = HandleField::Instance.TryGet();
    out["handleField"] =
        field ? json{{"editing", field->Editing()}, {"draft", field->Draft()}, {"note", field->Note()}} : json(nullptr);
    json boards = json::object();
    for (std::size_t i = 0; i < plat::OnlineGames::SPANS.size(); ++i) {
        // The index ties BoardOf(i) to SPANS[i], whose text becomes the key, so the two have to
        // keep the same order.
        const auto& b = online->BoardOf(i);
        json top = json::array(), around = json::array();
        for (const auto& r : b.top) top.push_back(RowState(r));
        for (const auto& r : b.around) around.push_back(RowState(r));
        boards[plat::OnlineGames::SPANS[i]] = {{"state", FetchName(b.state)},
                                               {"players", b.players},
                                               {"top", top},
                                               {"me", b.me ? RowState(*b.me) : json(nullptr)},
                                               {"around", around}};
    }
    const auto& d = online->DailyBoard();
    json distribution = json::object();
    for (std::size_t k = 0; k < d.counts.size(); ++k) distribution[plat::OnlineGames::BUCKETS[k]] = d.counts[k];
    // Without a result of the player's own the whole entry is null, so "place" and "betterThan" do
    // not appear with nothing to refer to.
    const json me =
        d.myResult ? json{{"result", d.myResult}, {"place", d.place}, {"betterThan", d.BetterThan()}} : json(nullptr);
    const plat::OnlineLeaderboard* screen = client.OnlineScreen();
    // With the screen closed the tab is null and the summary empty, but the boards are still given
    // as the client holds them.
    out["leaderboard"] = {{"shown", screen != nullptr},
                          {"tab", screen ? json(plat::OnlineLeaderboard::TABS[screen->Tab()]) : json(nullptr)},
                          {"summary", screen ? screen->Summary() : ""},
                          {"boards", boards},
                          {"daily",
                           {{"state", FetchName(d.state)},
                            {"date", d.date},
                            {"players", d.players},
                            {"distribution", distribution},
                            {"me", me}}}};
    return out;
}

}  // namespace

// A manager missing from the scene does not stop the dump: its keys get a neutral value such as
// "", false or -1 and stay in place. The exceptions are "daily", "record" and "practice", which
// are left out together when there is no DailyManager.
json DumpState(plat::Scene& scene) {
    json state;
    PageManager* pages = scene.Find<PageManager>();
    state["page"] = pages ? pages->ShownPage() : "none";
    state["pauseOverlay"] = pages && Shown(pages->pausePanel);
    // These are found by name, and Shown is false for null, so a panel renamed in the scene would
    // read as closed instead of raising an error.
    state["panels"] = {{"reset", Shown(scene.FindByName("resetPanel"))},
                       {"relevant", Shown(scene.FindByName("relevantAdsPanel"))},
                       {"age", Shown(scene.FindByName("neutralAgePanel"))},
                       {"leaderboard", Shown(scene.FindByName("leaderboardOverlay"))}};

    std::unordered_map<const UI_Button*, int> cellIndex;
    json cells = json::array();
    if (TerminalCreator* terminal = scene.Find<TerminalCreator>()) {
        for (std::size_t i = 0; i < terminal->allCellButtons.size(); ++i) {
            const UI_Button* b = terminal->allCellButtons[i];
            // The position in the list is the index that `cell:I` takes in a script, so entry 12
            // of "cells" is what `click cell:12` aims at.
            cellIndex[b] = static_cast<int>(i);
            cells.push_back({{"label", b->Label()},
                             {"group", b->groupID},
                             {"enabled", b->isEnabled},
                             {"highlighted", b->Highlighted()},
                             {"mark", MarkName(b->Mark())},
                             {"textColour", b->buttonText ? Rgba(b->buttonText->GetColour()) : json(nullptr)},
                             {"imageColour", b->buttonImage ? Rgba(b->buttonImage->GetColour()) : json(nullptr)},
                             {"rect", RectOf(b->buttonImage ? *b->buttonImage : b->GetElement())}});
        }
    }
    state["cells"] = std::move(cells);

    json groups = json::object();
    // JSON keys are text, so the ids sort as text in the file: "10" stands before "2". Buttons
    // outside the terminal's list have no index and are passed over, so "cells" can be shorter
    // than the group.
    for (const auto& [id, group] : GroupManager::cellGroups) {
        json members = json::array();
        for (const UI_Button* b : group.buttons)
            if (auto it = cellIndex.find(b); it != cellIndex.end()) members.push_back(it->second);
        groups[std::to_string(id)] = {{"contents", group.contents}, {"cells", members}, {"bonus", BonusKind(group)}};
    }
    state["groups"] = std::move(groups);
    state["duds"] = GroupManager::dudGroupIDs;
    state["password"] = PasswordGenerator::passwordWord;
    state["candidates"] = PasswordGenerator::possiblePasswords;
    state["wordLength"] = PasswordGenerator::passwordLength;
    state["wordSpacing"] = PasswordGenerator::wordSpacing;
    state["lives"] = LivesManager::GetLives();
    state["score"] = {{"overall", GameScoring::overallGameScore},
                      {"preOverall", GameScoring::preOverallGameScore},
                      {"current", GameScoring::currentGameScore},
                      {"difficulty", GameScoring::selectedDifficulty}};
    state["scoreLabel"] = pages ? TextOf(pages->scoreValue) : "";
    state["notSaved"] = SaveNotice::Text();
    state["scoreNotSaved"] = SaveNotice::ScoreMarkText();
    state["freePlayMessage"] = pages && Shown(pages->freePlayMessage) ? TextOf(pages->freePlayMessage) : "";
    DifficultyUI* difficulty = scene.Find<DifficultyUI>();
    state["difficultyLabel"] = difficulty ? TextOf(difficulty->difficultyValueText) : "";
    WinConditionUI* banner = scene.Find<WinConditionUI>();
    // The text is given even while the banner is hidden, so a reader has to look at "visible"
    // before taking it as on screen.
    state["banner"] = {{"visible", banner && Shown(banner->winConditionObj)},
                       {"text", banner ? TextOf(banner->winCondition) : ""}};

    json guesses = json::array();
    if (GuessUI* ui = scene.Find<GuessUI>(); ui && ui->guessContainer) {
        for (std::size_t i = 0; i < ui->guessContainer->ChildCount(); ++i) {
            const plat::Element& entry = ui->guessContainer->Child(i);
            if (&entry == ui->guessTemplate) continue;
            // "possible" says only whether that child holds any text, not what it reads. A missing
            // child reads as "" and so gives false.
            guesses.push_back({{"guess", TextOf(entry.FindChild("Guess"))},
                               {"likeness", TextOf(entry.FindChild("Likeness"))},
                               {"possible", !TextOf(entry.FindChild("Possible")).empty()}});
        }
    }
    state["guesses"] = std::move(guesses);
    state["guessList"] = GuessListState(scene);
    GuessUI* guessUI = scene.Find<GuessUI>();
    // Kept with the list after the game, as its entries are.
    const plat::Element* best = guessUI ? guessUI->bestGameText : nullptr;
    state["bestGame"] = TextOf(best);
    state["perfectPlay"] = TextOf(guessUI ? guessUI->perfectText : nullptr);
    AssistManager* assist = scene.Find<AssistManager>();
    state["assist"] = assist && assist->Enabled();
    // A cursor on a cell wins over the focus ring, and a negative Cell() means it is on none. The
    // result has the form of a script target, "cell:12" or an element's name, so a script can aim
    // at it. Null means that neither applies.
    json focus = nullptr;
    if (TerminalCursor* cursor = scene.Find<TerminalCursor>(); cursor && cursor->Cell() >= 0)
        focus = "cell:" + std::to_string(cursor->Cell());
    else if (scene.Focus().Visible() && scene.Focus().Focused())
        focus = scene.Focus().Focused()->Name();
    state["focus"] = std::move(focus);
    PromptLine* prompt = scene.Find<PromptLine>();
    state["prompt"] = prompt ? prompt->Text() : "";
    TitleEffect* title = scene.Find<TitleEffect>();
    state["title"] = title ? TextOf(title->titleText) : "";
    TutorialManager* tutorial = scene.Find<TutorialManager>();
    state["tutorialSlide"] = tutorial ? tutorial->currentSlideIndex : -1;
    // Which drawing of the slides shows, and how large its sentences come out in reference
    // units: the slide's own font scaled by the width it is drawn at.
    const bool upright = tutorial && tutorial->Upright();
    state["tutorialUpright"] = upright;
    // Font and slide width must belong to the same drawing, so both are chosen by `upright`. A
    // panel drawn at half the slide's width gives half the font, and without a panel the answer is
    // 0.
    state["tutorialFont"] = tutorial && tutorial->textPanel
                                ? (upright ? UPRIGHT_SLIDE_BODY_FONT : SLIDE_BODY_FONT) *
                                      tutorial->textPanel->WorldRect().w /
                                      static_cast<float>(upright ? UPRIGHT_SLIDE_WIDTH : SLIDE_WIDTH)
                                : 0.0f;
    state["theme"] = ThemeManager::currentPaletteID;
    const auto seed = plat::Random::LastSeed();
    // Null tells a game with no seed so far from one whose seed is 0.
    state["seed"] = seed ? json(*seed) : json(nullptr);
    PlayGamesManager* games = scene.Find<PlayGamesManager>();
    state["signInLabel"] = games ? TextOf(games->loginStateUI) : "";
    state["gamesService"] = GamesServiceState();

    if (DailyManager* daily = scene.Find<DailyManager>()) {
        state["daily"] = DailyState(*daily);
        state["record"] = RecordState(*daily, scene.Find<RecordPage>());
        state["practice"] = PracticeState(*daily, scene.Find<RecordPage>());
    }
    state["clipboard"] = plat::Clipboard::LastText();

    // The visit stores each value under its own type, so a number stays a number in the file and
    // text stays text.
    json prefs = json::object();
    // A pair, not a structured binding: clang 14 cannot capture bindings in a lambda.
    for (const auto& entry : plat::PrefStore::Current().Entries())
        std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
    state["prefs"] = std::move(prefs);
    state["frame"] = plat::Clock::Frame();
    state["sound"] = plat::Sound::Enabled() ? "on" : "off";
    json played = json::array();
    json frames = json::array();
    // The two lists run in step: soundFrames[i] is the frame recorded for soundsPlayed[i], so they
    // must be filled together.
    for (const plat::Sound::Started& s : plat::Sound::Recorded()) {
        played.push_back(s.name);
        frames.push_back(s.frame);
    }
    state["soundsPlayed"] = std::move(played);
    state["soundFrames"] = std::move(frames);
    state["audioDevice"] = plat::Sound::DeviceState();
    state["layout"] = LayoutState(scene);
    const plat::WindowState& w = plat::WindowState::Current();
    state["window"] = {{"present", w.present},
                       {"x", w.x},
                       {"y", w.y},
                       {"width", w.width},
                       {"height", w.height},
                       {"pixelWidth", w.pixelWidth},
                       {"pixelHeight", w.pixelHeight},
                       {"minWidth", w.minWidth},
                       {"minHeight", w.minHeight},
                       {"fullscreen", w.fullscreen},
                       {"maximised", w.maximised},
                       {"display", w.display},
                       {"renderer", w.renderer}};
    state["longestFrameMs"] = plat::Clock::LongestFrameWork() * 1000.0;
    state["log"] = plat::Log::Lines();
    return state;
}

// False means that the file could not be opened, written in full or closed. Unless the open itself
// failed, a file already there has lost its old content by then.
bool WriteState(plat::Scene& scene, const std::string& file) {
    // Read first, so that the dump's own work falls after it: two dumps of a script time the
    // frames between them to the microsecond, with no launch in the figure. Only the file has
    // it: the state itself stays the same for the same game.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    json state = DumpState(scene);
    state["cpuMs"] = cpuMs;
    // Invalid UTF-8 in a label is replaced rather than thrown at a bug report.
    const std::string text = state.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
    // stdio, not a file stream: the web page then links none of the standard library's streams.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose stands on the left so that it runs even after a short write; otherwise the file would
    // stay open. Its result counts too, because buffered bytes may fail to be written only at this
    // point.
    return std::fclose(out) == 0 && written;
}
