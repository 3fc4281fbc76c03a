#include "app/scene_builder.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_layout.h"
#include "app/scene_names.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/assist_manager.h"
#include "flow/back_navigation.h"
#include "flow/board_aim.h"
#include "flow/daily_manager.h"
#include "flow/difficulty_ui.h"
#include "flow/fps_display.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "flow/life_ui.h"
#include "flow/menu_terminal.h"
#include "flow/page_manager.h"
#include "flow/pause_manager.h"
#include "flow/prompt_line.h"
#include "flow/record_page.h"
#include "flow/save_notice.h"
#include "flow/sound_manager.h"
#include "flow/terminal_cursor.h"
#include "flow/title_effect.h"
#include "flow/tutorial_manager.h"
#include "flow/win_condition_ui.h"
#include "services/ad_manager.h"
#include "services/clients/games_client.h"
#include "services/handle_field.h"
#include "services/neutral_age_manager.h"
#include "services/play_games_manager.h"
#include "services/relevant_manager.h"
#include "storage/reset_manager.h"
#include "theme/theme_manager.h"

namespace {

using plat::Element;
using plat::ElementKind;
using plat::TextAlign;

Element& Panel(Element& parent, const std::string& name, bool active = true) {
    Element& e = parent.AddChild(ElementKind::Panel, name);
    e.SetActive(active);
    return e;
}

Element& Label(Element& parent, const std::string& name, const std::string& text, float size,
               TextAlign align = TextAlign::Centre, bool wrap = false) {
    Element& e = parent.AddChild(ElementKind::Text, name);
    e.SetText(text);
    e.SetFontSize(size);
    e.SetAlign(align);
    e.SetWrap(wrap);
    return e;
}

// An image, or with no picture a filled block; it catches the pointer only when asked.
Element& Picture(Element& parent, const std::string& name, const std::string& image, bool catches = false) {
    Element& e = parent.AddChild(ElementKind::Image, name);
    e.SetImage(image);
    e.SetRaycastTarget(catches);
    return e;
}

// A text label that is itself the touch target.
Element& TextButton(Element& parent, const std::string& name, const std::string& text, float size,
                    std::function<void()> onClick) {
    Element& e = Label(parent, name, text, size);
    e.SetRaycastTarget(true);
    e.AddComponent<plat::Button>(std::move(onClick));
    return e;
}

Element& IconButton(Element& parent, const std::string& name, const std::string& image, std::function<void()> onClick) {
    Element& e = Picture(parent, name, image, true);
    e.AddComponent<plat::Button>(std::move(onClick));
    return e;
}

// A filled block with a centred label: the agree, decline and age buttons.
Element& BlockButton(Element& parent, const std::string& blockName, const std::string& labelName,
                     const std::string& text, float size, std::function<void()> onClick, Element** label) {
    Element& block = Picture(parent, blockName, "", true);
    block.AddComponent<plat::Button>(std::move(onClick));
    *label = &Label(block, labelName, text, size);
    return block;
}

// The other choice beside a filled block: the same block as a frame, the page's colour inside
// it (its "Fill", which the layouts place), so both read as buttons and the filled one as the
// default.
Element& FramedButton(Element& parent, const std::string& blockName, const std::string& labelName,
                      const std::string& text, float size, std::function<void()> onClick, Element** label,
                      Element** fill) {
    Element& block = Picture(parent, blockName, "", true);
    block.AddComponent<plat::Button>(std::move(onClick));
    *fill = &Picture(block, blockName + "Fill", "");
    *label = &Label(block, labelName, text, size);
    return block;
}

UI_Button& Cell(Element& parent, const std::string& name, float fontSize, TextAlign align) {
    Element& block = Picture(parent, name, "", true);
    Element& label = Label(block, name + "Text", "", fontSize, align);
    auto& cell = block.AddComponent<UI_Button>();
    // Assigned here: the terminal writes labels before the cells first activate.
    cell.buttonText = &label;
    cell.buttonImage = &block;
    return cell;
}

struct Pages {
    Element* mainmenu;
    Element* freeplay;
    Element* settings;
    Element* game;
    Element* pause;
    Element* tutorial;
    Element* about;
};

void BuildGamePage(Element& page, ThemeManager& theme, DailyManager& daily, const GameConfig& config) {
    auto& difficulty = page.AddComponent<DifficultyUI>();
    difficulty.difficultyHeader = &Label(page, "difficultyHeader", "DIFFICULTY:", 34, TextAlign::Left);
    difficulty.difficultyValue = &Panel(page, "difficultyValue");
    difficulty.difficultyValueText =
        &Label(*difficulty.difficultyValue, "difficultyValueText", "", 34, TextAlign::Left);
    theme.difficultyHeader = difficulty.difficultyHeader;
    theme.difficulty = difficulty.difficultyValueText;

    // A past day played again says so, and which day, beside the attempts.
    daily.practiceLabel = theme.gamePractice = &Label(page, "gamePractice", "", 34, TextAlign::Left);
    daily.practiceLabel->SetActive(false);

    theme.chanceHeader = &Label(page, "chanceHeader", "ATTEMPTS:", 34, TextAlign::Left);
    auto& lifeUI = page.AddComponent<LifeUI>();
    for (int i = 0; i < scene_names::LIVES; ++i) {
        Element& icon = Picture(page, scene_names::Life(i), "icons/life.png");
        lifeUI.lifeIcon.push_back(&icon);
        theme.lives.push_back(&icon);
    }

    auto& pause = page.AddComponent<PauseManager>();
    Element& pauseIcon = IconButton(page, "pauseButton", "icons/pause.png", [] { PauseManager::Get().OnPause(); });
    pause.pauseButton = pauseIcon.GetComponent<plat::Button>();
    // Keys play the terminal; Escape and a controller's Start pause.
    pause.pauseButton->focusable = false;
    theme.pauseButton = &pauseIcon;

    Element& terminal = Panel(page, "terminal");
    auto& creator = terminal.AddComponent<TerminalCreator>();
    terminal.AddComponent<TerminalCursor>();
    creator.runEffect = config.runEffect;
    for (int i = 0; i < scene_names::BOARD_ROWS * scene_names::BOARD_COLUMNS; ++i) {
        UI_Button& cell = Cell(terminal, scene_names::BoardCell(i), 42, TextAlign::Centre);
        creator.allCellButtons.push_back(&cell);
        theme.allButtons.push_back(&cell);
    }
    terminal.AddComponent<BoardAim>().cells = creator.allCellButtons;

    auto& banner = page.AddComponent<WinConditionUI>();
    banner.winConditionObj = &Panel(page, "winConditionObj", false);
    banner.winCondition = &Label(*banner.winConditionObj, "winCondition", "", 38);
    theme.winCondition = banner.winCondition;

    theme.guess = &Label(page, "guessHeading", "GUESS", 30, TextAlign::Left);
    theme.likeness = &Label(page, "likenessHeading", "LIKENESS", 30, TextAlign::Right);
    auto& guesses = page.AddComponent<GuessUI>();
    guesses.guessContainer = &Panel(page, "guessContainer");
    guesses.guessTemplate = &Panel(*guesses.guessContainer, "guessTemplate", false);
    theme.guessTemplate = &Label(*guesses.guessTemplate, "Guess", "", 28, TextAlign::Left);
    theme.likenessTemplate = &Label(*guesses.guessTemplate, "Likeness", "", 28, TextAlign::Right);
    // In the gap before the word, sideways and upright.
    theme.possibleTemplate = &Label(*guesses.guessTemplate, "Possible", "", 28, TextAlign::Right);
    theme.guessContainer = guesses.guessContainer;
    // Placed under the last entry when a game ends.
    guesses.bestGameText = theme.guessBest = &Label(page, "guessBest", "", 28, TextAlign::Left);
    guesses.bestGameText->SetActive(false);
    guesses.perfectText = theme.guessPerfect = &Label(page, "guessPerfect", "", 28, TextAlign::Left);
    guesses.perfectText->SetActive(false);
    guesses.possibleNote = theme.guessPossibleNote = &Label(page, "guessPossibleNote", "", 28, TextAlign::Left);
    guesses.possibleNote->SetActive(false);

    // During a daily game the header names it and its date.
    Element& dailyHeader = Label(page, "dailyHeader", "", 34, TextAlign::Left);
    dailyHeader.SetActive(false);
    theme.dailyHeader = DailyManager::Get().dailyHeader = &dailyHeader;

    Element& prompt = Label(page, "promptLine", PromptLine::PROMPT, 30, TextAlign::Left);
    prompt.AddComponent<PromptLine>().promptText = &prompt;
    theme.promptLine = &prompt;
}

void BuildPauseOverlay(Element& overlay, ThemeManager& theme) {
    theme.pauseBackground = &Picture(overlay, "pauseBackground", "", true);
    theme.pauseTitle = &Label(overlay, "pauseTitle", "PAUSED", 88);
    theme.pauseContinue = &TextButton(overlay, "pauseContinue", "CONTINUE", 60, [] { PauseManager::Get().OnResume(); });
    theme.pauseExit = &TextButton(overlay, "pauseExit", "EXIT", 60, [] { PauseManager::Get().OnExit(); });
    // Said before the exit is pressed during a daily game: leaving loses the day.
    Element& exitNote = Label(overlay, "pauseExitNote", DailyManager::EXIT_NOTE, 34);
    exitNote.SetActive(false);
    theme.pauseExitNote = DailyManager::Get().exitNote = &exitNote;
}

void BuildMainMenu(Element& page, ThemeManager& theme) {
    Element& grid = Panel(page, "menuTerminal");
    auto& menu = page.AddComponent<MenuTerminal>();
    constexpr float SIZE = 34.0f;
    const std::array<std::function<void()>, scene_names::MENU_WORDS.size()> opens{
        [] { PageManager::Get().ShowTutorial(); },
        [] { PageManager::Get().ShowFreePlay(); },
        [] { PageManager::Get().ShowSettings(); },
        [] { PageManager::Get().ShowAbout(); },
    };
    std::array<Element*, scene_names::MENU_WORDS.size()> wordLabels{};
    scene_names::ForEachMenuCell([&](const std::string& name, int, int, int width) {
        const auto& words = scene_names::MENU_WORDS;
        const auto word = std::find_if(words.begin(), words.end(), [&](const auto& w) { return name == w.name; });
        UI_Button& cell = Cell(grid, name, SIZE, width > 1 ? TextAlign::Left : TextAlign::Centre);
        cell.submitsGuess = false;
        if (word != words.end()) {
            const auto w = static_cast<std::size_t>(word - words.begin());
            cell.SetLabel(word->text);
            cell.GetElement().AddComponent<plat::Button>(opens[w]);
            wordLabels[w] = cell.buttonText;
            menu.allWords.push_back(&cell);
            return;
        }
        (name.starts_with("menuHeader") ? menu.allHexHeaders : menu.allSymbols).push_back(&cell);
        theme.allButtons.push_back(&cell);
    });
    // Words after the symbols in allButtons, and themed again as single labels.
    for (UI_Button* w : menu.allWords) theme.allButtons.push_back(w);
    theme.howToPlay = wordLabels[0];
    theme.freePlay = wordLabels[1];
    theme.settings = wordLabels[2];
    theme.about = wordLabels[3];

    Element& title = Label(page, "gameTitle", "", 100);
    auto& effect = title.AddComponent<TitleEffect>();
    effect.titleText = &title;
    theme.gameTitle = &title;
    theme.iconBack = &Picture(page, "iconBack", "icons/logo_back.png");
    theme.iconFore = &Picture(page, "iconFore", "icons/logo_fore.png");
    theme.trophyIcon =
        &IconButton(page, "trophyIcon", "icons/trophy.png", [] { PlayGamesManager::Get().ShowLeaderboard(); });
}

void BuildFreePlay(Element& page, ThemeManager& theme, PageManager& pages, DailyManager& daily) {
    theme.freePlayTitle = &Label(page, "freePlayTitle", "FREE PLAY", 88);
    theme.freePlayDesc = &Label(page, "freePlayDesc", "Pick a difficulty. Harder terminals score more.", 36);
    theme.freePlayEasy = &TextButton(page, "freePlayEasy", "EASY", 64, [] { GameController::Get().GameSetup(0); });
    theme.freePlayMedium =
        &TextButton(page, "freePlayMedium", "MEDIUM", 64, [] { GameController::Get().GameSetup(1); });
    theme.freePlayHard = &TextButton(page, "freePlayHard", "HARD", 64, [] { GameController::Get().GameSetup(2); });
    // The daily terminal beside the difficulties; its note says what leaving it costs.
    daily.dailyButton = theme.freePlayDaily =
        &TextButton(page, "freePlayDaily", "DAILY", 60, [] { DailyManager::Get().OnDaily(); });
    daily.dailyNote = theme.freePlayDailyNote =
        &Label(page, "freePlayDailyNote", DailyManager::OPEN_NOTE, 30, TextAlign::Centre, true);
    theme.freePlayRecord = &TextButton(page, "freePlayRecord", "RECORD", 64, [] { PageManager::Get().ShowRecord(); });
    theme.freePlayScore = &Label(page, "freePlayScore", "Score: 0", 48);
    pages.scoreValue = theme.freePlayScore;
    theme.freePlayMessage = &Label(page, "freePlayMessage", "", 34, TextAlign::Centre, true);
    theme.freePlayMessage->SetActive(false);
    pages.freePlayMessage = theme.freePlayMessage;
    theme.freePlayReturn =
        &IconButton(page, "freePlayReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
    theme.freeTrophyIcon =
        &IconButton(page, "freeTrophyIcon", "icons/trophy.png", [] { PlayGamesManager::Get().ShowLeaderboard(); });
}

// One column of the record: a heading, figures by name, and the guesses as bars.
template <std::size_t N>
void BuildRecordColumn(Element& page, ThemeManager& theme, RecordPage::Column& column, const std::string& prefix,
                       const std::string& heading, const std::array<scene_names::RecordRow, N>& rows) {
    theme.recordAccent.push_back(&Label(page, prefix + "Heading", heading, 50, TextAlign::Left));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        theme.recordText.push_back(&Label(page, prefix + rows[i].suffix + "Name", rows[i].text, 34, TextAlign::Left));
        column.values.push_back(&Label(page, prefix + rows[i].suffix, "0", 34, TextAlign::Right));
        theme.recordText.push_back(column.values.back());
    }
    theme.recordAccent.push_back(&Label(page, prefix + "ChartHeading", "GUESSES TO WIN", 30, TextAlign::Left));
    for (std::size_t i = 0; i < RecordPage::BUCKET_NAMES.size(); ++i) {
        const std::string n = std::to_string(i);
        theme.recordText.push_back(
            &Label(page, prefix + "Bucket" + n, RecordPage::BUCKET_NAMES[i], 30, TextAlign::Left));
        column.bars[i] = &Picture(page, prefix + "Bar" + n, "");
        theme.recordAccent.push_back(column.bars[i]);
        column.counts[i] = &Label(page, prefix + "Count" + n, "0", 30, TextAlign::Right);
        theme.recordText.push_back(column.counts[i]);
    }
}

void BuildRecord(Element& page, ThemeManager& theme) {
    auto& record = page.AddComponent<RecordPage>();
    theme.recordAccent.push_back(&Label(page, "recordTitle", "RECORD", 88));
    BuildRecordColumn(page, theme, record.freeColumn, "recordFree", "FREE PLAY", scene_names::RECORD_FREE_ROWS);
    BuildRecordColumn(page, theme, record.dailyColumn, "recordDaily", "DAILY", scene_names::RECORD_DAILY_ROWS);
    // Past days, in the room the free-play column leaves below its figures.
    record.pastPrev = &TextButton(page, "recordPastPrev", "<", 48, [] { RecordPage::Get().OlderDay(); });
    record.pastDate = &Label(page, "recordPastDate", "", 40);
    record.pastNext = &TextButton(page, "recordPastNext", ">", 48, [] { RecordPage::Get().NewerDay(); });
    record.pastPlay = &TextButton(page, "recordPastPlay", "PRACTICE", 40, [] { RecordPage::Get().PlayPastDay(); });
    for (Element* e : {record.pastPrev, record.pastDate, record.pastNext, record.pastPlay})
        theme.recordText.push_back(e);
    // Beside the daily column's heading and its chart's.
    record.dailyAssist = &Label(page, "recordDailyAssist", "", 28, TextAlign::Right);
    record.dailyBest = &Label(page, "recordDailyBest", "", 30, TextAlign::Right);
    theme.recordAccent.push_back(record.dailyAssist);
    theme.recordAccent.push_back(record.dailyBest);
    record.shareButton = &TextButton(page, "recordShare", "SHARE", 60, [] { RecordPage::Get().Share(); });
    record.shareButton->SetActive(false);  // until there is a day's result to share
    record.shareNote = &Label(page, "recordShareNote", "", 30, TextAlign::Left, true);
    theme.recordText.push_back(record.shareButton);
    theme.recordAccent.push_back(record.shareNote);
    theme.recordText.push_back(
        &IconButton(page, "recordReturn", "icons/return.png", [] { PageManager::Get().ShowFreePlay(); }));
}

void BuildSettings(Element& page, ThemeManager& theme, PlayGamesManager& games, SoundManager& sound,
                   AssistManager& assist) {
    theme.settingsTitle = &Label(page, "settingsTitle", "SETTINGS", 88);
    // Seven entries below the title, in the order the layouts stack them.
    auto entry = [&](const char* name, const std::string& text, std::function<void()> f) {
        return &TextButton(page, name, text, 52, std::move(f));
    };
    theme.settingsCycle = entry("settingsCycle", "CHANGE PALETTE", [] { ThemeManager::Get().CyclePalette(); });
    theme.settingsSound = entry("settingsSound", SoundManager::ON_TEXT, [] { SoundManager::Get().ToggleSound(); });
    sound.soundStateUI = theme.settingsSound;
    theme.settingsAssist =
        entry("settingsAssist", AssistManager::OFF_TEXT, [] { AssistManager::Get().ToggleAssist(); });
    assist.assistStateUI = theme.settingsAssist;
    theme.settingsResetStats = entry("settingsResetStats", "RESET SCORE", [] { ResetManager::Get().ShowPanel(); });
    theme.settingsPrivacyOptions =
        entry("settingsPrivacyOptions", "RELEVANT ADS", [] { RelevantManager::Get().ShowPanel(); });
    theme.settingsAgeVerification =
        entry("settingsAgeVerification", "AGE GROUP", [] { NeutralAgeManager::Get().ShowPanel(); });
    theme.settingsLoginState =
        entry("settingsLoginState", PlayGamesManager::SIGNIN_TEXT, [] { PlayGamesManager::Get().ChangeLoginState(); });
    games.loginStateUI = theme.settingsLoginState;
    // With a game service an eighth entry, the player's handle, and the layouts take the rows
    // a little closer.
    if (plat::GamesClient::Instance().Online() != nullptr) {
        Element* handle = entry("settingsHandle", HandleField::PREFIX, [] { HandleField::Instance.Get().Begin(); });
        handle->AddComponent<HandleField>();
        theme.settingsHandle = handle;
    }
    theme.settingsReturn =
        &IconButton(page, "settingsReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
}

void BuildTutorial(Element& page, ThemeManager& theme) {
    auto& tutorial = page.AddComponent<TutorialManager>();
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        tutorial.foreSlides.push_back("tutorial/fore" + n + ".png");
        tutorial.backSlides.push_back("tutorial/back" + n + ".png");
        tutorial.textSlides.push_back("tutorial/text" + n + ".png");
    }
    tutorial.backPanel = theme.backPanel = &Picture(page, "backPanel", "");
    tutorial.forePanel = theme.forePanel = &Picture(page, "forePanel", "");
    tutorial.textPanel = theme.textPanel = &Picture(page, "textPanel", "");
    theme.prevTip = &TextButton(page, "prevTip", "< PREV", 56, [] { TutorialManager::Get().PrevTip(); });
    theme.nextTip = &TextButton(page, "nextTip", "NEXT >", 56, [] { TutorialManager::Get().NextTip(); });
    // The way on is where a player starts; the way back leaves the tutorial from its first slide.
    theme.nextTip->GetComponent<plat::Button>()->firstFocus = true;
    theme.tutorialReturn =
        &IconButton(page, "tutorialReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
}

void BuildAbout(Element& page, ThemeManager& theme, const GameConfig& config) {
    theme.aboutTitle = &Label(page, "aboutTitle", "ABOUT", 88);
    theme.aboutDesc = &Label(page, "aboutDesc",
                             "Break into the terminal: find its password among the words on the board "
                             "before your attempts run out.",
                             38, TextAlign::Centre, true);
    theme.aboutDescTwo =
        &Label(page, "aboutDescTwo", "Text in DejaVu Sans Mono. Word list from SCOWL, as packaged by Debian.", 34,
               TextAlign::Centre, true);
    theme.aboutURL = &TextButton(page, "aboutURL", config.websiteURL, 40, [] { GameController::Get().OpenWebsite(); });
    theme.aboutReturn = &IconButton(page, "aboutReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
}

void BuildResetPanel(Element& panel, ThemeManager& theme) {
    theme.resetBackground = &Picture(panel, "resetBackground", "", true);
    theme.resetTitle = &Label(panel, "resetTitle", "RESET SCORE?", 80);
    theme.resetInfo = &Label(panel, "resetInfo", "This sets your overall score back to 0. It cannot be undone.", 40,
                             TextAlign::Centre, true);
    theme.resetAgreeBack = &BlockButton(
        panel, "resetAgreeBack", "resetAgree", "RESET", 56, [] { ResetManager::Get().Agree(); }, &theme.resetAgree);
    theme.resetDeclineBack = &FramedButton(
        panel, "resetDeclineBack", "resetDecline", "CANCEL", 56, [] { ResetManager::Get().Decline(); },
        &theme.resetDecline, &theme.resetDeclineFill);
}

void BuildAgePanel(Element& panel, ThemeManager& theme) {
    theme.ageBackground = &Picture(panel, "ageBackground", "", true);
    theme.ageTitle = &Label(panel, "ageTitle", "AGE GROUP", 80);
    theme.ageInfo = &Label(panel, "ageInfo", "How old are you? Your answer keeps the adverts you see suitable for you.",
                           40, TextAlign::Centre, true);
    struct Age {
        const char* back;
        const char* text;
        const char* label;
        std::function<void()> pick;
        Element** backField;
        Element** textField;
    };
    const std::array<Age, 4> ages{{
        {"age3Back", "age3Text", "UNDER 7", [] { NeutralAgeManager::Get().Selected3(); }, &theme.age3Back,
         &theme.age3Text},
        {"age7Back", "age7Text", "7 - 11", [] { NeutralAgeManager::Get().Selected7(); }, &theme.age7Back,
         &theme.age7Text},
        {"age12Back", "age12Text", "12 - 15", [] { NeutralAgeManager::Get().Selected12(); }, &theme.age12Back,
         &theme.age12Text},
        {"age16Back", "age16Text", "16 +", [] { NeutralAgeManager::Get().Selected16(); }, &theme.age16Back,
         &theme.age16Text},
    }};
    for (std::size_t i = 0; i < ages.size(); ++i)
        *ages[i].backField =
            &BlockButton(panel, ages[i].back, ages[i].text, ages[i].label, 48, ages[i].pick, ages[i].textField);
}

void BuildRelevantPanel(Element& panel, ThemeManager& theme, RelevantManager& relevant) {
    theme.relevantBackground = &Picture(panel, "relevantBackground", "", true);
    theme.relevantTitle = &Label(panel, "relevantTitle", "RELEVANT ADS", 68);
    theme.relevantInfo = &Label(panel, "relevantInfo", "", 31, TextAlign::Centre, true);
    relevant.infoText = theme.relevantInfo;
    theme.relevantMoreInfo =
        &TextButton(panel, "relevantMoreInfo", "MORE INFO", 40, [] { RelevantManager::Get().ToggleMoreInfo(); });
    relevant.moreInfoButtonText = theme.relevantMoreInfo;
    theme.relevantAgreeBack = &BlockButton(
        panel, "relevantAgreeBack", "relevantAgree", "I AGREE", 52, [] { RelevantManager::Get().Agree(); },
        &theme.relevantAgree);
    theme.relevantDeclineBack = &FramedButton(
        panel, "relevantDeclineBack", "relevantDecline", "DECLINE", 52, [] { RelevantManager::Get().Decline(); },
        &theme.relevantDecline, &theme.relevantDeclineFill);
}

}  // namespace

void BuildScene(plat::Scene& scene, const GameConfig& config) {
    Element& root = scene.Root();
    Element& managers = Panel(root, "managers");
    auto& theme = managers.AddComponent<ThemeManager>();
    theme.mainCamera = &scene;
    theme.defaultForeColor = plat::Colour::FromBytes(0, 255, 0);
    theme.defaultBackColor = plat::Colour::FromBytes(0, 0, 0);
    auto& pages = managers.AddComponent<PageManager>();
    auto& games = managers.AddComponent<PlayGamesManager>(config.leaderboardID);
    auto& relevant = managers.AddComponent<RelevantManager>();
    auto& age = managers.AddComponent<NeutralAgeManager>();
    managers.AddComponent<AdManager>();
    auto& reset = managers.AddComponent<ResetManager>();
    managers.AddComponent<BackNavigation>();
    auto& daily = managers.AddComponent<DailyManager>();
    daily.fixedDate = config.date;
    auto& sound = managers.AddComponent<SoundManager>();
    sound.startMuted = config.startMuted;
    auto& assist = managers.AddComponent<AssistManager>();
    if (config.showFrameTime) managers.AddComponent<FPSDisplay>();

    pages.mainmenuPanel = &Panel(root, "mainmenuPanel", false);
    pages.freeplayPanel = &Panel(root, "freeplayPanel", false);
    pages.settingsPanel = &Panel(root, "settingsPanel", false);
    pages.gamePanel = &Panel(root, "gamePanel", false);
    pages.pausePanel = &Panel(root, "pausePanel", false);
    pages.tutorialPanel = &Panel(root, "tutorialPanel", false);
    pages.aboutPanel = &Panel(root, "aboutPanel", false);
    pages.recordPanel = &Panel(root, "recordPanel", false);
    reset.resetPanel = &Panel(root, "resetPanel", false);
    age.neutralAgePanel = &Panel(root, "neutralAgePanel", false);
    relevant.relevantAdsPanel = &Panel(root, "relevantAdsPanel", false);

    BuildMainMenu(*pages.mainmenuPanel, theme);
    BuildFreePlay(*pages.freeplayPanel, theme, pages, daily);
    BuildRecord(*pages.recordPanel, theme);
    BuildSettings(*pages.settingsPanel, theme, games, sound, assist);
    BuildGamePage(*pages.gamePanel, theme, daily, config);
    BuildPauseOverlay(*pages.pausePanel, theme);
    BuildTutorial(*pages.tutorialPanel, theme);
    BuildAbout(*pages.aboutPanel, theme, config);
    BuildResetPanel(*reset.resetPanel, theme);
    BuildAgePanel(*age.neutralAgePanel, theme);
    BuildRelevantPanel(*relevant.relevantAdsPanel, theme, relevant);

    // Over every page and panel, drawn last: a session that keeps nothing says so.
    Element& notice = Label(root, "notSavedNotice", "", 28);
    notice.AddComponent<SaveNotice>();
    theme.notSavedNotice = &notice;

    // Its Awake is the launch. It runs at the scene's first activation, when every component
    // is in place wherever it was added; the page it shows wakes on the next pass.
    auto& controller = managers.AddComponent<GameController>();
    controller.websiteURL = config.websiteURL;

    // Every element is placed by the table of the screen's shape, now and when it changes.
    managers.AddComponent<SceneLayout>().Adopt();
}
