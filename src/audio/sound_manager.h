#pragma once
// SoundManager: plays the declared sounds (effects and music) by id. Every play gets an object of
// its own with an AudioSource, so a sound can overlap itself; finished plays are cleaned up the
// next frame. Music and sound effects each have a switch, kept in the save file.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "src/persistence/i_saveable.h"
#include "src/support/singleton_component.h"

namespace lg {

class AudioSource;

class SoundManager : public SingletonComponent<SoundManager>, public ISaveable {
public:
    enum class SoundType { SoundEffect = 0, Music = 1 };

    /// One declared sound.
    struct SoundInfo {
        std::string id;
        AudioClipRef audioClip;
        SoundType type = SoundType::SoundEffect;
        /// Started looping when the game starts (and again when its switch is turned back on).
        bool playAndLoopOnStart = false;
        float clipVolume = 1.0f;
    };

    /// One play of a declared sound.
    struct PlayingSound {
        SoundInfo soundInfo;
        Ref<AudioSource> audioSource;
    };

    /// Declared sounds; a lookup by id takes the first match. Configured.
    std::vector<SoundInfo> soundInfos;

    bool IsMusicOn() const { return isMusicOn_; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }
    /// Turning a switch off stops that type's sounds at once; turning it on restarts the type's
    /// play-on-start sounds from their beginning. Setting it to what it is does nothing.
    void SetSoundTypeOnOff(SoundType type, bool isOn);

    void Play(const std::string& id) { Play(id, false, 0); }
    /// Plays a declared sound once (or looping), at once or after playDelay seconds. An unknown
    /// id is logged as an error; a sound whose switch is off plays nothing.
    void Play(const std::string& id, bool loop, float playDelay);
    /// Stops every play of the id, looping or not.
    void Stop(const std::string& id);
    /// Stops every play of the type, looping or not.
    void Stop(SoundType type);

    /// Plays not looping, started and not cleaned up yet.
    const std::vector<PlayingSound>& playingAudioSources() const { return playingAudioSources_; }
    /// Looping plays started and not stopped yet.
    const std::vector<PlayingSound>& loopingAudioSources() const { return loopingAudioSources_; }

    // ---- Save record ("sound_manager") ----
    std::string SaveId() const override { return "sound_manager"; }
    JsonNode Save() override;
    /// Reads the two switches from the save manager; false without a record.
    bool LoadSave();

    void Awake() override;
    void Start() override;
    void Update() override;
    /// The music stops with the application and goes on from where it was when it comes back.
    void OnApplicationPause(bool paused) override;

private:
    const SoundInfo* Find(const std::string& id) const;
    template <class Match>
    void StopWhere(Match match);
    void PlayOnStartSounds(const SoundType* onlyType);

    std::vector<PlayingSound> playingAudioSources_;
    std::vector<PlayingSound> loopingAudioSources_;
    bool isMusicOn_ = true;
    bool isSoundEffectsOn_ = true;
};

}  // namespace lg
