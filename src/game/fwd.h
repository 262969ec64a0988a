#pragma once
namespace lg {
struct CategoryInfo;
struct DifficultyInfo;
class CategoryTable;
class GameManager;
}  // namespace lg
