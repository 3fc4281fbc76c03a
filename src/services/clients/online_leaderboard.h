#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/element.h"
#include "engine/types.h"
#include "services/clients/online_games.h"

namespace plat {

// The colours of the screen: the palette in use when it opens.
struct ScreenLook {
    Colour back{0.08f, 0.08f, 0.08f, 1.0f};
    Colour accent{1.0f, 0.7f, 0.2f, 1.0f};
    Colour text{0.95f, 0.95f, 0.95f, 1.0f};
};

// The game service's leaderboard screen over the game: the top ten, the player's rank and the
// players around, for all time, today and this week, and the daily terminal's distribution as
// a bar chart. It shows the client's state as it stands each frame: loading, ready or
// "CANNOT REACH THE SERVER". Upright it stacks what sideways stands in two columns.
class OnlineLeaderboard : public Component {
public:
    static constexpr const char* OVERLAY_NAME = "leaderboardOverlay";
    static inline const std::array<std::string, 4> TABS = {"ALL TIME", "TODAY", "THIS WEEK", "DAILY"};
    static inline const std::array<std::string, 4> TAB_NAMES = {"leaderboardTabAll", "leaderboardTabDay",
                                                                "leaderboardTabWeek", "leaderboardTabDaily"};
    static inline const std::string LOADING = "LOADING...";
    static inline const std::string UNREACHABLE = "CANNOT REACH THE SERVER";
    static constexpr int ROWS = 10;
    static constexpr int AROUND = 5;

    OnlineLeaderboard(const OnlineGames& games, ScreenLook look) : games_(games), look_(look) {}

    // Builds the screen's elements under the overlay element.
    void Build(Element& overlay, float width, float height);
    void Update() override;
    void Select(int tab);
    int Tab() const { return tab_; }
    // What the screen says, as one line for a screen reader.
    std::string Summary() const { return summary_; }

private:
    Element& Line(Element& parent, const std::string& name, Rect r, float size, TextAlign align);
    void Refresh();
    void ShowBoard(const OnlineGames::Board& board);
    void ShowDaily(const OnlineGames::Daily& daily);

    const OnlineGames& games_;
    ScreenLook look_;
    int tab_ = 0;
    std::string summary_;
    std::string shown_;  // what the last refresh drew, to redraw only on a change
    std::array<Element*, 4> tabs_{};
    Element* status_ = nullptr;
    Element* me_ = nullptr;
    Element* aroundTitle_ = nullptr;
    std::vector<Element*> rows_, around_;
    Element* chart_ = nullptr;
    std::array<Element*, 5> bars_{}, barLabels_{}, barCounts_{};
    Element* place_ = nullptr;
    float barMax_ = 0.0f;
};

}  // namespace plat
