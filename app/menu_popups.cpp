/*
 * Builds the popup windows of the menus and the game as object trees under one canvas and returns
 * references to them. Build calls a builder for each popup. The builder creates a root, has
 * PopupCard lay down backdrop, panel and card, adds the popup component, passes it to Animate,
 * fills the card, stores the parts in the component's fields and registers the popup under its id.
 * PopupCard has to run before Animate, which looks up the panel it makes. Lines are measured from
 * the card's top edge but pill buttons from its middle, so a new card height shifts the two
 * against each other.
 */
#include "app/menu_popups.h"

#include <algorithm>
#include <cmath>

#include "app/menu_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/platform/application.h"
#include "src/game/game_manager.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/ui/card_fitter.h"
#include "src/screens/bonus_words_popup.h"
#include "src/screens/category_menu_popup.h"
#include "src/ui/popup_manager.h"
#include "engine/ui/input_field.h"
#include "src/screens/settings_popup.h"
#include "src/ui/text_size.h"
#include "src/ui/toggle_slider.h"
#include "src/ui/toggle_slider_handle.h"
#include "src/screens/unlock_category_popup.h"

namespace lg {
namespace {

using namespace menu_parts;

// The pale face behind dark ink: second-choice buttons, letter cells, the text size buttons and
// the track of a switch.
constexpr Color kLight = Color::FromBytes(240, 241, 250);
constexpr Color kLetterHintColor = Color::FromBytes(218, 52, 0);
// White labels sit on these fills, so each is deep enough to carry them.
constexpr Color kCasualColor = Color::FromBytes(29, 129, 119);
constexpr Color kContinueCasualColor = Color::FromBytes(169, 101, 0);
constexpr Color kShortOfCoinsColor = Color::FromBytes(161, 103, 16);
constexpr Color kBoardFailedColor = Color::FromBytes(226, 33, 79);
constexpr Color kBonusColor = Color::FromBytes(138, 88, 0);
/// Captions are a softer ink that still reads as text.
constexpr float kCaptionAlpha = 0.75f;

/// The popup's shared settings: how it comes in, its zoom panel.
void Animate(Popup& popup, GameObject& root, const MenuSettings& m) {
    // The timing and curve come from the menu settings, so every popup built here moves alike and
    // is tuned in one place.
    popup.animType = m.popupAnimType;
    popup.animDuration = m.popupAnimDuration;
    popup.animCurve = m.popupAnimCurve;
    // PanelOf takes the child named "panel" without testing for it, so PopupCard must already have
    // run on this root. The backdrop is drawn on the root itself, so zooming the panel alone
    // leaves the backdrop at its full size.
    popup.animContainer = &PanelOf(root);
}

// Places one line of text by its middle, measured from the card's top edge, so y is negative and a
// larger drop means lower on the card. The default width of 780 leaves 40 free on each side of an
// 860 card. The Text is returned so that a popup can keep it and change its words later.
Text& Line(GameObject& card, const char* name, float y, int size, Color color, const Label& text, const MenuSettings& m,
           float width = 780) {
    // Tall enough for the line at the largest text size; centred, so a normal line sits as before.
    GameObject& g = Place(card, name, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {width, size * 1.8f});
    return Shrinking(Words(g, m.font, size, color, text));
}

/// A reward chip: an icon and "+25".
GameObject& RewardChip(GameObject& parent, const char* name, float x, bool key, Text** amount, const MenuSettings& m) {
    // The chip is centred on x from the middle of its parent. Two chips at -160 and 160, each 300
    // wide, span -310 to 310 with a gap of 20 between them.
    GameObject& chip = Place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {300, 116});
    Picture(chip, "pill", {"background", Color::FromBytes(255, 244, 230)});
    // Both icons use the same slot: 84 wide and centred 62 from the left edge, so they end at 104.
    // The amount starts at 116 and ends at 286, inside the 300 of the chip. A wider icon needs the
    // amount moved as well.
    if (key) Key(chip, m, {0, 0.5f}, {62, 0}, 84);
    else Coin(chip, m, {0, 0.5f}, {62, 0}, 84);
    GameObject& text = Place(chip, "amount", {0, 0.5f}, {0, 0.5f}, {116, 0}, {170, 100});
    *amount = &Words(text, m.font, 60, {"ink", m.ink}, "+0", TextAnchor::MiddleLeft);
    return chip;
}

// Lays out the end-of-level card from two sides: title, rewards, caption and time hang from the
// top, while the buttons sit in a block fixed to the bottom. Several parts share a place because
// they are alternatives, and the popup component receives a reference to each so that it can
// switch between them.
Ref<LevelCompletedPopup> BuildLevelCompleted(GameObject& canvas, PopupManager& popups, const MenuSettings& m,
                                             const GameScreenSettings& s) {
    GameObject& root = canvas.CreateChild("level_completed");
    const Vec2 size{880, 1180};
    const Card c = PopupCard(root, texts::kWellDone, size, s.completeColor, m);
    LevelCompletedPopup& p = root.AddComponent<LevelCompletedPopup>();
    Animate(p, root, m);
    // The level's end is a choice: the back key takes the player to the levels, as the button does.
    p.canAndroidBackClosePopup = true;
    p.titleText = &Line(*c.card, "title", -180, 72, m.ink, texts::kLevelComplete, m);

    // One row holds both chips, so hiding the row hides both rewards at once, while each chip can
    // still be hidden by itself.
    GameObject& rewards = Place(*c.card, "rewards", {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {700, 130});
    p.rewardsContainer = &rewards;
    Text* coins = nullptr;
    Text* keys = nullptr;
    p.coinRewardContainer = &RewardChip(rewards, "coin_reward", -160, false, &coins, m);
    p.keyRewardContainer = &RewardChip(rewards, "key_reward", 160, true, &keys, m);
    p.coinRewardAmountText = coins;
    p.keyRewardAmountText = keys;

    p.captionText = &Line(*c.card, "reward_caption", -430, 38, Soft(m.ink, kCaptionAlpha), "", m);
    p.timeText = &Line(*c.card, "time", -505, 44, m.ink, "", m);
    // Stands at the same height as the rewards row, -330 from the top, and is created after it.
    // The two are meant as alternatives: with both active the badge would cover the middle of the
    // row.
    GameObject& badge = Place(*c.card, "no_reward_badge", {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {124, 124});
    Picture(badge, "circle", m.good);
    Check(badge, {0.5f, 0.5f}, {0, 0}, 84, Color::White());
    p.noRewardBadge = &badge;

    GameObject& again = Place(*c.card, "play_again_button", {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {10, 10});
    p.playAgainButton = &again;

    // The block is 720 tall and stands on the card's bottom edge, so its middle is 360 above that
    // edge. A button at y 190 is therefore 550 above the bottom of the card, or 630 below the top
    // of the 1180 card. Its upper edge at 560 just clears the time line, which ends near 545.
    GameObject& buttons = Place(*c.card, "buttons", {0.5f, 0}, {0.5f, 0}, {0, 0}, {size.x, 720});
    // Share sits at the foot; its link, once copied, shows between it and the buttons above.
    p.shareButton = &PillButton(buttons, "share_button", texts::kShareBoard, {0, -260}, {520, 110}, kLight, m.ink, m, 46);
    // Line measures from the top of its parent, here the buttons block and not the card: 720 - 488
    // puts the link 232 above the card's bottom. The share button below ends at 155 and the levels
    // button above starts at 310, so the link has that gap to itself.
    p.shareText = &Line(buttons, "share_text", -488, 28, m.ink, "", m, 820);
    // The next-level button and the next-category button below are both centred at y 190, so only
    // one of them may be active at a time. Moving one means moving the other.
    p.nextLevelButton = &PillButton(buttons, "next_button", texts::kNext, {0, 190}, {620, 140}, s.completeColor, Color::White(), m, 60);
    Text* nextTheme = nullptr;
    p.openNextThemeButton =
        &PillButton(buttons, "next_category_button", texts::kUnlockNext, {0, 190}, {680, 140}, m.good, Color::White(), m, 52, &nextTheme);
    p.nextThemeText = nextTheme;
    Text* backLabel = nullptr;
    p.backToCategoriesButton =
        &PillButton(buttons, "levels_button", texts::kLevels, {0, 20}, {620, 140}, kLight, m.ink, m, 60, &backLabel);
    p.backButtonText = backLabel;
    popups.Register(LevelCompletedPopupData::kId, p);
    return &p;
}

// Builds the letter hint popup. No letter buttons are made here: the popup gets an empty grid and
// a function that makes one button, together with the row and column figures it needs to size the
// card.
Ref<HighlightLetterPopup> BuildLetterPicker(GameObject& canvas, PopupManager& popups, const MenuSettings& m,
                                            const GameScreenSettings& s) {
    constexpr int kColumns = 6;
    constexpr float kCell = 120;
    constexpr float kSpacing = 16;
    constexpr int kRows = 5;
    constexpr float kCardHeight = 1240;
    GameObject& root = canvas.CreateChild("choose_highlight_letter");
    const Card c = PopupCard(root, texts::kLetterHint, {900, kCardHeight}, kLetterHintColor, m);
    HighlightLetterPopup& p = root.AddComponent<HighlightLetterPopup>();
    Animate(p, root, m);
    Line(*c.card, "title", -160, 64, m.ink, texts::kPickALetter, m);
    Line(*c.card, "caption", -235, 38, Soft(m.ink, kCaptionAlpha), texts::kPickCaption, m);

    // Six cells and five gaps give 6 * 120 + 5 * 16 = 800, which leaves 50 on each side of the 900
    // card. Five rows give 5 * 120 + 4 * 16 = 664, so the full grid runs from 300 to 964 below the
    // card's top.
    const float gridWidth = kColumns * kCell + (kColumns - 1) * kSpacing;
    GameObject& container = Place(*c.card, "letter_buttons", {0.5f, 1}, {0.5f, 1}, {0, -300},
                                  {gridWidth, kRows * kCell + (kRows - 1) * kSpacing});
    GridLayoutGroup& grid = container.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({kCell, kCell});
    grid.SetSpacing({kSpacing, kSpacing});
    // Fixing the column count keeps the rows predictable: 26 letters fill four rows of six and put
    // two in a fifth. The same kColumns goes to the popup below, and the two must agree or the
    // card would be sized for the wrong number of rows.
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(kColumns);
    grid.SetChildAlignment(TextAnchor::UpperCenter);
    p.letterButtonContainer = &container;
    // This function is stored in the popup and called after this builder has returned, so it
    // captures both settings by value. Capturing the references instead would tie each later call
    // to the lifetime of the caller's settings.
    p.letterButtonTemplate = [s, m](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("letter_button");
        g.rect().SetSizeDelta({kCell, kCell});
        Picture(g, "round", {"button", kLight}, true);
        SoundingButton(g);
        HighlightLetterButton& item = g.AddComponent<HighlightLetterButton>();
        GameObject& text = g.CreateChild("letter_text");
        Stretch(text);
        item.letterText = &Words(text, s.letterFont, 64, {"ink", m.ink});
        return g;
    };
    // Takes the place of the grid when there is no letter to offer. It starts hidden and the popup
    // holds the reference that can bring it up.
    GameObject& none = Place(*c.card, "no_letters", {0.5f, 1}, {0.5f, 0.5f}, {0, -560}, {800, 200});
    Words(none, m.font, 48, {"ink", m.ink}, texts::kEveryLetterLit);
    none.SetActive(false);
    p.noLettersToShow = &none;
    p.cancelButton = &PillButton(*c.card, "cancel_button", texts::kCancel, {0, -500}, {600, 130}, kLight, m.ink, m);
    // The card is as tall as its rows of letters; the panel follows, so a short window scales
    // a shorter card down less.
    CardFitter& fit = c.card->AddComponent<CardFitter>();
    // The panel, the shadow and the grid's container were given sizes of their own and do not
    // follow the card by stretching. Each must be listed here, or it would keep the size of the
    // full five-row card.
    fit.alsoResize.push_back(&PanelOf(root));
    fit.alsoResize.push_back(&c.shadow->rect());
    fit.alsoResize.push_back(&container.rect());
    // The cancel button was placed for the full height of 1240, where its lower edge is 1185 below
    // the top. A card one row shorter is only 1104 tall and would end above that edge, so the
    // button has to be held to the bottom.
    fit.keepToBottom.push_back(&p.cancelButton->gameObject().rect());
    p.cardFitter = &fit;
    p.columns = kColumns;
    p.designedRows = kRows;
    p.leastRows = 3;  // "Every letter is lit already" sits where the third row would
    // One row more or less changes the height by a cell and its gap, 120 + 16 = 136.
    p.rowHeight = kCell + kSpacing;
    popups.Register(HighlightLetterPopupData::kId, p);
    return &p;
}

/// A note with a title, a line under it, a picture and OK (closes it with the action "ok").
Popup& Note(GameObject& canvas, PopupManager& popups, const char* id, const Label& ribbon, Color color,
            const Label& title, const Label& caption, const MenuSettings& m, GameObject** cardOut) {
    // The id serves as the object's name and, further down, as the key the popup is registered
    // under.
    GameObject& root = canvas.CreateChild(id);
    // The same colour fills the ribbon and the OK button, and both carry white words, so callers
    // must pass a fill dark enough for white.
    const Card c = PopupCard(root, ribbon, {860, 760}, color, m);
    Popup& p = root.AddComponent<Popup>();
    Animate(p, root, m);
    // The title ends about 228 below the top and the caption starts near 416. The caller draws its
    // picture in that gap through cardOut: at -310 and 130 tall it covers 245 to 375.
    Line(*c.card, "title", -170, 64, m.ink, title, m);
    Line(*c.card, "caption", -450, 38, Soft(m.ink, kCaptionAlpha), caption, m);
    Button& ok = PillButton(*c.card, "ok_button", texts::kOk, {0, -250}, {600, 130}, color, Color::White(), m);
    Ref<Popup> self(&p);
    // The listener keeps its own Ref, not the local reference, and tests it on each click, so a
    // click with no popup behind the Ref does nothing.
    ok.onClick().AddListener([self] {
        if (self) self->HideWithAction("ok");
    });
    popups.Register(id, p);
    *cardOut = c.card.get();
    return p;
}

/// A question with a way on and a way back: "ok" closes it not cancelled, the other button (and the
/// back key) cancelled.
Popup& Confirm(GameObject& canvas, PopupManager& popups, const char* id, const Label& ribbon, Color color,
               const Label& title, const Label& caption, const Label& yes, const Label& no,
               const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(id);
    // Sized to its two lines and two buttons (placed from the card's middle).
    const Card c = PopupCard(root, ribbon, {860, 720}, color, m);
    Popup& p = root.AddComponent<Popup>();
    Animate(p, root, m);
    p.canAndroidBackClosePopup = true;
    Line(*c.card, "title", -170, 60, m.ink, title, m);
    Line(*c.card, "caption", -260, 40, Soft(m.ink, kCaptionAlpha), caption, m);
    // The card is 720 tall, so its middle is 360 below the top. The two buttons sit 400 and 560
    // below the top, under the caption that ends at 296, and 95 stays free beneath them.
    Button& ok = PillButton(*c.card, "ok_button", yes, {0, -40}, {600, 130}, color, Color::White(), m);
    Button& back = PillButton(*c.card, "cancel_button", no, {0, -200}, {600, 130}, kLight, m.ink, m);
    Ref<Popup> self(&p);
    ok.onClick().AddListener([self] {
        if (self) self->HideWithAction("ok");
    });
    // Hide(true) reports the popup as cancelled, whereas the button above closes it with the
    // action "ok". Whoever opened the question tells the answers apart by this, so the two calls
    // must not be swapped.
    back.onClick().AddListener([self] {
        if (self) self->Hide(true);
    });
    popups.Register(id, p);
    return p;
}

/// A label and an on/off switch in one row of the settings card.
ToggleSlider& SwitchRow(GameObject& card, const char* name, const Label& label, float y, const MenuSettings& m) {
    // The 480 label and the 200 switch fill 680 of the 700 row, so a wider switch has to take its
    // room from the label.
    GameObject& row = Place(card, name, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {700, 120});
    // As wide as the switch leaves, so a larger text size has room before it gives way.
    GameObject& text = Place(row, "label", {0, 0.5f}, {0, 0.5f}, {0, 0}, {480, 120});
    Shrinking(Words(text, m.font, 58, m.ink, label, TextAnchor::MiddleLeft));
    GameObject& track = Place(row, "switch", {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 96});
    Image& trackImage = Picture(track, "pill", {"button", kLight}, true);
    (void)trackImage;
    ToggleSlider& slider = track.AddComponent<ToggleSlider>();
    // The area is the track's width less its height, 200 - 96 = 104. With the centre of the handle
    // at either end of it, 52 from the middle, the 80 handle reaches 92 of the track's 100,
    // leaving 8 free, the same as above and below it.
    GameObject& area = Place(track, "slide_area", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200 - 96, 10});
    GameObject& on = Place(track, "on", {0, 0.5f}, {0, 0.5f}, {22, 0}, {70, 60});
    Text& onText = Shrinking(Words(on, m.font, 34, m.good, texts::kSwitchOn, TextAnchor::MiddleLeft));
    // The fill green is too dark to read on the dark theme's track: the label has a slot of its own.
    theme_setup::Themed(onText, "positive", false);
    GameObject& off = Place(track, "off", {1, 0.5f}, {1, 0.5f}, {-18, 0}, {76, 60});
    Text& offText = Shrinking(Words(off, m.font, 34, Soft(m.ink, 0.5f), texts::kSwitchOff, TextAnchor::MiddleRight));
    // Created after the two words so that it draws over them. The words lie at opposite ends of
    // the track, and the handle covers the one at the end where it rests.
    GameObject& handle = Place(track, "handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    Image& handleImage = Picture(handle, "circle", m.good, true);
    handle.AddComponent<ToggleSliderHandle>();
    slider.handle = &handle.rect();
    slider.handleSlideArea = &area.rect();
    slider.handleAnimSpeed = 0.18f;
    slider.handleColorGraphic = &handleImage;
    slider.handleOnColor = m.good;
    slider.handleOffColor = Color::FromBytes(176, 178, 200);
    slider.onText = &onText;
    slider.offText = &offText;
    return slider;
}

/// The settings card's text size: a row like a switch's, its label and three round buttons, each
/// an "A" drawn at its size, smallest first.
constexpr float kTextSizeRows = 130;
// Adds the row to the card and appends one button and one mark for each level to the popup's two
// lists. Position i in both lists stands for text size level i, so the loop order must stay that
// of TextSize::Level.
void TextSizeRow(GameObject& card, float y, SettingsPopup& p, const MenuSettings& m) {
    constexpr float kButton = 104;
    constexpr float kPitch = 124;
    GameObject& row = Place(card, "text_size", {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {700, 120});
    // The label gets what the buttons leave. With three levels that is 700 - 3 * 124 = 328, while
    // the first button starts at 348.
    GameObject& label = Place(row, "label", {0, 0.5f}, {0, 0.5f}, {0, 0}, {700 - TextSize::kLevelCount * kPitch, 120});
    Shrinking(Words(label, m.font, 58, {"ink", m.ink}, texts::kTextSize, TextAnchor::MiddleLeft));
    for (int i = 0; i < TextSize::kLevelCount; ++i) {
        // Counted back from the row's right edge, so the last button always ends flush with it.
        // With three levels the centres are at -300, -176 and -52, which leaves 20 between buttons
        // 104 wide.
        const float x = -kButton / 2 - static_cast<float>(TextSize::kLevelCount - 1 - i) * kPitch;
        Button& b = RoundButton(row, "text_size_button", {1, 0.5f}, {x, 0}, kButton, kLight, m);
        // Each shows the size it gives, whatever size is chosen.
        const int letter = static_cast<int>(std::lround(44 * TextSize::ScaleOf(static_cast<TextSize::Level>(i))));
        // Draws the letter at a size already multiplied by its own level's scale. Following the
        // chosen text size as well would scale it twice and make the samples change with each
        // choice, so that is turned off.
        auto glyph = [&](GameObject& parent, Color ink) {
            GameObject& g = parent.CreateChild("label");
            Stretch(g);
            Words(g, m.font, letter, ink, "A").SetFollowsTextSize(false);
        };
        glyph(FaceOf(b), m.ink);
        // The chosen size wears the accent over the plain face.
        GameObject& mark = b.gameObject().CreateChild("chosen");
        // The mark stretches over the whole button and is created after the face, so it hides the
        // face together with its letter. That is why it needs a second, white letter of its own.
        Stretch(mark);
        Picture(mark, "circle", m.accent);
        glyph(mark, Color::White());
        mark.SetActive(false);
        p.textSizeButtons.push_back(&b);
        p.textSizeMarks.push_back(&mark);
    }
}

// Builds the list of bonus words as one wrapped text block instead of an object for each word. The
// block starts 220 below the card's top and is 420 tall, ending at 640, and the coin line starts
// just under it at about 654.
Ref<BonusWordsPopup> BuildBonusWords(GameObject& canvas, PopupManager& popups, const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(GameManager::kBonusWordsPopupId);
    const Card c = PopupCard(root, texts::kBonusWords, {860, 1000}, kBonusColor, m);
    BonusWordsPopup& p = root.AddComponent<BonusWordsPopup>();
    Animate(p, root, m);
    p.countText = &Line(*c.card, "count", -160, 56, m.ink, "0 found", m);
    GameObject& list = Place(*c.card, "words", {0.5f, 1}, {0.5f, 1}, {0, -220}, {760, 420});
    Text& words = Words(list, m.font, 44, {"ink", m.ink}, "", TextAnchor::UpperCenter);
    words.SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    p.wordsText = &words;
    p.coinText = &Line(*c.card, "coin", -690, 40, Soft(m.ink, kCaptionAlpha), "", m);
    // Buttons are placed from the card's centre, lines from its top.
    p.closeButton = &PillButton(*c.card, "done_button", texts::kDone, {0, 500 - 860}, {600, 130}, kBonusColor, Color::White(), m);
    popups.Register(GameManager::kBonusWordsPopupId, p);
    return &p;
}

// Builds the settings card from the top down at fixed distances. Rows down to the language row
// have constant offsets, and the buttons below them are shifted by the height of the optional and
// added rows.
Ref<SettingsPopup> BuildSettings(GameObject& canvas, PopupManager& popups, const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(MenuPopups::kSettingsId);
    // Sized to its rows: six switches, the text size, the line said when there is no sound device, the two
    // buttons that move progress between devices and two more; a platform that can switch to
    // fullscreen gets a button for it and a card one button taller.
    const bool fullscreen = Application::CanToggleFullscreen();
    // The language row sits under the text size and pushes the buttons down.
    constexpr float kLanguageRow = 130;
    // Without a fullscreen button this is 130 + 130 = 260 and the card is 1840 tall; with one it
    // is 440 and the card is 2020 tall. A new row above the buttons must be added here, so that
    // the card grows and the buttons move down by the same amount.
    const float extra = (fullscreen ? 180 : 0) + kTextSizeRows + kLanguageRow;
    const float H = 1580 + extra;
    const Card c = PopupCard(root, texts::kSettings, {860, H}, m.accent, m);
    SettingsPopup& p = root.AddComponent<SettingsPopup>();
    Animate(p, root, m);
    p.developerPageUrl = m.developerPageUrl;
    p.musicToggle = &SwitchRow(*c.card, "music", texts::kMusic, -180, m);
    p.soundToggle = &SwitchRow(*c.card, "sound", texts::kSounds, -310, m);
    // The rows are 130 apart, but the next one is 160 below this switch to make room for the note.
    // The space stays reserved while the note is hidden, so showing it moves nothing.
    p.noAudioNote = &Line(*c.card, "no_audio_note", -385, 36, Soft(m.ink, kCaptionAlpha),
                          texts::kNoSoundDevice, m).gameObject();
    p.noAudioNote->SetActive(false);
    p.darkThemeToggle = &SwitchRow(*c.card, "dark_theme", texts::kDarkTheme, -470, m);
    p.reduceMotionToggle = &SwitchRow(*c.card, "reduce_motion", texts::kReduceMotion, -600, m);
    p.showTimerToggle = &SwitchRow(*c.card, "show_timer", texts::kShowTime, -730, m);
    p.outlinedMarksToggle = &SwitchRow(*c.card, "outlined_marks", texts::kOutlinedMarks, -860, m);
    TextSizeRow(*c.card, -990, p, m);
    {
        GameObject& row = Place(*c.card, "language", {0.5f, 1}, {0.5f, 0.5f}, {0, -990 - kTextSizeRows}, {700, 120});
        GameObject& text = Place(row, "label", {0, 0.5f}, {0, 0.5f}, {0, 0}, {360, 120});
        Shrinking(Words(text, m.font, 58, m.ink, texts::kLanguage, TextAnchor::MiddleLeft));
        Text* name = nullptr;
        // The label starts as the name of the current language, and its Text is kept so that the
        // name can be changed later. Centred at 190 with a width of 320, the button runs from 30
        // to 350 and ends flush with the 700 row; the label ends at 10.
        p.languageButton = &PillButton(row, "language_button", TextTable::Current().name, {190, 0}, {320, 104}, kLight,
                                       m.ink, m, 46, &name);
        p.languageButton->gameObject().rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        p.languageText = name;
    }
    if (fullscreen) {
        Text* label = nullptr;
        // H / 2 - n turns a distance n from the card's top into an offset from its middle, the
        // point pill buttons are placed from. This button is 1020 + 260 = 1280 below the top, and
        // the next one moves from 1260 to 1440 to make way.
        p.fullscreenButton = &PillButton(*c.card, "fullscreen_button", texts::kFullscreen,
                                         {0, H / 2 - 1020 - kTextSizeRows - kLanguageRow}, {600, 130}, kLight, m.ink, m, 56,
                                         &label);
        p.fullscreenText = label;
    }
    // Moving progress: the old device asks for a code, the new one takes it.
    p.moveProgressButton = &PillButton(*c.card, "move_progress_button", texts::kMoveProgress,
                                       {0, H / 2 - 1000 - extra}, {760, 120}, kLight, m.ink, m, 42);
    p.haveCodeButton = &PillButton(*c.card, "have_code_button", texts::kHaveACode, {0, H / 2 - 1140 - extra},
                                   {600, 120}, kLight, m.ink, m, 48);
    p.moreGamesButton = &PillButton(*c.card, "more_games_button", texts::kMoreGames, {0, H / 2 - 1290 - extra}, {600, 130},
                                    kLight, m.ink, m);
    // Its centre is 1450 + extra below the top and the card is 1580 + extra tall, so the lower
    // edge keeps 65 from the bottom with or without the fullscreen button.
    p.closeButton = &PillButton(*c.card, "done_button", texts::kDone, {0, H / 2 - 1450 - extra}, {600, 130}, m.accent,
                                Color::White(), m);
    popups.Register(MenuPopups::kSettingsId, p);
    return &p;
}

/// The transfer code entry: a line of help, the field, texts::kMoveHere and "Cancel".
void BuildTransferCode(GameObject& canvas, PopupManager& popups, const MenuSettings& m, PopupsBuilt& b) {
    // This builder fills three members of the result itself instead of returning a reference,
    // because the field and its button are needed outside along with the popup.
    GameObject& root = canvas.CreateChild(MenuPopups::kTransferCodeId);
    const Card c = PopupCard(root, texts::kTransferCode, {860, 820}, m.accent, m);
    Popup& p = root.AddComponent<Popup>();
    Animate(p, root, m);
    Line(*c.card, "caption", -160, 40, Soft(m.ink, kCaptionAlpha), texts::kTypeTheCode, m);
    GameObject& entry = Place(*c.card, "transfer_code_field", {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {700, 120});
    Picture(entry, "pill", Soft(m.accent, 0.14f), true);
    InputField& field = entry.AddComponent<InputField>();
    // The sample code in the placeholder is 14 characters long with its dashes, so the limit
    // leaves six to spare for stray spaces or separators.
    field.SetCharacterLimit(20);
    GameObject& typed = entry.CreateChild("text");
    Stretch(typed, {28, 0}, {-28, 0});
    Text& typedText = Words(typed, m.font, 54, {"ink", m.ink}, "");
    // Typed text has to appear exactly as entered, so anything in it that looks like markup is
    // shown and not interpreted.
    typedText.SetSupportRichText(false);
    field.SetTextComponent(&typedText);
    // Uses the same 28 insets as the typed text, so the sample and the entry occupy the same area
    // of the field.
    GameObject& hint = entry.CreateChild("placeholder");
    Stretch(hint, {28, 0}, {-28, 0});
    // Dim, but readable against the pale field (the contrast rule of every text).
    field.SetPlaceholder(&Words(hint, m.font, 50, {"ink", Soft(m.ink, 0.72f)}, "ABCD-EFGH-JKLM"));
    Button& ok = PillButton(*c.card, "move_here_button", texts::kMoveHere, {0, -110}, {600, 130}, m.accent, Color::White(), m);
    Button& cancel = PillButton(*c.card, "cancel_button", texts::kCancel, {0, -270}, {600, 120}, kLight, m.ink, m);
    Ref<Popup> self(&p);
    cancel.onClick().AddListener([self] {
        if (self) self->Hide(true);
    });
    popups.Register(MenuPopups::kTransferCodeId, p);
    b.transferCode = &p;
    b.transferCodeField = &field;
    // The button gets no listener here. It leaves with the field so that the code receiving
    // PopupsBuilt can read the entry and decide when to close the popup.
    b.transferCodeOk = &ok;
}

Ref<CategoryMenuPopup> BuildCategoryMenu(GameObject& canvas, PopupManager& popups, const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(CategoryMenuPopupData::kId);
    constexpr float H = 1080;
    const Vec2 size{900, H};
    const Card c = PopupCard(root, "", size, m.accent, m);
    CategoryMenuPopup& p = root.AddComponent<CategoryMenuPopup>();
    Animate(p, root, m);
    // The ribbon is built without words and handed over as the popup's title and header, so a
    // single popup can take the name and colour of whichever category is opened.
    p.titleText = c.ribbonText;
    p.headerImage = c.ribbon;
    Line(*c.card, "levels_caption", -150, 40, Soft(m.ink, kCaptionAlpha), texts::kLevelsCaption, m);
    Text* play = nullptr;
    p.playButton = &PillButton(*c.card, "play_button", texts::kPlay, {0, H / 2 - 250}, {700, 130}, m.accent, Color::White(), m,
                               54, &play);
    p.playText = play;
    p.levelsButton = &PillButton(*c.card, "levels_button", texts::kAllLevels, {0, H / 2 - 410}, {700, 130}, kLight, m.ink, m);
    Line(*c.card, "casual_caption", -540, 40, Soft(m.ink, kCaptionAlpha), texts::kCasualBoard, m);
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -180.0f : 180.0f;
        // Integer division gives the row and the remainder gives the column: i = 3 lands at x 180
        // and y 540 - 650 - 146 = -256. Columns 340 wide at -180 and 180 span 700, the width of
        // the buttons above.
        const float y = H / 2 - 650 - static_cast<float>(i / 2) * 146;
        Text* label = nullptr;
        // The label is left blank for the popup to fill. Buttons and texts are appended together,
        // so the same index in both lists means the same difficulty.
        p.difficultyButtons.push_back(&PillButton(*c.card, "difficulty_button", "", {x, y}, {340, 124}, kCasualColor,
                                                  Color::White(), m, 48, &label));
        p.difficultyTexts.push_back(label);
    }
    p.continueCasualButton =
        &PillButton(*c.card, "continue_casual_button", texts::kContinueBoard, {0, H / 2 - 960}, {700, 124},
                    kContinueCasualColor, Color::White(), m, 50);
    // Without a board to continue, its row goes and the card with it.
    CardFitter& fit = c.card->AddComponent<CardFitter>();
    fit.alsoResize.push_back(&PanelOf(root));
    fit.alsoResize.push_back(&c.shadow->rect());
    p.cardFitter = &fit;
    // The distance from the last difficulty row to this one differs, but a row's pitch here is
    // 146, and taking that off leaves a card of 1080 - 146 = 934. The last difficulty buttons end
    // at 858, so 76 stays free below them.
    p.continueRowHeight = 146;
    // Share sits in the card's top corner, clear of the rows the card fits to; its link shows under
    // the ribbon once copied.
    p.shareButton = &PillButton(*c.card, "share_button", texts::kShare, {-300, 0}, {200, 84}, kLight, m.ink, m, 36);
    // PillButton anchors to the card's middle, which would tie this button to a point that depends
    // on the card's height. It is anchored to the top edge instead, and the position is set
    // afterwards because it is measured from the new anchor.
    p.shareButton->gameObject().rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    p.shareButton->gameObject().rect().SetAnchoredPosition({-300, -64});
    p.shareText = &Line(*c.card, "share_text", -100, 24, m.ink, "", m, 860);
    p.shareText->gameObject().SetActive(false);
    // Centred 40 inside the corner with a radius of 48, so the disc reaches 8 past the card's top
    // and right edges.
    Button& close = RoundButton(*c.card, "close_button", {1, 1}, {-40, -40}, 96, Color::White(), m);
    // A light button face, so its ink cross shows in every theme.
    theme_setup::Themed(*FaceOf(close).GetComponent<Image>(), "button");
    // Two bars turned 45 degrees either way cross in the middle. They are children of the button's
    // object made after its face, so they draw on top of it.
    for (int i = 0; i < 2; ++i) {
        GameObject& bar = Place(close.gameObject(), "x", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 12});
        bar.rect().SetLocalRotation(i == 0 ? 45.0f : -45.0f);
        Picture(bar, "pill", {"ink", m.ink});
    }
    p.closeButton = &close;
    popups.Register(CategoryMenuPopupData::kId, p);
    return &p;
}

// Builds the card that offers a locked category for a price in coins or keys. The same card serves
// both currencies, and the popup component receives each part that changes with the category.
Ref<UnlockCategoryPopup> BuildUnlock(GameObject& canvas, PopupManager& popups, const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(UnlockCategoryPopupData::kId);
    const Card c = PopupCard(root, "", {860, 940}, m.accent, m);
    UnlockCategoryPopup& p = root.AddComponent<UnlockCategoryPopup>();
    Animate(p, root, m);
    p.titleText = c.ribbonText;
    p.headerImage = c.ribbon;
    Line(*c.card, "title", -150, 60, m.ink, texts::kLocked, m);
    Padlock(*c.card, {0.5f, 1}, {0, -270}, 140, Soft(m.ink, 0.8f));
    GameObject& price = Place(*c.card, "price", {0.5f, 1}, {0.5f, 0.5f}, {0, -405}, {300, 110});
    Picture(price, "pill", {"background", Color::FromBytes(255, 244, 230)});
    // The coin and the key occupy the same slot in the price pill, so just one may be active,
    // according to the currency asked. Both end at 100, before the amount starts at 112.
    p.coinIcon = &Coin(price, m, {0, 0.5f}, {60, 0}, 80);
    p.keyIcon = &Key(price, m, {0, 0.5f}, {60, 0}, 80);
    GameObject& amount = Place(price, "amount", {0, 0.5f}, {0, 0.5f}, {112, 0}, {170, 100});
    p.priceText = &Words(amount, m.font, 60, {"ink", m.ink}, "0", TextAnchor::MiddleLeft);
    p.captionText = &Line(*c.card, "caption", -495, 36, Soft(m.ink, kCaptionAlpha), "", m);
    Text* unlock = nullptr;
    Button& unlockButton = PillButton(*c.card, "unlock_button", texts::kUnlock, {0, -195}, {620, 130}, m.good, Color::White(), m, 52, &unlock);
    p.unlockButton = &unlockButton;
    p.unlockText = unlock;
    // The group sits on the button's root object, so its shadow, face and label can be dimmed
    // together through one component.
    p.unlockGroup = &unlockButton.gameObject().AddComponent<CanvasGroup>();
    p.closeButton = &PillButton(*c.card, "not_now_button", texts::kNotNow, {0, -350}, {620, 130}, kLight, m.ink, m);
    popups.Register(UnlockCategoryPopupData::kId, p);
    return &p;
}

}  // namespace

// Each builder registers its popup with the manager before it returns, so the popups can be
// reached by id once this is done. The returned struct is for callers that need the components
// themselves, for example to fill fields or add listeners.
PopupsBuilt MenuPopups::Build(GameObject& canvas, PopupManager& popups, const MenuSettings& m, const GameScreenSettings& s) {
    PopupsBuilt b;
    b.levelCompleted = BuildLevelCompleted(canvas, popups, m, s);
    b.letterPicker = BuildLetterPicker(canvas, popups, m, s);
    GameObject* card = nullptr;
    Popup& poor = Note(canvas, popups, GameManager::kNotEnoughCoinsPopupId, texts::kOops, kShortOfCoinsColor, texts::kNotEnoughCoins,
                       texts::kEarnMore, m, &card);
    // The card pointer is shared by both notes and overwritten by the second call, so the coin
    // must be added before the board-failed note is built.
    Coin(*card, m, {0.5f, 1}, {0, -310}, 130);
    b.notEnoughCoins = &poor;
    b.settings = BuildSettings(canvas, popups, m);
    b.bonusWords = BuildBonusWords(canvas, popups, m);
    BuildTransferCode(canvas, popups, m, b);
    b.categoryMenu = BuildCategoryMenu(canvas, popups, m);
    b.unlockCategory = BuildUnlock(canvas, popups, m);
    Popup& failed = Note(canvas, popups, GameManager::kBoardFailedPopupId, texts::kOops, kBoardFailedColor,
                         texts::kNoBoard, texts::kWordsWouldNotFit, m, &card);
    Padlock(*card, {0.5f, 1}, {0, -310}, 130, kBoardFailedColor);
    b.boardFailed = &failed;
    b.confirmNewBoard = &Confirm(canvas, popups, GameManager::kConfirmNewBoardPopupId, texts::kNewBoard, kCasualColor,
                                 texts::kStartNewBoard, texts::kWillBeLost, texts::kStartNew, texts::kKeepIt, m);
    return b;
}

}  // namespace lg
