#include "app/play_scene.h"
#include "src/ui/popup.h"
#include "src/screens/settings_popup.h"
#include "engine/ui/input_field.h"

#include "app/code_launcher.h"
#include "app/code_menus.h"
#include "src/game/code_boards.h"

#include <algorithm>
#include <string>

#include "app/ads_setup.h"
#include "app/autoplay/auto_player.h"
#include "app/game_content.h"
#include "app/ambient_setup.h"
#include "app/theme_setup.h"
#include "app/game_scene.h"
#include "app/game_screen_settings.h"
#include "app/menu_parts.h"
#include "app/menu_popups.h"
#include "app/menu_screens.h"
#include "app/menu_settings.h"
#include "app/notice_panel.h"
#include "app/name_row.h"
#include "app/vesk_popup_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "app/sound_content.h"
#include "src/audio/sound_manager.h"
#include "src/board/board_creator_behaviour.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/level_completed_popup.h"
#include "src/online/data_mgr.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/persistence/save_manager.h"
#include "src/playfield/celebration.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/playfield_layout.h"
#include "src/screens/first_level_guide.h"
#include "src/screens/game_screen.h"
#include "src/ui/keyboard_focus.h"
#include "src/screens/level_list_screen.h"
#include "src/ui/loading_text_animation.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"
#include "src/screens/top_bar.h"
#include "app/language_setup.h"
#include "src/ui/text_size.h"

namespace lg {
namespace {

using namespace menu_parts;

/// A pill over the grid with "LOADING..." while a casual board is made.
GameObject& BuildLoadingIndicator(GameObject& screen, const GameScreenSettings& s) {
    GameObject& indicator = Place(screen, "loading_indicator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {520, 130});
    Picture(indicator, "pill", {"ink", s.ink});
    GameObject& text = indicator.CreateChild("loading_text");
    Stretch(text);
    Words(text, s.titleFont, 56, Color::White(), TextTable::Get(texts::kLoading) + ".");
    text.AddComponent<LoadingTextAnimation>();
    indicator.SetActive(false);
    return indicator;
}

// The hint buttons sit in a row at the foot of the game screen. The word list moves up over them
// and gives up the spare height under its rows; the grid's margins give up the rest.
constexpr float kHintBarBottom = 40;
constexpr float kHintBarHeight = 124;
constexpr float kHintBarGap = 28;
constexpr float kWordListGivesUp = 100;
constexpr float kMinWordListHeight = 240;
constexpr Color kWordHintColor = Color::FromBytes(29, 129, 119);
constexpr Color kLetterHintColor = Color::FromBytes(218, 52, 0);
constexpr Color kBonusColor = Color::FromBytes(138, 88, 0);

GameScreenSettings WithRoomForHints(GameScreenSettings s) {
    s.wordListBottom += kHintBarHeight + kHintBarGap;
    s.wordListHeight = std::max(kMinWordListHeight, s.wordListHeight - kWordListGivesUp);
    return s;
}

/// A wide pill with the hint's name on the left and a chip with a coin and the price on the right.
void HintButton(GameObject& bar, const char* name, const Label& label, float x, float width, Color fill,
                const GameScreenSettings& s, const MenuSettings& m, Ref<Button>* button, Ref<Text>* price,
                Ref<CanvasGroup>* group) {
    ShadowUnder(bar, name, {0.5f, 0}, {x, kHintBarHeight / 2}, {width, kHintBarHeight}, m.shadow, 12, 36)
        .rect()
        .SetAnchoredPosition({x, kHintBarHeight / 2 - 12});
    GameObject& b = Place(bar, name, {0.5f, 0}, {0.5f, 0}, {x, 0}, {width, kHintBarHeight});
    Picture(b, "pill", fill, true);
    *button = &SoundingButton(b);
    *group = &b.AddComponent<CanvasGroup>();
    GameObject& text = Place(b, "label", {0, 0.5f}, {0, 0.5f}, {40, 2}, {width - 230, 90});
    Words(text, s.titleFont, 46, Color::White(), label, TextAnchor::MiddleLeft);
    GameObject& chip = Place(b, "price", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {156, 92});
    theme_setup::Themed(Picture(chip, "pill", Color::White()), "card");
    Coin(chip, m, {0, 0.5f}, {42, 0}, 56);
    GameObject& amount = Place(chip, "price_text", {0, 0.5f}, {0, 0.5f}, {72, 0}, {72, 80});
    *price = &Words(amount, s.titleFont, 44, {"ink", s.ink}, "0");
    (*price)->SetTextSizeCap(1.2f);  // the chip is small: the price grows less, clear of the coin
}

GameObject& BuildHintBar(GameObject& screen, GameScreen& game, const GameScreenSettings& s, const MenuSettings& m) {
    GameObject& bar = Place(screen, "hint_bar", {0.5f, 0}, {0.5f, 0}, {0, kHintBarBottom}, {s.wordListWidth, kHintBarHeight});
    const float gap = 30;
    const float width = (s.wordListWidth - gap) / 2;
    const float offset = (width + gap) / 2;
    HintButton(bar, "word_hint_button", texts::kWordHint, -offset, width, kWordHintColor, s, m, &game.wordHintButton,
               &game.wordHintCostText, &game.wordHintGroup);
    HintButton(bar, "letter_hint_button", texts::kLetterHint, offset, width, kLetterHintColor, s, m, &game.letterHintButton,
               &game.letterHintCostText, &game.letterHintGroup);
    return bar;
}

/// The hint buttons go in the play area as its layout's footer: under the list, which lies under
/// the grid upright and beside it on a wide screen.
void PutHintBarInPlayArea(PlayfieldLayout& layout, GameObject& bar, const GameScreenSettings& s) {
    layout.gameObject().rect().SetOffsetMin({0, kHintBarBottom});
    layout.footer = &bar;
    layout.settings.footerHeight = kHintBarHeight;
    layout.settings.footerWidth = s.wordListWidth;
    layout.settings.footerGap = kHintBarGap;
    layout.settings.maxColumnWidth = s.wordListWidth;
}

/// A small pill under the top bar's chips: the bonus-word counter, which opens their list.
void BuildBonusCounter(GameObject& screen, GameScreen& game, const GameScreenSettings& s, const MenuSettings& m) {
    GameObject& b = Place(screen, "bonus_words_button", {1, 1}, {1, 1}, {-24, -280}, {236, 76});
    Picture(b, "pill", kBonusColor, true);
    game.bonusButton = &SoundingButton(b);
    GameObject& text = Place(b, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {210, 64});
    game.bonusCountText = &Words(text, s.titleFont, 38, Color::White(), TextTable::Format(texts::kBonusCount, {"0"}));
    (void)m;
}

/// The first-level guide: a line just over the hint bar (it follows the bar wherever the play
/// area's layout puts it), hidden until it is due, and the hand's look.
void BuildGuide(GameObject& screen, GameObject& hintBar, const GameScreenParts& field, const GameScreenSettings& s) {
    FirstLevelGuide& guide = screen.AddComponent<FirstLevelGuide>();
    guide.grid = field.characterGrid;
    guide.handSprite = GameScreenSettings::ResolveSprite("circle");
    GameObject& tip = Place(hintBar, "hint_tip", {0.5f, 1}, {0.5f, 0}, {0, 48}, {s.wordListWidth, 76});
    Picture(tip, "pill", {"ink", Color::FromBytes(46, 49, 99)}, true);
    guide.hintTipGroup = &tip.AddComponent<CanvasGroup>();
    GameObject& text = Place(tip, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {s.wordListWidth - 50, 64});
    Text& line = Words(text, s.titleFont, 32, Color::White(), "");
    line.SetResizeTextForBestFit(true);
    guide.hintTip = &line;
    tip.SetActive(false);
}

void SetTransitions(Screen& screen, const MenuSettings& m) {
    const MenuSettings::ScreenTransitions t = m.TransitionsOf(screen.id);
    t.show.ApplyTo(screen.showTransition);
    t.hide.ApplyTo(screen.hideTransition);
}

}  // namespace

void PlayScene::Build(Scene& scene, const std::string& contentDir, bool autoplay, bool guide,
                      const std::string& playCode) {
    // The texts first: every label is built in the player's language.
    LanguageSwitcher::ApplyTexts(contentDir, LanguageSwitcher::Chosen());
    // The player's text size, before anything is measured.
    TextSize::ApplySaved();
    const GameScreenSettings settings = WithRoomForHints(GameScreenSettings::Load(contentDir));
    const MenuSettings menus = MenuSettings::Load(contentDir);
    const IconSprites icons = MenuScreens::IconsFrom(contentDir);

    // Managers first: the saveables register in creation order, and the game manager reads its
    // record from the save manager when it wakes.
    scene.CreateRoot("save_manager").AddComponent<SaveManager>();
    // Before anything is built: the builders tag their colours with the theme's slots.
    theme_setup::AddThemeManager(scene, contentDir);
    CommonMgr& common = scene.CreateRoot("CommonMgr").AddComponent<CommonMgr>();
    common.Init();
    scene.CreateRoot("DataMgr").AddComponent<DataMgr>();
    scene.CreateRoot("board_creator_behaviour").AddComponent<BoardCreatorBehaviour>();
    ScreenManager& screenManager = scene.CreateRoot("screen_manager").AddComponent<ScreenManager>();
    screenManager.homeScreenId = "main";
    PopupManager& popups = scene.CreateRoot("popup_manager").AddComponent<PopupManager>();
    SoundContent::LoadSoundManager(contentDir, scene.CreateRoot("sound_manager").AddComponent<SoundManager>());
    const AdsContent ads = AdsSetup::Load(contentDir);
    AdsSetup::AddManager(scene, ads);

    GameObject& canvas = scene.CreateRoot("Canvas");
    GameCanvas(canvas);
    GameObject& background = canvas.CreateChild("background");
    Stretch(background);
    // Under every screen: the theme's backdrop picture, and whatever its backdrop template adds.
    theme_setup::ThemedPicture(Picture(background, "none", {"background", menus.background}), "backgroundPicture");
    theme_setup::ThemedTemplate(background, "backdrop");

    // The screens, in the order the manager knows them.
    std::vector<std::string> difficultyNames;
    if (auto codeContent = CodeContent::Load(contentDir))
        for (const auto& d : codeContent->difficulties) difficultyNames.push_back(d.name);
    MainScreen& mainScreen = MenuScreens::BuildMainScreen(canvas.CreateChild("main"), menus, icons,
                                                          NameRow::kHeight + NameRow::kGap, difficultyNames);
    AdsSetup::BuildRewardButton(mainScreen.gameObject(), ads, menus);
    LevelListScreen& levelList = MenuScreens::BuildLevelListScreen(canvas.CreateChild("levels"), menus, icons);

    GameObject& game = canvas.CreateChild("game");
    Stretch(game);
    const GameScreenParts field = GameScene::BuildGameScreen(game, settings);
    // The top bar shows the category and the level over the game screen's header.
    if (field.title) field.title->gameObject().SetActive(false);
    if (field.counter) field.counter->gameObject().SetActive(false);
    GameScreen& gameScreen = game.AddComponent<GameScreen>();
    gameScreen.id = "game";
    GameObject& loading = BuildLoadingIndicator(*field.root, settings);
    GameObject& hintBar = BuildHintBar(field.layout->gameObject(), gameScreen, settings, menus);
    PutHintBarInPlayArea(*field.layout, hintBar, settings);
    field.layout->overGrid.push_back(&loading);
    BuildBonusCounter(*field.root, gameScreen, settings, menus);
    if (guide) BuildGuide(*field.root, hintBar, field, settings);
    // The category's decoration drifts behind the level tiles and behind the play field.
    if (Result<JsonNode> json = json_fields::ReadGameJson(contentDir); json.ok()) {
        const ambient_setup::AmbientChoice ambient = ambient_setup::ReadChoice(*json, json_fields::ContentPath(contentDir, "game.json"));
        ambient_setup::Build(levelList.gameObject(), ambient, 0);
        ambient_setup::Build(*field.root, ambient, 1);
    }

    const RankScreenBuilt rank = MenuScreens::BuildRankScreen(canvas.CreateChild(VeskRankMgr::kScreenId), menus);

    for (Screen* s : {static_cast<Screen*>(&mainScreen), static_cast<Screen*>(&levelList), static_cast<Screen*>(&gameScreen),
                      rank.screen.get()}) {
        SetTransitions(*s, menus);
        screenManager.screens.push_back(Ref<Screen>(s));
    }

    const TopBarBuilt bar = MenuScreens::BuildTopBar(canvas, menus);
    const PopupsBuilt built = MenuPopups::Build(canvas, popups, menus, settings);
    // The moment between the last word and the popup: it comes in once the celebration is over.
    if (built.levelCompleted) built.levelCompleted->entryDelay = settings.celebrationSeconds;
    // Over the whole canvas, under the popups: the coins fly up to the top bar's counter.
    GameObject& party = canvas.CreateChild("celebration");
    Stretch(party);
    party.SetSiblingIndex(bar.topBar ? bar.topBar->gameObject().GetSiblingIndex() + 1 : party.GetSiblingIndex());
    Celebration& celebration = party.AddComponent<Celebration>();
    celebration.origin = field.characterGrid ? &field.characterGrid->gameObject().rect() : nullptr;
    if (bar.topBar && bar.topBar->coinAmountText) celebration.coinTarget = &bar.topBar->coinAmountText->rectTransform();
    celebration.colors = settings.highlightColors;
    celebration.sparkSprite = GameScreenSettings::ResolveSprite("circle");
    celebration.seconds = settings.celebrationSeconds;
    celebration.coinTemplate = [menus](GameObject& parent) -> GameObject& {
        return Coin(parent, menus, {0.5f, 0.5f}, {0, 0}, 72);
    };
    AdsSetup::BuildPopups(canvas, popups, ads, menus);
    CodeMenus::BuildPlayCode(canvas, popups, menus);
    CodeMenus::BuildMakePuzzle(canvas, popups, menus);

    GameObject& managerObject = scene.CreateRoot("game_manager");
    GameManager& manager = GameScene::AddGameManager(managerObject, field);
    GameContent::LoadGameManager(contentDir, manager);
    LanguageSwitcher& language = LanguageSwitcher::Install(manager, contentDir);
    language.ApplyContent(TextTable::Language());
    Log::Info(std::string("[LanguageSwitcher] The game plays in ") + TextTable::Current().name);
    manager.loadingIndicator = &loading;
    {
        Ref<Celebration> party(&celebration);
        manager.onBoardCompleted = [party](int coinsWon) {
            if (party) party->Play(coinsWon, Preferences::GetInt(SettingsPopup::kReduceMotionKey, 0) != 0);
        };
    }
    manager.m_screenMain = &mainScreen;
    // Over the popups: a notice opens once, after the start-up sync.
    const NoticePanel::Built notice = NoticePanel::Build(canvas, menus);
    manager.m_WebNoticePanel = notice.panel;
    manager.m_ImageWebNotice = notice.picture;
    manager.m_TextWebNoticeGo = notice.caption;
    NameRow::Build(mainScreen.gameObject(), menus.topBarHeight + 10, menus, manager);
    // Last on the canvas: it covers the screens, the top bar and the popups while it shows.
    const VeskPopupScene::LoadingPanel loadingPanel = VeskPopupScene::BuildLoadingPanel(canvas, menus, texts::kConnecting);
    manager.m_LoadingPanel = loadingPanel.panel;
    manager.m_ImageLoadingMark = loadingPanel.mark;
    AdsSetup::BuildLocalNetwork(scene, canvas, ads, menus);

    // The top bar's back button: the game manager refreshes the progress while the game screen is
    // still current, then the button goes back.
    Ref<GameManager> gm(&manager);
    // A link the desktop could not open is said, not only logged.
    Application::SetLinkNotOpenedHandler([gm](const std::string&) {
        if (gm) gm->Notices().ShowLinkNotOpened();
    });
    notice.button->onClick().AddListener([gm] {
        if (gm) gm->WebNoticeGOButton();
    });
    // The notice lies over the popups, so it takes the back key first.
    screenManager.backKeyHandlers.push_back([gm] { return gm && gm->Notices().BackKey(); });
    // Escape first drops a selection made with the keys, before it leaves the board.
    {
        Ref<CharacterGrid> grid = field.characterGrid;
        screenManager.backKeyHandlers.push_back([grid] { return grid && grid->CancelKeyboardSelection(); });
    }
    bar.back->onClick().AddListener([gm] {
        if (gm) gm->ClickedTopButtonBack();
    });
    bar.back->gameObject().SetAsLastSibling();
    bar.topBar->screenTitles[VeskRankMgr::kScreenId] = texts::kRankTitle;
    bar.rank->onClick().AddListener([gm] {
        if (gm) gm->ClickedRank();
    });
    bar.settings->onClick().AddListener([] {
        if (PopupManager* p = PopupManager::Instance()) p->Show(MenuPopups::kSettingsId);
    });
    // Moving progress between devices, from the settings popup.
    if (built.settings && built.settings->moveProgressButton) {
        built.settings->moveProgressButton->onClick().AddListener([gm] {
            if (gm) gm->Sync().MoveProgressToAnotherDevice();
        });
    }
    if (built.settings) {
        Ref<LanguageSwitcher> switcher(&language);
        built.settings->onLanguageChosen = [switcher](const std::string& code) {
            if (switcher) switcher->Use(code);
        };
    }
    if (built.settings && built.settings->haveCodeButton) {
        Ref<InputField> field = built.transferCodeField;
        built.settings->haveCodeButton->onClick().AddListener([field] {
            if (field) field->SetTextWithoutNotify("");
            if (PopupManager* p = PopupManager::Instance()) p->Show(MenuPopups::kTransferCodeId);
        });
    }
    if (built.transferCodeOk) {
        Ref<InputField> field = built.transferCodeField;
        Ref<Popup> entry = built.transferCode;
        built.transferCodeOk->onClick().AddListener([gm, field, entry] {
            const std::string code = field ? field->text() : std::string();
            if (entry) entry->Hide(true);
            if (gm && !code.empty()) gm->Sync().TakeOverWithCode(code);
        });
    }

    // Tab and Shift+Tab over the buttons of the screen or popup, Return presses.
    KeyboardFocus& focus = canvas.AddComponent<KeyboardFocus>();
    focus.topBar = &bar.topBar->gameObject();
    focus.ringImage = GameScreenSettings::ResolveSprite("pill_outline");

    if (!playCode.empty()) {
        CodeLauncher& launcher = scene.CreateRoot("code_launcher").AddComponent<CodeLauncher>();
        launcher.code = playCode;
        launcher.gameManager = &manager;
    }
    if (autoplay) {
        AutoPlayer& player = scene.CreateRoot("auto_player").AddComponent<AutoPlayer>();
        player.characterGrid = field.characterGrid;
        player.mainScreen = &mainScreen;
        player.levelListScreen = &levelList;
        player.levelCompletedPopup = built.levelCompleted;
    }
}

}  // namespace lg
