/*
 * Keeps one game-services client and sends each request down one of two paths: to online_ while
 * UseServer has set it, otherwise to a local list of scores saved as text. SetDataFolder, then
 * KeepFileAsIs if wanted, come before UseServer, because the online object is built with the
 * folder and save flag as they stand then. Callbacks run on a later turn, through Deferred on the
 * local path and through Deferred or Poll on the online one. Both leaderboard screens share one
 * element name, so finding and closing them works alike.
 */
#include "services/clients/games_client.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/button.h"
#include "engine/deferred.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "services/clients/curl_transport.h"
#include "sys/atomic_file.h"
#include "sys/log.h"

namespace plat {
namespace {

// Built on first use, so a call during static initialisation finds it ready. ResetState assigns
// over the object instead of replacing it, so references handed out by Activate and Instance stay
// valid.
GamesClient& Slot() {
    static GamesClient client;
    return client;
}

constexpr const char* OVERLAY_NAME = OnlineLeaderboard::OVERLAY_NAME;

// Closes the overlay on a tap anywhere or on Escape / Back.
class LeaderboardCloser : public Component {
public:
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerData&) override { Close(); }
    bool OnKey(Key key) override {
        if (key != Key::Escape && key != Key::Back) return false;
        Close();
        return true;
    }
    // Does not go through CloseLeaderboard, so lastTab_ is not recorded: a screen the player
    // closes opens on tab 0 next time, while one closed by CloseLeaderboard returns to its tab.
    void Close() { GetScene().Destroy(GetElement()); }
};

// Keeps every good "score <leaderboard> <value>" line; returns the numbers of the others.
std::vector<int> ParseEntries(const std::string& text, std::vector<GamesClient::Entry>& out) {
    std::vector<int> skipped;
    ForEachStoredLine(text, [&](int number, std::string_view line) {
        std::string_view rest = line;
        const std::string_view kind = NextField(rest);
        const std::string_view id = NextField(rest);
        std::string_view value = NextField(rest);
        // std::from_chars takes a minus sign but no plus, so "+250" has to lose its sign first.
        if (value.starts_with('+')) value.remove_prefix(1);
        std::int64_t score = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), score);
        // A fourth field leaves rest non-empty and fails the line. The ptr test catches "12abc",
        // where from_chars stops happily after 12, and ec catches a value too large for 64 bits.
        const bool ok = kind == "score" && !id.empty() && rest.empty() && !value.empty() && ec == std::errc{} &&
                        ptr == value.data() + value.size() && line.find('\0') == std::string_view::npos;
        if (ok)
            out.push_back({std::string(id), score});
        else
            skipped.push_back(number);
    });
    return skipped;
}

}  // namespace

void GamesClient::InitializeInstance(const Configuration&) {}

void GamesClient::SetDebugLogEnabled(bool enabled) { Slot().debugLog_ = enabled; }

GamesClient& GamesClient::Activate() {
    Slot().Debug("Game services client activated");
    return Slot();
}

GamesClient& GamesClient::Instance() { return Slot(); }

void GamesClient::Debug(const std::string& line) const {
    if (debugLog_) Log::Write("[games] " + line);
}

void GamesClient::Authenticate(std::function<void(bool)> callback) {
    if (online_) {
        Debug("Signing in to " + online_->Server());
        // The flag is set before the callback runs, so a callback that reports a score straight
        // away finds the player signed in.
        online_->SignIn([this, cb = std::move(callback)](bool outcome) {
            authenticated_ = outcome;
            if (cb) cb(outcome);
        });
        return;
    }
    // Read now, not when the posted call runs: a SetSignInOutcome in between affects the next
    // sign-in, not this one.
    const bool outcome = signInSucceeds_;
    Debug(outcome ? "Authenticating local player" : "Authenticating local player (will fail)");
    Deferred::Post([this, outcome, cb = std::move(callback)] {
        authenticated_ = outcome;
        if (cb) cb(outcome);
    });
}

// The callback's answer says whether a player was signed in, not whether the score was delivered:
// online, the report may still wait in the outbox.
void GamesClient::ReportScore(std::int64_t score, const std::string& leaderboardID,
                              std::function<void(bool)> callback) {
    const bool ok = authenticated_;
    if (ok && online_) {
        online_->ReportScore(score, leaderboardID);
        Debug("Reporting " + std::to_string(score) + " to " + leaderboardID);
    } else if (ok) {
        reports_.push_back({leaderboardID, score});
        // Reports are in order of arrival, so the front is the oldest: the 101st pushes out the
        // first.
        if (reports_.size() > MAX_REPORTS) reports_.erase(reports_.begin());
        Save();
        Debug("Reported " + std::to_string(score) + " to " + leaderboardID);
    }
    if (callback) Deferred::Post([ok, cb = std::move(callback)] { cb(ok); });
}

// Clears the flag alone. The online account stays, so ReportDaily still accepts a day through
// HasAccount.
void GamesClient::SignOut() {
    authenticated_ = false;
    Debug("Signed out");
}

// Looks at local reports, which online scores never join. The search starts from 0, so an unknown
// leaderboard, or one with negative scores alone, gives 0.
std::int64_t GamesClient::Best(const std::string& leaderboardID) const {
    std::int64_t best = 0;
    for (const auto& e : reports_)
        if (e.leaderboardID == leaderboardID) best = std::max(best, e.score);
    return best;
}

// An empty folder gives an empty file_, which makes Load stop after clearing and Save do nothing:
// reports then live in memory.
void GamesClient::SetDataFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    file_ = folder.empty() ? std::filesystem::path() : folder / FILE_NAME;
    Load();
}

void GamesClient::Load() {
    reports_.clear();
    if (file_.empty()) return;
    // The result overwrites keepFileAsIs_, so KeepFileAsIs has to be called after SetDataFolder to
    // last.
    keepFileAsIs_ = LoadStoredFile(file_, "Leaderboard file", [&](const std::string& text) {
                        return ParseEntries(text, reports_);
                    }) == StoredFile::KeepAsIs;
    // Drops from the front to keep the newest: of 130 stored entries the first 30 go.
    if (reports_.size() > MAX_REPORTS)
        reports_.erase(reports_.begin(), reports_.end() - static_cast<std::ptrdiff_t>(MAX_REPORTS));
}

// Rewrites the whole file in the form ParseEntries reads. After a failed write the reports remain
// in memory and go out with the next save.
void GamesClient::Save() {
    if (file_.empty() || keepFileAsIs_) return;
    std::string out = "# local leaderboard: score <leaderboard> <value>\n";
    for (const auto& e : reports_) out += "score " + e.leaderboardID + ' ' + std::to_string(e.score) + '\n';
    std::string error;
    if (!AtomicWriteFile(file_, out, &error))
        Log::Warn("Could not save the leaderboard to " + file_.string() + " (" + error + ")");
}

bool GamesClient::LeaderboardShown() const {
    return Scene::HasCurrent() && Scene::Current().FindByName(OVERLAY_NAME) != nullptr;
}

void GamesClient::CloseLeaderboard() {
    if (!Scene::HasCurrent()) return;
    // The tab is read while the screen still exists. For the local overlay OnlineScreen returns
    // null and lastTab_ keeps its value.
    if (const OnlineLeaderboard* screen = OnlineScreen()) lastTab_ = screen->Tab();
    if (Element* overlay = Scene::Current().FindByName(OVERLAY_NAME)) Scene::Current().Destroy(*overlay);
}

void GamesClient::UseServer(const std::string& url) {
    // The old service goes first, so an empty or unusable url leaves the client on the local path.
    online_.reset();
    if (url.empty()) return;
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        Log::Warn("The game service address " + url + " is neither http:// nor https://; playing offline");
        return;
    }
    std::unique_ptr<HttpTransport> transport = MakeTransport();
    if (!transport) {
        transport = MakeCurlTransport();
        if (transport) transport->SetWake(NetworkWake());
    }
    online_ = std::make_unique<OnlineGames>(url, folder_, std::move(transport), !keepFileAsIs_);
    Debug("Game service at " + online_->Server());
}

void GamesClient::ReportDaily(const std::string& date, std::vector<OnlineGames::Move> moves, int result) {
    // Kept for the account even before this launch's sign-in answers: a day lost at a relaunch
    // is banked before the sign-in.
    if (!online_ || !(authenticated_ || online_->HasAccount())) return;
    online_->ReportDaily(date, std::move(moves), result);
    Debug("Reporting the daily of " + date);
}

void GamesClient::Poll() {
    if (online_) online_->Poll();
}

double GamesClient::NextWake() const { return online_ ? online_->NextWake() : std::numeric_limits<double>::infinity(); }

// Null in three cases: no scene, no overlay, or the local overlay, which has the same name but no
// OnlineLeaderboard component.
OnlineLeaderboard* GamesClient::OnlineScreen() const {
    if (!Scene::HasCurrent()) return nullptr;
    Element* overlay = Scene::Current().FindByName(OVERLAY_NAME);
    return overlay ? overlay->GetComponent<OnlineLeaderboard>() : nullptr;
}

void GamesClient::ShowLeaderboardUI() {
    if (!Scene::HasCurrent() || LeaderboardShown()) return;
    Scene& scene = Scene::Current();
    const float w = scene.ReferenceWidth();
    const float h = scene.ReferenceHeight();
    if (online_) {
        const ScreenLook look = look_ ? look_() : ScreenLook{};
        Element& overlay = scene.Root().AddChild(ElementKind::Image, OVERLAY_NAME);
        overlay.SetRect({0, 0, w, h});
        Colour back = look.back;
        back.a = 1.0f;  // the page below would show through its text
        overlay.SetColour(back);
        overlay.AddComponent<LeaderboardCloser>();
        auto& screen = overlay.AddComponent<OnlineLeaderboard>(*online_, look);
        screen.Build(overlay, w, h);
        // Takes the remembered tab and sets it back to 0, so it serves one reopening.
        screen.Select(std::exchange(lastTab_, 0));
        Element& close = overlay.AddChild(ElementKind::Text, "leaderboardHint");
        close.SetRect({w * 0.35f, h * 0.90f, w * 0.3f, 48.0f});
        close.SetText("CLOSE");
        close.SetFontSize(36.0f);
        close.SetAlign(TextAlign::Centre);
        close.SetColour(look.text);
        close.AddComponent<Button>([&scene, &overlay] { scene.Destroy(overlay); });
        // Starts after the screen is built; the answers come in through later Poll calls. An empty
        // date leaves the daily part idle.
        online_->FetchBoards(leaderboardID_, today_ ? today_() : std::string());
        return;
    }
    const Colour back{0.08f, 0.08f, 0.08f, 0.94f};
    const Colour text{0.95f, 0.95f, 0.95f, 1.0f};
    Element& overlay = scene.Root().AddChild(ElementKind::Image, OVERLAY_NAME);
    overlay.SetRect({0, 0, w, h});
    // The overlay itself is transparent and keeps the layout's size; the larger shade below does
    // the dimming.
    overlay.SetColour(Colour{0.0f, 0.0f, 0.0f, 0.0f});
    overlay.AddComponent<LeaderboardCloser>();
    // The shade reaches past the layout into the margins a window of another shape leaves
    // beside or above it, so the whole window is dimmed; the output clips it.
    const float reach = 64.0f * std::max(w, h);
    Element& shade = overlay.AddChild(ElementKind::Image, "leaderboardShade");
    shade.SetRect({-reach, -reach, w + 2 * reach, h + 2 * reach});
    shade.SetColour(back);
    auto line = [&](const std::string& name, const std::string& s, float y, float size) -> Element& {
        Element& e = overlay.AddChild(ElementKind::Text, name);
        e.SetRect({0, y, w, size * 1.4f});
        e.SetText(s);
        e.SetFontSize(size);
        e.SetAlign(TextAlign::Centre);
        e.SetColour(text);
        return e;
    };
    line("leaderboardTitle", "LEADERBOARD", h * 0.12f, 64.0f);
    // Sorts a copy, because the cap on reports_ relies on order of arrival. The stable sort puts
    // the earlier of two equal scores first.
    std::vector<Entry> sorted = reports_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    if (sorted.empty()) line("leaderboardEmpty", "No scores yet", h * 0.35f, 40.0f);
    for (std::size_t i = 0; i < sorted.size() && i < 8; ++i)
        line("leaderboardRow" + std::to_string(i), std::to_string(i + 1) + ".  YOU  " + std::to_string(sorted[i].score),
             h * 0.28f + static_cast<float>(i) * 56.0f, 40.0f);
    // The hint is also the overlay's one button, so keys and controllers can close it.
    Element& hint = line("leaderboardHint", "Tap anywhere to close", h * 0.85f, 32.0f);
    // From 0.3w, 0.4w wide, the middle is still w/2, as it was at full width.
    hint.SetRect({w * 0.3f, hint.LocalRect().y, w * 0.4f, hint.LocalRect().h});  // centred text: the same pixels
    hint.AddComponent<Button>([&scene, &overlay] { scene.Destroy(overlay); });
}

// The overlay closes first, since its online screen was built on the object in online_, which the
// assignment destroys.
void GamesClient::ResetState() {
    Slot().CloseLeaderboard();
    Slot() = GamesClient();
}

}  // namespace plat
