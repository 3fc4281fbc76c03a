/*
 * Turns dates into day numbers and seeds, and keeps the daily game's records: marks and moves as
 * stored text, the shared result, the streak and which days may be played. Dates pass through the
 * civil-day conversions, and ParseDay and FormatDay check each other by round trip. The readers of
 * stored text share SpaceSeparated but differ on damage: marks lose the bad item, moves are
 * refused as a whole. No state is held here; callers pass in the history, streak and last day
 * begun.
 */
#include "daily.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace rules::daily {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date and back (H. Hinnant's algorithms).
int DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year and shifts no later
    // month.
    y -= m <= 2 ? 1 : 0;
    // Plain division is enough because callers pass no year before 1970; a negative year would
    // need rounding down.
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, which makes 1970-01-01 day 0;
    // 146097 is the length of a 400-year era.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = z / 146097;
    const int doe = z - era * 146097;
    // The divisions take out the leap days before dividing by 365; otherwise the last days of a
    // long cycle would spill into the next year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// The caller must have checked that the text reaches at + count. With only digits in so short a
// range, from_chars cannot fail.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& out) {
    for (std::size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + count, out);
    return true;
}

}  // namespace

std::optional<int> ParseDay(const std::string& text) {
    int y = 0;
    int m = 0;
    int d = 0;
    // The length is tested first, so the fixed positions read here and below exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, m) || !Digits(text, 8, 2, d)) return std::nullopt;
    if (y < 1970 || m < 1 || m > 12 || d < 1) return std::nullopt;
    // For example 2023-02-30 becomes the day of 2023-03-02, whose text differs. 9999-12-32 falls
    // outside HasDate, so FormatDay gives an empty text, which differs as well.
    const int day = DaysFromCivil(y, m, d);
    // A day past the month's end lands in the next month: refuse it.
    if (FormatDay(day) != text) return std::nullopt;
    return day;
}

std::string FormatDay(int day) {
    if (!HasDate(day)) return {};  // no text that ParseDay would not read back
    int y = 0;
    int m = 0;
    int d = 0;
    CivilFromDays(day, y, m, d);
    auto padded = [](int n, std::size_t width) {
        std::string text = std::to_string(n);
        if (text.size() < width) text.insert(0, width - text.size(), '0');
        return text;
    };
    return padded(y, 4) + "-" + padded(m, 2) + "-" + padded(d, 2);
}

int DayOf(std::int64_t utcSeconds) {
    // Floor division: a moment before 1970 belongs to the day before.
    std::int64_t day = utcSeconds / SECONDS_PER_DAY;
    // Division rounds toward zero: second -1 gives 0 with remainder -1, and this step makes it day
    // -1.
    if (utcSeconds % SECONDS_PER_DAY < 0) --day;
    return static_cast<int>(
        std::clamp<std::int64_t>(day, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The upper bound is the first day with a five-digit year, itself excluded.
bool HasDate(int day) { return day >= 0 && day < DaysFromCivil(10000, 1, 1); }

std::uint64_t SeedOf(const std::string& date) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Bytes are taken as unsigned so none is sign-extended into the hash, and the product wraps
    // modulo 2^64. Any change here would give every date another seed.
    for (unsigned char c : date) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string GuessesText(int n) { return std::to_string(n) + (n == 1 ? " GUESS" : " GUESSES"); }

std::string SureWinText(int guesses) { return "SURE WIN IN " + GuessesText(guesses); }

std::string PerfectPlayText(int guesses) { return "PERFECT PLAY: WON IN " + std::to_string(guesses); }

std::string ShareText(const std::string& date, int result, const std::vector<Mark>& marks) {
    return ShareText(date, result, marks, {});
}

std::string ShareText(const std::string& date, int result, const std::vector<Mark>& marks, const DayNotes& notes) {
    std::string text = "ZORBATIN DAILY " + date + "\n";
    text += result > 0 ? "WON IN " + std::to_string(result) : "LOCKED OUT AFTER " + std::to_string(marks.size());
    // The plural follows the mark count in both cases, which relies on a won result being equal to
    // that count, as ResultOf makes it.
    text += marks.size() == 1 ? " GUESS\n" : " GUESSES\n";
    if (notes.assisted) text += "WITH THE ASSIST\n";
    if (notes.bestGame > 0) text += SureWinText(notes.bestGame) + "\n";
    if (notes.bestGame > 0 && notes.perfectPlay > 0) text += PerfectPlayText(notes.perfectPlay) + "\n";
    for (const Mark& mark : marks) {
        // The inner max keeps the clamp's upper limit from falling below its lower one when a
        // length is negative. Likeness 3 of length 5 draws three filled squares and two empty
        // ones.
        const int filled = std::clamp(mark.likeness, 0, std::max(mark.length, 0));
        for (int i = 0; i < mark.length; ++i) text += i < filled ? "\u25A0" : "\u25A1";
        text += mark.possible ? " *\n" : "\n";
    }
    if (std::any_of(marks.begin(), marks.end(), [](const Mark& m) { return m.possible; }))
        text += std::string(POSSIBLE_NOTE) + "\n";
    return text;
}

std::string FormatMarks(const std::vector<Mark>& marks) {
    std::string text;
    for (const Mark& mark : marks) {
        if (!text.empty()) text += ' ';
        text += std::to_string(mark.likeness) + "/" + std::to_string(mark.length);
    }
    return text;
}

// The views point into `text`, which must outlive them. Two spaces in a row yield an empty item,
// but a single trailing space yields none.
std::vector<std::string_view> SpaceSeparated(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        items.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return items;
}

std::vector<Mark> ParseMarks(const std::string& text) {
    std::vector<Mark> marks;
    for (const std::string_view item : SpaceSeparated(text)) {
        const std::size_t slash = item.find('/');
        Mark mark;
        // This must come before the pointer arithmetic below, which needs a real slash position.
        if (slash == std::string::npos) continue;
        const auto a = std::from_chars(item.data(), item.data() + slash, mark.likeness);
        const auto b = std::from_chars(item.data() + slash + 1, item.data() + item.size(), mark.length);
        // A damaged item is skipped: the rest of the day's marks still show.
        if (a.ec != std::errc() || a.ptr != item.data() + slash || b.ec != std::errc() ||
            b.ptr != item.data() + item.size() || mark.length < 1 || mark.length > 32 || mark.likeness < 0 ||
            mark.likeness > mark.length)
            continue;
        marks.push_back(mark);
    }
    return marks;
}

std::string FormatPossible(const std::vector<Mark>& marks) {
    std::string text;
    for (const Mark& mark : marks) {
        if (!text.empty()) text += ' ';
        text += mark.possible ? '1' : '0';
    }
    return text;
}

void ReadPossible(std::vector<Mark>& marks, const std::string& text) {
    const std::vector<std::string_view> flags = SpaceSeparated(text);
    // Each flag is overwritten, so a text shorter than the marks clears the rest to false.
    for (std::size_t i = 0; i < marks.size(); ++i) marks[i].possible = i < flags.size() && flags[i] == "1";
}

std::string FormatMoves(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& move : moves) {
        if (!text.empty()) text += ' ';
        // A non-empty word decides the form, whatever the group holds. A bonus of group 12 that
        // removed dud 40 becomes "b:12:40", and without a dud "b:12".
        if (!move.word.empty())
            text += "g:" + move.word;
        else
            text += "b:" + std::to_string(move.group) + (move.dud >= 0 ? ":" + std::to_string(move.dud) : "");
    }
    return text;
}

namespace {

bool Number(std::string_view text, int& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed, so "12x" fails, and from_chars accepts a minus sign, so
    // negatives are refused here. `out` may have changed even on failure.
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

bool ParseMove(std::string_view item, Move& move) {
    if (item.starts_with("g:")) {
        move.word = std::string(item.substr(2));
        // Letters only, so a word can never contain the space that separates items.
        return !move.word.empty() && std::all_of(move.word.begin(), move.word.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    }
    if (!item.starts_with("b:")) return false;
    item.remove_prefix(2);
    const std::size_t colon = item.find(':');
    // With no second number, dud keeps its default of -1.
    if (colon == std::string_view::npos) return Number(item, move.group);
    return Number(item.substr(0, colon), move.group) && Number(item.substr(colon + 1), move.dud);
}

}  // namespace

// An empty text is a valid list of no moves, so only `ok` tells it from a damaged one. An empty
// item between two spaces counts as damage.
std::vector<Move> ParseMoves(const std::string& text, bool& ok) {
    std::vector<Move> moves;
    ok = true;
    for (const std::string_view item : SpaceSeparated(text)) {
        Move move;
        if (!ParseMove(item, move)) {
            ok = false;
            return {};
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

Streak AfterDay(Streak streak, int day, bool won) {
    if (!won) {
        // A loss leaves best and lastWonDay alone; the next win then starts at 1 if it comes two
        // or more days after the last one.
        streak.current = 0;
        return streak;
    }
    if (streak.lastWonDay == day) return streak;  // a day counts once
    // The second test matters on day 0, where the "never won" value -1 would otherwise pass for
    // the day before.
    const bool follows = streak.lastWonDay == day - 1 && streak.lastWonDay >= 0;
    // Held at the largest int, like every count.
    streak.current = follows ? streak.current + (streak.current < std::numeric_limits<int>::max() ? 1 : 0) : 1;
    streak.best = std::max(streak.best, streak.current);
    streak.lastWonDay = day;
    return streak;
}

int CurrentStreak(const Streak& streak, int today) {
    // After a win on day 10 the streak stands on days 10 and 11 and reads 0 from day 12, or if
    // today is earlier than the win.
    if (streak.lastWonDay < 0 || today - streak.lastWonDay > 1 || today < streak.lastWonDay) return 0;
    return streak.current;
}

std::vector<Mark> MarksOf(const std::vector<Guess>& wrongGuesses, const std::string& password, bool won) {
    const int length = static_cast<int>(password.size());
    std::vector<Guess> guesses = wrongGuesses;
    // The password is added as the last guess with full likeness before the possible flags are
    // worked out, so the winning guess is judged like the wrong ones.
    if (won) guesses.push_back({password, length});
    const std::vector<bool> possible = PossibleWhenGuessed(guesses);
    std::vector<Mark> marks;
    marks.reserve(guesses.size());
    for (std::size_t i = 0; i < guesses.size(); ++i) marks.push_back({guesses[i].likeness, length, possible[i]});
    return marks;
}

int ResultOf(const std::vector<Mark>& marks, bool won) { return won ? static_cast<int>(marks.size()) : LOST; }

// With today at 100, days 70 to 99 open; today itself does not.
bool CanPractise(int day, int today) { return day < today && day >= today - PRACTICE_DAYS; }

bool CanPractise(int day, int today, const std::map<int, int>& history, int lastDayBegun) {
    if (!CanPractise(day, today) || !HasDate(day)) return false;
    // A negative lastDayBegun means no daily was begun yet, so nothing more is required.
    return lastDayBegun < 0 || day < lastDayBegun || history.contains(day);
}

// The map is ordered by day, so begin() is the oldest entry.
void TrimHistory(History& history) {
    while (history.size() > HISTORY_DAYS) history.erase(history.begin());
}

DayState StateOf(int day, const History& history, int lastDayBegun) {
    // History is asked first, so a recorded day before the last one begun is Played, while one
    // already trimmed away still reads as BeforeLast.
    if (history.contains(day)) return DayState::Played;
    return day < lastDayBegun ? DayState::BeforeLast : DayState::Open;
}

}  // namespace rules::daily
