#pragma once
namespace lg {
class SoundManager;
}  // namespace lg
