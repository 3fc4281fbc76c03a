#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "storage/player_record.h"
#include "sys/clipboard.h"

// The record page: free play and daily games counted apart, the daily streak, a bar chart of
// the guesses each win needed, and the day's result to share.
class RecordPage : public plat::Component {
public:
    static inline plat::InstanceCache<RecordPage> Instance;
    static RecordPage& Get() { return Instance.Get(); }

    static inline const std::string COPIED = "COPIED TO THE CLIPBOARD";
    static inline const std::string SHARED = "SHARED";
    static inline const std::string REFUSED = "COULD NOT COPY: THE SYSTEM REFUSED";
    static inline const std::string NOTHING_TO_SHARE = "PLAY TODAY'S DAILY TO SHARE IT";
    static inline const std::array<std::string, ModeRecord::BUCKETS> BUCKET_NAMES{"1", "2", "3", "4+", "LOST"};

    struct Column {
        std::vector<plat::Element*> values;  // played, won, win rate, then the streaks
        std::array<plat::Element*, ModeRecord::BUCKETS> bars{};
        std::array<plat::Element*, ModeRecord::BUCKETS> counts{};
    };
    Column freeColumn;
    Column dailyColumn;
    // Reference width of the longest bar; every other bar is drawn to scale, an empty one as a sliver.
    float barWidth = 400.0f;
    static constexpr float EMPTY_BAR = 6.0f;
    plat::Element* shareButton = nullptr;
    plat::Element* shareNote = nullptr;
    // The note stands beside SHARE, or in its place when there is nothing to share.
    plat::Rect noteBeside;
    plat::Rect noteAlone;

    // Past days: the picker steps among the days a practice may open, yesterday first.
    plat::Element* pastPrev = nullptr;
    plat::Element* pastDate = nullptr;
    plat::Element* pastNext = nullptr;
    plat::Element* pastPlay = nullptr;
    // The day's best possible game, and whether the assist was on, once the day is played.
    plat::Element* dailyBest = nullptr;
    plat::Element* dailyAssist = nullptr;
    static inline const std::string WITH_ASSIST = "PLAYED WITH THE ASSIST";

    void Refresh();
    // Draws the bars and places the note again for the layout as it stands, keeping the texts.
    void Arrange();
    void Share();
    // The note under SHARE for each outcome (empty when the player closed the share sheet).
    static std::string ShareNote(plat::Clipboard::Shared outcome);
    // Days back from today of the day picked: 1 (yesterday) to DailyManager::PRACTICE_DAYS.
    int PastDaysBack() const { return pastBack_; }
    void OlderDay();
    void NewerDay();
    void PlayPastDay();

private:
    int pastBack_ = 1;
    void Fill(Column& column, const ModeRecord& mode, const std::vector<int>& extra);
    void FillColumns();
    void PlaceNote();
};
