#include "src/audio/button_sound.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "src/audio/sound_manager.h"

namespace lg {

void ButtonSound::Awake() {
    Button* button = gameObject().GetComponent<Button>();
    if (!button) {
        Log::Warning("[ButtonSound] " + gameObject().name() + " has no button to sound");
        return;
    }
    button->onClick().AddListener(*this, [this] {
        // Without a sound manager (a test scene, a tool) a click is simply silent.
        if (SoundManager::Exists()) SoundManager::Instance()->Play(soundId);
    });
}

}  // namespace lg
