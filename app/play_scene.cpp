#include "app/play_scene.h"

#include <algorithm>
#include <string>

#include "app/auto_player.h"
#include "app/game_content.h"
#include "app/game_scene.h"
#include "app/game_screen_settings.h"
#include "app/hint_bar.h"
#include "app/letter_picker_button.h"
#include "app/letter_picker_panel.h"
#include "app/level_completed_panel.h"
#include "app/not_enough_coins_panel.h"
#include "app/scene_parts.h"
#include "app/screen_switcher.h"
#include "app/title_menu.h"
#include "app/title_screen.h"
#include "app/top_bar.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/board/board_creator_behaviour.h"
#include "src/common/common_mgr.h"
#include "src/online/data_mgr.h"
#include "src/game/game_manager.h"
#include "src/persistence/save_manager.h"
#include "src/playfield/character_grid.h"
#include "src/ui/loading_text_animation.h"
#include "src/ui/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

using namespace scene_parts;

constexpr Color kCoin = Color::FromBytes(255, 193, 59);
constexpr Color kCoinRim = Color::FromBytes(232, 150, 30);

/// A coin: a gold disc with a darker rim.
void Coin(GameObject& parent, Vec2 anchor, Vec2 position, float size) {
    GameObject& rim = Place(parent, "coin", anchor, {0.5f, 0.5f}, position, {size, size});
    Picture(rim, "circle", kCoinRim);
    GameObject& face = Place(rim, "coin_face", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, size * 0.04f}, {size * 0.8f, size * 0.8f});
    Picture(face, "circle", kCoin);
    GameObject& shine = Place(face, "coin_shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.5f, size * 0.5f});
    Picture(shine, "ring", Color(1, 1, 1, 0.55f));
}

/// A pill button with a soft shadow and a centred label.
Button& PillButton(GameObject& parent, const char* name, const std::string& label, Vec2 position, Vec2 size, Color fill,
                   Color ink, const std::string& font) {
    GameObject& shadow = Place(parent, (std::string(name) + "_shadow").c_str(), {0.5f, 0.5f}, {0.5f, 0.5f},
                               {position.x, position.y - 12}, {size.x + 40, size.y + 40});
    Picture(shadow, "shadow", Color::FromBytes(60, 50, 120));
    GameObject& b = Place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Picture(b, "pill", fill, true);
    Button& button = b.AddComponent<Button>();
    GameObject& text = b.CreateChild("label");
    Stretch(text);
    Words(text, font, 60, ink, label);
    return button;
}

struct TopBarParts {
    Ref<Button> back;
    Ref<Text> coins;
};

/// The back button (a chevron in a white disc) on the header's left, the coins on its right.
TopBarParts BuildTopBar(GameObject& header, const GameScreenSettings& s) {
    TopBarParts parts;
    GameObject& backShadow = Place(header, "back_button_shadow", {0, 1}, {0.5f, 0.5f}, {100, -100}, {150, 150});
    Picture(backShadow, "shadow", Color::FromBytes(60, 50, 120));
    GameObject& back = Place(header, "back_button", {0, 1}, {0.5f, 0.5f}, {100, -92}, {112, 112});
    Picture(back, "circle", Color::White(), true);
    parts.back = &back.AddComponent<Button>();
    for (int i = 0; i < 2; ++i) {
        // Two bars meeting at the left make the chevron.
        GameObject& bar = Place(back, i == 0 ? "chevron_upper" : "chevron_lower", {0.5f, 0.5f}, {0.5f, 0.5f},
                                {-4, i == 0 ? 12.0f : -12.0f}, {44, 12});
        bar.rect().SetLocalRotation(i == 0 ? 45.0f : -45.0f);
        Picture(bar, "pill", s.ink);
    }

    GameObject& wallet = Place(header, "coins", {1, 1}, {1, 0.5f}, {-40, -92}, {220, 96});
    Picture(wallet, "pill", Color::White());
    Coin(wallet, {0, 0.5f}, {50, 0}, 68);
    GameObject& amount = Place(wallet, "coins_text", {0, 0.5f}, {0, 0.5f}, {96, 0}, {110, 80});
    parts.coins = &Words(amount, s.titleFont, 48, s.ink, "0", TextAnchor::MiddleCenter);
    return parts;
}

/// A pill over the grid with "LOADING..." while a casual board is made.
GameObject& BuildLoadingIndicator(GameObject& screen, const GameScreenSettings& s) {
    GameObject& indicator = Place(screen, "loading_indicator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {520, 130});
    Picture(indicator, "pill", s.ink);
    GameObject& text = indicator.CreateChild("loading_text");
    Stretch(text);
    Words(text, s.titleFont, 56, Color::White(), "LOADING.");
    text.AddComponent<LoadingTextAnimation>();
    indicator.SetActive(false);
    return indicator;
}

struct PanelParts {
    Ref<GameObject> root;
    Ref<Text> title;
    Ref<Text> coins;
    Ref<Text> caption;
    Ref<Button> next;
    Ref<Button> home;
};

/// A dimmed backdrop that takes every touch, with a card: the title, the coins won, Next and Home.
PanelParts BuildLevelCompletedPanel(GameObject& canvas, const GameScreenSettings& s) {
    PanelParts parts;
    GameObject& root = canvas.CreateChild("level_completed");
    Stretch(root);
    Picture(root, "none", Color::FromBytes(30, 28, 60, 150), true);
    parts.root = &root;

    GameObject& shadow = Place(root, "card_shadow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {900, 1000});
    Picture(shadow, "shadow", Color::FromBytes(20, 16, 60));
    GameObject& card = Place(root, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 940});
    Picture(card, "round", Color::White(), true);

    GameObject& ribbon = Place(card, "ribbon", {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {620, 130});
    Picture(ribbon, "pill", s.completeColor);
    ribbon.AddComponent<Shadow>().SetEffectDistance({0, -8});
    GameObject& ribbonText = ribbon.CreateChild("ribbon_text");
    Stretch(ribbonText);
    Words(ribbonText, s.titleFont, 60, Color::White(), "Well done!");

    GameObject& title = Place(card, "title", {0.5f, 1}, {0.5f, 0.5f}, {0, -180}, {800, 100});
    parts.title = &Words(title, s.titleFont, 72, s.ink, "Level complete!");

    GameObject& reward = Place(card, "reward", {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {360, 120});
    Picture(reward, "pill", Color::FromBytes(255, 244, 230));
    Coin(reward, {0, 0.5f}, {64, 0}, 88);
    GameObject& amount = Place(reward, "coins_text", {0, 0.5f}, {0, 0.5f}, {120, 0}, {220, 100});
    parts.coins = &Words(amount, s.titleFont, 64, s.ink, "+0");
    GameObject& caption = Place(card, "reward_caption", {0.5f, 1}, {0.5f, 0.5f}, {0, -430}, {800, 60});
    Color soft = s.ink;
    soft.a = 0.6f;
    parts.caption = &Words(caption, s.titleFont, 40, soft, "coins");

    parts.next = &PillButton(card, "next_button", "Next", {0, -130}, {600, 140}, s.completeColor, Color::White(),
                             s.titleFont);
    parts.home = &PillButton(card, "home_button", "Home", {0, -310}, {600, 140}, Color::FromBytes(240, 241, 250), s.ink,
                             s.titleFont);
    root.SetActive(false);
    return parts;
}

// The hint buttons sit in a row at the foot of the game screen. The word list moves up over them
// and gives up the spare height under its rows; the grid's margins give up the rest.
constexpr float kHintBarBottom = 40;
constexpr float kHintBarHeight = 124;
constexpr float kHintBarGap = 28;
constexpr float kWordListGivesUp = 100;
constexpr float kMinWordListHeight = 240;
constexpr Color kWordHintColor = Color::FromBytes(38, 166, 154);
constexpr Color kLetterHintColor = Color::FromBytes(255, 138, 101);

GameScreenSettings WithRoomForHints(GameScreenSettings s) {
    s.wordListBottom += kHintBarHeight + kHintBarGap;
    s.wordListHeight = std::max(kMinWordListHeight, s.wordListHeight - kWordListGivesUp);
    return s;
}

struct HintButtonParts {
    Ref<Button> button;
    Ref<Text> price;
    Ref<CanvasGroup> group;
};

/// A wide pill with the hint's name on the left and a chip with a coin and the price on the right.
HintButtonParts HintButton(GameObject& bar, const char* name, const std::string& label, float x, float width,
                           Color fill, const GameScreenSettings& s) {
    HintButtonParts parts;
    GameObject& shadow = Place(bar, (std::string(name) + "_shadow").c_str(), {0.5f, 0}, {0.5f, 0}, {x, -22},
                               {width + 36, kHintBarHeight + 36});
    Picture(shadow, "shadow", Color::FromBytes(60, 50, 120));
    GameObject& b = Place(bar, name, {0.5f, 0}, {0.5f, 0}, {x, 0}, {width, kHintBarHeight});
    Picture(b, "pill", fill, true);
    parts.button = &b.AddComponent<Button>();
    parts.group = &b.AddComponent<CanvasGroup>();

    GameObject& text = Place(b, "label", {0, 0.5f}, {0, 0.5f}, {40, 2}, {width - 230, 90});
    Words(text, s.titleFont, 46, Color::White(), label, TextAnchor::MiddleLeft);

    GameObject& chip = Place(b, "price", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {156, 92});
    Picture(chip, "pill", Color::White());
    Coin(chip, {0, 0.5f}, {42, 0}, 56);
    GameObject& amount = Place(chip, "price_text", {0, 0.5f}, {0, 0.5f}, {72, 0}, {72, 80});
    parts.price = &Words(amount, s.titleFont, 44, s.ink, "0");
    return parts;
}

struct HintBarParts {
    HintButtonParts word;
    HintButtonParts letter;
};

HintBarParts BuildHintBar(GameObject& screen, const GameScreenSettings& s) {
    GameObject& bar = Place(screen, "hint_bar", {0.5f, 0}, {0.5f, 0}, {0, kHintBarBottom}, {s.wordListWidth, kHintBarHeight});
    const float gap = 30;
    const float width = (s.wordListWidth - gap) / 2;
    const float offset = (width + gap) / 2;
    HintBarParts parts;
    parts.word = HintButton(bar, "word_hint_button", "Word hint", -offset, width, kWordHintColor, s);
    parts.letter = HintButton(bar, "letter_hint_button", "Letter hint", offset, width, kLetterHintColor, s);
    return parts;
}

/// The backdrop that takes every touch and a white card with a coloured ribbon on its top edge.
GameObject& PopupCard(GameObject& root, const std::string& ribbonText, Vec2 size, Color ribbonColor,
                      const GameScreenSettings& s) {
    Stretch(root);
    Picture(root, "none", Color::FromBytes(30, 28, 60, 150), true);
    GameObject& shadow = Place(root, "card_shadow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {size.x + 40, size.y + 60});
    Picture(shadow, "shadow", Color::FromBytes(20, 16, 60));
    GameObject& card = Place(root, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Picture(card, "round", Color::White(), true);
    GameObject& ribbon = Place(card, "ribbon", {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {620, 130});
    Picture(ribbon, "pill", ribbonColor);
    ribbon.AddComponent<Shadow>().SetEffectDistance({0, -8});
    GameObject& label = ribbon.CreateChild("ribbon_text");
    Stretch(label);
    Words(label, s.titleFont, 60, Color::White(), ribbonText);
    return card;
}

struct LetterPickerParts {
    Ref<GameObject> root;
    Ref<GameObject> container;
    Ref<GameObject> noLetters;
    Ref<Button> cancel;
};

constexpr int kLetterColumns = 6;
constexpr float kLetterCell = 120;
constexpr float kLetterSpacing = 16;

/// The letter picker: a grid of letter tiles (made by the panel from LetterTemplate), a note for
/// when there is none, and Cancel.
LetterPickerParts BuildLetterPicker(GameObject& canvas, const GameScreenSettings& s) {
    LetterPickerParts parts;
    GameObject& root = canvas.CreateChild("choose_highlight_letter");
    parts.root = &root;
    GameObject& card = PopupCard(root, "Letter hint", {900, 1240}, kLetterHintColor, s);

    GameObject& title = Place(card, "title", {0.5f, 1}, {0.5f, 0.5f}, {0, -160}, {800, 90});
    Words(title, s.titleFont, 64, s.ink, "Pick a letter");
    GameObject& caption = Place(card, "caption", {0.5f, 1}, {0.5f, 0.5f}, {0, -235}, {800, 60});
    Color soft = s.ink;
    soft.a = 0.6f;
    Words(caption, s.titleFont, 38, soft, "every cell with it lights up");

    const float gridWidth = kLetterColumns * kLetterCell + (kLetterColumns - 1) * kLetterSpacing;
    GameObject& container = Place(card, "letter_buttons", {0.5f, 1}, {0.5f, 1}, {0, -300}, {gridWidth, 5 * kLetterCell + 4 * kLetterSpacing});
    GridLayoutGroup& grid = container.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({kLetterCell, kLetterCell});
    grid.SetSpacing({kLetterSpacing, kLetterSpacing});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(kLetterColumns);
    grid.SetChildAlignment(TextAnchor::UpperCenter);
    parts.container = &container;

    GameObject& none = Place(card, "no_letters", {0.5f, 1}, {0.5f, 0.5f}, {0, -560}, {800, 200});
    Words(none, s.titleFont, 48, s.ink, "Every letter is lit already");
    none.SetActive(false);
    parts.noLetters = &none;

    parts.cancel = &PillButton(card, "cancel_button", "Cancel", {0, -500}, {600, 130}, Color::FromBytes(240, 241, 250),
                               s.ink, s.titleFont);
    root.SetActive(false);
    return parts;
}

/// One letter tile of the picker.
Prefab LetterTemplate(const GameScreenSettings& s) {
    return [s](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("letter_button");
        g.rect().SetSizeDelta({kLetterCell, kLetterCell});
        Picture(g, "round", Color::FromBytes(240, 241, 250), true);
        g.AddComponent<Button>();
        LetterPickerButton& item = g.AddComponent<LetterPickerButton>();
        GameObject& text = g.CreateChild("letter_text");
        Stretch(text);
        item.letterText = &Words(text, s.letterFont, 64, s.ink);
        return g;
    };
}

struct NotEnoughCoinsParts {
    Ref<GameObject> root;
    Ref<Button> ok;
};

NotEnoughCoinsParts BuildNotEnoughCoins(GameObject& canvas, const GameScreenSettings& s) {
    NotEnoughCoinsParts parts;
    GameObject& root = canvas.CreateChild("not_enough_coins");
    parts.root = &root;
    GameObject& card = PopupCard(root, "Oops!", {860, 700}, kCoinRim, s);
    GameObject& title = Place(card, "title", {0.5f, 1}, {0.5f, 0.5f}, {0, -170}, {800, 90});
    Words(title, s.titleFont, 64, s.ink, "Not enough coins");
    Coin(card, {0.5f, 1}, {0, -300}, 120);
    GameObject& caption = Place(card, "caption", {0.5f, 1}, {0.5f, 0.5f}, {0, -420}, {800, 60});
    Color soft = s.ink;
    soft.a = 0.6f;
    Words(caption, s.titleFont, 38, soft, "complete levels to earn more");
    parts.ok = &PillButton(card, "ok_button", "OK", {0, -230}, {600, 130}, s.completeColor, Color::White(), s.titleFont);
    root.SetActive(false);
    return parts;
}

}  // namespace

void PlayScene::Build(Scene& scene, const std::string& contentDir, bool autoplay) {
    const GameScreenSettings settings = WithRoomForHints(GameScreenSettings::Load(contentDir));

    // Managers first: the saveables register in creation order, and the game manager reads its
    // record from the save manager when it wakes.
    scene.CreateRoot("save_manager").AddComponent<SaveManager>();
    CommonMgr& common = scene.CreateRoot("CommonMgr").AddComponent<CommonMgr>();
    common.Init();
    scene.CreateRoot("DataMgr").AddComponent<DataMgr>();
    scene.CreateRoot("board_creator_behaviour").AddComponent<BoardCreatorBehaviour>();
    ScreenManager& screenManager = scene.CreateRoot("screen_manager").AddComponent<ScreenManager>();
    screenManager.homeScreenId = "main";
    scene.CreateRoot("popup_manager").AddComponent<PopupManager>();
    scene.CreateRoot("sound_manager").AddComponent<SoundManager>();

    GameObject& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<Canvas>();

    // Home screen "main": the title.
    GameObject& home = canvas.CreateChild("main");
    Stretch(home);
    const TitleScreenParts title = TitleScreen::Build(home);
    MainScreen& mainScreen = home.AddComponent<MainScreen>();

    // Game screen "game": the play field, its top bar and the loading indicator.
    GameObject& game = canvas.CreateChild("game");
    Stretch(game);
    const GameScreenParts field = GameScene::BuildGameScreen(game, settings);
    const TopBarParts bar = BuildTopBar(*field.root->FindChild("header"), settings);
    GameObject& loading = BuildLoadingIndicator(*field.root, settings);
    const HintBarParts hints = BuildHintBar(*field.root, settings);

    const PanelParts panel = BuildLevelCompletedPanel(canvas, settings);
    const LetterPickerParts picker = BuildLetterPicker(canvas, settings);
    const NotEnoughCoinsParts poor = BuildNotEnoughCoins(canvas, settings);

    GameObject& managerObject = scene.CreateRoot("game_manager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    GameContent::LoadGameManager(contentDir, manager);
    manager.characterGrid = field.characterGrid;
    manager.wordList = field.wordList;
    manager.m_ImageWordBottomCover = field.wordBottomCover;
    manager.loadingIndicator = &loading;
    manager.m_screenMain = &mainScreen;

    GameObject& flow = scene.CreateRoot("game_flow");
    LevelCompletedPanel& completed = flow.AddComponent<LevelCompletedPanel>();
    completed.gameManager = &manager;
    completed.panel = panel.root;
    completed.titleText = panel.title;
    completed.coinsText = panel.coins;
    completed.captionText = panel.caption;
    completed.nextButton = panel.next;
    completed.homeButton = panel.home;

    HintBar& hintBar = flow.AddComponent<HintBar>();
    hintBar.gameManager = &manager;
    hintBar.wordHintButton = hints.word.button;
    hintBar.wordHintPriceText = hints.word.price;
    hintBar.wordHintGroup = hints.word.group;
    hintBar.letterHintButton = hints.letter.button;
    hintBar.letterHintPriceText = hints.letter.price;
    hintBar.letterHintGroup = hints.letter.group;

    LetterPickerPanel& letterPicker = flow.AddComponent<LetterPickerPanel>();
    letterPicker.panel = picker.root;
    letterPicker.letterButtonContainer = picker.container;
    letterPicker.letterButtonTemplate = LetterTemplate(settings);
    letterPicker.noLettersToShow = picker.noLetters;
    letterPicker.cancelButton = picker.cancel;

    NotEnoughCoinsPanel& notEnoughCoins = flow.AddComponent<NotEnoughCoinsPanel>();
    notEnoughCoins.panel = poor.root;
    notEnoughCoins.okButton = poor.ok;

    TopBar& topBar = flow.AddComponent<TopBar>();
    topBar.gameManager = &manager;
    topBar.levelCompletedPanel = &completed;
    topBar.categoryText = field.title;
    topBar.levelText = field.counter;
    topBar.coinsText = bar.coins;
    Ref<TopBar> topBarRef(&topBar);
    bar.back->onClick().AddListener([topBarRef] {
        if (topBarRef) topBarRef->ClickedBack();
    });

    ScreenSwitcher& switcher = flow.AddComponent<ScreenSwitcher>();
    switcher.screens["main"] = &home;
    switcher.screens["game"] = &game;
    switcher.levelCompletedPanel = &completed;
    switcher.topBar = &topBar;

    TitleMenu& menu = flow.AddComponent<TitleMenu>();
    menu.gameManager = &manager;
    menu.screenSwitcher = &switcher;
    menu.playButton = title.play;
    menu.categoriesButton = title.categories;
    menu.leaderboardButton = title.leaderboard;
    menu.footer = title.footer;

    if (autoplay) {
        AutoPlayer& player = flow.AddComponent<AutoPlayer>();
        player.characterGrid = field.characterGrid;
        player.playButton = title.play;
        player.nextButton = panel.next;
    }
}

}  // namespace lg
