#pragma once
// The message popup's scene ("VeskPopupScene"), loaded on top of the game for each message, and
// the loading panel with its turning mark that the game manager shows while it waits for the
// game server.
#include "engine/core/object.h"
#include "src/support/translated_text.h"

namespace lg {

class GameObject;
class Image;
class Scene;
class SceneManager;
struct MenuSettings;

class VeskPopupScene {
public:
    /// Registers the popup scene's builder under its name.
    static void Register(SceneManager& scenes, const MenuSettings& look);
    static void Build(Scene& scene, const MenuSettings& look);

    /// A dimmed panel over the whole canvas that takes every touch, with a turning mark and a
    /// caption; starts hidden. The mark is what turns.
    struct LoadingPanel {
        Ref<GameObject> panel;
        Ref<Image> mark;
    };
    static LoadingPanel BuildLoadingPanel(GameObject& parent, const MenuSettings& look, const Label& caption);
};

}  // namespace lg
