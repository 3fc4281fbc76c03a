#include "app/scene_builder.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_layout.h"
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
using plat::Rect;
using plat::TextAlign;

constexpr float W = REFERENCE_WIDTH;
constexpr float H = REFERENCE_HEIGHT;
constexpr Rect FULL{0, 0, W, H};
constexpr Rect RETURN_ICON{28, 784, 100, 100};

Element& Panel(Element& parent, const std::string& name, Rect r, bool active = true) {
    Element& e = parent.AddChild(ElementKind::Panel, name);
    e.SetRect(r);
    e.SetActive(active);
    return e;
}

Element& Label(Element& parent, const std::string& name, Rect r, const std::string& text, float size,
               TextAlign align = TextAlign::Centre, bool wrap = false) {
    Element& e = parent.AddChild(ElementKind::Text, name);
    e.SetRect(r);
    e.SetText(text);
    e.SetFontSize(size);
    e.SetAlign(align);
    e.SetWrap(wrap);
    return e;
}

// An image, or with no picture a filled block; it catches the pointer only when asked.
Element& Picture(Element& parent, const std::string& name, Rect r, const std::string& image, bool catches = false) {
    Element& e = parent.AddChild(ElementKind::Image, name);
    e.SetRect(r);
    e.SetImage(image);
    e.SetRaycastTarget(catches);
    return e;
}

// A text label that is itself the touch target.
Element& TextButton(Element& parent, const std::string& name, Rect r, const std::string& text, float size,
                    std::function<void()> onClick) {
    Element& e = Label(parent, name, r, text, size);
    e.SetRaycastTarget(true);
    e.AddComponent<plat::Button>(std::move(onClick));
    return e;
}

Element& IconButton(Element& parent, const std::string& name, Rect r, const std::string& image,
                    std::function<void()> onClick) {
    Element& e = Picture(parent, name, r, image, true);
    e.AddComponent<plat::Button>(std::move(onClick));
    return e;
}

// A filled block with a centred label: the agree, decline and age buttons.
Element& BlockButton(Element& parent, const std::string& blockName, const std::string& labelName, Rect r,
                     const std::string& text, float size, std::function<void()> onClick, Element** label) {
    Element& block = Picture(parent, blockName, r, "", true);
    block.AddComponent<plat::Button>(std::move(onClick));
    *label = &Label(block, labelName, {0, 0, r.w, r.h}, text, size);
    return block;
}

// The other choice beside a filled block: the same block as a frame, the page's colour inside
// it, so both read as buttons and the filled one as the default.
constexpr float BUTTON_FRAME = 6.0f;
Element& FramedButton(Element& parent, const std::string& blockName, const std::string& labelName, Rect r,
                      const std::string& text, float size, std::function<void()> onClick, Element** label,
                      Element** fill) {
    Element& block = Picture(parent, blockName, r, "", true);
    block.AddComponent<plat::Button>(std::move(onClick));
    *fill = &Picture(block, blockName + "Fill",
                     {BUTTON_FRAME, BUTTON_FRAME, r.w - 2 * BUTTON_FRAME, r.h - 2 * BUTTON_FRAME}, "");
    *label = &Label(block, labelName, {0, 0, r.w, r.h}, text, size);
    return block;
}

UI_Button& Cell(Element& parent, const std::string& name, Rect r, float fontSize, TextAlign align) {
    Element& block = Picture(parent, name, r, "", true);
    Element& label = Label(block, name + "Text", {0, 0, r.w, r.h}, "", fontSize, align);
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
    difficulty.difficultyHeader =
        &Label(page, "difficultyHeader", {28, 14, 260, 72}, "DIFFICULTY:", 34, TextAlign::Left);
    difficulty.difficultyValue = &Panel(page, "difficultyValue", {290, 14, 220, 72});
    difficulty.difficultyValueText =
        &Label(*difficulty.difficultyValue, "difficultyValueText", {0, 0, 220, 72}, "", 34, TextAlign::Left);
    theme.difficultyHeader = difficulty.difficultyHeader;
    theme.difficulty = difficulty.difficultyValueText;

    // A past day played again says so, and which day, beside the attempts.
    daily.practiceLabel = theme.gamePractice =
        &Label(page, "gamePractice", {1030, 14, 440, 72}, "", 34, TextAlign::Left);
    daily.practiceLabel->SetActive(false);

    theme.chanceHeader = &Label(page, "chanceHeader", {560, 14, 220, 72}, "ATTEMPTS:", 34, TextAlign::Left);
    auto& lifeUI = page.AddComponent<LifeUI>();
    for (int i = 0; i < 4; ++i) {
        Element& icon = Picture(page, "life" + std::to_string(i), {780.0f + 60.0f * static_cast<float>(i), 26, 46, 46},
                                "icons/life.png");
        lifeUI.lifeIcon.push_back(&icon);
        theme.lives.push_back(&icon);
    }

    auto& pause = page.AddComponent<PauseManager>();
    Element& pauseIcon =
        IconButton(page, "pauseButton", {1488, 4, 96, 96}, "icons/pause.png", [] { PauseManager::Get().OnPause(); });
    pause.pauseButton = pauseIcon.GetComponent<plat::Button>();
    // Keys play the terminal; Escape and a controller's Start pause.
    pause.pauseButton->focusable = false;
    theme.pauseButton = &pauseIcon;

    Element& terminal = Panel(page, "terminal", {24, 112, 1100, 660});
    auto& creator = terminal.AddComponent<TerminalCreator>();
    terminal.AddComponent<TerminalCursor>();
    creator.runEffect = config.runEffect;
    constexpr float CW = 44.0f;
    constexpr float CH = 66.0f;
    for (int r = 0; r < TerminalCreator::TERMINAL_HEIGHT; ++r)
        for (int c = 0; c < TerminalCreator::TERMINAL_WIDTH; ++c) {
            const int i = r * TerminalCreator::TERMINAL_WIDTH + c;
            UI_Button& cell =
                Cell(terminal, "cell" + std::to_string(i),
                     {CW * static_cast<float>(c), CH * static_cast<float>(r), CW, CH}, 42, TextAlign::Centre);
            creator.allCellButtons.push_back(&cell);
            theme.allButtons.push_back(&cell);
        }
    terminal.AddComponent<BoardAim>().cells = creator.allCellButtons;

    auto& banner = page.AddComponent<WinConditionUI>();
    banner.winConditionObj = &Panel(page, "winConditionObj", {1146, 112, 440, 96}, false);
    banner.winCondition = &Label(*banner.winConditionObj, "winCondition", {0, 0, 440, 96}, "", 38);
    theme.winCondition = banner.winCondition;

    theme.guess = &Label(page, "guessHeading", {1150, 222, 200, 48}, "GUESS", 30, TextAlign::Left);
    theme.likeness = &Label(page, "likenessHeading", {1330, 222, 250, 48}, "LIKENESS", 30, TextAlign::Right);
    auto& guesses = page.AddComponent<GuessUI>();
    guesses.guessContainer = &Panel(page, "guessContainer", {1150, 276, 430, 500});
    guesses.guessTemplate = &Panel(*guesses.guessContainer, "guessTemplate", {0, 0, 430, 44}, false);
    theme.guessTemplate = &Label(*guesses.guessTemplate, "Guess", {0, 0, 200, 44}, "", 28, TextAlign::Left);
    theme.likenessTemplate = &Label(*guesses.guessTemplate, "Likeness", {180, 0, 250, 44}, "", 28, TextAlign::Right);
    // In the gap before the word, sideways and upright.
    theme.possibleTemplate = &Label(*guesses.guessTemplate, "Possible", {-20, 0, 20, 44}, "", 28, TextAlign::Right);
    guesses.entryHeight = 46.0f;
    theme.guessContainer = guesses.guessContainer;
    // Placed under the last entry when a game ends.
    guesses.bestGameText = theme.guessBest = &Label(page, "guessBest", {1150, 276, 430, 44}, "", 28, TextAlign::Left);
    guesses.bestGameText->SetActive(false);
    guesses.perfectText = theme.guessPerfect =
        &Label(page, "guessPerfect", {1150, 276, 430, 44}, "", 28, TextAlign::Left);
    guesses.perfectText->SetActive(false);
    guesses.possibleNote = theme.guessPossibleNote =
        &Label(page, "guessPossibleNote", {1150, 276, 430, 44}, "", 28, TextAlign::Left);
    guesses.possibleNote->SetActive(false);

    // During a daily game the header names it and its date.
    Element& dailyHeader = Label(page, "dailyHeader", {1030, 14, 440, 72}, "", 34, TextAlign::Left);
    dailyHeader.SetActive(false);
    theme.dailyHeader = DailyManager::Get().dailyHeader = &dailyHeader;

    Element& prompt = Label(page, "promptLine", {1150, 786, 430, 56}, PromptLine::PROMPT, 30, TextAlign::Left);
    prompt.AddComponent<PromptLine>().promptText = &prompt;
    theme.promptLine = &prompt;
}

void BuildPauseOverlay(Element& overlay, ThemeManager& theme) {
    theme.pauseBackground = &Picture(overlay, "pauseBackground", FULL, "", true);
    theme.pauseTitle = &Label(overlay, "pauseTitle", {0, 170, W, 130}, "PAUSED", 88);
    theme.pauseContinue = &TextButton(overlay, "pauseContinue", {500, 380, 600, 130}, "CONTINUE", 60,
                                      [] { PauseManager::Get().OnResume(); });
    theme.pauseExit =
        &TextButton(overlay, "pauseExit", {500, 540, 600, 130}, "EXIT", 60, [] { PauseManager::Get().OnExit(); });
    // Said before the exit is pressed during a daily game: leaving loses the day.
    Element& exitNote = Label(overlay, "pauseExitNote", {200, 680, 1200, 60}, DailyManager::EXIT_NOTE, 34);
    exitNote.SetActive(false);
    theme.pauseExitNote = DailyManager::Get().exitNote = &exitNote;
}

void BuildMainMenu(Element& page, ThemeManager& theme) {
    Element& grid = Panel(page, "menuTerminal", {36, 66, 760, 768});
    auto& menu = page.AddComponent<MenuTerminal>();
    constexpr float CW = 40.0f;
    constexpr float CH = 48.0f;
    constexpr float SIZE = 34.0f;
    struct Word {
        int row;
        const char* name;
        const char* text;
        std::function<void()> open;
    };
    const std::array<Word, 4> words{{
        {3, "howToPlay", "HOW TO PLAY", [] { PageManager::Get().ShowTutorial(); }},
        {6, "freePlay", "FREE PLAY", [] { PageManager::Get().ShowFreePlay(); }},
        {9, "settings", "SETTINGS", [] { PageManager::Get().ShowSettings(); }},
        {12, "about", "ABOUT", [] { PageManager::Get().ShowAbout(); }},
    }};
    std::array<Element*, 4> wordLabels{};
    int symbolIndex = 0;
    for (int r = 0; r < MenuTerminal::TERMINAL_HEIGHT; ++r) {
        const float y = CH * static_cast<float>(r);
        UI_Button& header = Cell(grid, "menuHeader" + std::to_string(r), {0, y, CW * 6, CH}, SIZE, TextAlign::Left);
        header.submitsGuess = false;
        menu.allHexHeaders.push_back(&header);
        theme.allButtons.push_back(&header);
        int column = MenuTerminal::HEADER_LENGTH + 1;
        for (std::size_t w = 0; w < words.size(); ++w) {
            if (words[w].row != r) continue;
            const auto length = static_cast<float>(std::string(words[w].text).size());
            UI_Button& word =
                Cell(grid, words[w].name, {CW * static_cast<float>(column), y, CW * length, CH}, SIZE, TextAlign::Left);
            word.SetLabel(words[w].text);
            word.submitsGuess = false;
            word.GetElement().AddComponent<plat::Button>(words[w].open);
            wordLabels[w] = word.buttonText;
            menu.allWords.push_back(&word);
            column += static_cast<int>(length);
        }
        for (; column < MenuTerminal::TERMINAL_WIDTH; ++column) {
            UI_Button& symbol = Cell(grid, "menuSymbol" + std::to_string(symbolIndex++),
                                     {CW * static_cast<float>(column), y, CW, CH}, SIZE, TextAlign::Centre);
            symbol.submitsGuess = false;
            menu.allSymbols.push_back(&symbol);
            theme.allButtons.push_back(&symbol);
        }
    }
    // Words after the symbols in allButtons, and themed again as single labels.
    for (UI_Button* w : menu.allWords) theme.allButtons.push_back(w);
    theme.howToPlay = wordLabels[0];
    theme.freePlay = wordLabels[1];
    theme.settings = wordLabels[2];
    theme.about = wordLabels[3];

    Element& title = Label(page, "gameTitle", {840, 80, 730, 280}, "", 100);
    auto& effect = title.AddComponent<TitleEffect>();
    effect.titleText = &title;
    theme.gameTitle = &title;
    theme.iconBack = &Picture(page, "iconBack", {1090, 400, 230, 230}, "icons/logo_back.png");
    theme.iconFore = &Picture(page, "iconFore", {1090, 400, 230, 230}, "icons/logo_fore.png");
    theme.trophyIcon = &IconButton(page, "trophyIcon", {1466, 770, 110, 110}, "icons/trophy.png",
                                   [] { PlayGamesManager::Get().ShowLeaderboard(); });
}

void BuildFreePlay(Element& page, ThemeManager& theme, PageManager& pages, DailyManager& daily) {
    theme.freePlayTitle = &Label(page, "freePlayTitle", {0, 40, W, 120}, "FREE PLAY", 88);
    theme.freePlayDesc =
        &Label(page, "freePlayDesc", {150, 170, 1300, 80}, "Pick a difficulty. Harder terminals score more.", 36);
    theme.freePlayEasy =
        &TextButton(page, "freePlayEasy", {160, 276, 600, 130}, "EASY", 64, [] { GameController::Get().GameSetup(0); });
    theme.freePlayMedium = &TextButton(page, "freePlayMedium", {160, 420, 600, 130}, "MEDIUM", 64,
                                       [] { GameController::Get().GameSetup(1); });
    theme.freePlayHard =
        &TextButton(page, "freePlayHard", {160, 564, 600, 130}, "HARD", 64, [] { GameController::Get().GameSetup(2); });
    // The daily terminal beside the difficulties; its note says what leaving it costs.
    daily.dailyButton = theme.freePlayDaily =
        &TextButton(page, "freePlayDaily", {840, 276, 600, 130}, "DAILY", 60, [] { DailyManager::Get().OnDaily(); });
    daily.dailyNote = theme.freePlayDailyNote =
        &Label(page, "freePlayDailyNote", {840, 410, 600, 110}, DailyManager::OPEN_NOTE, 30, TextAlign::Centre, true);
    theme.freePlayRecord = &TextButton(page, "freePlayRecord", {840, 564, 600, 130}, "RECORD", 64,
                                       [] { PageManager::Get().ShowRecord(); });
    theme.freePlayScore = &Label(page, "freePlayScore", {0, 716, W, 80}, "Score: 0", 48);
    pages.scoreValue = theme.freePlayScore;
    // Beside the score while the file is behind it: what the score shows is not stored yet.
    theme.scoreNotSaved = &Label(page, "scoreNotSaved", {1070, 734, 400, 44}, "", 34);
    theme.scoreNotSaved->SetActive(false);
    theme.freePlayMessage = &Label(page, "freePlayMessage", {160, 796, 1280, 92}, "", 34, TextAlign::Centre, true);
    theme.freePlayMessage->SetActive(false);
    pages.freePlayMessage = theme.freePlayMessage;
    theme.freePlayReturn =
        &IconButton(page, "freePlayReturn", RETURN_ICON, "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
    theme.freeTrophyIcon = &IconButton(page, "freeTrophyIcon", {1472, 784, 100, 100}, "icons/trophy.png",
                                       [] { PlayGamesManager::Get().ShowLeaderboard(); });
}

// One column of the record: a heading, figures by name, and the guesses as bars.
void BuildRecordColumn(Element& page, ThemeManager& theme, RecordPage::Column& column, float x,
                       const std::string& prefix, const std::string& heading,
                       const std::vector<std::pair<std::string, std::string>>& rows) {
    constexpr float WIDTH = 680.0f;
    theme.recordAccent.push_back(&Label(page, prefix + "Heading", {x, 150, WIDTH, 70}, heading, 50, TextAlign::Left));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = 226.0f + 50.0f * static_cast<float>(i);
        theme.recordText.push_back(
            &Label(page, prefix + rows[i].first + "Name", {x, y, 480, 48}, rows[i].second, 34, TextAlign::Left));
        column.values.push_back(&Label(page, prefix + rows[i].first, {x + 480, y, 200, 48}, "0", 34, TextAlign::Right));
        theme.recordText.push_back(column.values.back());
    }
    theme.recordAccent.push_back(
        &Label(page, prefix + "ChartHeading", {x, 482, WIDTH, 44}, "GUESSES TO WIN", 30, TextAlign::Left));
    for (std::size_t i = 0; i < RecordPage::BUCKET_NAMES.size(); ++i) {
        const float y = 530.0f + 46.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        theme.recordText.push_back(
            &Label(page, prefix + "Bucket" + n, {x, y, 100, 40}, RecordPage::BUCKET_NAMES[i], 30, TextAlign::Left));
        column.bars[i] = &Picture(page, prefix + "Bar" + n, {x + 110, y + 5, RecordPage::EMPTY_BAR, 30}, "");
        theme.recordAccent.push_back(column.bars[i]);
        column.counts[i] = &Label(page, prefix + "Count" + n, {x + 560, y, 120, 40}, "0", 30, TextAlign::Right);
        theme.recordText.push_back(column.counts[i]);
    }
}

void BuildRecord(Element& page, ThemeManager& theme) {
    auto& record = page.AddComponent<RecordPage>();
    theme.recordAccent.push_back(&Label(page, "recordTitle", {0, 30, W, 120}, "RECORD", 88));
    BuildRecordColumn(page, theme, record.freeColumn, 80, "recordFree", "FREE PLAY",
                      {{"Played", "PLAYED"}, {"Won", "WON"}, {"Rate", "WIN RATE"}});
    BuildRecordColumn(page, theme, record.dailyColumn, 840, "recordDaily", "DAILY",
                      {{"Played", "PLAYED"},
                       {"Won", "WON"},
                       {"Rate", "WIN RATE"},
                       {"Streak", "STREAK"},
                       {"BestStreak", "BEST STREAK"}});
    record.barWidth = 440;
    // Past days, in the room the free-play column leaves below its figures.
    record.pastPrev =
        &TextButton(page, "recordPastPrev", {80, 392, 80, 80}, "<", 48, [] { RecordPage::Get().OlderDay(); });
    record.pastDate = &Label(page, "recordPastDate", {160, 392, 300, 80}, "", 40);
    record.pastNext =
        &TextButton(page, "recordPastNext", {460, 392, 80, 80}, ">", 48, [] { RecordPage::Get().NewerDay(); });
    record.pastPlay = &TextButton(page, "recordPastPlay", {550, 392, 210, 80}, "PRACTICE", 40,
                                  [] { RecordPage::Get().PlayPastDay(); });
    for (Element* e : {record.pastPrev, record.pastDate, record.pastNext, record.pastPlay})
        theme.recordText.push_back(e);
    // Beside the daily column's heading and its chart's.
    record.dailyAssist = &Label(page, "recordDailyAssist", {1120, 150, 400, 70}, "", 28, TextAlign::Right);
    record.dailyBest = &Label(page, "recordDailyBest", {1200, 482, 320, 44}, "", 30, TextAlign::Right);
    theme.recordAccent.push_back(record.dailyAssist);
    theme.recordAccent.push_back(record.dailyBest);
    record.shareButton =
        &TextButton(page, "recordShare", {610, 772, 380, 110}, "SHARE", 60, [] { RecordPage::Get().Share(); });
    record.shareButton->SetActive(false);  // until there is a day's result to share
    record.noteBeside = {1010, 772, 560, 110};
    record.noteAlone = {300, 772, 1000, 110};
    record.shareNote = &Label(page, "recordShareNote", record.noteBeside, "", 30, TextAlign::Left, true);
    theme.recordText.push_back(record.shareButton);
    theme.recordAccent.push_back(record.shareNote);
    theme.recordText.push_back(
        &IconButton(page, "recordReturn", RETURN_ICON, "icons/return.png", [] { PageManager::Get().ShowFreePlay(); }));
}

void BuildSettings(Element& page, ThemeManager& theme, PlayGamesManager& games, SoundManager& sound,
                   AssistManager& assist) {
    theme.settingsTitle = &Label(page, "settingsTitle", {0, 14, W, 110}, "SETTINGS", 88);
    // Seven entries below the title, a finger's height apart so that each touch target grows
    // to MIN_TOUCH_HEIGHT without reaching a neighbour's. The last ends above the return
    // icon's middle, so the keyboard reaches the icon after it.
    // With a game service an eighth entry, the player's handle, takes the rows a little closer.
    const bool online = plat::GamesClient::Instance().Online() != nullptr;
    const float pitch = online ? 96.0f : MIN_TOUCH_HEIGHT;
    auto entry = [&](const char* name, int i, const std::string& text, std::function<void()> f) {
        const float y = (online ? 124.0f : 132.0f) + pitch * static_cast<float>(i);
        return &TextButton(page, name, {350, y, 900, 76}, text, 52, std::move(f));
    };
    theme.settingsCycle = entry("settingsCycle", 0, "CHANGE PALETTE", [] { ThemeManager::Get().CyclePalette(); });
    theme.settingsSound = entry("settingsSound", 1, SoundManager::ON_TEXT, [] { SoundManager::Get().ToggleSound(); });
    sound.soundStateUI = theme.settingsSound;
    theme.settingsAssist =
        entry("settingsAssist", 2, AssistManager::OFF_TEXT, [] { AssistManager::Get().ToggleAssist(); });
    assist.assistStateUI = theme.settingsAssist;
    theme.settingsResetStats = entry("settingsResetStats", 3, "RESET SCORE", [] { ResetManager::Get().ShowPanel(); });
    theme.settingsPrivacyOptions =
        entry("settingsPrivacyOptions", 4, "RELEVANT ADS", [] { RelevantManager::Get().ShowPanel(); });
    theme.settingsAgeVerification =
        entry("settingsAgeVerification", 5, "AGE GROUP", [] { NeutralAgeManager::Get().ShowPanel(); });
    theme.settingsLoginState = entry("settingsLoginState", 6, PlayGamesManager::SIGNIN_TEXT,
                                     [] { PlayGamesManager::Get().ChangeLoginState(); });
    games.loginStateUI = theme.settingsLoginState;
    if (online) {
        Element* handle = entry("settingsHandle", 7, HandleField::PREFIX, [] { HandleField::Instance.Get().Begin(); });
        handle->AddComponent<HandleField>();
        theme.settingsHandle = handle;
    }
    theme.settingsReturn =
        &IconButton(page, "settingsReturn", RETURN_ICON, "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
}

void BuildTutorial(Element& page, ThemeManager& theme) {
    auto& tutorial = page.AddComponent<TutorialManager>();
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        tutorial.foreSlides.push_back("tutorial/fore" + n + ".png");
        tutorial.backSlides.push_back("tutorial/back" + n + ".png");
        tutorial.textSlides.push_back("tutorial/text" + n + ".png");
    }
    constexpr Rect SLIDE{200, 40, 1200, 600};
    tutorial.backPanel = theme.backPanel = &Picture(page, "backPanel", SLIDE, "");
    tutorial.forePanel = theme.forePanel = &Picture(page, "forePanel", SLIDE, "");
    tutorial.textPanel = theme.textPanel = &Picture(page, "textPanel", SLIDE, "");
    theme.prevTip =
        &TextButton(page, "prevTip", {220, 660, 440, 120}, "< PREV", 56, [] { TutorialManager::Get().PrevTip(); });
    theme.nextTip =
        &TextButton(page, "nextTip", {940, 660, 440, 120}, "NEXT >", 56, [] { TutorialManager::Get().NextTip(); });
    // The way on is where a player starts; the way back leaves the tutorial from its first slide.
    theme.nextTip->GetComponent<plat::Button>()->firstFocus = true;
    theme.tutorialReturn =
        &IconButton(page, "tutorialReturn", RETURN_ICON, "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
}

void BuildAbout(Element& page, ThemeManager& theme, const GameConfig& config) {
    theme.aboutTitle = &Label(page, "aboutTitle", {0, 40, W, 120}, "ABOUT", 88);
    theme.aboutDesc = &Label(page, "aboutDesc", {200, 190, 1200, 170},
                             "Break into the terminal: find its password among the words on the board "
                             "before your attempts run out.",
                             38, TextAlign::Centre, true);
    theme.aboutDescTwo =
        &Label(page, "aboutDescTwo", {200, 380, 1200, 170},
               "Text in DejaVu Sans Mono. Word list from SCOWL, as packaged by Debian.", 34, TextAlign::Centre, true);
    theme.aboutURL = &TextButton(page, "aboutURL", {250, 580, 1100, 110}, config.websiteURL, 40,
                                 [] { GameController::Get().OpenWebsite(); });
    theme.aboutReturn =
        &IconButton(page, "aboutReturn", RETURN_ICON, "icons/return.png", [] { PageManager::Get().ShowMainMenu(); });
}

void BuildResetPanel(Element& panel, ThemeManager& theme) {
    theme.resetBackground = &Picture(panel, "resetBackground", FULL, "", true);
    theme.resetTitle = &Label(panel, "resetTitle", {0, 150, W, 120}, "RESET SCORE?", 80);
    theme.resetInfo =
        &Label(panel, "resetInfo", {250, 300, 1100, 170},
               "This sets your overall score back to 0. It cannot be undone.", 40, TextAlign::Centre, true);
    theme.resetAgreeBack = &BlockButton(
        panel, "resetAgreeBack", "resetAgree", {340, 560, 420, 130}, "RESET", 56, [] { ResetManager::Get().Agree(); },
        &theme.resetAgree);
    theme.resetDeclineBack = &FramedButton(
        panel, "resetDeclineBack", "resetDecline", {840, 560, 420, 130}, "CANCEL", 56,
        [] { ResetManager::Get().Decline(); }, &theme.resetDecline, &theme.resetDeclineFill);
}

void BuildAgePanel(Element& panel, ThemeManager& theme) {
    theme.ageBackground = &Picture(panel, "ageBackground", FULL, "", true);
    theme.ageTitle = &Label(panel, "ageTitle", {0, 110, W, 120}, "AGE GROUP", 80);
    theme.ageInfo =
        &Label(panel, "ageInfo", {200, 250, 1200, 150},
               "How old are you? Your answer keeps the adverts you see suitable for you.", 40, TextAlign::Centre, true);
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
            &BlockButton(panel, ages[i].back, ages[i].text, {130.0f + 350.0f * static_cast<float>(i), 480, 290, 150},
                         ages[i].label, 48, ages[i].pick, ages[i].textField);
}

void BuildRelevantPanel(Element& panel, ThemeManager& theme, RelevantManager& relevant) {
    theme.relevantBackground = &Picture(panel, "relevantBackground", FULL, "", true);
    theme.relevantTitle = &Label(panel, "relevantTitle", {0, 24, W, 100}, "RELEVANT ADS", 68);
    theme.relevantInfo = &Label(panel, "relevantInfo", {140, 130, 1320, 500}, "", 31, TextAlign::Centre, true);
    relevant.infoText = theme.relevantInfo;
    theme.relevantMoreInfo = &TextButton(panel, "relevantMoreInfo", {560, 636, 480, 96}, "MORE INFO", 40,
                                         [] { RelevantManager::Get().ToggleMoreInfo(); });
    relevant.moreInfoButtonText = theme.relevantMoreInfo;
    theme.relevantAgreeBack = &BlockButton(
        panel, "relevantAgreeBack", "relevantAgree", {340, 750, 420, 120}, "I AGREE", 52,
        [] { RelevantManager::Get().Agree(); }, &theme.relevantAgree);
    theme.relevantDeclineBack = &FramedButton(
        panel, "relevantDeclineBack", "relevantDecline", {840, 750, 420, 120}, "DECLINE", 52,
        [] { RelevantManager::Get().Decline(); }, &theme.relevantDecline, &theme.relevantDeclineFill);
}

}  // namespace

void BuildScene(plat::Scene& scene, const GameConfig& config) {
    Element& root = scene.Root();
    Element& managers = Panel(root, "managers", {0, 0, 0, 0});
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

    pages.mainmenuPanel = &Panel(root, "mainmenuPanel", FULL, false);
    pages.freeplayPanel = &Panel(root, "freeplayPanel", FULL, false);
    pages.settingsPanel = &Panel(root, "settingsPanel", FULL, false);
    pages.gamePanel = &Panel(root, "gamePanel", FULL, false);
    pages.pausePanel = &Panel(root, "pausePanel", FULL, false);
    pages.tutorialPanel = &Panel(root, "tutorialPanel", FULL, false);
    pages.aboutPanel = &Panel(root, "aboutPanel", FULL, false);
    pages.recordPanel = &Panel(root, "recordPanel", FULL, false);
    reset.resetPanel = &Panel(root, "resetPanel", FULL, false);
    age.neutralAgePanel = &Panel(root, "neutralAgePanel", FULL, false);
    relevant.relevantAdsPanel = &Panel(root, "relevantAdsPanel", FULL, false);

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
    Element& notice = Label(root, "notSavedNotice", {0, 2, W, 36}, "", 28);
    auto& saveNotice = notice.AddComponent<SaveNotice>();
    saveNotice.topRect = notice.LocalRect();
    saveNotice.gameRect = {0, 852, W, 40};
    saveNotice.scoreMark = theme.scoreNotSaved;
    theme.notSavedNotice = &notice;

    // Its Awake is the launch. It runs at the scene's first activation, when every component
    // is in place wherever it was added; the page it shows wakes on the next pass.
    auto& controller = managers.AddComponent<GameController>();
    controller.websiteURL = config.websiteURL;

    // What is built above is the landscape layout; the screen's shape may place it otherwise.
    auto& layout = managers.AddComponent<SceneLayout>();
    layout.Capture();
    GrowTouchTargets(scene);
    layout.OnScreenChanged();
}
