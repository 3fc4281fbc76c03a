/*
 * Builds the leaderboard screen's elements once and from then on only rewrites their texts,
 * colours and sizes. Build must come first: it fills the element pointers that the drawing methods
 * use without a check. Update and Select both end in Refresh, which turns the client's present
 * state into a string key and draws only when that key differs from the last one drawn. Refresh
 * hands the three score spans to ShowBoard and the daily tab to ShowDaily; both share the same
 * area of the screen, so each hides what the other shows. Both also rebuild the summary line for
 * the screen reader from the texts they have just set.
 */
#include "services/clients/online_leaderboard.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/scene.h"

namespace plat {
namespace {

// Serves both as the text of a row and as part of Refresh's key, so a changed rank, handle or
// score in a listed row leads to a redraw. Rank 3, handle "Ann" and score 120 give "3.  Ann  120".
std::string RowText(const OnlineGames::Row& r) {
    return std::to_string(r.rank) + ".  " + r.handle + "  " + std::to_string(r.score);
}

}  // namespace

// The rectangle is relative to the parent: the chart's lines are placed from the chart's own
// corner. The colour starts as the plain text colour, and callers that want the accent set it
// afterwards.
Element& OnlineLeaderboard::Line(Element& parent, const std::string& name, Rect r, float size, TextAlign align) {
    Element& e = parent.AddChild(ElementKind::Text, name);
    e.SetRect(r);
    e.SetFontSize(size);
    e.SetAlign(align);
    e.SetColour(look_.text);
    return e;
}

// To be run once for a component: rows_ and around_ are appended to, not replaced. The members
// keep plain pointers to the elements made here, so the overlay has to outlive their use.
void OnlineLeaderboard::Build(Element& overlay, float w, float h) {
    const bool upright = h > w;
    const float size = upright ? 38.0f : 34.0f;
    const float step = size * 1.35f;
    Element& title = Line(overlay, "leaderboardTitle", {0, h * 0.04f, w, 64 * 1.4f}, 64.0f, TextAlign::Centre);
    title.SetText("LEADERBOARD");
    title.SetColour(look_.accent);

    // The spans as a row of buttons: a tap, Return or the pad's A picks one; Left and Right too.
    const float tabY = upright ? h * 0.10f : h * 0.15f;
    const float tabW = upright ? w * 0.235f : w * 0.17f;
    // Centres four tabs and the three gaps of 12 between them. Upright with w = 1000, a tab is 235
    // wide, the row takes 940 + 36 = 976, and it starts at x = 12.
    const float tabsX = (w - tabW * 4 - 12.0f * 3) / 2;
    for (int i = 0; i < 4; ++i) {
        Element& tab =
            Line(overlay, TAB_NAMES[i], {tabsX + static_cast<float>(i) * (tabW + 12.0f), tabY, tabW, size * 1.6f},
                 upright ? 30.0f : size, TextAlign::Centre);
        tab.SetText(TABS[i]);
        // The index is captured by value, so each button keeps its own tab number.
        tab.AddComponent<Button>([this, i] { Select(i); });
        tabs_[i] = &tab;
    }

    const float top = tabY + size * 2.4f;
    status_ = &Line(overlay, "leaderboardStatus", {0, top, w, step}, size, TextAlign::Centre);
    me_ = &Line(overlay, "leaderboardMe", {0, top + step, w, step}, size, TextAlign::Centre);
    me_->SetColour(look_.accent);

    // Sideways: the top ten on the left, the players around on the right; upright, one column.
    const float listY = top + step * 2.4f;
    const Rect left =
        upright ? Rect{w * 0.08f, listY, w * 0.84f, step * ROWS} : Rect{w * 0.08f, listY, w * 0.42f, step * ROWS};
    // Upright, this block starts 10.8 steps below listY, just under the ten rows; sideways it
    // starts at 0.54 w, past the left column's end at 0.50 w. The extra step in its height is for
    // the title line.
    const Rect right = upright ? Rect{w * 0.08f, listY + step * (ROWS + 0.8f), w * 0.84f, step * (AROUND + 1)}
                               : Rect{w * 0.54f, listY, w * 0.38f, step * (AROUND + 1)};
    for (int i = 0; i < ROWS; ++i)
        rows_.push_back(&Line(overlay, "leaderboardRow" + std::to_string(i),
                              {left.x, left.y + step * static_cast<float>(i), left.w, step}, size, TextAlign::Left));
    aroundTitle_ = &Line(overlay, "leaderboardAroundTitle", {right.x, right.y, right.w, step}, size, TextAlign::Left);
    aroundTitle_->SetText("AROUND YOU");
    aroundTitle_->SetColour(look_.accent);
    // The i + 1 leaves the block's first line to the title.
    for (int i = 0; i < AROUND; ++i)
        around_.push_back(&Line(overlay, "leaderboardAround" + std::to_string(i),
                                {right.x, right.y + step * static_cast<float>(i + 1), right.w, step}, size,
                                TextAlign::Left));

    // The day's distribution: one bar a bucket, the player's marked.
    chart_ = &overlay.AddChild(ElementKind::Panel, "leaderboardChart");
    const float chartW = upright ? w * 0.84f : w * 0.6f;
    chart_->SetRect({(w - chartW) / 2, listY, chartW, step * 8});
    const float labelW = size * 4.0f;
    const float countW = size * 3.5f;
    // What is left for the longest bar after the label, the count and two gaps of 12. Sideways
    // with w = 1000 the chart is 600 wide, the label 136 and the count 119, so a bar may reach
    // 321; the count then starts at 481 and ends exactly at 600.
    barMax_ = chartW - labelW - countW - 24.0f;
    const float barStep = step * 1.3f;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const float y = barStep * static_cast<float>(i);
        barLabels_[i] =
            &Line(*chart_, "leaderboardBarLabel" + std::to_string(i), {0, y, labelW, step}, size, TextAlign::Right);
        bars_[i] = &chart_->AddChild(ElementKind::Image, "leaderboardBar" + std::to_string(i));
        // The width stays 0 until ShowDaily derives it from the count. The offset of 0.15 and
        // height of 0.7 centre the bar on its text line.
        bars_[i]->SetRect({labelW + 12.0f, y + step * 0.15f, 0, step * 0.7f});
        barCounts_[i] = &Line(*chart_, "leaderboardBarCount" + std::to_string(i),
                              {labelW + 24.0f + barMax_, y, countW, step}, size, TextAlign::Left);
    }
    place_ = &Line(*chart_, "leaderboardPlace", {0, barStep * 5.4f, chartW, step}, size, TextAlign::Centre);
    place_->SetColour(look_.accent);
    // Hidden until ShowDaily has a distribution that is ready. The Refresh that follows draws at
    // once, since shown_ is still empty and a key has at least the tab's digit.
    chart_->SetActive(false);
    Refresh();
}

void OnlineLeaderboard::Select(int tab) {
    // Tabs 0 to 2 double as indexes into the client's boards, in the order all, day, week; 3 is
    // the daily chart. The clamp keeps a number from outside within the arrays: 7 becomes 3.
    tab_ = std::clamp(tab, 0, 3);
    Refresh();
}

// The client is asked anew here because it does not announce new boards; the key keeps an
// unchanged frame from touching the elements.
void OnlineLeaderboard::Update() { Refresh(); }

void OnlineLeaderboard::Refresh() {
    std::string key = std::to_string(tab_);
    if (tab_ < 3) {
        const auto& b = games_.BoardOf(static_cast<std::size_t>(tab_));
        // The "-" stands for a player without a row, so gaining or losing one changes the key.
        key += std::to_string(int(b.state)) + std::to_string(b.top.size()) + (b.me ? RowText(*b.me) : "-");
        for (const auto& r : b.top) key += RowText(r);
        for (const auto& r : b.around) key += RowText(r);
    } else {
        const auto& d = games_.DailyBoard();
        key += std::to_string(int(d.state)) + std::to_string(d.players) + std::to_string(d.myResult) +
               std::to_string(d.place);
        // The comma keeps neighbouring counts apart: without it 1 and 12 would read the same as 11
        // and 2.
        for (int c : d.counts) key += ',' + std::to_string(c);
    }
    // The handle belongs in the key because the player's line prints it even when no board row
    // holds it.
    key += games_.Handle();
    // Before Build, status_ is null and the key is not stored, so a tab chosen early is still
    // drawn later.
    if (key == shown_ || !status_) return;
    shown_ = key;
    // The span shown is marked by more than its colour: a light palette's accent is its text's.
    for (int i = 0; i < 4; ++i) {
        tabs_[i]->SetColour(i == tab_ ? look_.accent : look_.text);
        tabs_[i]->SetText(i == tab_ ? "[" + TABS[i] + "]" : TABS[i]);
    }
    if (tab_ < 3)
        ShowBoard(games_.BoardOf(static_cast<std::size_t>(tab_)));
    else
        ShowDaily(games_.DailyBoard());
}

void OnlineLeaderboard::ShowBoard(const OnlineGames::Board& b) {
    chart_->SetActive(false);
    const bool ready = b.state == OnlineGames::Fetch::Ready;
    // The order of the tests matters: Idle and Loading both read as loading, and an empty list
    // means "no scores" only once the board is ready.
    status_->SetText(b.state == OnlineGames::Fetch::Unreachable ? UNREACHABLE
                     : !ready                                   ? LOADING
                     : b.top.empty()                            ? "NO SCORES YET"
                                     : std::to_string(b.players) + (b.players == 1 ? " PLAYER" : " PLAYERS"));
    me_->SetText(!ready ? ""
                 : b.me
                     ? "YOU: #" + std::to_string(b.me->rank) + "  " + b.me->handle + "  " + std::to_string(b.me->score)
                     : "YOU: " + games_.Handle() + ", NO SCORE YET");
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // A short board leaves the remaining rows blank, and entries past the tenth are not shown.
        const bool has = ready && i < b.top.size();
        rows_[i]->SetText(has ? RowText(b.top[i]) : "");
        // The player's own row is found by id, not by handle.
        rows_[i]->SetColour(has && b.me && b.top[i].playerId == b.me->playerId ? look_.accent : look_.text);
        // ShowDaily switches the rows off, so they have to be switched on again here.
        rows_[i]->SetActive(true);
    }
    aroundTitle_->SetActive(ready && !b.around.empty());
    for (std::size_t i = 0; i < around_.size(); ++i) {
        const bool has = ready && i < b.around.size();
        around_[i]->SetText(has ? RowText(b.around[i]) : "");
        around_[i]->SetColour(has && b.me && b.around[i].playerId == b.me->playerId ? look_.accent : look_.text);
        around_[i]->SetActive(true);
    }
    // Reads back the status and player lines, so both must be set before this point. At most the
    // top three rows follow, to keep the spoken line short.
    summary_ = "Leaderboard, " + TABS[tab_] + ". " + status_->Text() + ". " + me_->Text();
    for (std::size_t i = 0; i < 3 && ready && i < b.top.size(); ++i) summary_ += ". " + RowText(b.top[i]);
}

void OnlineLeaderboard::ShowDaily(const OnlineGames::Daily& d) {
    for (Element* e : rows_) e->SetActive(false);
    for (Element* e : around_) e->SetActive(false);
    aroundTitle_->SetActive(false);
    const bool ready = d.state == OnlineGames::Fetch::Ready;
    chart_->SetActive(ready);
    status_->SetText(d.state == OnlineGames::Fetch::Unreachable ? UNREACHABLE
                     : !ready                                   ? LOADING
                                                                : "DAILY " + d.date + ": " + std::to_string(d.players) +
                                    (d.players == 1 ? " PLAYER" : " PLAYERS"));
    // Without a result this is -1, which matches no bar index below, so no bar is marked.
    const int mine = d.MyBucket();
    me_->SetText(!ready     ? ""
                 : mine < 0 ? "YOU: NOT PLAYED TODAY"
                            : "YOU: " + games_.Handle() + ", PLACE " + std::to_string(d.place));
    // At least 1, so that a day with all counts at zero does not divide by zero below.
    const int most = std::max(1, *std::max_element(d.counts.begin(), d.counts.end()));
    static const std::array<std::string, 5> LABELS = {"1", "2", "3", "4+", "LOST"};
    summary_ = "Leaderboard, DAILY. " + status_->Text() + ". " + me_->Text();
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const bool marked = static_cast<int>(i) == mine;
        barLabels_[i]->SetText((marked ? "> " : "") + LABELS[i]);
        barLabels_[i]->SetColour(marked ? look_.accent : look_.text);
        Rect r = bars_[i]->LocalRect();
        // Bars are scaled to the fullest bucket, with 4 as the least width so that an empty one
        // still shows. With barMax_ 321 and counts 2, 8, 4, 0, 1 the widths are about 80, 321,
        // 161, 4 and 40. Position and height stay as Build set them.
        r.w = std::max(4.0f, barMax_ * static_cast<float>(d.counts[i]) / static_cast<float>(most));
        bars_[i]->SetRect(r);
        bars_[i]->SetColour(marked ? look_.accent : look_.text);
        barCounts_[i]->SetText(std::to_string(d.counts[i]));
        summary_ += ". " + LABELS[i] + ": " + std::to_string(d.counts[i]) + (marked ? ", you" : "");
    }
    place_->SetText(mine < 0 ? "" : "BETTER THAN " + std::to_string(d.BetterThan()) + " %");
    if (mine >= 0) summary_ += ". " + place_->Text();
}

}  // namespace plat
