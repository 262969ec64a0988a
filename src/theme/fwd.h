/*
 * Forward declarations of the theme and decoration types, for headers that need only pointers or
 * references to them and not their full definitions.
 */
#pragma once
namespace lg {
class ThemeManager;
struct Theme;
struct ThemeItem;
class IThemeBehaviour;
class ThemeBehaviour;
class ThemeColorBehaviour;
class ThemeImageBehaviour;
class ThemeTemplateBehaviour;
}  // namespace lg
namespace lg {
class ObjectSpawner;
class SpawnObject;
class SnowFlake;
class StarImage;
}  // namespace lg
namespace lg {
class LeafImage;
class RainDropFast;
class RainDropSlow;
class CloudImage;
class CircleImage;
class PhaseCircleImage;
class PhaseImage;
}  // namespace lg
