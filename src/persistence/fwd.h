#pragma once
namespace lg {
class ISaveable;
class SaveManager;
class SaveWriter;
}  // namespace lg
