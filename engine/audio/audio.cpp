#include "engine/audio/audio.h"

#include "engine/audio/headless_audio.h"
#include "engine/core/engine.h"

namespace lg {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

bool& Available() {
    static bool available = true;
    return available;
}

}  // namespace

bool Audio::OutputAvailable() { return Available(); }
void Audio::SetOutputAvailable(bool available) { Available() = available; }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) { Slot() = std::move(backend); }

AudioBackend& Audio::backend() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<HeadlessAudio>();
    return *slot;
}

double Audio::Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time() : 0.0;
}

}  // namespace lg
