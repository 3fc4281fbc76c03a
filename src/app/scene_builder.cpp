/*
 * Builds the game's element tree in code, from the managers down to the last label. BuildScene
 * first puts the manager components on one element, then makes the hidden page and dialog panels,
 * then hands each panel to its own builder. The builders make elements through the small helpers
 * at the top, register them with ThemeManager under a colour role, and store pointers to them in
 * the components that will drive them. Button handlers capture nothing and look their manager up
 * when pressed. Element names are keys as well as labels: the layouts and FindByName rely on them.
 * SceneLayout is adopted last, once there is a complete tree to place.
 */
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
using Role = ThemeManager::Role;

// Callers keep the address of the returned element in component fields for the life of the scene,
// so an element has to stay where it is in memory when siblings are added after it.
Element& Panel(Element& parent, const std::string& name, bool active = true) {
    Element& e = parent.AddChild(ElementKind::Panel, name);
    e.SetActive(active);
    return e;
}

// Sets no colour: the caller registers the result with the theme, or puts it in one of the theme's
// own lists. Wrapping is off unless asked for, so long prose has to pass true.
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

// The picture is made with catches set, because the image itself is what the pointer has to hit.
// The same element carries the Button, so a caller can fetch it from the result with GetComponent,
// as the pause button does.
Element& IconButton(Element& parent, const std::string& name, const std::string& image, std::function<void()> onClick) {
    Element& e = Picture(parent, name, image, true);
    e.AddComponent<plat::Button>(std::move(onClick));
    return e;
}

// A block with a centred label: the agree, decline and age buttons. Filled with the accent and
// its label in the background colour; or, for the other choice beside a filled one, the same
// block as a frame, the page's colour inside it (its "Fill", which the layouts place) and the
// label in the accent, so both read as buttons and the filled one as the default.
Element& BlockButton(ThemeManager& theme, Element& parent, const std::string& blockName, const std::string& labelName,
                     const std::string& text, float size, std::function<void()> onClick, bool filled = true) {
    Element& block = Picture(parent, blockName, "", true);
    block.AddComponent<plat::Button>(std::move(onClick));
    theme.Add(Role::Accent, block);
    // Added before the label so that the label is drawn over it, and made without catching the
    // pointer so that a press still reaches the block. For "resetDeclineBack" with filled false
    // this makes a child "resetDeclineBackFill" in Ground, and the label below then takes Accent
    // instead of Ground.
    if (!filled) theme.Add(Role::Ground, Picture(block, blockName + "Fill", ""));
    theme.Add(filled ? Role::Ground : Role::Accent, Label(block, labelName, text, size));
    return block;
}

// Makes the block, a child label named after it with "Text" added, and the UI_Button that ties the
// two together. The cell is not registered with the theme here; callers push it to
// theme.allButtons themselves.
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

// The game's components sit on the page element, and their fields point at children made here.
// DailyManager is reached both through the parameter and through Get() while this runs, so it must
// have been added to the scene before this page is built.
void BuildGamePage(Element& page, ThemeManager& theme, DailyManager& daily, const GameConfig& config) {
    auto& difficulty = page.AddComponent<DifficultyUI>();
    difficulty.difficultyHeader = &Label(page, "difficultyHeader", "DIFFICULTY:", 34, TextAlign::Left);
    difficulty.difficultyValue = &Panel(page, "difficultyValue");
    difficulty.difficultyValueText =
        &Label(*difficulty.difficultyValue, "difficultyValueText", "", 34, TextAlign::Left);
    theme.Add(Role::Text, *difficulty.difficultyHeader);
    theme.Add(Role::Text, *difficulty.difficultyValueText);

    // A past day played again says so, and which day, beside the attempts.
    daily.practiceLabel = theme.Add(Role::Accent, Label(page, "gamePractice", "", 34, TextAlign::Left));
    // theme.Add gives back a pointer to the element it was given, which lets a label be made,
    // coloured and stored in one expression and then hidden through the stored pointer.
    daily.practiceLabel->SetActive(false);

    theme.Add(Role::Text, Label(page, "chanceHeader", "ATTEMPTS:", 34, TextAlign::Left));
    auto& lifeUI = page.AddComponent<LifeUI>();
    for (int i = 0; i < scene_names::LIVES; ++i) {
        // Each icon goes into two lists: LifeUI's and the theme's. It gets no role through
        // theme.Add, so leaving out the second push would leave the icon unknown to the theme.
        // Both lists keep index order, so entry i is the element named Life(i).
        Element& icon = Picture(page, scene_names::Life(i), "icons/life.png");
        lifeUI.lifeIcon.push_back(&icon);
        theme.lives.push_back(&icon);
    }

    auto& pause = page.AddComponent<PauseManager>();
    Element& pauseIcon = IconButton(page, "pauseButton", "icons/pause.png", [] { PauseManager::Get().OnPause(); });
    // This holds the Button component, not the element, so that its focus setting can be changed
    // just below.
    pause.pauseButton = pauseIcon.GetComponent<plat::Button>();
    // Keys play the terminal; Escape and a controller's Start pause.
    pause.pauseButton->focusable = false;
    theme.Add(Role::Text, pauseIcon);

    Element& terminal = Panel(page, "terminal");
    auto& creator = terminal.AddComponent<TerminalCreator>();
    terminal.AddComponent<TerminalCursor>();
    creator.runEffect = config.runEffect;
    // The board is one flat list. Cell i is named BoardCell(i) and sits at index i of
    // allCellButtons, so the loop order must not change without changing whatever turns an index
    // into a row and column. The same cells go to the theme in the same order.
    for (int i = 0; i < scene_names::BOARD_ROWS * scene_names::BOARD_COLUMNS; ++i) {
        UI_Button& cell = Cell(terminal, scene_names::BoardCell(i), 42, TextAlign::Centre);
        creator.allCellButtons.push_back(&cell);
        theme.allButtons.push_back(&cell);
    }
    // Assigned after the loop has filled the list; a copy or view taken earlier would not cover
    // the cells pushed later.
    terminal.AddComponent<BoardAim>().cells = creator.allCellButtons;

    // The component sits on the page while the panel it points to starts inactive, so hiding the
    // banner does not deactivate the component that holds it.
    auto& banner = page.AddComponent<WinConditionUI>();
    banner.winConditionObj = &Panel(page, "winConditionObj", false);
    banner.winCondition = &Label(*banner.winConditionObj, "winCondition", "", 38);
    theme.Add(Role::Accent, *banner.winCondition);

    theme.Add(Role::GameLine, Label(page, "guessHeading", "GUESS", 30, TextAlign::Left));
    theme.Add(Role::GameLine, Label(page, "likenessHeading", "LIKENESS", 30, TextAlign::Right));
    auto& guesses = page.AddComponent<GuessUI>();
    guesses.guessContainer = &Panel(page, "guessContainer");
    // Kept inactive so that the pattern row itself does not show. Its three labels have short
    // names with no page prefix, and they are children of the template, not of the page, so
    // anything that looks them up should start from a row.
    guesses.guessTemplate = &Panel(*guesses.guessContainer, "guessTemplate", false);
    theme.Add(Role::Accent, Label(*guesses.guessTemplate, "Guess", "", 28, TextAlign::Left));
    theme.Add(Role::Accent, Label(*guesses.guessTemplate, "Likeness", "", 28, TextAlign::Right));
    // In the gap before the word, sideways and upright.
    theme.Add(Role::Accent, Label(*guesses.guessTemplate, "Possible", "", 28, TextAlign::Right));
    theme.guessContainer = guesses.guessContainer;
    // Placed under the last entry when a game ends.
    guesses.bestGameText = theme.Add(Role::GameLine, Label(page, "guessBest", "", 28, TextAlign::Left));
    // This label and the two after it are built empty and hidden, with GuessUI holding the
    // pointers needed to fill and show them.
    guesses.bestGameText->SetActive(false);
    guesses.perfectText = theme.Add(Role::GameLine, Label(page, "guessPerfect", "", 28, TextAlign::Left));
    guesses.perfectText->SetActive(false);
    guesses.possibleNote = theme.Add(Role::GameLine, Label(page, "guessPossibleNote", "", 28, TextAlign::Left));
    guesses.possibleNote->SetActive(false);

    // During a daily game the header names it and its date.
    Element& dailyHeader = Label(page, "dailyHeader", "", 34, TextAlign::Left);
    dailyHeader.SetActive(false);
    // Get() is called here while the scene is being built, not later from a handler, so the
    // component must already exist.
    DailyManager::Get().dailyHeader = theme.Add(Role::Accent, dailyHeader);

    Element& prompt = Label(page, "promptLine", PromptLine::PROMPT, 30, TextAlign::Left);
    // The component lives on the label it writes to and points back at it. The label already shows
    // PROMPT before the component first runs.
    prompt.AddComponent<PromptLine>().promptText = &prompt;
    theme.Add(Role::GameLine, prompt);
}

void BuildPauseOverlay(Element& overlay, ThemeManager& theme) {
    // The background comes first so that the rest of the overlay is drawn over it, and it catches
    // the pointer so that presses do not fall through to the game page beneath. The reset, age and
    // adverts panels start the same way.
    theme.Add(Role::Ground, Picture(overlay, "pauseBackground", "", true));
    theme.Add(Role::Accent, Label(overlay, "pauseTitle", "PAUSED", 88));
    theme.Add(Role::Text, TextButton(overlay, "pauseContinue", "CONTINUE", 60, [] { PauseManager::Get().OnResume(); }));
    theme.Add(Role::Text, TextButton(overlay, "pauseExit", "EXIT", 60, [] { PauseManager::Get().OnExit(); }));
    // Said before the exit is pressed during a daily game: leaving loses the day.
    Element& exitNote = Label(overlay, "pauseExitNote", DailyManager::EXIT_NOTE, 34);
    exitNote.SetActive(false);
    DailyManager::Get().exitNote = theme.Add(Role::Accent, exitNote);
}

void BuildMainMenu(Element& page, ThemeManager& theme) {
    Element& grid = Panel(page, "menuTerminal");
    auto& menu = page.AddComponent<MenuTerminal>();
    constexpr float SIZE = 34.0f;
    // Matched to MENU_WORDS by position alone, so reordering the words means reordering these. The
    // array takes its size from the words: with fewer words than handlers this would not compile,
    // but an added word would compile and get an empty function.
    const std::array<std::function<void()>, scene_names::MENU_WORDS.size()> opens{
        [] { PageManager::Get().ShowTutorial(); },
        [] { PageManager::Get().ShowFreePlay(); },
        [] { PageManager::Get().ShowSettings(); },
        [] { PageManager::Get().ShowAbout(); },
    };
    // Starts as null pointers and is filled by the callback below. The last loop over it
    // dereferences every entry, so each word in MENU_WORDS must have a cell that ForEachMenuCell
    // visits under exactly the same name.
    std::array<Element*, scene_names::MENU_WORDS.size()> wordLabels{};
    scene_names::ForEachMenuCell([&](const std::string& name, int, int, int width) {
        const auto& words = scene_names::MENU_WORDS;
        // Finds whether this cell is one of the menu words. Symbols and hex headers match nothing
        // and give end(), which is tested before the iterator is used.
        const auto word = std::find_if(words.begin(), words.end(), [&](const auto& w) { return name == w.name; });
        // A cell wider than one column holds a run of text and is aligned left; a single-column
        // cell is centred.
        UI_Button& cell = Cell(grid, name, SIZE, width > 1 ? TextAlign::Left : TextAlign::Centre);
        // Menu cells share the UI_Button type with the game board, so guessing is switched off
        // here before a cell can be pressed.
        cell.submitsGuess = false;
        if (word != words.end()) {
            // The distance from the start is the word's index, used for both arrays. The third
            // word gives w = 2, so it gets opens[2], which shows the settings, and its label lands
            // in wordLabels[2].
            const auto w = static_cast<std::size_t>(word - words.begin());
            cell.SetLabel(word->text);
            // The handler is copied into the button, so it outlives the local array. Words carry
            // this second component beside their UI_Button; other cells do not.
            cell.GetElement().AddComponent<plat::Button>(opens[w]);
            wordLabels[w] = cell.buttonText;
            menu.allWords.push_back(&cell);
            // Leaves before the sorting below, so a word never lands among the headers or symbols
            // and is not pushed to allButtons twice.
            return;
        }
        (name.starts_with("menuHeader") ? menu.allHexHeaders : menu.allSymbols).push_back(&cell);
        // Anything that is not a word is sorted by name: the prefix "menuHeader" sends it to the
        // hex headers, any other name to the symbols. A renamed header cell would silently be
        // treated as a symbol.
        theme.allButtons.push_back(&cell);
    });
    // Words after the symbols in allButtons, and themed again as single labels.
    for (UI_Button* w : menu.allWords) theme.allButtons.push_back(w);
    for (Element* label : wordLabels) theme.Add(Role::Text, *label);

    Element& title = Label(page, "gameTitle", "", 100);
    auto& effect = title.AddComponent<TitleEffect>();
    effect.titleText = &title;
    theme.Add(Role::Accent, title);
    theme.Add(Role::Text, Picture(page, "iconBack", "icons/logo_back.png"));
    // The logo is two pictures so that it can take two palette colours: the back in Text, and this
    // one, added after it and so drawn over it, in Accent.
    theme.Add(Role::Accent, Picture(page, "iconFore", "icons/logo_fore.png"));
    theme.Add(Role::Accent,
              IconButton(page, "trophyIcon", "icons/trophy.png", [] { PlayGamesManager::Get().ShowLeaderboard(); }));
}

// Besides making the page, this fills in fields of PageManager and DailyManager, so both must
// exist first. The DAILY button is the one control here given no theme role: the theme keeps its
// own pointer to it in freePlayDaily, and DailyManager holds the same element as dailyButton.
void BuildFreePlay(Element& page, ThemeManager& theme, PageManager& pages, DailyManager& daily) {
    theme.Add(Role::Accent, Label(page, "freePlayTitle", "FREE PLAY", 88));
    theme.Add(Role::Accent, Label(page, "freePlayDesc", "Pick a difficulty. Harder terminals score more.", 36));
    // The number given to GameSetup is the difficulty: 0 for EASY, 1 for MEDIUM and 2 for HARD.
    // The three buttons are the only place here where the words and the numbers meet.
    theme.Add(Role::Text, TextButton(page, "freePlayEasy", "EASY", 64, [] { GameController::Get().GameSetup(0); }));
    theme.Add(Role::Text, TextButton(page, "freePlayMedium", "MEDIUM", 64, [] { GameController::Get().GameSetup(1); }));
    theme.Add(Role::Text, TextButton(page, "freePlayHard", "HARD", 64, [] { GameController::Get().GameSetup(2); }));
    // The daily terminal beside the difficulties; its note says what leaving it costs.
    daily.dailyButton = theme.freePlayDaily =
        &TextButton(page, "freePlayDaily", "DAILY", 60, [] { DailyManager::Get().OnDaily(); });
    daily.dailyNote =
        theme.Add(Role::Accent, Label(page, "freePlayDailyNote", DailyManager::OPEN_NOTE, 30, TextAlign::Centre, true));
    theme.Add(Role::Text, TextButton(page, "freePlayRecord", "RECORD", 64, [] { PageManager::Get().ShowRecord(); }));
    pages.scoreValue = theme.Add(Role::Accent, Label(page, "freePlayScore", "Score: 0", 48));
    // Beside the score while the file is behind it: what the score shows is not stored yet.
    Element* scoreNotSaved = theme.Add(Role::Accent, Label(page, "scoreNotSaved", "", 34));
    // No field keeps this label. BuildScene finds it again by the name "scoreNotSaved" and gives
    // it to SaveNotice, so the name must change in both places or in neither.
    scoreNotSaved->SetActive(false);
    pages.freePlayMessage = theme.Add(Role::Accent, Label(page, "freePlayMessage", "", 34, TextAlign::Centre, true));
    pages.freePlayMessage->SetActive(false);
    theme.Add(Role::Text,
              IconButton(page, "freePlayReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); }));
    theme.Add(Role::Accent, IconButton(page, "freeTrophyIcon", "icons/trophy.png",
                                       [] { PlayGamesManager::Get().ShowLeaderboard(); }));
}

// One column of the record: a heading, figures by name, and the guesses as bars.
template <std::size_t N>
void BuildRecordColumn(Element& page, ThemeManager& theme, RecordPage::Column& column, const std::string& prefix,
                       const std::string& heading, const std::array<scene_names::RecordRow, N>& rows) {
    // Names are made from the prefix so that two columns can share a page without clashing. With
    // "recordFree" the heading is "recordFreeHeading", and the first bucket's three parts are
    // "recordFreeBucket0", "recordFreeBar0" and "recordFreeCount0".
    theme.Add(Role::Accent, *&Label(page, prefix + "Heading", heading, 50, TextAlign::Left));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        theme.Add(Role::Text, *&Label(page, prefix + rows[i].suffix + "Name", rows[i].text, 34, TextAlign::Left));
        // Values are appended in row order, so values[i] belongs to rows[i], and changing the
        // order of a row table changes which figure each index means. Building the same column
        // twice would append a second set.
        column.values.push_back(&Label(page, prefix + rows[i].suffix, "0", 34, TextAlign::Right));
        theme.Add(Role::Text, *column.values.back());
    }
    theme.Add(Role::Accent, *&Label(page, prefix + "ChartHeading", "GUESSES TO WIN", 30, TextAlign::Left));
    // Unlike the values, bars and counts are written by index, so the column must have room for as
    // many of each as there are bucket names.
    for (std::size_t i = 0; i < RecordPage::BUCKET_NAMES.size(); ++i) {
        const std::string n = std::to_string(i);
        theme.Add(Role::Text, *&Label(page, prefix + "Bucket" + n, RecordPage::BUCKET_NAMES[i], 30, TextAlign::Left));
        // With no image the picture is a plain filled block, which is all a bar needs.
        column.bars[i] = &Picture(page, prefix + "Bar" + n, "");
        theme.Add(Role::Accent, *column.bars[i]);
        column.counts[i] = &Label(page, prefix + "Count" + n, "0", 30, TextAlign::Right);
        theme.Add(Role::Text, *column.counts[i]);
    }
}

// The two columns differ only in prefix, heading and row table. The table's length is a template
// parameter of BuildRecordColumn, so the two may have different numbers of rows.
void BuildRecord(Element& page, ThemeManager& theme) {
    auto& record = page.AddComponent<RecordPage>();
    theme.Add(Role::Accent, *&Label(page, "recordTitle", "RECORD", 88));
    BuildRecordColumn(page, theme, record.freeColumn, "recordFree", "FREE PLAY", scene_names::RECORD_FREE_ROWS);
    BuildRecordColumn(page, theme, record.dailyColumn, "recordDaily", "DAILY", scene_names::RECORD_DAILY_ROWS);
    // Past days, in the room the free-play column leaves below its figures.
    record.pastPrev = &TextButton(page, "recordPastPrev", "<", 48, [] { RecordPage::Get().OlderDay(); });
    // Sits between the two arrows and starts empty. "<" steps to an older day and ">" to a newer
    // one, and PRACTICE plays the day through PlayPastDay.
    record.pastDate = &Label(page, "recordPastDate", "", 40);
    record.pastNext = &TextButton(page, "recordPastNext", ">", 48, [] { RecordPage::Get().NewerDay(); });
    record.pastPlay = &TextButton(page, "recordPastPlay", "PRACTICE", 40, [] { RecordPage::Get().PlayPastDay(); });
    for (Element* e : {record.pastPrev, record.pastDate, record.pastNext, record.pastPlay}) theme.Add(Role::Text, *e);
    // Beside the daily column's heading and its chart's.
    record.dailyAssist = &Label(page, "recordDailyAssist", "", 28, TextAlign::Right);
    record.dailyBest = &Label(page, "recordDailyBest", "", 30, TextAlign::Right);
    theme.Add(Role::Accent, *record.dailyAssist);
    theme.Add(Role::Accent, *record.dailyBest);
    record.shareButton = &TextButton(page, "recordShare", "SHARE", 60, [] { RecordPage::Get().Share(); });
    record.shareButton->SetActive(false);  // until there is a day's result to share
    record.shareNote = &Label(page, "recordShareNote", "", 30, TextAlign::Left, true);
    theme.Add(Role::Text, *record.shareButton);
    theme.Add(Role::Accent, *record.shareNote);
    theme.Add(Role::Text,
              *&IconButton(page, "recordReturn", "icons/return.png", [] { PageManager::Get().ShowFreePlay(); }));
}

// Three entries show a state as well as change it: sound, assist and sign-in. For those the
// button's own label is stored in its manager, so the manager can reword it after a press.
void BuildSettings(Element& page, ThemeManager& theme, PlayGamesManager& games, SoundManager& sound,
                   AssistManager& assist) {
    theme.Add(Role::Accent, Label(page, "settingsTitle", "SETTINGS", 88));
    // Seven entries below the title, in the order the layouts stack them.
    auto entry = [&](const char* name, const std::string& text, std::function<void()> f) {
        // Gives back a pointer so that calls can be nested in theme.Add with a dereference. The
        // entry's name is what the layouts place it by, so the order of the calls alone does not
        // set its position.
        return &TextButton(page, name, text, 52, std::move(f));
    };
    theme.Add(Role::Text, *entry("settingsCycle", "CHANGE PALETTE", [] { ThemeManager::Get().CyclePalette(); }));
    sound.soundStateUI = theme.Add(
        Role::Text, *entry("settingsSound", SoundManager::ON_TEXT, [] { SoundManager::Get().ToggleSound(); }));
    assist.assistStateUI = theme.Add(
        Role::Text, *entry("settingsAssist", AssistManager::OFF_TEXT, [] { AssistManager::Get().ToggleAssist(); }));
    theme.Add(Role::Text, *entry("settingsResetStats", "RESET SCORE", [] { ResetManager::Get().ShowPanel(); }));
    theme.Add(Role::Text, *entry("settingsPrivacyOptions", "RELEVANT ADS", [] { RelevantManager::Get().ShowPanel(); }));
    theme.Add(Role::Text, *entry("settingsAgeVerification", "AGE GROUP", [] { NeutralAgeManager::Get().ShowPanel(); }));
    games.loginStateUI = theme.Add(Role::Text, *entry("settingsLoginState", PlayGamesManager::SIGNIN_TEXT,
                                                      [] { PlayGamesManager::Get().ChangeLoginState(); }));
    // With a game service an eighth entry, the player's handle, and the layouts take the rows
    // a little closer.
    if (plat::GamesClient::Instance().Online() != nullptr) {
        Element* handle = theme.Add(Role::Text, *entry(scene_names::SETTINGS_HANDLE, HandleField::PREFIX,
                                                       [] { HandleField::Instance.Get().Begin(); }));
        // The component goes on the entry itself, in the same branch that makes the button. The
        // handler asks for HandleField's instance, so the two must be made together; without a
        // game service neither exists.
        handle->AddComponent<HandleField>();
    }
    theme.Add(Role::Text,
              IconButton(page, "settingsReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); }));
}

void BuildTutorial(Element& page, ThemeManager& theme) {
    auto& tutorial = page.AddComponent<TutorialManager>();
    // Six slides, numbered 0 to 5, in three layers and two screen shapes. Slide 0's front layer is
    // "tutorial/fore0.png" sideways and "tutorial/upright-fore0.png" upright. An index must mean
    // the same slide in all six lists, so a new slide needs all six pictures and a higher limit
    // here.
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        for (auto [slides, prefix] :
             {std::pair{&tutorial.sideways, "tutorial/"}, {&tutorial.upright, "tutorial/upright-"}}) {
            slides->fore.push_back(prefix + std::string("fore") + n + ".png");
            slides->back.push_back(prefix + std::string("back") + n + ".png");
            slides->text.push_back(prefix + std::string("text") + n + ".png");
        }
    }
    // The slide's three layers are separate pictures, added back to front, each with its own role
    // so that it takes its colour from the palette. They are built without an image; the file
    // names are kept in the lists above.
    tutorial.backPanel = theme.Add(Role::Ground, Picture(page, "backPanel", ""));
    tutorial.forePanel = theme.Add(Role::Accent, Picture(page, "forePanel", ""));
    tutorial.textPanel = theme.Add(Role::Text, Picture(page, "textPanel", ""));
    theme.Add(Role::Text, TextButton(page, "prevTip", "< PREV", 56, [] { TutorialManager::Get().PrevTip(); }));
    Element* next =
        theme.Add(Role::Accent, TextButton(page, "nextTip", "NEXT >", 56, [] { TutorialManager::Get().NextTip(); }));
    // The way on is where a player starts; the way back leaves the tutorial from its first slide.
    next->GetComponent<plat::Button>()->firstFocus = true;
    theme.Add(Role::Text,
              IconButton(page, "tutorialReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); }));
}

void BuildAbout(Element& page, ThemeManager& theme, const GameConfig& config) {
    theme.Add(Role::Accent, Label(page, "aboutTitle", "ABOUT", 88));
    theme.Add(Role::Text, Label(page, "aboutDesc",
                                "Break into the terminal: find its password among the words on the board "
                                "before your attempts run out.",
                                38, TextAlign::Centre, true));
    theme.Add(Role::Text,
              Label(page, "aboutDescTwo", "Text in DejaVu Sans Mono. Word list from SCOWL, as packaged by Debian.", 34,
                    TextAlign::Centre, true));
    // The text shown and the address held by GameController both come from config.websiteURL, so
    // the label and the page it opens stay in step.
    theme.Add(Role::Accent,
              TextButton(page, "aboutURL", config.websiteURL, 40, [] { GameController::Get().OpenWebsite(); }));
    theme.Add(Role::Text,
              IconButton(page, "aboutReturn", "icons/return.png", [] { PageManager::Get().ShowMainMenu(); }));
}

void BuildResetPanel(Element& panel, ThemeManager& theme) {
    theme.Add(Role::Ground, Picture(panel, "resetBackground", "", true));
    theme.Add(Role::Accent, Label(panel, "resetTitle", "RESET SCORE?", 80));
    theme.Add(Role::Text, Label(panel, "resetInfo", "This sets your overall score back to 0. It cannot be undone.", 40,
                                TextAlign::Centre, true));
    BlockButton(theme, panel, "resetAgreeBack", "resetAgree", "RESET", 56, [] { ResetManager::Get().Agree(); });
    // The final false makes CANCEL the framed choice beside the filled RESET.
    BlockButton(
        theme, panel, "resetDeclineBack", "resetDecline", "CANCEL", 56, [] { ResetManager::Get().Decline(); }, false);
}

void BuildAgePanel(Element& panel, ThemeManager& theme) {
    theme.Add(Role::Ground, Picture(panel, "ageBackground", "", true));
    theme.Add(Role::Accent, Label(panel, "ageTitle", "AGE GROUP", 80));
    theme.Add(Role::Text,
              Label(panel, "ageInfo", "How old are you? Your answer keeps the adverts you see suitable for you.", 40,
                    TextAlign::Centre, true));
    // One row per answer. Here back and text are element names, for the block and for its label,
    // while label is the wording the player sees.
    struct Age {
        const char* back;
        const char* text;
        const char* label;
        std::function<void()> pick;
    };
    // The number in a name is not always the start of its range: age7 is 7 - 11, but age3 is the
    // button marked UNDER 7. Keep the wording and the handler in a row together when editing.
    const std::array<Age, 4> ages{{
        {"age3Back", "age3Text", "UNDER 7", [] { NeutralAgeManager::Get().Selected3(); }},
        {"age7Back", "age7Text", "7 - 11", [] { NeutralAgeManager::Get().Selected7(); }},
        {"age12Back", "age12Text", "12 - 15", [] { NeutralAgeManager::Get().Selected12(); }},
        {"age16Back", "age16Text", "16 +", [] { NeutralAgeManager::Get().Selected16(); }},
    }};
    // Uses the default filled style for all four, so no answer is presented as the default.
    for (const Age& age : ages) BlockButton(theme, panel, age.back, age.text, age.label, 48, age.pick);
}

void BuildRelevantPanel(Element& panel, ThemeManager& theme, RelevantManager& relevant) {
    theme.Add(Role::Ground, Picture(panel, "relevantBackground", "", true));
    theme.Add(Role::Accent, Label(panel, "relevantTitle", "RELEVANT ADS", 68));
    // Built empty, with its pointer given to RelevantManager together with the label of the MORE
    // INFO button, so that the manager can change both when the text is toggled.
    relevant.infoText = theme.Add(Role::Text, Label(panel, "relevantInfo", "", 31, TextAlign::Centre, true));
    relevant.moreInfoButtonText = theme.Add(Role::Accent, TextButton(panel, "relevantMoreInfo", "MORE INFO", 40,
                                                                     [] { RelevantManager::Get().ToggleMoreInfo(); }));
    BlockButton(theme, panel, "relevantAgreeBack", "relevantAgree", "I AGREE", 52,
                [] { RelevantManager::Get().Agree(); });
    BlockButton(
        theme, panel, "relevantDeclineBack", "relevantDecline", "DECLINE", 52, [] { RelevantManager::Get().Decline(); },
        false);
}

}  // namespace

void BuildScene(plat::Scene& scene, const GameConfig& config) {
    Element& root = scene.Root();
    Element& managers = Panel(root, "managers");
    // Added before any page is built because every builder registers its elements here.
    auto& theme = managers.AddComponent<ThemeManager>();
    theme.mainCamera = &scene;
    // Green on black, the colours held as the theme's defaults.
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
    // Set after the component is added, which is early enough because components do not wake until
    // the scene is first activated.
    daily.fixedDate = config.date;
    auto& sound = managers.AddComponent<SoundManager>();
    sound.startMuted = config.startMuted;
    auto& assist = managers.AddComponent<AssistManager>();
    if (config.showFrameTime) managers.AddComponent<FPSDisplay>();

    // The panels are made before any builder runs, since the builder calls below dereference these
    // pointers. They all start inactive, so nothing shows until a page is opened. Their order is
    // also the drawing order: the pause panel comes after the game page, and the three dialogs
    // come after every page.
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
    // Has to come after BuildFreePlay, which makes the element looked up here. That element is
    // inactive and inside an inactive panel at this point, so the search must reach hidden
    // elements.
    notice.AddComponent<SaveNotice>().scoreMark = scene.FindByName("scoreNotSaved");
    theme.Add(Role::Accent, notice);

    // Its Awake is the launch. It runs at the scene's first activation, when every component
    // is in place wherever it was added; the page it shows wakes on the next pass.
    auto& controller = managers.AddComponent<GameController>();
    // Still in time for Awake, which waits for the scene's first activation and does not run
    // inside AddComponent.
    controller.websiteURL = config.websiteURL;

    // Every element is placed by the table of the screen's shape, now and when it changes.
    managers.AddComponent<SceneLayout>().Adopt();
}
