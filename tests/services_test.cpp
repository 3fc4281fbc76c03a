/*
 * Launches the whole game through Session and checks how stored answers and sign-in results reach
 * the ads and games clients. The tests write preferences, launch, run frames and tap elements by
 * name, then read the panels, the preference store, the log and the clients' recorded calls.
 * Frames matter because the clients answer on a later frame than the request, so a check made
 * straight after Launch() sees the state before the answer. Consent covers the two consent panels
 * and the ads set-up, SignIn the account label and the leaderboard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/game_scoring.h"
#include "engine/app_control.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/page_manager.h"
#include "services/ad_manager.h"
#include "services/clients/ads_client.h"
#include "services/clients/games_client.h"
#include "services/neutral_age_manager.h"
#include "services/play_games_manager.h"
#include "services/relevant_manager.h"
#include "support/session.h"
#include "sys/log.h"
#include "sys/prefs.h"

namespace {

// The whole line has to match, spelling included.
bool Logged(const std::string& line) {
    const auto& lines = plat::Log::Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool AnyRatingLogged() {
    const auto& lines = plat::Log::Lines();
    // Matching by ending finds a rating line whatever the rating, so a test can require that none
    // was logged.
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" Rating"); });
}

}  // namespace

class Consent : public ::testing::Test, protected Session {
protected:
    // The log is shared by the whole process, so lines of an earlier test would otherwise satisfy
    // or break the checks here.
    void SetUp() override { plat::Log::Clear(); }
    bool Shown(const std::string& name) { return Named(name).IsShown(); }
};

TEST_F(Consent, EmptyStoreShowsBothPanelsAndLeavesTheClientAlone) {
    Launch();
    Frames(3);
    EXPECT_TRUE(Shown("relevantAdsPanel"));
    EXPECT_TRUE(Shown("neutralAgePanel"));
    // The attempt is logged even without answers; what must not follow is a configuration or an
    // initialise call.
    EXPECT_TRUE(Logged("Trying to initalise ADs"));
    EXPECT_FALSE(AnyRatingLogged());
    EXPECT_FALSE(plat::AdsClient::Configuration().has_value());
    EXPECT_EQ(plat::AdsClient::InitializeCalls(), 0);
}

TEST_F(Consent, StoredAnswersDecidePanelsAndRating) {
    struct Case {
        std::string prefs;
        bool relevantPanel, agePanel;
        const char* rating;  // nullptr: the client stays untouched
    };
    // Both answers are needed before the client is touched. A relevant-ads value of 7 counts as no
    // answer, as only 0 and 1 do, and an age of -1 counts as unanswered. The other rows pin the
    // ratings: 0 and 3 give G, 7 gives PG, 12 gives T, 16 and 20 give MA.
    const Case cases[] = {
        {"int AGE_GROUP_KEY 16\n", true, false, nullptr},
        {"int SHOW_RELEVANT_KEY 1\n", false, true, nullptr},
        {"int SHOW_RELEVANT_KEY 7\nint AGE_GROUP_KEY 16\n", true, false, nullptr},
        {"int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY -1\n", false, true, nullptr},
        {"int SHOW_RELEVANT_KEY 0\nint AGE_GROUP_KEY 16\n", false, false, "MA"},
        {"int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 12\n", false, false, "T"},
        {"int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 7\n", false, false, "PG"},
        {"int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 3\n", false, false, "G"},
        {"int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 20\n", false, false, "MA"},
        {"int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 0\n", false, false, "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        // Without clearing, the rating line of one case would still be there for the next.
        plat::Log::Clear();
        StorePrefs(c.prefs);
        Launch();
        Frames(2);
        EXPECT_EQ(Shown("relevantAdsPanel"), c.relevantPanel);
        EXPECT_EQ(Shown("neutralAgePanel"), c.agePanel);
        const auto& config = plat::AdsClient::Configuration();
        if (!c.rating) {
            EXPECT_FALSE(config.has_value());
            EXPECT_FALSE(AnyRatingLogged());
            EXPECT_FALSE(AdManager::Get().isInitalised);
            continue;
        }
        // An assertion that stops the test here, because the lines below dereference the optional.
        ASSERT_TRUE(config.has_value());
        EXPECT_STREQ(plat::RatingName(config->maxAdContentRating), c.rating);
        EXPECT_EQ(config->tagForChildDirectedTreatment, plat::TagForChildDirectedTreatment::True);
        EXPECT_TRUE(Logged(std::string(c.rating) + " Rating"));
        // The completion arrives on a later frame.
        EXPECT_TRUE(AdManager::Get().isInitalised);
        EXPECT_TRUE(Logged("Initialised Ads"));
    }
}

TEST_F(Consent, InitialisationCompletesOnALaterFrameNotInsideTheCall) {
    StorePrefs("int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n");
    Launch();
    // The call has been made during the launch, yet the flag stays false until frames have run.
    EXPECT_EQ(plat::AdsClient::InitializeCalls(), 1);
    EXPECT_FALSE(AdManager::Get().isInitalised);
    Frames(2);
    EXPECT_TRUE(AdManager::Get().isInitalised);
}

TEST_F(Consent, AnswersAreStoredAndTakeEffectAtTheNextLaunch) {
    Launch();
    Tap("relevantDeclineBack");
    Tap("age7Back");
    EXPECT_FALSE(Shown("relevantAdsPanel"));
    EXPECT_FALSE(Shown("neutralAgePanel"));
    // The default of -1 differs from both expected answers, so a missing key cannot pass for a
    // stored one.
    EXPECT_EQ(plat::PrefStore::Current().GetInt("SHOW_RELEVANT_KEY", -1), 0);
    EXPECT_EQ(plat::PrefStore::Current().GetInt("AGE_GROUP_KEY", -1), 7);
    EXPECT_EQ(NeutralAgeManager::ageGroup, -1);  // unchanged until the next read
    EXPECT_FALSE(plat::AdsClient::Configuration().has_value());

    // The second launch reads the stored 0 and 7, and age 7 becomes the PG rating.
    Launch();
    EXPECT_FALSE(Shown("relevantAdsPanel"));
    ASSERT_TRUE(plat::AdsClient::Configuration().has_value());
    EXPECT_EQ(plat::AdsClient::Configuration()->maxAdContentRating, plat::MaxAdContentRating::PG);
}

TEST_F(Consent, MoreInfoTogglesAndReopensOnTheBasicText) {
    StorePrefs(SETTLED);
    Launch();
    RelevantManager& relevant = RelevantManager::Get();
    relevant.ShowPanel();
    Frames(1);
    EXPECT_EQ(relevant.infoText->Text(), relevant.basicInfo);
    EXPECT_EQ(relevant.moreInfoButtonText->Text(), "MORE INFO");
    Tap("relevantMoreInfo");
    EXPECT_EQ(relevant.infoText->Text(), relevant.moreInfo);
    EXPECT_EQ(relevant.moreInfoButtonText->Text(), "BACK");
    // Hidden while the long text is up, the panel has to come back with the short one and its
    // button reset.
    relevant.HidePanel();
    relevant.ShowPanel();
    EXPECT_EQ(relevant.infoText->Text(), relevant.basicInfo);
    EXPECT_EQ(relevant.moreInfoButtonText->Text(), "MORE INFO");
    Tap("relevantAgreeBack");
    EXPECT_EQ(plat::PrefStore::Current().GetInt("SHOW_RELEVANT_KEY", -1), 1);
}

class SignIn : public ::testing::Test, protected Session {
protected:
    // Starts from settled preferences, so that no consent panel covers the settings. The caller
    // picks the answer the sign-in will get.
    void LaunchWith(bool succeeds) {
        StorePrefs(SETTLED);
        Session::Options options;
        options.seed = 3;
        options.firstLaunchTaps = false;
        options.signInSucceeds = succeeds;
        Launch(options);
    }
    std::string Label() { return Named("settingsLoginState").Text(); }
};

TEST_F(SignIn, LabelFollowsTheResultAtTheNextRefresh) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        LaunchWith(succeeds);
        // The request does not block: the label is refreshed before the answer arrives.
        EXPECT_EQ(Label(), "Google Play Sign In");
        Frames(2);
        EXPECT_EQ(PlayGamesManager::isSignedIn, succeeds);
        // Showing the page is what refreshes the label; the arrived answer alone does not have to
        // change it.
        PageManager::Get().ShowSettings();
        EXPECT_EQ(Label(), succeeds ? "Google Play Sign Out" : "Google Play Sign In");
    }
}

TEST_F(SignIn, SignOutIsImmediateAndAGameSignedOutReportsNothing) {
    LaunchWith(true);
    Frames(2);
    PageManager::Get().ShowSettings();
    Frames(1);
    Tap("settingsLoginState");
    EXPECT_EQ(Label(), "Google Play Sign In");
    EXPECT_FALSE(plat::GamesClient::Instance().IsAuthenticated());

    // The 40 points count towards the overall score but are not reported while signed out. After
    // the next sign-in 25 more make 65, and the single report carries that total.
    GameScoring::currentGameScore = 40;
    GameScoring::AddToOverallScore();
    EXPECT_TRUE(plat::GamesClient::Instance().Reports().empty());

    Tap("settingsLoginState");  // signs in again
    Frames(2);
    GameScoring::currentGameScore = 25;
    GameScoring::AddToOverallScore();
    Frames(2);
    ASSERT_EQ(plat::GamesClient::Instance().Reports().size(), 1u);
    EXPECT_EQ(plat::GamesClient::Instance().Reports().back().score, 65);  // the overall total
}

TEST_F(SignIn, LeaderboardSurvivesARestartAndADamagedFileIsSetAside) {
    LaunchWith(true);
    Frames(2);
    GameScoring::currentGameScore = 90;
    GameScoring::AddToOverallScore();
    Frames(2);
    // The second launch has to find the 90 in the file the first one left.
    LaunchWith(true);
    Frames(2);
    EXPECT_EQ(plat::GamesClient::Instance().Best(PlayGamesManager::Get().leaderboardID), 90);

    // The game is closed before its file is overwritten, so the next launch is the one that meets
    // the damaged text.
    Close();
    std::ofstream(Dir() / "leaderboard.txt") << "\x01garbage that is no leaderboard\n";
    LaunchWith(true);
    Frames(2);
    EXPECT_EQ(plat::GamesClient::Instance().Best(PlayGamesManager::Get().leaderboardID), 0);
    // The name is compared by its beginning, which leaves any further suffix open.
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(Dir()))
        setAside |= entry.path().filename().string().starts_with("leaderboard.txt.damaged");
    EXPECT_TRUE(setAside);
    // The trophy opens the leaderboard while signed in; a tap closes it.
    PageManager::Get().ShowFreePlay();
    Frames(1);
    Tap("freeTrophyIcon");
    Frames(2);
    EXPECT_TRUE(plat::GamesClient::Instance().LeaderboardShown());
    Scene().Tap({800, 450});
    Frames(2);
    EXPECT_FALSE(plat::GamesClient::Instance().LeaderboardShown());
}

// Reopened from the settings a consent panel closes on Escape or Back and keeps the stored
// answer; at the first launch the answer stays required.
TEST_F(Consent, ReopenedPanelClosesOnEscapeOrBackKeepingTheAnswer) {
    // The stored values repeat the preferences written in the loop, so the last check shows that
    // closing the panel changed nothing.
    const struct {
        const char* opener;
        const char* panel;
        const char* key;
        int stored;
    } cases[] = {
        {"settingsPrivacyOptions", "relevantAdsPanel", "SHOW_RELEVANT_KEY", 0},
        {"settingsAgeVerification", "neutralAgePanel", "AGE_GROUP_KEY", 12},
    };
    for (const auto& c : cases)
        for (const plat::Key key : {plat::Key::Escape, plat::Key::Back}) {
            SCOPED_TRACE(c.panel);
            StorePrefs("int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 0\nint AGE_GROUP_KEY 12\n");
            Launch();
            Frames(2);
            PageManager::Get().ShowSettings();
            Frames(1);
            Tap(c.opener);
            Frames(1);
            ASSERT_TRUE(Shown(c.panel));
            Scene().KeyPress(key);
            Frames(1);
            EXPECT_FALSE(Shown(c.panel));
            EXPECT_TRUE(Shown("settingsPanel"));
            EXPECT_EQ(plat::PrefStore::Current().GetInt(c.key, -1), c.stored);
        }
    // First launch: nothing stored, the keys leave both questions up; a phone's back sends the
    // game behind the launcher with them, as on any root page.
    std::filesystem::remove(Dir() / "prefs.txt");
    // With the preferences gone both questions are open again. Escape must not send the game to
    // the background, while Back does so once.
    Launch();
    Frames(2);
    Scene().KeyPress(plat::Key::Escape);
    EXPECT_EQ(plat::AppControl::MovesToBackground(), 0);
    Scene().KeyPress(plat::Key::Back);
    EXPECT_EQ(plat::AppControl::MovesToBackground(), 1);
    Frames(1);
    EXPECT_TRUE(Shown("relevantAdsPanel"));
    EXPECT_TRUE(Shown("neutralAgePanel"));
}

// What saves killed mid-way left behind goes at the next launch that holds the folder.
TEST_F(Consent, LaunchRemovesTemporariesOfKilledSaves) {
    const std::string left[] = {"prefs.txt.tmp", "prefs.txt.tmp-12345-7", "leaderboard.txt.tmp-9-0"};
    for (const std::string& name : left) std::ofstream(Dir() / name) << "half a save";
    // This name shares its beginning with the temporaries but is not one, so a clean-up that
    // matched too broadly would fail here.
    std::ofstream(Dir() / "prefs.txt.keep") << "not ours";
    Launch();
    for (const std::string& name : left) EXPECT_FALSE(std::filesystem::exists(Dir() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(Dir() / "prefs.txt.keep"));
}
