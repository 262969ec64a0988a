#pragma once
// LayoutRebuilder: runs layout passes. Each root canvas calls UpdateLayout on its tree in the
// engine's Layout phase; it finds the layout controllers whose inputs changed (their rectangle,
// their children, a child's placement or content, see RectTransform::version()) and rebuilds
// the layout from the top of each affected group. Game code that needs sizes at once calls
// ForceRebuildLayoutImmediate.
namespace lg {

class GameObject;
class RectTransform;

class LayoutRebuilder {
public:
    /// Runs the four layout steps on this element's subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    /// Asks for a pass over the element's layout at the next Layout phase.
    static void MarkLayoutForRebuild(RectTransform& rect);
    /// The per-frame pass over a tree (called by Canvas).
    static void UpdateLayout(GameObject& root);
};

}  // namespace lg
