// How often a fingertip aimed at a word of the board lands on another word, through the game's
// own hit test: the figures in the README. A simulated finger aims at a letter of a word chosen
// at random and lands off by a Gaussian error (1.5 mm by default, at 160 CSS pixels an inch, a
// phone's density); the cell the scene finds there is what a tap would guess.
//   zb_tap_aim [--taps N] [--mm SIGMA] [--seed N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/scene_layout.h"
#include "core/group_manager.h"
#include "core/ui_button.h"
#include "engine/scene.h"
#include "support/session.h"
#include "sys/random.h"

namespace {

constexpr double CSS_PER_MM = 160.0 / 25.4;
constexpr int TAPS_PER_BOARD = 10;

struct Screen {
    const char* name;
    int w, h;  // CSS pixels
};

// Two Gaussian draws from our own source (Box-Muller), so a seed gives the same figures anywhere.
struct Finger {
    plat::RandomSource source;
    explicit Finger(std::uint64_t seed) : source(seed) {}
    double Unit() { return (static_cast<double>(source.NextU32()) + 0.5) / 4294967296.0; }
    plat::Vec2 Error(double sigma) {
        const double r = sigma * std::sqrt(-2.0 * std::log(Unit()));
        const double a = 2.0 * 3.14159265358979323846 * Unit();
        return {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
    }
};

enum class Outcome { Right, OtherWord, Nothing };

Outcome Judge(plat::Scene& scene, plat::Vec2 p, bool touch, int target) {
    const plat::Element* hit = scene.HitTest(p, touch);
    const UI_Button* cell = hit ? hit->GetComponent<UI_Button>() : nullptr;
    if (!cell || !cell->isEnabled) return Outcome::Nothing;
    if (cell->groupID == target) return Outcome::Right;
    return IsBoardWord(GroupManager::Find(cell->groupID)) ? Outcome::OtherWord : Outcome::Nothing;
}

struct Tally {
    int taps = 0;
    int wrong = 0;
    int nothing = 0;
    void Add(Outcome o) {
        ++taps;
        wrong += o == Outcome::OtherWord;
        nothing += o == Outcome::Nothing;
    }
    double Rate(int n) const { return taps ? 100.0 * n / taps : 0.0; }
};

}  // namespace

int main(int argc, char** argv) {
    int taps = 4000;
    double mm = 1.5;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--taps")
            taps = std::atoi(v);
        else if (a == "--mm")
            mm = std::atof(v);
        else if (a == "--seed")
            seed = std::strtoull(v, nullptr, 10);
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts(
            "Usage: zb_tap_aim [--taps N] [--mm SIGMA] [--seed N]\n"
            "  the wrong-word rate of a simulated fingertip on Medium and Hard boards");
        return 0;
    }
    const Screen screens[] = {{"phone sideways 844x390", 844, 390}, {"phone upright 390x844", 390, 844}};
    std::printf("fingertip error %.2f mm (%.1f CSS px), %d taps a row, aimed at a letter of a random word\n", mm,
                mm * CSS_PER_MM, taps);
    std::printf("%-24s %-7s %-34s %8s %8s\n", "screen", "level", "hit test", "wrong %", "none %");
    for (const Difficulty level : {Difficulty::Medium, Difficulty::Hard}) {
        for (const Screen& screen : screens) {
            // Rows: the plain cell under the finger (before), this game's touch hit test for a
            // tap, and a finger that, seeing the wrong word lit, slides once towards its word.
            Tally before, tap, slide;
            Finger finger(seed);
            for (int board = 0; before.taps < taps; ++board) {
                Session session(static_cast<std::uint64_t>(1000 + board));
                plat::Scene& scene = session.Scene();
                scene.SetScreen(screen.w, screen.h);
                session.StartGame(level, false);
                session.Frames(2);
                const float css = std::min(static_cast<float>(screen.w) / scene.ReferenceWidth(),
                                           static_cast<float>(screen.h) / scene.ReferenceHeight());
                const double sigma = mm * CSS_PER_MM / css;  // in reference units
                const std::vector<UI_Button*> words = BoardWords();
                for (int t = 0; t < TAPS_PER_BOARD && before.taps < taps; ++t) {
                    const UI_Button* word = words[finger.source.NextU32() % words.size()];
                    const CellGroup* group = GroupManager::Find(word->groupID);
                    const UI_Button* letter = group->buttons[finger.source.NextU32() % group->buttons.size()];
                    const plat::Vec2 aim = letter->GetElement().WorldRect().Centre();
                    const plat::Vec2 e = finger.Error(sigma);
                    const plat::Vec2 p{aim.x + e.x, aim.y + e.y};
                    before.Add(Judge(scene, p, false, word->groupID));
                    const Outcome first = Judge(scene, p, true, word->groupID);
                    tap.Add(first);
                    if (first == Outcome::Right) {
                        slide.Add(first);
                    } else {
                        const plat::Vec2 e2 = finger.Error(sigma);
                        slide.Add(Judge(scene, {aim.x + e2.x, aim.y + e2.y}, true, word->groupID));
                    }
                }
            }
            const char* name = level == Difficulty::Medium ? "Medium" : "Hard";
            auto row = [&](const char* test, const Tally& t) {
                std::printf("%-24s %-7s %-34s %8.1f %8.1f\n", screen.name, name, test, t.Rate(t.wrong),
                            t.Rate(t.nothing));
            };
            row("cell under the finger (old rule)", before);
            row("touch: cell, else nearest group", tap);
            row("touch, one slide when lit wrong", slide);
        }
    }
    return 0;
}
