#include "app/scene_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/scene_builder.h"
#include "core/ui_button.h"
#include "engine/button.h"
#include "flow/guess_ui.h"
#include "flow/menu_terminal.h"
#include "flow/record_page.h"
#include "flow/save_notice.h"
#include "flow/terminal_cursor.h"
#include "services/clients/games_client.h"

namespace {
constexpr float PORTRAIT_MIN_WIDTH = REFERENCE_HEIGHT;  // 900
constexpr float PORTRAIT_MAX_WIDTH = 1200.0f;
constexpr float PORTRAIT_MIN_HEIGHT = REFERENCE_WIDTH;  // 1600
constexpr float PORTRAIT_MAX_HEIGHT = 2400.0f;
}  // namespace

LayoutSize LayoutFor(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= pixelWidth) return {};
    const float aspect = static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth);
    // Turned sideways the same screen shows 1600 x 900 at min(h / 1600, w / 900) pixels a unit;
    // upright, a width of at most 1600 / aspect and a height of at most 900 * aspect keep that.
    const float w = std::clamp(std::floor(PORTRAIT_MIN_HEIGHT / aspect), PORTRAIT_MIN_WIDTH, PORTRAIT_MAX_WIDTH);
    const float h = std::clamp(std::floor(PORTRAIT_MIN_WIDTH * aspect), PORTRAIT_MIN_HEIGHT, PORTRAIT_MAX_HEIGHT);
    return {Shape::Portrait, w, h};
}

const char* ShapeName(Shape shape) { return shape == Shape::Portrait ? "portrait" : "landscape"; }

void SceneLayout::Capture() {
    landscape_.clear();
    byName_.clear();
    index_.clear();
    plat::Scene::Visit(GetScene().Root(), [&](plat::Element& e) {
        index_[&e] = landscape_.size();
        landscape_.push_back({&e, e.LocalRect(), e.FontSize(), e.Align(), e.Wrap(), e.HitMargins()});
        byName_.emplace(e.Name(), &e);  // the first of a name, as FindByName finds it
        return true;
    });
    current_ = {Shape::Landscape, GetScene().ReferenceWidth(), GetScene().ReferenceHeight()};
    if (const RecordPage* record = GetScene().Find<RecordPage>()) {
        noteBeside_ = record->noteBeside;
        noteAlone_ = record->noteAlone;
    }
    if (const SaveNotice* notice = GetScene().Find<SaveNotice>()) {
        noticeTop_ = notice->topRect;
        noticeGame_ = notice->gameRect;
    }
}

plat::Element* SceneLayout::Named(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

plat::Rect SceneLayout::LandscapeRect(const plat::Element& e) const {
    const auto it = index_.find(&e);
    return it == index_.end() ? e.LocalRect() : landscape_[it->second].rect;
}

bool SceneLayout::WasPlaced(const plat::Element& e) const {
    return std::find(placed_.begin(), placed_.end(), &e) != placed_.end();
}

void SceneLayout::OnScreenChanged() {
    const plat::Scene& scene = GetScene();
    Apply(LayoutFor(scene.ScreenWidth(), scene.ScreenHeight()));
}

void SceneLayout::Restore() {
    if (RecordPage* record = GetScene().Find<RecordPage>()) {
        record->noteBeside = noteBeside_;
        record->noteAlone = noteAlone_;
    }
    if (SaveNotice* notice = GetScene().Find<SaveNotice>()) {
        notice->topRect = noticeTop_;
        notice->gameRect = noticeGame_;
    }
    for (const Saved& s : landscape_) {
        s.element->SetRect(s.rect);
        s.element->SetFontSize(s.fontSize);
        s.element->SetAlign(s.align);
        s.element->SetWrap(s.wrap);
        s.element->SetHitMargins(s.margins);
    }
}

// An element no placement named (one added to a page since) is kept on the screen: squeezed
// across in proportion, so it is at least reachable, never beyond the edge.
void SceneLayout::FitStray() {
    plat::Element& root = GetScene().Root();
    const float across = current_.width / REFERENCE_WIDTH;
    for (std::size_t p = 0; p < root.ChildCount(); ++p) {
        plat::Element& page = root.Child(p);
        for (std::size_t i = 0; i < page.ChildCount(); ++i) {
            plat::Element& e = page.Child(i);
            if (WasPlaced(e) || !index_.contains(&e)) continue;
            const plat::Rect r = e.LocalRect();
            if (r.x + r.w <= current_.width) continue;
            e.SetRect({r.x * across, r.y, r.w * across, r.h});
        }
    }
}

void SceneLayout::Apply(const LayoutSize& size) {
    plat::Scene& scene = GetScene();
    if (size == current_) return;
    current_ = size;
    placed_.clear();
    scene.SetReferenceSize(size.width, size.height);
    Restore();
    if (size.shape == Shape::Portrait) {
        PlacePortrait(scene, *this, size);
        FitStray();
    } else {
        if (TerminalCursor* cursor = scene.Find<TerminalCursor>()) cursor->lineLength = 0;
        // A short portrait screen gives the headings' line to the banner.
        for (const char* heading : {"guessHeading", "likenessHeading"})
            if (plat::Element* e = Named(heading)) e->SetActive(true);
    }
    GrowTouchTargets(scene);
    // What code places by itself follows the new placement.
    if (GuessUI* guesses = scene.Find<GuessUI>(); guesses && size.shape == Shape::Landscape) {
        guesses->columns = 1;
        guesses->rows = 0;
        guesses->columnWidth = 0.0f;
    }
    if (GuessUI* guesses = scene.Find<GuessUI>(); guesses && guesses->guessContainer) guesses->ArrangeEntries();
    if (RecordPage* record = scene.Find<RecordPage>(); record && record->Awakened())
        record->Arrange();
    else if (record && record->shareNote)
        record->shareNote->SetRect(record->noteBeside);
    if (SaveNotice* notice = scene.Find<SaveNotice>()) notice->Update();
    plat::GamesClient& games = plat::GamesClient::Instance();
    if (games.LeaderboardShown()) {
        // Laid out at the screen's size when it opened: open it again at the new one.
        games.CloseLeaderboard();
        games.ShowLeaderboardUI();
    }
}

namespace {

plat::Element* PageOf(plat::Element& e) {
    plat::Element* page = &e;
    while (page->Parent() && page->Parent()->Parent()) page = page->Parent();
    return page;
}

bool TakesPress(const plat::Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->TakesPress(); });
}

bool OverlapAcross(const plat::Rect& a, const plat::Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w; }

// Grows e's target up and down to MIN_TOUCH_HEIGHT, stopping at any other target of its page.
void Grow(plat::Element& e, const std::vector<plat::Element*>& others) {
    const plat::Rect r = e.WorldRect();
    const float need = std::max(0.0f, MIN_TOUCH_HEIGHT - r.h);
    float roomUp = std::numeric_limits<float>::infinity();
    float roomDown = roomUp;
    for (const plat::Element* o : others) {
        if (o == &e) continue;
        const plat::Rect h = o->HitRect();
        if (!OverlapAcross(r, h)) continue;
        if (h.y + h.h <= r.y)
            roomUp = std::min(roomUp, r.y - (h.y + h.h));
        else if (h.y >= r.y + r.h)
            roomDown = std::min(roomDown, h.y - (r.y + r.h));
    }
    // Half each way, and what one side cannot take the other does.
    plat::Margins m = e.HitMargins();
    m.bottom = std::max(m.bottom, std::min(roomDown, std::max(need / 2.0f, need - roomUp)));
    m.top = std::max(m.top, std::min(roomUp, need - m.bottom));
    e.SetHitMargins(m);
}

}  // namespace

void GrowTouchTargets(plat::Scene& scene) {
    std::vector<plat::Element*> rows;
    if (MenuTerminal* menu = scene.Find<MenuTerminal>())
        for (UI_Button* word : menu->allWords) rows.push_back(&word->GetElement());
    if (plat::Element* settings = scene.FindByName("settingsPanel"))
        for (std::size_t i = 0; i < settings->ChildCount(); ++i) {
            plat::Element& e = settings->Child(i);
            if (e.Kind() == plat::ElementKind::Text && e.GetComponent<plat::Button>()) rows.push_back(&e);
        }
    for (plat::Element* e : rows) {
        std::vector<plat::Element*> others;
        plat::Scene::Visit(*PageOf(*e), [&](plat::Element& o) {
            if (TakesPress(o) || o.GetComponent<plat::Button>()) others.push_back(&o);
            return true;
        });
        Grow(*e, others);
    }
}
