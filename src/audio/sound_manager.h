#pragma once
// STAND-IN: replaced by SoundManager with clips, audio sources and the sound and music switches.
// SoundManager: plays sound effects and music by id. For now it only records and logs the ids
// asked for; clips, sources and the two switches arrive with the sound work.
#include <string>
#include <vector>

#include "src/support/singleton_component.h"

namespace lg {

class SoundManager : public SingletonComponent<SoundManager> {
public:
    enum class SoundType { SoundEffect = 0, Music = 1 };

    /// The two switches; for now they only remember the settings popup's choice.
    bool IsMusicOn() const { return isMusicOn_; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }
    void SetSoundTypeOnOff(SoundType type, bool on) { (type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_) = on; }

    /// Plays the declared sound once, at once.
    void Play(const std::string& id);

    const std::vector<std::string>& playRequests() const { return playRequests_; }

private:
    std::vector<std::string> playRequests_;
    bool isMusicOn_ = true;
    bool isSoundEffectsOn_ = true;
};

}  // namespace lg
