#pragma once
// ObjectSpawner: copies a decoration at a fixed rate (the first on its first frame) from a pool it
// owns; the copies live under the spawner and return to the pool themselves.
#include <memory>

#include "engine/core/game_object.h"
#include "src/support/object_pool.h"
#include "src/ui/ui_base.h"

namespace lg {

class ObjectSpawner : public UIBase {
public:
    /// Builds one decoration (its object carries a SpawnObject).
    Prefab spawnObjectTemplate;
    /// Seconds between spawns.
    float spawnRate = 1;
    /// Seconds to the next spawn.
    float timer = 0;

    ObjectPool* spawnObjectPool() const { return spawnObjectPool_.get(); }

    void Start() override;
    void Update() override;

protected:
    /// Takes a copy from the pool and starts it; a variant may release several.
    virtual void Spawn();

    std::unique_ptr<ObjectPool> spawnObjectPool_;
};

}  // namespace lg
