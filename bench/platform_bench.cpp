// Speed of the platform's own paths: cached labels, recolouring, sequence steps, a palette change.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "canvas.h"
#include "engine/component.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "support/session.h"
#include "sys/clock.h"
#include "theme/theme_manager.h"

namespace {

// 250 one-character labels laid out like the game terminal, painted with the software renderer.
class Labels {
public:
    Labels() : scene_(CANVAS_WIDTH, CANVAS_HEIGHT) {
        // Ten rows of 25: label 249 falls in column 24, row 9, at x = 24 + 24 * 44 = 1080 and y =
        // 112 + 9 * 66 = 706, so the whole grid fits the 1600x900 canvas.
        for (int i = 0; i < 250; ++i) {
            plat::Element& e = scene_.Root().AddChild(plat::ElementKind::Text, "l" + std::to_string(i));
            e.SetRect(
                {24.0f + static_cast<float>(i % 25) * 44.0f, 112.0f + static_cast<float>(i / 25) * 66.0f, 44, 66});
            // Runs from '!' to 'z' and then repeats, so the 250 labels show only 90 different
            // characters.
            e.SetText(std::string(1, static_cast<char>('!' + i % 90)));
            e.SetFontSize(40);
            labels_.push_back(&e);
        }
        Paint();  // fills the caches
    }
    // Invalidates before painting, so a repaint is measured even when nothing in the scene has
    // changed.
    void Paint() { canvas_.PaintFull(scene_); }
    void Recolour(int n) {
        // The red byte runs from 0 to 254 and wraps, so consecutive values of n always give
        // different colours.
        const plat::Colour c = plat::Colour::FromBytes(n % 255, 78, 78);
        for (plat::Element* e : labels_) e->SetColour(c);
    }
    std::uint64_t TextRenders() const { return canvas_.TextRenders(); }

private:
    plat::Scene scene_;
    Canvas canvas_;
    std::vector<plat::Element*> labels_;
};

void BM_Paint250CachedLabels(benchmark::State& state) {
    Labels labels;
    // Read after the constructor's first paint, so the counter below leaves out the renders that
    // filled the caches. It is a total over the run, not a figure per frame.
    const auto renders = labels.TextRenders();
    for (auto _ : state) labels.Paint();
    state.counters["text renders"] = static_cast<double>(labels.TextRenders() - renders);
}
BENCHMARK(BM_Paint250CachedLabels)->Unit(benchmark::kMicrosecond);

void BM_Recolour250LabelsAndPaint(benchmark::State& state) {
    Labels labels;
    const auto renders = labels.TextRenders();
    int n = 0;
    for (auto _ : state) {
        labels.Recolour(++n);
        labels.Paint();
    }
    // Recolouring changes a colour, never a texture.
    state.counters["text renders"] = static_cast<double>(labels.TextRenders() - renders);
}
BENCHMARK(BM_Recolour250LabelsAndPaint)->Unit(benchmark::kMicrosecond);

struct Stepper : plat::Component {
    plat::Sequence Forever() {
        // Never finishes, so the sequence still has a step to run however many ticks the benchmark
        // makes; the co_await hands control back each time round.
        for (;;) co_await plat::Wait(0.0);
    }
};

void BM_SequenceStep(benchmark::State& state) {
    plat::Clock::Reset();
    plat::Scene scene(100, 100);
    scene.MakeCurrent();
    Stepper& s = scene.Root().AddChild(plat::ElementKind::Panel, "s").AddComponent<Stepper>();
    scene.ActivatePending();
    s.StartSequence(s.Forever());
    for (auto _ : state) scene.Tick(1.0 / 60.0);
}
BENCHMARK(BM_SequenceStep);

void BM_PaletteChange(benchmark::State& state) {
    Session::Options options;
    options.firstLaunchTaps = false;
    Session app(options);  // the store in memory: a palette change saves
    // Successive iterations start from different palettes, so the time is an average over those
    // the cycle passes through.
    for (auto _ : state) ThemeManager::Get().CyclePalette();
}
BENCHMARK(BM_PaletteChange)->Unit(benchmark::kMicrosecond);

}  // namespace
