#pragma once
// Internal: what the toolkit needs to know about one object, found once by type and kept on its
// RectTransform until the object's components change.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lg {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
class Shadow;
class ILayoutElement;
class ILayoutController;
class ILayoutGroup;
class ILayoutIgnorer;
class Component;

namespace detail {

struct UINode {
    std::size_t componentCount = static_cast<std::size_t>(-1);
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    RectMask2D* mask = nullptr;
    Shadow* shadow = nullptr;
    ILayoutGroup* layoutGroup = nullptr;
    std::vector<std::pair<ILayoutElement*, Component*>> layoutElements;
    std::vector<std::pair<ILayoutController*, Component*>> selfControllers;
    std::vector<std::pair<ILayoutController*, Component*>> groupControllers;
    std::vector<std::pair<ILayoutIgnorer*, Component*>> ignorers;
    // Layout change detection.
    std::uint64_t layoutSignature = 0;
    bool queuedForRebuild = false;

    bool hasControllers() const { return !selfControllers.empty() || !groupControllers.empty(); }
};

}  // namespace detail
}  // namespace lg
