/*
 * Lays out the home screen's daily card, its row of two code buttons and the two popups those
 * buttons open. Each builder creates a tree of game objects and stores the widgets in the fields
 * of a component, which works on them from then on; the only behaviour attached here is the row's
 * two click listeners. The popups are registered with the PopupManager under their kId, and the
 * row asks for them by the same id, so a press can open a popup only once its builder has run.
 */
#include "app/code_menus.h"

#include "app/menu_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "src/game/play_record.h"
#include "src/screens/code_popups.h"
#include "src/screens/daily_card.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {

using namespace menu_parts;

constexpr Color kDailyColor = Color::FromBytes(178, 64, 14);  // deep enough under white text
// The difficulty buttons: a deeper shade of the card, no white surface in the dark theme.
constexpr Color kDailyButtonColor = Color::FromBytes(118, 38, 4);
constexpr Color kLight = Color::FromBytes(240, 241, 250);

// Gives a popup the animation shared by the menus. It looks the panel up inside root, so both
// builders call it after PopupCard has filled root.
void Animate(Popup& popup, GameObject& root, const MenuSettings& m) {
    popup.animType = m.popupAnimType;
    popup.animDuration = m.popupAnimDuration;
    popup.animCurve = m.popupAnimCurve;
    popup.animContainer = &PanelOf(root);
}

// An entry field centred at y, measured from the parent's top edge and negative downwards. The
// typed text and the placeholder get the same 32 pixel insets, so the hint stands where the typing
// will begin.
InputField& Field(GameObject& parent, const char* name, float y, Vec2 size, const Label& hint, int limit,
                  const MenuSettings& m) {
    GameObject& entry = Place(parent, name, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, size);
    Picture(entry, "pill", Soft(m.accent, 0.14f), true);
    InputField& field = entry.AddComponent<InputField>();
    field.SetCharacterLimit(limit);
    GameObject& typed = entry.CreateChild("text");
    Stretch(typed, {32, 0}, {-32, 0});
    Text& t = Words(typed, m.font, 42, {"ink", m.ink}, "", TextAnchor::MiddleLeft);
    // Typed characters such as "<b>" must show as they are, not be taken for markup.
    t.SetSupportRichText(false);
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(20);
    t.SetResizeTextMaxSize(42);
    field.SetTextComponent(&t);
    GameObject& placeholder = entry.CreateChild("placeholder");
    Stretch(placeholder, {32, 0}, {-32, 0});
    field.SetPlaceholder(&Words(placeholder, m.font, 38, {"ink", Soft(m.ink, 0.75f)}, hint, TextAnchor::MiddleLeft));
    return field;
}

// An empty text for the popup to fill later. The size given is also the upper limit of the best
// fit, so a short message keeps it and a long one wraps and then shrinks down to 20.
Text& Message(GameObject& card, const char* name, float y, int size, Vec2 box, const MenuSettings& m) {
    GameObject& g = Place(card, name, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, box);
    Text& t = Words(g, m.font, size, {"ink", Soft(m.ink, 0.8f)}, "");
    t.SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    // A refusal names the code's title or a word, so the longest ones shrink rather than spill.
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(20);
    t.SetResizeTextMaxSize(size);
    return t;
}

}  // namespace

DailyCard& CodeMenus::BuildDailyCard(GameObject& screen, float top, const MenuSettings& m,
                                     const std::vector<std::string>& difficulties) {
    // Place takes the centre here, while top names the upper edge. With top 400 and a height of
    // 300, y is -550 and the card covers 400 to 700 below the screen's top.
    const float y = -(top + kDailyHeight / 2);
    ShadowUnder(screen, "daily", {0.5f, 1}, {0, y}, {m.listWidth, kDailyHeight}, m.shadow, 12, 40);
    GameObject& card = Place(screen, "daily_card", {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {m.listWidth, kDailyHeight});
    Picture(card, "round", kDailyColor, true);
    DailyCard& daily = card.AddComponent<DailyCard>();
    // The date and the streak share the card's top line, each in its own part of it.
    const float dateWidth = (m.listWidth - 88) * 0.56f;
    GameObject& date = Place(card, "daily_date", {0, 1}, {0, 0.5f}, {44, -52}, {dateWidth, 70});
    daily.dateText = &Shrinking(Words(date, m.font, 52, Color::White(), texts::kDaily, TextAnchor::MiddleLeft));
    // What the date leaves of the line, less a gap of 20. For a list width of 960 the margins
    // leave 872, the date takes about 488 and the streak about 364.
    GameObject& streak = Place(card, "daily_streak", {1, 1}, {1, 0.5f}, {-44, -52}, {m.listWidth - 88 - dateWidth - 20, 60});
    daily.streakText = &Shrinking(Words(streak, m.font, 38, Color::White(), "", TextAnchor::MiddleRight));

    // The calendar: the last 30 days as dots, today last.
    const float dot = 22, gap = 8.5f;
    // Dots and the gaps between them, with no gap after the last: 30 * 22 + 29 * 8.5 = 906.5. The
    // dots do not shrink with the list, so a narrower card would let them stick out.
    const float width = PlayRecord::kCalendarDays * dot + (PlayRecord::kCalendarDays - 1) * gap;
    GameObject& calendar = Place(card, "daily_calendar", {0.5f, 1}, {0.5f, 0.5f}, {0, -122}, {width, dot + 8});
    for (int i = 0; i < PlayRecord::kCalendarDays; ++i) {
        const bool today = i == PlayRecord::kCalendarDays - 1;
        // Today's dot is 30 instead of 22 but keeps its centre on the same grid, so it takes 4
        // from the gap on its left and reaches 4 past the calendar's right end.
        const float size = today ? dot + 8 : dot;
        GameObject& mark = Place(calendar, "day", {0, 0.5f}, {0.5f, 0.5f}, {dot / 2 + i * (dot + gap), 0}, {size, size});
        // Pushed oldest first, so the index in dayMarks is the place in the calendar and the last
        // mark is today.
        daily.dayMarks.push_back(&Picture(mark, "circle", Color::White()));
    }
    daily.doneColor = Color::White();
    daily.missedColor = Soft(Color::White(), 0.3f);
    daily.todayColor = Color::FromBytes(255, 214, 102);

    // One button per difficulty along the card's foot.
    const int n = static_cast<int>(difficulties.size());
    // Shares the width between the buttons, with gaps of 16 and at most 220 each. For a list width
    // of 960, four buttons get 208 each, while three would get about 282 and are held at 220.
    // Without difficulties the check avoids a division by zero.
    const float bw = n > 0 ? std::min(220.0f, (m.listWidth - 80 - (n - 1) * 16) / n) : 0;
    for (int i = 0; i < n; ++i) {
        // Centres the group on the card: three buttons of 220 stand at -236, 0 and 236.
        const float x = (i - (n - 1) / 2.0f) * (bw + 16);
        // The holders all lie on the same spot at the card's foot; x alone keeps the buttons
        // apart.
        GameObject& holder = Place(card, "daily_difficulty", {0.5f, 0}, {0.5f, 0.5f}, {0, 70}, {m.listWidth, 100});
        Text* label = nullptr;
        Button& b = PillButton(holder, ("daily_" + difficulties[static_cast<std::size_t>(i)]).c_str(),
                               difficulties[static_cast<std::size_t>(i)], {x, 0}, {bw, 92}, kDailyButtonColor, Color::White(), m,
                               40, &label);
        // Buttons and labels are pushed together, so one index means the same difficulty in both
        // lists and in the names passed in.
        daily.difficultyButtons.push_back(&b);
        daily.difficultyTexts.push_back(label);
    }
    return daily;
}

void CodeMenus::BuildCodeRow(GameObject& screen, float top, const MenuSettings& m) {
    const float y = -(top + kRowHeight / 2);
    GameObject& row = Place(screen, "code_row", {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {m.listWidth, kRowHeight});
    // Two equal halves with 24 between them: a list width of 960 gives 468 each, centred at -246
    // and 246.
    const float w = (m.listWidth - 24) / 2;
    Button& play = PillButton(row, "play_code_button", texts::kPlayACode, {-(w + 24) / 2, 0}, {w, kRowHeight - 12},
                              Color::White(), m.ink, m, 44);
    Button& make = PillButton(row, "make_puzzle_button", texts::kMakeAPuzzle, {(w + 24) / 2, 0}, {w, kRowHeight - 12},
                              Color::White(), m.ink, m, 44);
    theme_setup::Themed(*FaceOf(play).GetComponent<Image>(), "card");
    theme_setup::Themed(*FaceOf(make).GetComponent<Image>(), "card");
    // The manager is looked up at the press, not now, so the row may be built before the popups.
    // Without a manager the press does nothing.
    play.onClick().AddListener([] {
        if (PopupManager* p = PopupManager::Instance()) p->Show(PlayCodePopup::kId);
    });
    make.onClick().AddListener([] {
        if (PopupManager* p = PopupManager::Instance()) p->Show(MakePuzzlePopup::kId);
    });
}

PlayCodePopup& CodeMenus::BuildPlayCode(GameObject& canvas, PopupManager& popups, const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(PlayCodePopup::kId);
    const Card c = PopupCard(root, texts::kPlayACode, {900, 820}, m.accent, m);
    PlayCodePopup& p = root.AddComponent<PlayCodePopup>();
    Animate(p, root, m);
    ShowLabel(Message(*c.card, "caption", -160, 38, {780, 60}, m), texts::kPasteACode);
    p.codeField = &Field(*c.card, "code_field", -270, {800, 120}, texts::kCodeOrLink, 2600, m);
    p.messageText = &Message(*c.card, "message", -400, 34, {800, 110}, m);
    p.playButton = &PillButton(*c.card, "play_button", texts::kPlay, {0, -130}, {560, 130}, m.accent, Color::White(), m);
    p.closeButton = &PillButton(*c.card, "close_button", texts::kClose, {0, -290}, {560, 120}, kLight, m.ink, m, 50);
    popups.Register(PlayCodePopup::kId, p);
    return p;
}

MakePuzzlePopup& CodeMenus::BuildMakePuzzle(GameObject& canvas, PopupManager& popups, const MenuSettings& m) {
    GameObject& root = canvas.CreateChild(MakePuzzlePopup::kId);
    const Card c = PopupCard(root, texts::kMakeAPuzzle, {960, 1640}, m.good, m);
    MakePuzzlePopup& p = root.AddComponent<MakePuzzlePopup>();
    Animate(p, root, m);
    p.titleField = &Field(*c.card, "title_field", -170, {860, 110}, texts::kTitleField, 30, m);
    p.wordsField = &Field(*c.card, "words_field", -300, {860, 110}, texts::kWordsField, 300, m);
    p.messageText = &Message(*c.card, "message", -420, 34, {860, 100}, m);
    // Hung by its top edge, so the grid starts 490 below the card's top whatever its number of
    // lines, and has room down to 1210.
    GameObject& preview = Place(*c.card, "preview", {0.5f, 1}, {0.5f, 1}, {0, -490}, {860, 720});
    Text& grid = Words(preview, m.font, 30, {"ink", m.ink}, "", TextAnchor::UpperCenter);
    grid.SetSupportRichText(false);
    grid.SetLineSpacing(1.05f);
    p.previewText = &grid;
    // A strip along the card's foot for two rows of two buttons. Columns 440 apart and rows 160
    // apart leave 40 between the 400 by 120 buttons both ways.
    GameObject& buttons = Place(*c.card, "buttons", {0.5f, 0}, {0.5f, 0}, {0, 0}, {960, 380});
    p.previewButton = &PillButton(buttons, "preview_button", texts::kPreview, {-220, 90}, {400, 120}, kLight, m.ink, m, 48);
    p.shareButton = &PillButton(buttons, "share_button", texts::kShare, {220, 90}, {400, 120}, kLight, m.ink, m, 48);
    p.playButton = &PillButton(buttons, "play_button", texts::kPlay, {-220, -70}, {400, 120}, m.good, Color::White(), m, 48);
    p.closeButton = &PillButton(buttons, "close_button", texts::kClose, {220, -70}, {400, 120}, kLight, m.ink, m, 48);
    popups.Register(MakePuzzlePopup::kId, p);
    return p;
}

}  // namespace lg
