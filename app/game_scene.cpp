/*
 * Builds the game screen as a tree of UI objects and wires up the components that run it. Build
 * makes the preview scene: it loads the settings, has BuildGameScreen create the visuals under a
 * canvas, then hands the returned GameScreenParts to AddGameManager and to the level preview. The
 * parts must exist first, because both take their references from them. Settings are copied into
 * components while the tree is built, so changing them later does not alter a finished screen.
 * Colours that follow the theme work differently: a follower holds a reference to its target and
 * recolours it when its apply function runs.
 */
#include "app/game_scene.h"

#include <filesystem>

#include "app/autoplay/auto_player.h"
#include "app/game_screen_settings.h"
#include "app/level_preview.h"
#include "app/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "app/sound_content.h"
#include "src/audio/sound_manager.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/character_grid_item.h"
#include "src/playfield/playfield_layout.h"
#include "src/playfield/selected_word.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "src/playfield/word_list_layout_group.h"
#include "src/ui/text_size.h"

namespace lg {
namespace {

using namespace scene_parts;

// The layout group works out its size from the children's preferred size plus the padding, and the
// fitter on the same object takes that size as its own. A word 200 wide with paddings of 24 and 24
// gives a chip 248 wide. Force-expand is off so that a child keeps its preferred size.
HorizontalLayoutGroup& Hug(GameObject& g, int left, int right, int top, int bottom) {
    HorizontalLayoutGroup& h = g.AddComponent<HorizontalLayoutGroup>();
    h.SetPadding(RectOffset{left, right, top, bottom});
    h.SetChildAlignment(TextAnchor::MiddleCenter);
    h.SetChildControlWidth(true);
    h.SetChildControlHeight(true);
    h.SetChildForceExpandWidth(false);
    h.SetChildForceExpandHeight(false);
    ContentSizeFitter& fit = g.AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    return h;
}

/// One word label: a chip hugging the word, with a strike-through shown once it is found.
// The grid paints its letters itself: the letter colour follows the theme, and letters showing
// the old colour (not lit by a selection or a found word) take the new one.
void FollowLetterColor(CharacterGrid& grid, Color designed) {
    auto& follower = grid.gameObject().AddComponent<theme_setup::ThemeFollower>();
    // The function stored below can outlive the grid, so it holds a Ref and does nothing once that
    // has become null.
    Ref<CharacterGrid> ref(&grid);
    follower.apply = [ref, designed] {
        if (!ref) return;
        // The old colour has to be read before letterColor is overwritten; it is the only way to
        // tell plain letters from lit ones in the loop below.
        const Color before = ref->letterColor;
        ref->letterColor = theme_setup::ColorOf("letter", designed);
        for (const auto& row : ref->characterItems())
            for (const Ref<CharacterGridItem>& item : row) {
                if (!item || !item->characterText) continue;
                Text& text = *item->characterText;
                // Compares RGB without alpha, so a letter that is partly faded still counts as
                // plain and gets the new colour.
                if (!theme_setup::SameRgb(text.color(), before)) continue;
                Color c = ref->letterColor;
                // Keeps the letter's current alpha, so a theme change in the middle of a fade does
                // not make it jump to full opacity.
                c.a = text.color().a;
                text.SetColor(c);
            }
    };
}

// Returns a factory that the word list can call for each label it needs. The lambda captures the
// settings by value because it is stored in the list and runs after the caller's settings may be
// gone; in Build they are a local variable.
Prefab WordItemTemplate(const GameScreenSettings& s) {
    return [s](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("word_list_item");
        theme_setup::Themed(Picture(g, s.wordItemImage, s.wordItemColor), "card");
        Hug(g, s.wordItemPadding.left, s.wordItemPadding.right, s.wordItemPadding.top, s.wordItemPadding.bottom);
        WordListItem& item = g.AddComponent<WordListItem>();
        item.fadeGroup = &g.AddComponent<CanvasGroup>();
        GameObject& word = g.CreateChild("word_text");
        item.wordText = &Words(word, s.wordFont, s.wordFontSize, {"ink", s.wordTextColor});
        GameObject& strike = g.CreateChild("found_indicator");
        // Without this the layout group would treat the strike as a second child, set it beside
        // the word and widen the chip.
        strike.AddComponent<LayoutElement>().SetIgnoreLayout(true);
        RectTransform& r = strike.rect();
        r.SetAnchors({0, 0.5f}, {1, 0.5f});
        r.SetPivot({0.5f, 0.5f});
        // The anchors span the chip's full width, so a negative width delta makes the strike
        // shorter than the chip. With a left padding of 24, a chip 248 wide gets a strike 224
        // wide, and the centred pivot leaves 12 free at each end.
        r.SetSizeDelta({-static_cast<float>(s.wordItemPadding.left), s.foundIndicatorThickness});
        r.SetAnchoredPosition({0, 0});
        Picture(strike, "pill", {"ink", s.foundIndicatorColor});
        strike.SetActive(false);
        item.foundIndicator = &strike;
        return g;
    };
}

}  // namespace

std::string GameScene::TitleOf(const std::string& levelFile) {
    // Drops the folders and the last extension: "levels/x/pets_5x5.json" leaves "pets_5x5".
    const std::string stem = std::filesystem::path(levelFile).stem().string();
    std::u32string letters;
    // A name that is not UTF-8 is shown as it is rather than guessed at.
    if (!utf8::Decode(stem, &letters)) return stem;
    // Stays set across separators and is cleared by the first other character, even one that has
    // no upper case. In "pets_5x5" the digit 5 uses up the word start, so the x after it stays
    // small. Two separators in a row become two spaces.
    bool wordStart = true;
    for (char32_t& c : letters) {
        if (c == U'_' || c == U'-') {
            c = U' ';
            wordStart = true;
        } else if (wordStart) {
            c = utf8::ToUpper(c);
            wordStart = false;
        }
    }
    return utf8::Encode(letters);
}

// Children are created from back to front, from the background to the banner, so keep that order
// when adding an element. The returned parts are references into the tree under parent, which
// holds the objects themselves.
GameScreenParts GameScene::BuildGameScreen(GameObject& parent, const GameScreenSettings& s) {
    GameScreenParts parts;
    GameObject& screen = parent.CreateChild("game_screen");
    Stretch(screen);
    parts.root = &screen;

    GameObject& background = screen.CreateChild("background");
    Stretch(background);
    theme_setup::ThemedPicture(Picture(background, "none", {"background", s.background}), "backgroundPicture");
    theme_setup::ThemedTemplate(background, "backdrop");

    // Header: the board's name and how many words are found.
    GameObject& header = screen.CreateChild("header");
    header.rect().SetAnchors({0, 1}, {1, 1});
    header.rect().SetPivot({0.5f, 1});
    header.rect().SetSizeDelta({0, s.headerHeight});
    header.rect().SetAnchoredPosition({0, 0});
    GameObject& title = Place(header, "title", {0.5f, 1}, {0.5f, 1}, {0, -60}, {1000, s.titleFontSize * 1.3f});
    parts.title = &Words(title, s.titleFont, s.titleFontSize, {"ink", s.ink});
    // The counter starts 1.4 title font sizes below the title's top, while the title box is 1.3
    // high. At the default size of 76 the title ends 158.8 below the header's top and the counter
    // begins at 166.4, which leaves a gap of 7.6.
    GameObject& counter = Place(header, "counter", {0.5f, 1}, {0.5f, 1}, {0, -60 - s.titleFontSize * 1.4f},
                                {1000, s.counterFontSize * 1.3f});
    Color soft = s.ink;
    soft.a *= 0.6f;
    parts.counter = &Words(counter, s.titleFont, s.counterFontSize, {"ink", soft});

    // The play area between the header and what lies under the word list holds both panels; the
    // layout gives the grid the width and the list what its words need.
    GameObject& play = screen.CreateChild("play_area");
    // The offsets keep the play area clear of the header above and of the wordListBottom strip
    // below; by default that is 300 off the top and 40 off the bottom.
    Stretch(play, {0, s.wordListBottom}, {0, -s.headerHeight});
    // Created before the panel so that it lies behind it, and 60 larger so that its soft edge
    // shows around it.
    GameObject& shadow = Place(play, "grid_panel_shadow", {0.5f, 1}, {0.5f, 1}, {0, 0},
                               {s.panelSize + 60, s.panelSize + 60});
    theme_setup::ThemedPicture(Picture(shadow, s.panelShadowImage, {"shadow", Color::FromBytes(60, 50, 120)}), "shadowPicture");
    GameObject& panel = Place(play, "grid_panel", {0.5f, 1}, {0.5f, 1}, {0, 0}, {s.panelSize, s.panelSize});
    theme_setup::Themed(Picture(panel, s.panelImage, s.panelColor), "card");

    GameObject& gridObject = panel.CreateChild("character_grid");
    Stretch(gridObject, {s.panelPadding, s.panelPadding}, {-s.panelPadding, -s.panelPadding});
    CharacterGrid& grid = gridObject.AddComponent<CharacterGrid>();
    grid.maxCellSize = s.maxCellSize;
    grid.letterFont = s.letterFont;
    grid.letterFontSize = s.letterFontSize;
    grid.letterColor = s.letterColor;
    grid.letterHighlightedColor = s.letterHighlightedColor;
    grid.letterOffsetInCell = s.letterOffsetInCell;
    grid.highlightPosition =
        s.highlightBelowLetters ? CharacterGrid::HighlighPosition::BelowLetters : CharacterGrid::HighlighPosition::AboveLetters;
    // ResolveSprite gives null for "none" and for an unknown name, so grid sprites taken from the
    // settings may be null.
    grid.highlightImage = GameScreenSettings::ResolveSprite(s.highlightImage);
    grid.highlightExtraSize = s.highlightExtraSize;
    grid.highlightColors = s.highlightColors;
    grid.outlineImage = GameScreenSettings::ResolveSprite("pill_outline");
    grid.cursorImage = GameScreenSettings::ResolveSprite("ring");
    grid.highlightLetterImage = GameScreenSettings::ResolveSprite(s.highlightLetterImage);
    grid.highlightLetterSize = s.highlightLetterSize;
    grid.highlightLetterColor = s.highlightLetterColor;
    parts.characterGrid = &grid;
    // Comes after grid.letterColor is set, because the follower compares each letter with that
    // field to decide which ones to recolour.
    FollowLetterColor(grid, s.letterColor);

    // The word list on its panel; the cover between them is tinted by the game manager.
    GameObject& listPanel = Place(play, "word_list_panel", {0.5f, 1}, {0.5f, 1}, {0, 0},
                                  {s.wordListWidth, s.wordListHeight});
    theme_setup::Themed(Picture(listPanel, s.wordListPanelImage, s.wordListPanelColor), "card");
    GameObject& cover = listPanel.CreateChild("word_bottom_cover");
    Stretch(cover);
    // White with zero alpha: the cover stays invisible until a colour is set on it.
    parts.wordBottomCover = &Picture(cover, s.coverImage, Color::FromBytes(255, 255, 255, 0));
    GameObject& listObject = listPanel.CreateChild("word_list");
    Stretch(listObject);
    WordList& list = listObject.AddComponent<WordList>();
    // The group sits on the list object, a sibling of the cover, so fading the words leaves the
    // cover and the panel as they are.
    list.wordListOpacityGroup = &listObject.AddComponent<CanvasGroup>();
    // Starts with no size; the fitter added below grows it around the laid-out words from its
    // centre.
    GameObject& container = Place(listObject, "word_list_container", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    WordListLayoutGroup& flow = container.AddComponent<WordListLayoutGroup>();
    flow.spacing = s.wordListSpacing;
    flow.rows = s.wordListRows;
    flow.SetPadding(RectOffset{s.wordListPadding.left, s.wordListPadding.right, s.wordListPadding.top,
                               s.wordListPadding.bottom});
    ContentSizeFitter& fit = container.AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    list.wordListContainer = &container;
    list.wordListItemTemplate = WordItemTemplate(s);
    parts.wordList = &list;

    PlayfieldLayout& layout = play.AddComponent<PlayfieldLayout>();
    layout.gridPanel = &panel;
    layout.gridShadow = &shadow;
    layout.listPanel = &listPanel;
    layout.listContainer = &container;
    layout.grid = &grid;
    // Half of what the panel leaves free of a width of 1080: a panel of 1000 gives a margin of 40.
    // A panel wider than 1080 would give a negative margin, so it is held at 0.
    layout.settings.sideMargin = std::max(0.0f, (1080 - s.panelSize) / 2);
    layout.settings.panelPadding = s.panelPadding;
    layout.settings.maxCellSize = s.maxCellSize;
    layout.settings.listPadding = static_cast<float>(s.wordListSpacing);
    parts.layout = &layout;

    // The label of the selection in progress, over the header's lower edge.
    GameObject& selectedObject = Place(screen, "selected_word", {0.5f, 1}, {0.5f, 0.5f}, {0, -s.selectedWordTop},
                                       {0, s.selectedWordHeight});
    SelectedWord& selected = selectedObject.AddComponent<SelectedWord>();
    GameObject& pill = Place(selectedObject, "selected_word_container", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Shares the height left over by a text line, taken as 1.2 font sizes, between top and bottom.
    // With the defaults, (110 - 76.8) / 2 is 16.6, cut to 16. A font too large for the height gets
    // no padding instead of a negative one.
    const int vertical = std::max(0, static_cast<int>((s.selectedWordHeight - s.selectedWordFontSize * 1.2f) / 2));
    Hug(pill, s.selectedWordPadding, s.selectedWordPadding, vertical, vertical);
    selected.selectedWordBkgImage = &Picture(pill, s.selectedWordImage, Color::White());
    GameObject& selectedText = pill.CreateChild("selected_word_text");
    selected.selectedWordText = &Words(selectedText, s.selectedWordFont, s.selectedWordFontSize, s.selectedWordTextColor);
    selected.selectedWordContainer = &pill;
    // Only the pill is hidden. The SelectedWord component sits on its parent, which stays active,
    // and reaches the pill through selectedWordContainer to show it.
    pill.SetActive(false);
    grid.selectedWord = &selected;
    parts.selectedWord = &selected;
    layout.overGrid.push_back(&selectedObject);

    // Shown over the grid once every word is found.
    GameObject& banner = Place(screen, "complete_banner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Hug(banner, 70, 70, 30, 30);
    Picture(banner, "pill", s.completeColor);
    banner.AddComponent<Shadow>().SetEffectDistance({0, -8});
    GameObject& bannerText = banner.CreateChild("complete_text");
    Words(bannerText, s.titleFont, s.completeFontSize, Color::White()).SetText(s.completeText);
    banner.SetActive(false);
    parts.completeBanner = &banner;
    // The banner and the selection label are children of the screen, not of the play area, so the
    // layout learns of them through this list.
    layout.overGrid.push_back(&banner);
    return parts;
}

GameManager& GameScene::AddGameManager(GameObject& managerObject, const GameScreenParts& parts) {
    GameManager& manager = managerObject.AddComponent<GameManager>();
    manager.characterGrid = parts.characterGrid;
    manager.wordList = parts.wordList;
    manager.m_ImageWordBottomCover = parts.wordBottomCover;
    // The cover's colours follow the theme (a dark theme gives deep tints, not bright ones).
    auto& follower = managerObject.AddComponent<theme_setup::ThemeFollower>();
    // As in FollowLetterColor, the Ref lets the stored function do nothing once the manager is
    // gone.
    Ref<GameManager> gm(&manager);
    follower.apply = [gm] {
        if (gm) gm->SetWordBottomCoverColors(theme_setup::PaletteOf("wordCover"));
    };
    return manager;
}

void GameScene::Build(Scene& scene, const std::string& contentDir, const std::string& levelFile, bool autoplay) {
    TextSize::ApplySaved();  // the player's text size, as on the game's own board
    const GameScreenSettings settings = GameScreenSettings::Load(contentDir);
    GameObject& root = scene.CreateRoot("Canvas");
    GameCanvas(root);
    const GameScreenParts parts = BuildGameScreen(root, settings);

    SoundContent::LoadSoundManager(contentDir, scene.CreateRoot("sound_manager").AddComponent<SoundManager>());
    GameObject& managerObject = scene.CreateRoot("game_manager");
    GameManager& manager = AddGameManager(managerObject, parts);

    // Only the default board is looked up under contentDir; a level file given by the caller is
    // used as it stands, so a relative path is not joined to the content folder.
    const std::string file = levelFile.empty() ? contentDir + "/" + kDefaultLevel : levelFile;
    parts.title->SetText(TitleOf(file));
    LevelPreview& preview = managerObject.AddComponent<LevelPreview>();
    preview.levelFile = file;
    preview.gameManager = &manager;
    preview.title = parts.title;
    preview.counter = parts.counter;
    preview.completeBanner = parts.completeBanner;

    // The auto player is given just the grid, and is not added at all in a normal run.
    if (autoplay) managerObject.AddComponent<AutoPlayer>().characterGrid = parts.characterGrid;
}

}  // namespace lg
