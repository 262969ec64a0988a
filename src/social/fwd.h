/*
 * Forward declares the social classes for headers that only point or refer to them.
 */
#pragma once
namespace lg {
class FBGraph;
class FBLogin;
class GameStateManager;
class GraphUtil;
}  // namespace lg
