/*
 * Plays sounds by id, each on its own child object with an audio source, under two saved switches
 * for music and effects. One-shot and looping sounds are kept in separate lists: Update clears
 * away finished one-shots, while loops stay until a Stop call. Turning a switch off stops every
 * sound of that type, and turning it on starts only those marked to loop from the start. Awake
 * settles the switches that Start's first sounds depend on.
 */
#include "src/audio/sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/persistence/save_manager.h"

namespace lg {

void SoundManager::Awake() {
    // A second manager only warns (in the base); it must neither read the save nor play.
    if (!IsTheInstance()) return;
    if (SaveManager* saves = SaveManager::Instance()) saves->Register(*this);
    // With no save manager or no saved record, both switches begin on.
    if (!LoadSave()) {
        isMusicOn_ = true;
        isSoundEffectsOn_ = true;
    }
}

void SoundManager::Start() {
    if (!IsTheInstance()) return;
    // Null asks for both types; Play itself drops those whose switch is off.
    PlayOnStartSounds(nullptr);
}

void SoundManager::Update() {
    // Walk a snapshot: destroying a source's object may run code that plays or stops sounds.
    const std::vector<PlayingSound> snapshot = playingAudioSources_;
    for (const PlayingSound& s : snapshot) {
        // An empty reference means the source is already gone, so only its list entry is left to
        // remove.
        if (s.audioSource && s.audioSource->isPlaying()) continue;
        if (s.audioSource) GameObject::Destroy(&s.audioSource->gameObject());
        // The entry is looked up again in the live list, since code run by the destroy may have
        // moved it. The erase invalidates the iterator, hence the break.
        for (auto it = playingAudioSources_.begin(); it != playingAudioSources_.end(); ++it)
            if (it->audioSource == s.audioSource) {
                playingAudioSources_.erase(it);
                break;
            }
    }
}

void SoundManager::OnApplicationPause(bool paused) {
    if (!IsTheInstance()) return;
    // The platform may pause the output too; pausing twice is harmless, and a backend whose
    // platform does not must still fall silent.
    Audio::backend().SetPaused(paused);
}

// With duplicate ids the first entry wins. The pointer goes into soundInfos, so it must not be
// held across a change to that list.
const SoundManager::SoundInfo* SoundManager::Find(const std::string& id) const {
    for (const SoundInfo& info : soundInfos)
        if (info.id == id) return &info;
    return nullptr;
}

void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
    const SoundInfo* info = Find(id);
    if (!info) {
        Log::Error("SoundManager", "There is no Sound Info with the given id: " + id);
        return;
    }
    // A sound whose type is off is dropped, not queued, so it does not start when the switch comes
    // back on.
    if (info->type == SoundType::SoundEffect ? !isSoundEffectsOn_ : !isMusicOn_) return;
    Log::Debug("SoundManager", "Playing " + id);

    // A new holder per call lets the same id overlap itself.
    GameObject& holder = gameObject().CreateChild("sound_" + id);
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.SetClip(info->audioClip);
    source.SetLoop(loop);
    source.SetVolume(info->clipVolume);
    if (playDelay > 0)
        source.PlayDelayed(playDelay);
    else
        source.Play();
    (loop ? loopingAudioSources_ : playingAudioSources_).push_back(PlayingSound{*info, Ref<AudioSource>(&source)});
}

// Goes through both lists, so a stop reaches one-shots and loops alike.
template <class Match>
void SoundManager::StopWhere(Match match) {
    for (std::vector<PlayingSound>* list : {&playingAudioSources_, &loopingAudioSources_}) {
        std::vector<PlayingSound> stopped;
        for (auto it = list->begin(); it != list->end();) {
            if (match(it->soundInfo)) {
                stopped.push_back(std::move(*it));
                it = list->erase(it);
            } else {
                ++it;
            }
        }
        // Stopped after the list is settled, so nothing walks it while it changes.
        for (PlayingSound& s : stopped) {
            if (!s.audioSource) continue;
            s.audioSource->Stop();
            GameObject::Destroy(&s.audioSource->gameObject());
        }
    }
}

void SoundManager::Stop(const std::string& id) {
    StopWhere([&id](const SoundInfo& info) { return info.id == id; });
}

void SoundManager::Stop(SoundType type) {
    StopWhere([type](const SoundInfo& info) { return info.type == type; });
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    bool& on = type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_;
    // Without this return, switching on twice would start a second copy of each start loop.
    if (on == isOn) return;
    // Must be set before the start sounds are played, because Play checks this switch and would
    // refuse them.
    on = isOn;
    if (isOn)
        PlayOnStartSounds(&type);
    else
        Stop(type);
}

void SoundManager::PlayOnStartSounds(const SoundType* onlyType) {
    // Ids first: playing may not change the list, but a copy keeps the walk plain.
    std::vector<std::string> ids;
    for (const SoundInfo& info : soundInfos)
        if (info.playAndLoopOnStart && (!onlyType || info.type == *onlyType)) ids.push_back(info.id);
    // Played as loops, these go into the looping list, which Update does not touch.
    for (const std::string& id : ids) Play(id, true, 0);
}

JsonNode SoundManager::Save() {
    JsonNode record = JsonNode::Object();
    record.Set("is_music_on", isMusicOn_);
    record.Set("is_sound_effects_on", isSoundEffectsOn_);
    return record;
}

// False tells Awake to choose the defaults. In a record that exists, a missing key counts as on.
bool SoundManager::LoadSave() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) return false;
    std::optional<JsonNode> record = saves->LoadSave(*this);
    if (!record) return false;
    isMusicOn_ = (*record)["is_music_on"].AsBool(true);
    isSoundEffectsOn_ = (*record)["is_sound_effects_on"].AsBool(true);
    return true;
}

}  // namespace lg
