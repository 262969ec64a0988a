/*
 * Keeps the active audio backend and the sound-device flag in per-platform state, so the static
 * Audio calls act on whichever Platform is current.
 */
#include "engine/audio/audio.h"
#include "engine/core/platform.h"

#include "engine/audio/headless_audio.h"
#include "engine/core/engine.h"

namespace lg {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    bool available = true;
};

std::unique_ptr<AudioBackend>& Slot() { return Platform::Current().Get<AudioState>().backend; }

bool& Available() { return Platform::Current().Get<AudioState>().available; }

}  // namespace

bool Audio::OutputAvailable() { return Available(); }
void Audio::SetOutputAvailable(bool available) { Available() = available; }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) { Slot() = std::move(backend); }

AudioBackend& Audio::backend() {
    auto& slot = Slot();
    // Created on first use, so callers always get a backend, even after SetBackend was given null.
    if (!slot) slot = std::make_unique<HeadlessAudio>();
    return *slot;
}

double Audio::Now() {
    Engine* e = Engine::CurrentOrNull();
    // Without an engine the clock stands at 0 instead of failing.
    return e ? e->time() : 0.0;
}

}  // namespace lg
