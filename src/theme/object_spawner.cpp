#include "src/theme/object_spawner.h"

#include "engine/core/engine.h"
#include "src/theme/spawn_object.h"

namespace lg {

void ObjectSpawner::Start() {
    // Parked copies stay in place, transparent, so that nothing is re-parented per spawn.
    spawnObjectPool_ = std::make_unique<ObjectPool>(spawnObjectTemplate, 0, &gameObject(),
                                                    ObjectPool::PoolBehaviour::Transparent);
}

void ObjectSpawner::Update() {
    if (!spawnObjectPool_ || !spawnObjectTemplate) return;
    timer -= Engine::Current().deltaTime();
    if (timer > 0) {
        Engine::Current().RequestFrameIn(timer);  // the next one comes on time on a still screen too
        return;
    }
    Spawn();
    timer = spawnRate;
    Engine::Current().RequestFrameIn(timer);
}

void ObjectSpawner::Spawn() {
    GameObject* copy = spawnObjectPool_->GetObject(gameObject());
    if (!copy) return;
    if (SpawnObject* s = copy->GetComponent<SpawnObject>()) s->Spawned();
}

}  // namespace lg
