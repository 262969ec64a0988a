#pragma once
// The game screen: the grid on its panel, the selected-word label, the word list on its tinted
// cover, a header with the board's name and the found count. BuildGameScreen makes it under any
// parent (a screen of the menus, or the preview scene below); its look comes from the
// "game_screen" section of content/game.json.
//
// The scene "game_screen" shows one level file straight away (build/lumigrid --level FILE), with a
// game manager doing the word check; --autoplay lets it find the words by itself.
#include <string>

#include "engine/core/object.h"
#include "src/playfield/fwd.h"

namespace lg {

class GameManager;
class GameObject;
class Image;
class Scene;
class Text;
struct GameScreenSettings;

/// What the game manager and the screen's owner need of a built game screen.
struct GameScreenParts {
    Ref<GameObject> root;
    Ref<CharacterGrid> characterGrid;
    Ref<WordList> wordList;
    Ref<SelectedWord> selectedWord;
    Ref<Image> wordBottomCover;
    Ref<Text> title;
    Ref<Text> counter;
    /// Hidden until the board is complete.
    Ref<GameObject> completeBanner;
    /// Shares the play area between the grid panel and the word list panel.
    Ref<PlayfieldLayout> layout;
};

class GameScene {
public:
    static constexpr const char* kName = "game_screen";
    /// The board shown when no level file is named.
    static constexpr const char* kDefaultLevel = "levels/samples/weather_10x10.json";

    /// Builds the game screen under parent, stretched over it.
    static GameScreenParts BuildGameScreen(GameObject& parent, const GameScreenSettings& settings);

    /// Adds the game manager to managerObject and wires it to a built game screen: the grid, the
    /// word list and the word cover, whose colours follow the theme. Every scene that plays boards
    /// makes its game manager here, so they cannot drift apart.
    static GameManager& AddGameManager(GameObject& managerObject, const GameScreenParts& parts);

    /// The preview scene: a canvas with the game screen, a game manager, a sound manager, the
    /// board of levelFile ("" = the default sample) and, with autoplay, the auto player.
    static void Build(Scene& scene, const std::string& contentDir, const std::string& levelFile, bool autoplay);

    /// "levels/x/pets_5x5.json" -> "Pets 5x5".
    static std::string TitleOf(const std::string& levelFile);
};

}  // namespace lg
