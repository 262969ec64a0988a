/*
 * Plays decoded clips on a fixed set of SDL_mixer channels. A voice starts at once or waits in
 * voices_ until Pump finds it due, and Begin then gives it a channel. channelOwner_ ties each
 * channel to the voice that last took it, so calls for an old voice cannot touch a channel that
 * has passed to another. Pump must run regularly: it starts waiting voices, releases finished
 * channels, requests the frames at which sounds begin or end, and asks for a quiet device when
 * none is waiting or sounding.
 */
#include "engine/platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_file_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lg {
namespace {

constexpr int kChannels = 32;

// Owns the chunk and frees it with the clip's data. Voices hold a reference to their clip, which
// keeps the chunk alive while it sounds.
class MixChunkData : public AudioClipData {
public:
    explicit MixChunkData(Mix_Chunk* c) : chunk(c) {}
    ~MixChunkData() override { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
};

// Maps 0..1 onto the mixer's 0..128, clamping first: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

Result<std::unique_ptr<SdlAudio>> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Result<std::unique_ptr<SdlAudio>>::Fail(std::string("no audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, which could replace the error text.
        std::string err = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Result<std::unique_ptr<SdlAudio>>::Fail("no audio device: " + err);
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    // Zero marks a free channel; voice ids count up from 1, so the two do not collide.
    a->channelOwner_.assign(kChannels, 0);
    return a;
}

SdlAudio::~SdlAudio() {
    // Channels stop before the voices release their clips, and clips last held here free their
    // chunks while the mixer is still open.
    Mix_HaltChannel(-1);
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<AudioClipRef> SdlAudio::DecodeClip(std::string name, const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here, not by the mixer: SDL_mixer 2.6.2 leaves it open when it cannot tell the format.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) return Result<AudioClipRef>::Fail(std::string("cannot decode sound: ") + Mix_GetError());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    float length = 0;
    // The loader converts the sound to the device's format, so its byte count is divided by the
    // device's rate: at 44100 Hz, two channels and 2 bytes a sample, 176400 bytes last one second.
    // The length stays 0 if the format is unknown.
    if (freq > 0 && channels > 0 && bytesPerSample > 0)
        length = static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * bytesPerSample);
    return std::make_shared<AudioClip>(std::move(name), length, std::make_unique<MixChunkData>(chunk));
}

bool SdlAudio::Begin(VoiceId id, Voice& v) {
    auto* data = dynamic_cast<MixChunkData*>(v.clip->data());
    // Replaces the due time with the actual start, so VoiceTime and the remaining length count
    // from when the voice really began.
    v.start = Audio::Now();
    if (!data) {
        // A silent clip reports playing for its length, as the headless backend does.
        v.state = State::Silent;
        return true;
    }
    SetDeviceQuiet(false);
    // Channel -1 lets the mixer choose a free one; a loop count of -1 repeats without end, and 0
    // plays once.
    const int ch = Mix_PlayChannel(-1, data->chunk, v.loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) {
        if (ch >= 0) Mix_HaltChannel(ch);
        Log::Warning("SdlAudio", "No free channel for " + v.clip->name());
        v.state = State::Ended;
        return false;
    }
    // A channel keeps the volume of its previous voice, so it is set for each new one.
    Mix_Volume(ch, MixVolume(v.volume));
    channelOwner_[ch] = id;
    v.channel = ch;
    v.state = State::Sounding;
    return true;
}

VoiceId SdlAudio::StartVoice(const AudioClipRef& clip, bool loop, float volume, float delaySeconds) {
    if (!clip) return 0;
    const VoiceId id = next_++;
    Voice& v = voices_[id];
    v.clip = clip;
    v.loop = loop;
    v.volume = volume;
    v.start = Audio::Now() + delaySeconds;
    // A delayed voice gets its id without reserving a channel, so it can still end unheard if none
    // is free when Pump begins it.
    if (delaySeconds <= 0 && !Begin(id, v)) {
        voices_.erase(id);
        return 0;
    }
    return id;
}

void SdlAudio::StopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const int ch = it->second.channel;
    // The channel may have finished and been given to a later voice; halting it without this check
    // would cut that one off.
    if (it->second.state == State::Sounding && channelOwner_[ch] == voice) {
        Mix_HaltChannel(ch);
        channelOwner_[ch] = 0;
    }
    voices_.erase(it);
}

bool SdlAudio::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    switch (v.state) {
        case State::Waiting: return true;
        case State::Silent: return v.loop || Audio::Now() < v.start + v.clip->length();
        case State::Sounding: return channelOwner_[v.channel] == voice && Mix_Playing(v.channel) != 0;
        case State::Ended: return false;
    }
    return false;
}

void SdlAudio::SetVoiceVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Stored in every state, since Begin applies it when a waiting voice starts.
    it->second.volume = volume;
    if (it->second.state == State::Sounding && channelOwner_[it->second.channel] == voice)
        Mix_Volume(it->second.channel, MixVolume(volume));
}

float SdlAudio::VoiceTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.state == State::Waiting) return 0;
    // Time since the start, not a position in the clip: a looping 2-second clip reports 5 after
    // five seconds.
    const double t = Audio::Now() - it->second.start;
    return t > 0 ? static_cast<float>(t) : 0.0f;
}

void SdlAudio::SetPaused(bool paused) {
    // The mixer still counts paused channels as playing, so Pump does not take them for finished.
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void SdlAudio::Pump() {
    const double now = Audio::Now();
    for (auto& [id, v] : voices_) {
        // A voice that finds no channel becomes Ended inside Begin; its entry stays, so the map is
        // not changed during this walk.
        if (v.state == State::Waiting && now >= v.start) Begin(id, v);
    }
    // Free the bookkeeping of channels that finished on their own.
    for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        const VoiceId owner = channelOwner_[ch];
        if (!owner || Mix_Playing(static_cast<int>(ch))) continue;
        channelOwner_[ch] = 0;
        // The entry outlives its channel until StopVoice removes it, so IsVoicePlaying answers
        // false through its state.
        if (auto it = voices_.find(owner); it != voices_.end()) it->second.state = State::Ended;
    }
    // A frame when a sound is due to start or end, so the device goes quiet soon after the last.
    bool busy = false;
    Engine* engine = Engine::CurrentOrNull();
    for (const auto& [id, v] : voices_) {
        if (v.state == State::Waiting) {
            busy = true;
            if (engine) engine->RequestFrameIn(v.start - now);
        } else if (v.state == State::Sounding && channelOwner_[v.channel] == id) {
            busy = true;
            // The extra 0.05 s puts the frame just past the end, when the channel should have
            // finished: a 2-second clip that began 0.5 s ago asks for 1.55 s. An overdue one asks
            // again in 0.05 s.
            if (engine && !v.loop) engine->RequestFrameIn(std::max(v.start + v.clip->length() - now, 0.0) + 0.05);
        }
    }
    if (!busy) SetDeviceQuiet(true);
}

void SdlAudio::SetDeviceQuiet(bool quiet) {
    // Pump asks on every idle frame, so a repeated request must cost nothing.
    if (quiet == deviceQuiet_) return;
    deviceQuiet_ = quiet;
    SDL_PauseAudio(quiet ? 1 : 0);
#ifdef __EMSCRIPTEN__
    // The page's audio context keeps calling into the game while it runs, paused or not.
    if (quiet)
        EM_ASM({
            var sdl = Module['SDL2'];
            if (sdl && sdl.audioContext && sdl.audioContext.suspend) sdl.audioContext.suspend();
        });
    else
        EM_ASM({
            var sdl = Module['SDL2'];
            if (sdl && sdl.audioContext && sdl.audioContext.resume) sdl.audioContext.resume();
        });
#endif
}

}  // namespace lg
