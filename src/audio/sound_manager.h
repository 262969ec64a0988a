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
    /// Plays the declared sound once, at once.
    void Play(const std::string& id);

    const std::vector<std::string>& playRequests() const { return playRequests_; }

private:
    std::vector<std::string> playRequests_;
};

}  // namespace lg
