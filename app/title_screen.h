#pragma once
// STAND-IN: replaced by the MainScreen layout; the title menu it belongs to goes with it.
// The title screen: letter tiles spelling the name with a found-word bar across them, a tag line,
// the Play, Categories and Leaderboard buttons and a footer line, over soft decorations. Build
// makes it under any parent, stretched over it; the owner binds the buttons. Screenshot tests
// look for its colours.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lg {

class Button;
class GameObject;
class Text;

/// What the owner of a built title screen binds and updates.
struct TitleScreenParts {
    Ref<GameObject> root;
    Ref<Button> play;
    Ref<Button> categories;
    Ref<Button> leaderboard;
    /// The line at the bottom ("Tap Play to start" until the owner says more).
    Ref<Text> footer;
};

class TitleScreen {
public:
    static constexpr Color kBackground = Color::FromBytes(255, 244, 230);
    static constexpr Color kPrimary = Color::FromBytes(91, 108, 246);
    static constexpr Color kInk = Color::FromBytes(46, 49, 99);

    static TitleScreenParts Build(GameObject& parent);
};

}  // namespace lg
