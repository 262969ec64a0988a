/*
 * Assembles the top bar and the main, level list and rank screens as trees of game objects, with
 * sizes and colours taken from MenuSettings. A screen builder stretches the object it is given,
 * adds the screen's component, then points that component's public fields at the parts it will
 * drive later. CategoryRow and LevelTile only return functions that the screens keep as templates,
 * while the rank rows are all built up front and hidden. Siblings are made back to front, since a
 * later one is drawn over an earlier one. Plain parts follow the theme through a colour tag; where
 * a component holds its own colours, a ThemeFollower refreshes them.
 */
#include "app/menu_screens.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/code_menus.h"
#include "app/menu_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/screens/category_list_item.h"
#include "src/ui/icon_sprite_cache.h"
#include "src/screens/level_list_item.h"
#include "src/screens/level_list_screen.h"
#include "src/screens/main_screen.h"
#include "src/ui/progress_bar.h"
#include "src/ui/screen.h"
#include "src/ui/screen_back_button.h"
#include "src/screens/top_bar.h"
#include "src/ui/wide_columns.h"

namespace lg {
namespace {

using namespace menu_parts;

/// A small pill with an icon on the left and a number: the wallet of the top bar.
Text& WalletPill(GameObject& parent, const char* name, float y, const MenuSettings& m, bool key) {
    // The position is measured from the parent's top right corner to the middle of the pill's
    // right edge, so the pill ends 36 inside the parent and y is its centre line.
    GameObject& pill = Place(parent, name, {1, 1}, {1, 0.5f}, {-36, y}, {230, 84});
    // The shadow is placed by its centre while the pill hangs from its right edge, hence the extra
    // 115, half of the 230 width.
    ShadowUnder(parent, name, {1, 1}, {-36 - 115, y}, {230, 84}, m.shadow, 6, 30).rect().SetPivot({0.5f, 0.5f});
    // The shadow was created after the pill and would be drawn over it; moving the pill to the end
    // of the siblings puts it back on top.
    pill.SetAsLastSibling();
    theme_setup::Themed(Picture(pill, "pill", Color::White()), "card");
    if (key) Key(pill, m, {0, 0.5f}, {48, 0}, 64);
    else Coin(pill, m, {0, 0.5f}, {46, 0}, 62);
    // The number starts at 90, past the icon, and is 124 wide, so it ends at 214 and leaves 16
    // before the pill's right end.
    GameObject& amount = Place(pill, (std::string(name) + "_text").c_str(), {0, 0.5f}, {0, 0.5f}, {90, 0}, {124, 76});
    return Words(amount, m.font, 46, {"ink", m.ink}, "0");
}

/// The vertical scroll view that fills a screen below the top bar; returns its content.
GameObject& ScrollArea(GameObject& screen, const char* name, float top, ScrollRect** scrollOut) {
    // The view takes the whole screen except a strip of height top. Callers rely on the content
    // being a direct child of the view: they reach the view again through content.parent().
    GameObject& view = screen.CreateChild(name);
    Stretch(view, {0, 0}, {0, -top});
    // Clips the rows to the view, so a scrolled row does not show over whatever sits above the
    // list.
    view.AddComponent<RectMask2D>();
    // Taps between rows still scroll the list.
    Picture(view, "none", Color(0, 0, 0, 0), true);
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    GameObject& content = view.CreateChild("content");
    // The content is as wide as the view and starts with no height. Its height has to come from a
    // layout group and a ContentSizeFitter, which the callers add.
    content.rect().SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, extra height grows downwards and the first row stays at the
    // top of the list.
    content.rect().SetPivot({0.5f, 1});
    content.rect().SetSizeDelta({0, 0});
    content.rect().SetAnchoredPosition({0, 0});
    scroll.SetContent(&content.rect());
    *scrollOut = &scroll;
    return content;
}

// Nothing is built by this call; the returned function builds one row under the parent it is given
// each time it runs.
Prefab CategoryRow(const MenuSettings& m, IconSprites icons) {
    // Settings and icon lookup are captured by value because the function is stored in the main
    // screen and runs after the builder's own arguments are gone.
    return [m, icons](GameObject& parent) -> GameObject& {
        const Vec2 size{m.listWidth, m.rowHeight};
        GameObject& row = parent.CreateChild("category_row");
        row.rect().SetSizeDelta(size);
        SoundingButton(row);
        CategoryListItem& item = row.AddComponent<CategoryListItem>();
        item.iconSprites = icons;
        // Made before the face so that it lies behind it. The face fills the row and carries the
        // picture that takes the taps, while the button itself sits on the row.
        ShadowUnder(row, "row", {0.5f, 0.5f}, {0, 0}, size, m.shadow, 10, 34);
        GameObject& face = row.CreateChild("face");
        Stretch(face);
        item.backgroundImage = &Picture(face, "round", m.accent, true);

        // Leaves 25 free above and below the disc. A row 190 high gets a disc of 140, whose left
        // edge is 30 from the row's edge.
        const float disc = m.rowHeight - 50;
        GameObject& discObject = Place(face, "icon_disc", {0, 0.5f}, {0.5f, 0.5f}, {30 + disc / 2, 0}, {disc, disc});
        item.iconImageColor = &Picture(discObject, "circle", Color(1, 1, 1, 0.25f));
        GameObject& icon = Place(discObject, "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {disc * 0.72f, disc * 0.72f});
        item.iconImage = &Picture(icon, "none", Color::White());
        icon.GetComponent<Image>()->SetPreserveAspect(true);

        // The disc ends at 30 + disc, so the text begins 30 after it. A disc of 140 puts the text
        // at 200.
        const float textX = 60 + disc;
        // The 150 kept free on the right is for the menu button: it is 104 wide and centred 80
        // from the edge, so it reaches 132 inwards and 18 stay between it and the text.
        const float textWidth = m.listWidth - textX - 150;
        // Boxes with room above and below their line, so a larger text size has somewhere to go.
        GameObject& name = Place(face, "name", {0, 0.5f}, {0, 0.5f}, {textX, 28}, {textWidth, 100});
        item.nameText = &Words(name, m.font, m.rowNameFontSize, Color::White(), "", TextAnchor::MiddleLeft);
        // A long name shrinks before it reaches the row's menu button.
        item.nameText->SetResizeTextForBestFit(true);
        // Best fit works between these two limits: the normal size is the largest allowed and half
        // of it the smallest, so a size of 60 may shrink to 30.
        item.nameText->SetResizeTextMaxSize(m.rowNameFontSize);
        item.nameText->SetResizeTextMinSize(m.rowNameFontSize / 2);

        GameObject& progress = Place(face, "progress", {0, 0.5f}, {0, 0.5f}, {textX, -40}, {textWidth, 44});
        item.progressBarContainer = &progress;
        // The count at the right end is 140 wide; taking 150 off the track leaves a gap of 10
        // between them.
        const float trackWidth = textWidth - 150;
        GameObject& track = Place(progress, "progress_track", {0, 0.5f}, {0, 0.5f}, {0, 0}, {trackWidth, 30});
        Picture(track, "pill", Color(1, 1, 1, 0.3f));
        GameObject& fill = Place(track, "progress_fill", {0, 0.5f}, {0, 0.5f}, {0, 0}, {30, 30});
        Picture(fill, "pill", Color::White());
        ProgressBar& bar = progress.AddComponent<ProgressBar>();
        // The bar gets both rects: the track as the area that can be filled and the fill as the
        // part to resize.
        bar.barFillArea = &track.rect();
        bar.bar = &fill.rect();
        // Equal to the track's height and to the fill's starting width, so the smallest fill is a
        // round 30 by 30 dot and not a sliver.
        bar.minSize = 30;
        item.levelProgressBar = &bar;
        GameObject& count = Place(progress, "progress_text", {1, 0.5f}, {1, 0.5f}, {0, 0}, {140, 60});
        item.levelProgressText = &Words(count, m.font, 38, Color::White(), "0 / 0", TextAnchor::MiddleRight);

        // Stands in the same place as the progress line, at textX and 40 below the middle. The two
        // would overlap if both were active, which is why the item is given each as a separate
        // container.
        GameObject& locked = Place(face, "locked", {0, 0.5f}, {0, 0.5f}, {textX, -40}, {textWidth, 60});
        item.lockedContainer = &locked;
        Padlock(locked, {0, 0.5f}, {24, 0}, 50, Color::White());
        // The first pass builds the coin price and the second the key price, both at the same spot
        // beside the padlock. Each pill is handed to the item with its own text, so that one can
        // be shown without the other.
        for (int k = 0; k < 2; ++k) {
            const bool key = k == 1;
            GameObject& price = Place(locked, key ? "keys_price" : "coins_price", {0, 0.5f}, {0, 0.5f}, {66, 0}, {210, 60});
            theme_setup::Themed(Picture(price, "pill", Color(1, 1, 1, 0.92f)), "card");
            if (key) Key(price, m, {0, 0.5f}, {34, 0}, 46);
            else Coin(price, m, {0, 0.5f}, {32, 0}, 44);
            GameObject& amount = Place(price, "amount", {0, 0.5f}, {0, 0.5f}, {64, 0}, {134, 56});
            Text& t = Words(amount, m.font, 38, {"ink", m.ink}, "0", TextAnchor::MiddleLeft);
            if (key) {
                item.keysUnlockContainer = &price;
                item.keysUnlockAmountText = &t;
            } else {
                item.coinsUnlockContainer = &price;
                item.coinsUnlockAmountText = &t;
            }
        }

        // The menu button: three dots in a pale disc.
        GameObject& menu = Place(face, "menu_button", {1, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {104, 104});
        Picture(menu, "circle", Color(1, 1, 1, 0.26f), true);
        // A button of its own inside the row's button, with its own tap picture, so the dots can
        // be told apart from a tap on the row.
        item.menuButton = &SoundingButton(menu);
        for (int d = -1; d <= 1; ++d) {
            // Centres at -24, 0 and 24 with dots 16 wide leave gaps of 8.
            GameObject& dot = Place(menu, "dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(d) * 24, 0}, {16, 16});
            Picture(dot, "circle", Color::White());
        }
        return row;
    };
}

// A tile keeps its three state colours itself; they follow the theme, and so does the one it shows.
void FollowTileColors(GameObject& tile, LevelListItem& item, const MenuSettings& m) {
    // The follower sits on the tile itself, so every tile made from the template refreshes its own
    // colours.
    auto& follower = tile.AddComponent<theme_setup::ThemeFollower>();
    Ref<LevelListItem> ref(&item);
    follower.apply = [ref, m] {
        // The item is held through a Ref and tested first, so a run after the item has gone does
        // nothing.
        if (!ref) return;
        // The shown colour and the three old state colours must be read before the fields are
        // overwritten below; afterwards nothing would tell which state the tile is in.
        const Color shown = ref->background ? ref->background->color() : Color();
        const Color before[3] = {ref->playableColor, ref->completedColor, ref->lockedColor};
        ref->playableColor = theme_setup::ColorOf("card", m.tilePlayable);
        ref->completedColor = theme_setup::ColorOf("tileCompleted", m.tileCompleted);
        ref->lockedColor = theme_setup::ColorOf("tileLocked", m.tileLocked);
        const Color after[3] = {ref->playableColor, ref->completedColor, ref->lockedColor};
        // The state is found by colour: if the face shows before[1], the old completed colour, it
        // is given after[1], the new one. A face whose colour matches none of the three keeps it.
        for (int i = 0; i < 3; ++i)
            if (ref->background && shown == before[i]) {
                ref->background->SetColor(after[i]);
                break;
            }
    };
}

// Works like CategoryRow: the returned function builds one tile per call and carries its own
// copies of the settings and the icon lookup.
Prefab LevelTile(const MenuSettings& m, IconSprites icons) {
    return [m, icons](GameObject& parent) -> GameObject& {
        const Vec2 size{m.tileSize, m.tileSize};
        GameObject& tile = parent.CreateChild("level_tile");
        tile.rect().SetSizeDelta(size);
        SoundingButton(tile);
        LevelListItem& item = tile.AddComponent<LevelListItem>();
        item.iconSprites = icons;
        item.playableColor = m.tilePlayable;
        item.completedColor = m.tileCompleted;
        item.lockedColor = m.tileLocked;
        // Shadow and face are 10 smaller than the tile, which leaves a rim of 5 on each side
        // inside the grid cell.
        ShadowUnder(tile, "tile", {0.5f, 0.5f}, {0, 0}, {size.x - 10, size.y - 10}, m.shadow, 10, 30);
        GameObject& face = Place(tile, "face", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size.x - 10, size.y - 10});
        // The starting colour equals playableColor, so FollowTileColors can match the face even
        // before a state has been applied to the tile.
        item.background = &Picture(face, "round", m.tilePlayable, true);
        FollowTileColors(tile, item, m);
        const float s = m.tileSize;
        // Parts are fractions of the tile's side, so they scale with it. On a tile of 200 the icon
        // is 80 high and centred 24 above the middle, so its lower edge is at -16; the label's
        // upper edge is at -26.
        GameObject& icon = Place(face, "category_icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, s * 0.12f}, {s * 0.4f, s * 0.4f});
        item.categoryIcon = &Picture(icon, "none", m.accent);
        icon.GetComponent<Image>()->SetPreserveAspect(true);
        GameObject& label = Place(face, "level_text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -s * 0.22f}, {s - 20, s * 0.18f});
        // The font size follows the tile too and is cut to a whole number: a side of 210 gives
        // 29.4, so 29.
        item.levelText = &Words(label, m.font, static_cast<int>(s * 0.14f), {"ink", m.ink}, "LEVEL 1");

        // One mark in the tile's corner.
        const Vec2 corner{-s * 0.13f, -s * 0.13f};
        // The badge's centre is 0.13 of the side in from the corner and its half width is 0.12, so
        // it stays just inside the face. On a tile of 200 that is 26 in with a half width of 24,
        // leaving 2.
        const float badge = s * 0.24f;
        GameObject& done = Place(face, "completed_icon", {1, 1}, {0.5f, 0.5f}, corner, {badge, badge});
        Picture(done, "circle", m.good);
        Check(done, {0.5f, 0.5f}, {0, 0}, badge * 0.7f, Color::White());
        item.completedIcon = &done;
        // A locked tile shows a large padlock where the category's icon would be.
        const float lock = s * 0.4f;
        GameObject& locked = Place(face, "locked_icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, s * 0.12f}, {lock, lock});
        Picture(locked, "circle", {"ink", Soft(m.ink, 0.3f)});
        Padlock(locked, {0.5f, 0.5f}, {0, 0}, lock * 0.6f, Color::White());
        item.lockedIcon = &locked;
        // Shares the corner and size of the completed mark, so only one of the two can be seen
        // properly at a time. The item holds both and the padlock as separate objects to switch.
        GameObject& play = Place(face, "play_icon", {1, 1}, {0.5f, 0.5f}, corner, {badge, badge});
        Picture(play, "circle", m.accent);
        Chevron(play, {0.5f, 0.5f}, {badge * 0.04f, 0}, badge * 0.55f, Color::White(), true);
        item.playIcon = &play;
        return tile;
    };
}

/// A cup on a stem and a base, with two handles: the leaderboard's icon.
void Trophy(GameObject& parent, const MenuSettings& m, float size) {
    // All measures are fractions of size, so the cup can be drawn at any scale inside a square
    // root object.
    GameObject& root = Place(parent, "trophy", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    // The step of 2 gives the sides -1 and 1. The handles are full rings made before the cup,
    // which covers their inner part: a ring spans 0.13 to 0.47 of the size from the middle and the
    // cup reaches 0.29, so the outer 0.18 shows.
    for (int side = -1; side <= 1; side += 2) {
        GameObject& handle = Place(root, side < 0 ? "trophy_handle_left" : "trophy_handle_right", {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {static_cast<float>(side) * size * 0.3f, size * 0.16f},
                                   {size * 0.34f, size * 0.34f});
        Picture(handle, "ring", m.coinRim);
    }
    GameObject& cup = Place(root, "trophy_cup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, size * 0.12f}, {size * 0.58f, size * 0.5f});
    Picture(cup, "round", m.coin);
    // The stem runs from -0.08 to -0.32 of the size, overlapping the cup's foot at -0.13 and the
    // base's top at -0.28, so no gaps show between the three.
    GameObject& stem = Place(root, "trophy_stem", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -size * 0.2f}, {size * 0.14f, size * 0.24f});
    Picture(stem, "pill", m.coinRim);
    GameObject& base = Place(root, "trophy_base", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -size * 0.34f}, {size * 0.5f, size * 0.12f});
    Picture(base, "pill", m.coinRim);
}

constexpr float kRankRowHeight = 150;
constexpr float kRankCaptionHeight = 70;
constexpr float kRankOwnLineHeight = 96;

/// Colours of the leaderboard rows, from the theme: the board keeps them itself (it picks the own
/// row's), so they are not tagged on the texts.
void ColourRankRows(VeskRankMgr& rank, const MenuSettings& m) {
    // Runs once while the screen is built and again on each theme change. It only stores the row
    // colours for the board; the one text it paints directly is the player's own standing line, if
    // that has been set.
    rank.rowColor = theme_setup::ColorOf("ink", m.ink);
    rank.rowBackgroundColor = theme_setup::ColorOf("card", Color::White());
    // The player's own row is white on the accent colour in every theme, so these two do not go
    // through the theme lookup.
    rank.ownRowColor = Color::White();
    rank.ownRowBackgroundColor = m.accent;
    if (rank.ownStandingText) rank.ownStandingText->SetColor(rank.rowColor);
}

/// Row "LB_Element (r)": a card with the rank in a disc (gold, silver and bronze for the first
/// three), the name over the date, and the score at the right end.
GameObject& RankRow(GameObject& content, int r, const MenuSettings& m) {
    // Ranks count from 1. No pointers to the parts are handed to the board, unlike in CategoryRow,
    // so the object names are the link between this layout and VeskRankMgr; keep them in step when
    // changing either.
    const Vec2 size{m.listWidth, kRankRowHeight};
    GameObject& row = content.CreateChild(VeskRankMgr::RowName(r));
    row.rect().SetSizeDelta(size);
    ShadowUnder(row, "row", {0.5f, 0.5f}, {0, 0}, size, Soft(m.shadow, 0.5f), 6, 24);
    GameObject& back = row.CreateChild("Background");
    Stretch(back);
    // White here and on the texts below is only a starting colour; the board holds the real row
    // colours, set by ColourRankRows.
    Picture(back, "round", Color::White());
    const Color medals[3] = {m.coin, Color::FromBytes(196, 202, 214), Color::FromBytes(214, 146, 94)};
    const float disc = 96;
    // A medal of solid gold, silver or bronze under a ring of its colour: the number on it takes a
    // deep ink of its own (VeskRankMgr::medalRankColor), which reads on all three in either theme.
    if (r <= 3) {
        GameObject& medal = Place(row, "Medal", {0, 0.5f}, {0.5f, 0.5f}, {30 + disc / 2, 0}, {disc, disc});
        // Rank 1 takes medals[0], and the surrounding test keeps the index within the three
        // entries.
        Picture(medal, "circle", medals[r - 1]);
        GameObject& ring = Place(medal, "Medal_ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {disc, disc});
        Picture(ring, "ring", medals[r - 1]);
    }
    // Centred on the same point as the medal, so the numbers of rows with and without a medal form
    // one column. The box is 40 wider than the disc to give long ranks room.
    GameObject& rankText = Place(row, "Rank", {0, 0.5f}, {0.5f, 0.5f}, {30 + disc / 2, 0}, {disc + 40, 70});
    // Ranks from 100 up start at the smaller size of 40; best fit may take either size down to 28.
    Text& rt = Words(rankText, m.font, r < 100 ? 48 : 40, Color::White(), "");
    rt.SetResizeTextForBestFit(true);
    rt.SetResizeTextMinSize(28);
    rt.SetResizeTextMaxSize(r < 100 ? 48 : 40);
    const float textX = 60 + disc;
    const float scoreWidth = 200;
    // The score box ends 36 from the right and is 200 wide, so it begins 236 from the edge. The
    // name and date stop 240 from it, leaving 4 between them.
    const float textWidth = m.listWidth - textX - scoreWidth - 40;
    GameObject& name = Place(row, "Name", {0, 0.5f}, {0, 0.5f}, {textX, 20}, {textWidth, 64});
    Text& nt = Words(name, m.font, 52, Color::White(), "", TextAnchor::MiddleLeft);
    // Up to 20 letters of any width fit: a long name gets smaller, never runs into the score.
    nt.SetResizeTextForBestFit(true);
    nt.SetResizeTextMinSize(26);
    nt.SetResizeTextMaxSize(52);
    // Smaller than the name, in the row's colour: readable on the own row's accent as well.
    GameObject& date = Place(row, "Date", {0, 0.5f}, {0, 0.5f}, {textX, -36}, {textWidth, 44});
    Words(date, m.font, 32, Color::White(), "", TextAnchor::MiddleLeft);
    GameObject& score = Place(row, "Score", {1, 0.5f}, {1, 0.5f}, {-36, 0}, {scoreWidth, 80});
    Text& st = Words(score, m.font, 60, Color::White(), "", TextAnchor::MiddleRight);
    st.SetResizeTextForBestFit(true);
    st.SetResizeTextMinSize(30);
    st.SetResizeTextMaxSize(60);
    // Rows start switched off with empty texts, so an unfilled board shows no blank cards.
    row.SetActive(false);
    return row;
}

}  // namespace

// Builds captions, list, rows and the empty notice first and the board component last, because the
// board needs pointers to them.
RankScreenBuilt MenuScreens::BuildRankScreen(GameObject& screen, const MenuSettings& m) {
    Stretch(screen);
    Screen& rankScreen = screen.AddComponent<Screen>();
    rankScreen.id = VeskRankMgr::kScreenId;
    const float top = m.topBarHeight + 10;

    // Column captions over the list.
    GameObject& captions = Place(screen, "rank_captions", {0.5f, 1}, {0.5f, 1}, {0, -top}, {m.listWidth, kRankCaptionHeight});
    const Color caption = Soft(m.ink, 0.8f);
    // The caption positions repeat the columns of RankRow: 78 is the disc's centre (30 + 96 / 2),
    // 156 the start of the name (60 + 96) and -36 the right edge of the score. Change them
    // together.
    GameObject& rankCaption = Place(captions, "rank_caption", {0, 0.5f}, {0.5f, 0.5f}, {78, 0}, {160, 60});
    Words(rankCaption, m.font, 34, {"ink", caption}, texts::kRankCaption);
    GameObject& nameCaption = Place(captions, "name_caption", {0, 0.5f}, {0, 0.5f}, {156, 0}, {400, 60});
    Words(nameCaption, m.font, 34, {"ink", caption}, texts::kPlayerCaption, TextAnchor::MiddleLeft);
    GameObject& scoreCaption = Place(captions, "score_caption", {1, 0.5f}, {1, 0.5f}, {-36, 0}, {240, 60});
    Words(scoreCaption, m.font, 34, {"ink", caption}, texts::kScoreCaption, TextAnchor::MiddleRight);

    // What the score counts, under the list.
    GameObject& note = Place(screen, "score_note", {0.5f, 0}, {0.5f, 0.5f}, {0, 60}, {m.listWidth, 50});
    Shrinking(Words(note, m.font, 34, {"ink", caption}, texts::kScoreNote));

    ScrollRect* scroll = nullptr;
    // The list starts below the captions, so their height is added to the top offset.
    GameObject& content = ScrollArea(screen, "rank_list", top + kRankCaptionHeight, &scroll);
    // The player's own place, under the list: "You: #12 345 of 1 024 300".
    content.parent()->rect().SetOffsetMin({0, kRankOwnLineHeight});
    GameObject& own = Place(screen, "rank_own", {0.5f, 0}, {0.5f, 0}, {0, kRankOwnLineHeight / 2},
                            {m.listWidth, kRankOwnLineHeight - 10});
    Text& ownText = Words(own, m.font, 40, {"ink", m.ink}, "");
    VerticalLayoutGroup& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.SetSpacing(18);
    layout.SetPadding(RectOffset{0, 0, 12, 80});
    layout.SetChildAlignment(TextAnchor::UpperCenter);
    // With control and forced expansion off in both directions, the layout only positions the
    // rows, and each keeps the size RankRow gave it.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    // Gives the content the height its rows need, which is what makes it scrollable. Three laid
    // out rows take 12 + 3 * 150 + 2 * 18 + 80 = 578.
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int r = 1; r <= VeskRankMgr::kRows; ++r) RankRow(content, r, m);

    GameObject& empty = Place(screen, "rank_empty", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {m.listWidth, 200});
    Words(empty, m.font, 52, {"ink", Soft(m.ink, 0.8f)}, texts::kNoScores);
    // Hidden at first; the board receives it as emptyNotice.
    empty.SetActive(false);

    GameObject& board = screen.CreateChild(VeskRankMgr::kObjectName);
    VeskRankMgr& rank = board.AddComponent<VeskRankMgr>();
    rank.LeaderboardContent = &content;
    rank.hideBlankRows = true;
    rank.emptyNotice = &empty;
    rank.listScrollRect = scroll;
    rank.ownStandingText = &ownText;
    // Has to come after ownStandingText is set, otherwise that line would miss its first
    // colouring.
    ColourRankRows(rank, m);
    auto& follower = board.AddComponent<theme_setup::ThemeFollower>();
    Ref<VeskRankMgr> ref(&rank);
    follower.apply = [ref, m] {
        if (!ref) return;
        ColourRankRows(*ref, m);
        // Storing new colours does not repaint rows that are already filled, so the ranking is
        // written again. A board that has not been filled yet is left alone.
        if (ref->Filled()) ref->SetRank();
    };
    return RankScreenBuilt{Ref<Screen>(&rankScreen), Ref<VeskRankMgr>(&rank)};
}

IconSprites MenuScreens::IconsFrom(const std::string& contentDir) {
    // The renderer finds content keys under the content folder; one shared sprite per icon file.
    return [contentDir](const std::string& name) -> SpriteRef {
        namespace fs = std::filesystem;
        // Passing an error code selects the form of is_regular_file that reports trouble through
        // it and does not throw, so a bad path ends in a null sprite.
        std::error_code ec;
        if (name.empty() || !fs::is_regular_file(fs::path(contentDir) / name, ec)) return nullptr;
        // The cache is asked with the name relative to the content folder; the full path serves
        // only for the check above.
        return IconSpriteCache::Get(name);
    };
}

TopBarBuilt MenuScreens::BuildTopBar(GameObject& canvas, const MenuSettings& m) {
    TopBarBuilt built;
    GameObject& barObject = canvas.CreateChild("top_bar");
    RectTransform& r = barObject.rect();
    // Anchored to both upper corners with a width delta of 0, so the bar always spans the canvas
    // and only its height is fixed.
    r.SetAnchors({0, 1}, {1, 1});
    r.SetPivot({0.5f, 1});
    r.SetSizeDelta({0, m.topBarHeight});
    r.SetAnchoredPosition({0, 0});
    TopBar& bar = barObject.AddComponent<TopBar>();
    bar.fadeDuration = m.topBarFadeDuration;
    built.topBar = &bar;
    // Distances are measured down from the bar's top, and this line lies a little above its
    // middle: a bar 200 high gives -92. Title, buttons and wallet are all placed relative to it.
    const float midY = -m.topBarHeight * 0.46f;

    GameObject& home = barObject.CreateChild("main_screen_container");
    Stretch(home);
    // Each container has its own CanvasGroup, so the title with its two buttons and the category
    // texts can be faded as whole groups. The back button and the wallet hang directly on the bar
    // and are not touched by either.
    bar.mainScreenContainer = &home.AddComponent<CanvasGroup>();
    GameObject& title = Place(home, "title", {0.5f, 1}, {0.5f, 0.5f}, {0, midY}, {560, 110});
    theme_setup::Themed(Words(title, m.font, m.titleFontSize, m.accent, m.title), "title");

    GameObject& away = barObject.CreateChild("category_container");
    Stretch(away);
    bar.categoryContainer = &away.AddComponent<CanvasGroup>();
    // Centred on the screen, narrow enough to stay clear of the wallet on the right.
    GameObject& name = Place(away, "category_name", {0.5f, 1}, {0.5f, 0.5f}, {0, midY + 26}, {520, 90});
    bar.categoryNameText = &Words(name, m.font, m.categoryFontSize, {"ink", m.ink}, "");
    // A long name shrinks before it runs into the buttons either side.
    bar.categoryNameText->SetResizeTextForBestFit(true);
    bar.categoryNameText->SetResizeTextMaxSize(m.categoryFontSize);
    bar.categoryNameText->SetResizeTextMinSize(m.categoryFontSize / 2);
    GameObject& level = Place(away, "level_number", {0.5f, 1}, {0.5f, 0.5f}, {0, midY - 46}, {520, 56});
    bar.levelNumberText = &Words(level, m.font, m.levelFontSize, {"ink", Soft(m.ink, 0.75f)}, "LEVEL 1");
    // Under the level's line, clear of the wallet: small and quiet, a glance away.
    GameObject& timer = Place(away, "timer", {0.5f, 1}, {0.5f, 0.5f}, {-40, midY - 100}, {300, 50});
    bar.timerText = &Words(timer, m.font, m.levelFontSize - 4, {"ink", Soft(m.ink, 0.75f)}, "");
    // The timer starts hidden and empty; the bar keeps a pointer to its text.
    timer.SetActive(false);

    // The back button and its shadow fade together.
    GameObject& backGroup = Place(barObject, "back_button", {0, 1}, {0.5f, 0.5f}, {100, midY}, {116, 116});
    ShadowUnder(backGroup, "back_face", {0.5f, 0.5f}, {0, 0}, {116, 116}, m.shadow, 8, 36);
    GameObject& backFace = Place(backGroup, "back_face", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {116, 116});
    theme_setup::Themed(Picture(backFace, "circle", Color::White(), true), "card");
    Chevron(backFace, {0.5f, 0.5f}, {-4, 0}, 64, m.ink);
    // Button, ScreenBackButton and CanvasGroup all sit on the outer object, and the face and
    // shadow are its children, so one alpha covers both.
    Button& back = SoundingButton(backGroup);
    backGroup.AddComponent<ScreenBackButton>().fadeDuration = m.topBarFadeDuration;
    bar.backButton = &backGroup.AddComponent<CanvasGroup>();
    built.back = &back;

    Button& settings = RoundButton(home, "settings_button", {0, 1}, {100, midY}, 116, Color::White(), m);
    // The round button is made with a fixed white face; the tag is added afterwards so that it
    // takes the theme's card colour.
    theme_setup::Themed(*FaceOf(settings).GetComponent<Image>(), "card");
    for (int i = 0; i < 3; ++i) {
        // Three slider lines with knobs: the settings.
        const float y = 24.0f - 24.0f * static_cast<float>(i);
        GameObject& line = Place(settings.gameObject(), "line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {60, 9});
        Picture(line, "pill", {"ink", m.ink});
        // The lines lie at 24, 0 and -24; the middle knob is moved to the right and the outer two
        // to the left.
        GameObject& knob = Place(settings.gameObject(), "knob", {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {i == 1 ? 14.0f : -14.0f, y}, {20, 20});
        Picture(knob, "circle", m.accent);
    }
    built.settings = &settings;

    // Centred 136 to the right of the settings button; both are 116 wide, so 20 stay free between
    // them.
    Button& rank = RoundButton(home, "rank_button", {0, 1}, {236, midY}, 116, Color::White(), m);
    theme_setup::Themed(*FaceOf(rank).GetComponent<Image>(), "card");
    Trophy(FaceOf(rank), m, 76);
    built.rank = &rank;

    // Coins sit 48 above the line and keys 48 below. The centres are 96 apart and a pill is 84
    // high, so the gap is 12.
    bar.coinAmountText = &WalletPill(barObject, "coins", midY + 48, m, false);
    bar.keyAmountText = &WalletPill(barObject, "keys", midY - 48, m, true);
    return built;
}

MainScreen& MenuScreens::BuildMainScreen(GameObject& screen, const MenuSettings& m, IconSprites icons,
                                         float headerRoom, const std::vector<std::string>& dailyDifficulties) {
    Stretch(screen);
    MainScreen& main = screen.AddComponent<MainScreen>();
    main.id = "main";
    // A running offset from the top of the screen: every block placed below the bar adds its
    // height and a gap, so the order of these steps sets the order on the screen. headerRoom keeps
    // extra space free above the first block.
    float top = m.topBarHeight + 10 + headerRoom;
    // An empty difficulty list leaves out both the daily card and the code row, and the blocks
    // below move up into their place.
    const bool codes = !dailyDifficulties.empty();
    if (codes) {
        CodeMenus::BuildDailyCard(screen, top, m, dailyDifficulties);
        top += CodeMenus::kDailyHeight + 24;
    }

    // The continue card: a wide pill with a play disc, "Continue" and what it continues.
    const float y = -(top + m.continueHeight / 2);
    // y is the card's centre, half its height below top: with top at 300 and a height of 160 it is
    // -380. The shadow is made first so the card covers it.
    ShadowUnder(screen, "continue", {0.5f, 1}, {0, y}, {m.listWidth, m.continueHeight}, m.shadow, 12, 40);
    GameObject& card = Place(screen, "continue_button", {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {m.listWidth, m.continueHeight});
    Picture(card, "round", m.continueColor, true);
    main.continueButton = &SoundingButton(card);
    // Leaves 24 above and below the disc. The two text lines start at 60 + disc and end 40 before
    // the card's right edge.
    const float disc = m.continueHeight - 48;
    GameObject& play = Place(card, "play", {0, 0.5f}, {0.5f, 0.5f}, {26 + disc / 2, 0}, {disc, disc});
    Picture(play, "circle", Color::White());
    Chevron(play, {0.5f, 0.5f}, {6, 0}, disc * 0.55f, m.continueColor, true);
    GameObject& label = Place(card, "continue_label", {0, 0.5f}, {0, 0.5f}, {60 + disc, 26}, {m.listWidth - disc - 100, 90});
    Words(label, m.font, 60, Color::White(), texts::kContinue, TextAnchor::MiddleLeft);
    GameObject& what = Place(card, "continue_text", {0, 0.5f}, {0, 0.5f}, {60 + disc, -34}, {m.listWidth - disc - 100, 50});
    main.continueText = &Words(what, m.font, 40, Color::White(), "", TextAnchor::MiddleLeft);

    // A bar of 200, no header room, no codes and a card of 160 give 210 + 160 + 24 = 394.
    float listTop = top + m.continueHeight + 24;
    if (codes) {
        // The row starts 8 higher than the list would have, 16 below the card, and the list then
        // begins 16 below the row.
        CodeMenus::BuildCodeRow(screen, listTop - 8, m);
        listTop += CodeMenus::kRowHeight + 8;
    }
    ScrollRect* scroll = nullptr;
    GameObject& content = ScrollArea(screen, "category_list", listTop, &scroll);
    VerticalLayoutGroup& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.SetSpacing(m.rowSpacing);
    layout.SetPadding(RectOffset{0, 0, 24, 80});
    layout.SetChildAlignment(TextAnchor::UpperCenter);
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // On a wide screen the categories take the right half and the cards above them the left.
    WideColumns& columns = screen.AddComponent<WideColumns>();
    // The object to move is the scroll view, not the content inside it, whose position belongs to
    // the scrolling.
    columns.list = content.parent();
    // Beside the cards the list need not clear them, so it may begin right under the bar.
    columns.listTop = m.topBarHeight + 10;
    main.categoryListContainer = &content.rect();
    main.categoryListScrollRect = scroll;
    // The main screen only gets the recipe for a row here; no category rows exist yet when this
    // builder returns. The icon lookup is moved because this is its last use.
    main.categoryListItemTemplate = CategoryRow(m, std::move(icons));

    // Where the scrolled list meets the Continue card, the rows fade out under it.
    GameObject& fade = Place(screen, "category_list_fade", {0.5f, 1}, {0.5f, 1}, {0, -(top + m.continueHeight + 24)},
                             {m.listWidth + 60, 56});
    theme_setup::Themed(Picture(fade, "fade", {"background", m.background}), "background");
    return main;
}

namespace {
/// A wider screen (a phone on its side, a desktop window) shows more tiles a row: as many as fit,
/// never fewer than the settings ask for.
class ColumnsFollowWidth : public Component {
public:
    // The lower limit for the column count; the builder sets it from the settings.
    int leastColumns = 1;
    void LateUpdate() override {
        // Looks for the grid on its own object, so the component must be added to the same object
        // as the GridLayoutGroup; without one it does nothing.
        GridLayoutGroup* grid = gameObject().GetComponent<GridLayoutGroup>();
        if (!grid) return;
        const float width = rectTransform().rect().width - static_cast<float>(grid->padding().horizontal());
        const float step = grid->cellSize().x + grid->spacing().x;
        // A row of n tiles has only n - 1 gaps, so one spacing is added before dividing. With a
        // width of 1000, tiles of 230 and a spacing of 20 this is 1020 / 250 = 4.08, so 4 tiles,
        // which take 980. The added 0.001 keeps an exact fit from losing a column to rounding, and
        // a step of 0 or less falls back to 1 and avoids the division.
        const int fit = step > 0 ? static_cast<int>(std::floor((width + grid->spacing().x + 0.001f) / step)) : 1;
        // The lower limit wins on a narrow screen: if 2 fit and the settings ask for 3, the grid
        // gets 3. Being set on every LateUpdate, the count follows a rotation or a resized window.
        grid->SetConstraintCount(std::max(leastColumns, fit));
    }
};
}  // namespace

LevelListScreen& MenuScreens::BuildLevelListScreen(GameObject& screen, const MenuSettings& m, IconSprites icons) {
    Stretch(screen);
    LevelListScreen& levels = screen.AddComponent<LevelListScreen>();
    levels.id = "levels";
    ScrollRect* scroll = nullptr;
    GameObject& content = ScrollArea(screen, "level_list", m.topBarHeight + 10, &scroll);
    GridLayoutGroup& grid = content.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({m.tileSize, m.tileSize});
    grid.SetSpacing({m.tileSpacing, m.tileSpacing});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // Only the starting count; ColumnsFollowWidth below replaces it as soon as it runs.
    grid.SetConstraintCount(m.levelColumns);
    grid.SetChildAlignment(TextAnchor::UpperCenter);
    grid.SetPadding(RectOffset{0, 0, 30, 90});
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    content.AddComponent<ColumnsFollowWidth>().leastColumns = m.levelColumns;
    levels.levelListContainer = &content.rect();
    levels.levelListScrollRect = scroll;
    // As on the main screen, the tiles themselves are made later from this template.
    levels.levelListItemTemplate = LevelTile(m, std::move(icons));

    // Said for a moment after a tap on a locked level, over the foot of the list.
    GameObject& notice = Place(screen, "locked_notice", {0.5f, 0}, {0.5f, 0}, {0, 120}, {760, 120});
    // A deep pill in every theme (not the theme's ink, which is light on a dark theme) under white.
    Picture(notice, "pill", Color::FromBytes(38, 40, 76, 240));
    // A child stretched over the pill, so the words take their box from the notice and are
    // switched on and off with it.
    GameObject& noticeText = notice.CreateChild("locked_notice_text");
    Stretch(noticeText);
    levels.lockedNoticeText = &Words(noticeText, m.font, 46, Color::White(), "");
    notice.SetActive(false);
    // The screen holds the whole pill for showing and hiding, and its text separately for the
    // message.
    levels.lockedNotice = &notice;
    return levels;
}

}  // namespace lg
