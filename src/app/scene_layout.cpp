/*
 * Captures the text settings of the built elements once, then places those elements from a layout
 * table chosen for the screen size. Adopt fills the list and the name index, and a screen change
 * or a direct Apply leads to the table overload, which does the work. That overload sets the
 * reference size and the elements first, then component parameters, then touch targets, and last
 * asks components to rearrange what they place themselves. The order matters because each later
 * step reads what the earlier ones wrote.
 */
#include "app/scene_layout.h"
#include "engine/scene.h"

#include <algorithm>
#include <limits>

#include "app/scene_names.h"
#include "core/ui_button.h"
#include "engine/button.h"
#include "flow/guess_ui.h"
#include "flow/menu_terminal.h"
#include "flow/record_page.h"
#include "flow/save_notice.h"
#include "flow/terminal_cursor.h"
#include "flow/tutorial_manager.h"
#include "services/clients/games_client.h"

// Runs after the scene is built, since it keeps raw pointers to the elements it visits. Calling it
// again starts over from the scene as it then stands.
void SceneLayout::Adopt() {
    built_.clear();
    byName_.clear();
    plat::Scene::Visit(GetScene().Root(), [&](plat::Element& e) {
        if (&e == &GetScene().Root()) return true;  // the screen itself
        // These are the fallbacks for every later layout, so they must be read before any table
        // changes them.
        built_.push_back({&e, e.FontSize(), e.Align(), e.Wrap()});
        byName_.emplace(e.Name(), &e);  // the first of a name, as FindByName finds it
        return true;
    });
    // Needs the name index filled above, and must come before OnScreenChanged, which passes parts_
    // on to TableFor.
    parts_.handleRow = Named(scene_names::SETTINGS_HANDLE) != nullptr;
    // Without this, a second Adopt at an unchanged size would return early in Apply and leave the
    // new elements unplaced.
    applied_ = false;
    OnScreenChanged();
}

plat::Element* SceneLayout::Named(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> SceneLayout::Names() const {
    std::vector<std::string> names;
    for (const Built& b : built_) names.push_back(b.element->Name());
    return names;
}

void SceneLayout::OnScreenChanged() {
    const plat::Scene& scene = GetScene();
    Apply(LayoutFor(scene.ScreenWidth(), scene.ScreenHeight()));
}

void SceneLayout::Apply(const LayoutSize& size) {
    // Only this overload skips a repeated size; passing a table directly always lays out again.
    if (applied_ && size == current_) return;
    Apply(TableFor(size, parts_));
}

void SceneLayout::Apply(const LayoutTable& table) {
    plat::Scene& scene = GetScene();
    current_ = table.size;
    applied_ = true;
    scene.SetReferenceSize(table.size.width, table.size.height);
    for (const Built& b : built_) {
        plat::Element& e = *b.element;
        const Place* place = table.Find(e.Name());
        if (!place) continue;  // the layout test names what a table left out
        e.SetRect(place->rect);
        // Scales from the built size, not the current one, so repeated layouts do not compound: a
        // built 40 with scale 1.5 gives 60 every time.
        e.SetFontSize(place->font.value_or(b.fontSize) * place->fontScale.value_or(1.0f));
        e.SetAlign(place->align.value_or(b.align));
        e.SetWrap(place->wrap.value_or(b.wrap));
        // Grow only ever raises margins, so those from the previous layout have to be cleared
        // here.
        e.SetHitMargins({});
    }
    ApplyComponents(table.components);
    GrowTouchTargets(scene);
    // What components place by themselves follows the new parameters.
    if (GuessUI* guesses = scene.Find<GuessUI>(); guesses && guesses->guessContainer) guesses->ArrangeEntries();
    if (RecordPage* record = scene.Find<RecordPage>(); record && record->Awakened()) record->Arrange();
    if (SaveNotice* notice = scene.Find<SaveNotice>()) notice->Update();
    plat::GamesClient& games = plat::GamesClient::Instance();
    if (games.LeaderboardShown()) {
        // Laid out at the screen's size when it opened: open it again at the new one.
        games.CloseLeaderboard();
        games.ShowLeaderboardUI();
    }
}

void SceneLayout::ApplyComponents(const ComponentLayout& c) {
    plat::Scene& scene = GetScene();
    if (TerminalCursor* cursor = scene.Find<TerminalCursor>()) cursor->lineLength = c.boardLineLength;
    if (GuessUI* guesses = scene.Find<GuessUI>()) {
        guesses->columns = c.guessColumns;
        guesses->rows = c.guessRows;
        guesses->columnWidth = c.guessColumnWidth;
        guesses->entryHeight = c.guessEntryHeight;
        guesses->lineHeight = c.guessLineHeight;
        guesses->linesBelowEntries = c.guessLinesBelow;
    }
    for (const char* heading : {"guessHeading", "likenessHeading"})
        if (plat::Element* e = Named(heading)) e->SetActive(c.guessHeadings);
    if (SaveNotice* notice = scene.Find<SaveNotice>()) {
        notice->topRect = c.noticeTop;
        notice->gameRect = c.noticeGame;
    }
    if (TutorialManager* tutorial = scene.Find<TutorialManager>()) tutorial->SetUpright(c.tutorialUpright);
    if (RecordPage* record = scene.Find<RecordPage>()) {
        record->noteBeside = c.recordNoteBeside;
        record->noteAlone = c.recordNoteAlone;
        record->barWidth = c.recordBarWidth;
    }
}

namespace {

// Climbs until the parent is the root, giving the root's direct child that holds e.
plat::Element* PageOf(plat::Element& e) {
    plat::Element* page = &e;
    while (page->Parent() && page->Parent()->Parent()) page = page->Parent();
    return page;
}

bool TakesPress(const plat::Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->TakesPress(); });
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool OverlapAcross(const plat::Rect& a, const plat::Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w; }

// Grows e's target up and down to MIN_TOUCH_HEIGHT, stopping at any other target of its page.
void Grow(plat::Element& e, const std::vector<plat::Element*>& others) {
    const plat::Rect r = e.WorldRect();
    const float need = std::max(0.0f, MIN_TOUCH_HEIGHT - r.h);
    float roomUp = std::numeric_limits<float>::infinity();
    float roomDown = roomUp;
    for (const plat::Element* o : others) {
        if (o == &e) continue;
        // Uses the hit rectangle, not the drawn one, because that is the area a press would
        // contend for.
        const plat::Rect h = o->HitRect();
        if (!OverlapAcross(r, h)) continue;
        if (h.y + h.h <= r.y)
            roomUp = std::min(roomUp, r.y - (h.y + h.h));
        else if (h.y >= r.y + r.h)
            roomDown = std::min(roomDown, h.y - (r.y + r.h));
    }
    // Half each way, and what one side cannot take the other does.
    plat::Margins m = e.HitMargins();
    // With need 40, 10 free above and no limit below, bottom becomes max(20, 30) = 30 and top
    // takes the other 10. If both sides are tight, the target stays under the minimum.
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
            // Takes only text elements that are buttons themselves, directly under the panel.
            if (e.Kind() == plat::ElementKind::Text && e.GetComponent<plat::Button>()) rows.push_back(&e);
        }
    for (plat::Element* e : rows) {
        // Collected from the row's own page, as targets on other pages do not limit it; the row
        // itself is in the list and Grow skips it.
        std::vector<plat::Element*> others;
        plat::Scene::Visit(*PageOf(*e), [&](plat::Element& o) {
            if (TakesPress(o) || o.GetComponent<plat::Button>()) others.push_back(&o);
            return true;
        });
        Grow(*e, others);
    }
}
