#include "src/audio/sound_manager.h"

namespace lg {

void SoundManager::Play(const std::string& id) {
    playRequests_.push_back(id);
}

}  // namespace lg
