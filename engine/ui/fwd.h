/*
 * Lets headers name UI types in pointers and references without including their definitions. Code
 * that uses a member, derives from a type or needs its size must include the defining header.
 */
#pragma once
// Forward declarations of the UI toolkit.
namespace lg {

class Button;
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class EventSystem;
class Graphic;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class IFontMetrics;
class Image;
class InputField;
class LayoutElement;
class LayoutGroup;
class LayoutRebuilder;
class RawImage;
class RectMask2D;
class RectTransform;
class ScrollRect;
class Selectable;
class Shadow;
class Sprite;
class Text;
class UIBehaviour;
class VerticalLayoutGroup;
class AnimationCurve;
struct DrawCommand;
struct DrawList;
struct PointerEventData;

}  // namespace lg
