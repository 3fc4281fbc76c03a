// Speed of the game's hot paths, as ratios within one run (see bench/RESULTS.md).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "canvas.h"
#include "core/group_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/game_controller.h"
#include "flow/page_manager.h"
#include "flow/title_effect.h"
#include "rules/assist.h"
#include "rules/board.h"
#include "rules/difficulty.h"
#include "rules/draw.h"
#include "support/session.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/random.h"
#include "sys/resources.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// One launched game with the consent answers given, on the main menu.
class Game : public Session {
public:
    Game() : Session(12345) {}
    void Start(int difficulty) {
        Tap("freePlay");
        Frames(1);
        GameController::Get().GameSetup(difficulty);
        Frames(1);
    }
    // The first cell of the password: tapping it wins.
    static plat::Vec2 PasswordCell() { return CentreOf(BoardWord(true)); }
    // Cells of two different words, for hover changes.
    static std::pair<plat::Vec2, plat::Vec2> TwoWords() {
        const std::vector<UI_Button*> words = BoardWords();
        return {CentreOf(words.at(0)), CentreOf(words.at(1))};
    }

private:
    static plat::Vec2 CentreOf(const UI_Button* b) { return b ? b->GetElement().WorldRect().Centre() : plat::Vec2{}; }
};

void BM_WordListSetup(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        PasswordGenerator::ResetState();  // the launch's draw of the order, then the words read
        PasswordGenerator::Setup();
        benchmark::DoNotOptimize(PasswordGenerator::AllWordsLength());
    }
}
BENCHMARK(BM_WordListSetup)->Unit(benchmark::kMicrosecond);

void BM_CreatePasswords(benchmark::State& state) {
    Game game;
    const auto difficulty = static_cast<Difficulty>(state.range(0));
    for (auto _ : state) {
        PasswordGenerator::CreatePasswords(difficulty);
        benchmark::DoNotOptimize(PasswordGenerator::passwordWord.data());
    }
}
BENCHMARK(BM_CreatePasswords)->DenseRange(0, 2)->ArgName("difficulty")->Unit(benchmark::kMicrosecond);

// Everything a tap on Easy, Medium or Hard does: resets, the draw and the board.
void BM_GameSetup(benchmark::State& state) {
    Game game;
    game.Start(0);
    const int difficulty = static_cast<int>(state.range(0));
    for (auto _ : state) GameController::Get().GameSetup(difficulty);
}
BENCHMARK(BM_GameSetup)->DenseRange(0, 2)->ArgName("difficulty")->Unit(benchmark::kMicrosecond);

// The board generator alone, on the candidates of one hard draw.
void BM_TerminalGenerate(benchmark::State& state) {
    Game game;
    game.Start(2);
    for (auto _ : state) {
        GroupManager::ClearDictionary();
        GroupManager::ClearDudList();
        TerminalCreator::Get().Generate();
    }
}
BENCHMARK(BM_TerminalGenerate)->Unit(benchmark::kMicrosecond);

// The board's plan alone, as a value: no cells, no registry.
void BM_PlanBoard(benchmark::State& state) {
    Game game;
    plat::RandomSource random(1);
    const rules::GameDraw draw = rules::DrawGame(PasswordGenerator::AllWords(), Difficulty::Hard, random);
    const rules::BoardWords words{draw.candidates, draw.password, draw.numPasswords, draw.passwordLength,
                                  draw.wordSpacing};
    for (auto _ : state) {
        const rules::BoardPlan plan = rules::PlanBoard(words, random);
        benchmark::DoNotOptimize(plan.groups.data());
    }
}
BENCHMARK(BM_PlanBoard)->Unit(benchmark::kMicrosecond);

// The best possible game, searched exactly: on the candidates of real draws of each difficulty
// (range 0 to 2), and on 13 words with no letter in common, where no guess rules out more than
// itself and the search visits the most sets (range 3).
void BM_BestGame(benchmark::State& state) {
    Game game;
    std::vector<std::vector<std::string>> boards;
    if (state.range(0) == 3) {
        std::vector<std::string> strangers;
        for (char c = 'A'; c < 'A' + 13; ++c) strangers.push_back(std::string(8, c));
        boards.push_back(strangers);
    } else {
        plat::RandomSource random(7);
        for (int i = 0; i < 16; ++i)
            boards.push_back(
                rules::DrawGame(PasswordGenerator::AllWords(), static_cast<Difficulty>(state.range(0)), random)
                    .candidates);
    }
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rules::BestGame(boards[i++ % boards.size()]));
}
BENCHMARK(BM_BestGame)->DenseRange(0, 3)->ArgName("board")->Unit(benchmark::kMicrosecond);

// A frame of the game page where nothing moves: the scene's frame and a full repaint.
void BM_GameFrame(benchmark::State& state) {
    Game game;
    game.Start(1);
    Canvas canvas;
    canvas.Paint(game.Scene());
    for (auto _ : state) {
        game.Scene().Tick(FRAME);
        canvas.PaintFull(game.Scene());
    }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// A frame on which nothing changes, as a window draws it: the scene's frame, then a paint that
// finds nothing to repaint. On the settings page nothing is scheduled (the game page's prompt
// blinks); a game is in progress beneath it, so the scene holds its whole board.
void BM_NoChangeFrame(benchmark::State& state) {
    Game game;
    game.Start(1);
    PageManager::Get().ShowSettings();
    game.Scene().Tick(FRAME);
    Canvas canvas(true);
    canvas.Paint(game.Scene());
    for (auto _ : state) {
        game.Scene().Tick(FRAME);
        canvas.Paint(game.Scene());
    }
}
BENCHMARK(BM_NoChangeFrame)->Unit(benchmark::kMicrosecond);

// The scene's frame alone on the game page, without painting.
void BM_GameTick(benchmark::State& state) {
    Game game;
    game.Start(1);
    for (auto _ : state) game.Scene().Tick(FRAME);
}
BENCHMARK(BM_GameTick)->Unit(benchmark::kMicrosecond);

// A frame of the end scramble: one cell changes its symbol, and the whole frame is drawn
// (or, partial, only what changed). With keys, the keyboard focus shows meanwhile and follows
// every change of the scene.
void ScrambleFrames(benchmark::State& state, bool keys, bool partial) {
    Game game;
    Canvas canvas(partial);
    int frames = 0;
    auto restart = [&] {
        game.Start(1);
        TerminalCreator::Get().runEffect = true;
        game.Scene().Tap(game.PasswordCell());
        if (keys) game.Scene().Focus().Reveal();
        canvas.Paint(game.Scene());
        frames = 0;
    };
    restart();
    const std::uint64_t rendersBefore = canvas.TextRenders();
    std::uint64_t painted = 0;
    for (auto _ : state) {
        // 170 of the 180 scramble frames, so every measured frame scrambles a cell.
        if (++frames > 170) {
            state.PauseTiming();
            for (int i = 0; i < 400 && GameController::Get().EndSequenceRunning(); ++i) game.Scene().Tick(0.5);
            restart();
            state.ResumeTiming();
        }
        game.Scene().Tick(FRAME);
        canvas.Paint(game.Scene());
        ++painted;
    }
    state.counters["texts_per_frame"] =
        static_cast<double>(canvas.TextRenders() - rendersBefore) / static_cast<double>(painted);
}
void BM_ScrambleFrame(benchmark::State& state) { ScrambleFrames(state, false, false); }
BENCHMARK(BM_ScrambleFrame)->Unit(benchmark::kMicrosecond);
void BM_ScrambleFramePartial(benchmark::State& state) { ScrambleFrames(state, false, true); }
BENCHMARK(BM_ScrambleFramePartial)->Unit(benchmark::kMicrosecond);
void BM_ScrambleFrameAfterKeys(benchmark::State& state) { ScrambleFrames(state, true, false); }
BENCHMARK(BM_ScrambleFrameAfterKeys)->Unit(benchmark::kMicrosecond);

// The pointer moving from one word to another: exit, enter and both groups recoloured.
void BM_HoverChange(benchmark::State& state) {
    Game game;
    game.Start(2);
    const auto [a, b] = game.TwoWords();
    bool flip = false;
    for (auto _ : state) {
        game.Scene().PointerMove(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_HoverChange)->Unit(benchmark::kMicrosecond);

// The same hover change followed by the frame that shows it.
void HoverChangeFrames(benchmark::State& state, bool partial) {
    Game game;
    game.Start(2);
    Canvas canvas(partial);
    canvas.Paint(game.Scene());
    const auto [a, b] = game.TwoWords();
    bool flip = false;
    for (auto _ : state) {
        game.Scene().PointerMove(flip ? a : b);
        flip = !flip;
        game.Scene().Tick(FRAME);
        canvas.Paint(game.Scene());
    }
}
void BM_HoverChangeFrame(benchmark::State& state) { HoverChangeFrames(state, false); }
BENCHMARK(BM_HoverChangeFrame)->Unit(benchmark::kMicrosecond);
void BM_HoverChangeFramePartial(benchmark::State& state) { HoverChangeFrames(state, true); }
BENCHMARK(BM_HoverChangeFramePartial)->Unit(benchmark::kMicrosecond);

// A key moving the terminal cursor to the next group and back, with the frames that show it.
void BM_CursorMoveFrame(benchmark::State& state) {
    Game game;
    game.Start(2);
    Canvas canvas;
    game.Scene().KeyPress(plat::Key::Right);  // shows the cursor
    canvas.Paint(game.Scene());
    bool flip = false;
    for (auto _ : state) {
        game.Scene().KeyPress(flip ? plat::Key::Left : plat::Key::Right);
        flip = !flip;
        game.Scene().Tick(FRAME);
        canvas.Paint(game.Scene());
    }
}
BENCHMARK(BM_CursorMoveFrame)->Unit(benchmark::kMicrosecond);

// Tab on the settings page: the stops found afresh, the ring moved, the frame drawn.
void BM_FocusMoveFrame(benchmark::State& state) {
    Game game;
    game.Tap("settings");
    game.Scene().Tick(FRAME);
    Canvas canvas;
    game.Scene().KeyPress(plat::Key::Tab);  // shows the focus
    canvas.Paint(game.Scene());
    for (auto _ : state) {
        game.Scene().KeyPress(plat::Key::Tab);
        game.Scene().Tick(FRAME);
        canvas.Paint(game.Scene());
    }
}
BENCHMARK(BM_FocusMoveFrame)->Unit(benchmark::kMicrosecond);

// The title effect's step on a frame where a letter swaps.
void BM_TitleEffectSwap(benchmark::State& state) {
    Game game;
    game.Scene().Tick(3.0);
    TitleEffect& title = TitleEffect::Get();
    for (auto _ : state) {
        // Always due: the last swap is set back 3 s before each step.
        title.lastTime = static_cast<float>(plat::Clock::Time() - 3.0);
        title.Update();
        benchmark::DoNotOptimize(title.moddedText.data());
    }
}
BENCHMARK(BM_TitleEffectSwap)->Unit(benchmark::kMicrosecond);

// A main-menu frame on which the title swaps a letter, drawn: the title label is rendered again.
void BM_TitleEffectFrame(benchmark::State& state) {
    Game game;
    Canvas canvas;
    canvas.Paint(game.Scene());
    for (auto _ : state) {
        game.Scene().Tick(2.05);
        canvas.Paint(game.Scene());
    }
}
BENCHMARK(BM_TitleEffectFrame)->Unit(benchmark::kMicrosecond);

// An idle main-menu frame, drawn: the reference for the frames above.
void BM_MainMenuFrame(benchmark::State& state) {
    Game game;
    Canvas canvas;
    canvas.Paint(game.Scene());
    for (auto _ : state) {
        game.Scene().Tick(FRAME);
        canvas.Paint(game.Scene());
    }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    plat::Log::SetEcho(false);
    plat::Resources::SetRoot(ZB_ASSETS_DIR);
    // The software renderer needs no display; SDL's video is never started.
    if (TTF_Init() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TTF_Quit();
    return 0;
}
