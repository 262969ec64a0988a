#pragma once
// Object pool: keeps copies of one template object and hands them out again instead of creating
// and destroying interface elements. Pools only grow.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "src/support/pool_object.h"

namespace lg {

class ObjectPool {
public:
    enum class PoolBehaviour { Deactivate = 0, Transparent = 1 };

    ObjectPool(Prefab objectTemplate, int initialSize, GameObject* parent,
               PoolBehaviour behaviour = PoolBehaviour::Deactivate);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// An inactive object called name under parent, to park a pool's copies in.
    static GameObject& CreatePoolContainer(GameObject& parent, std::string name);

    GameObject* GetObject();
    GameObject* GetObject(bool* instantiated);
    /// Hands out a copy re-parented under parent, keeping its local placement.
    GameObject* GetObject(GameObject& parent);
    GameObject* GetObject(GameObject& parent, bool* instantiated);
    /// Typed variant: the named component of the handed-out copy.
    template <class T> T* GetObject() {
        GameObject* g = GetObject();
        return g ? g->GetComponent<T>() : nullptr;
    }
    template <class T> T* GetObject(GameObject& parent) {
        GameObject* g = GetObject(parent);
        return g ? g->GetComponent<T>() : nullptr;
    }

    /// Parks a copy in its own pool; warns and does nothing for an object no pool made.
    static void ReturnObjectToPool(GameObject& object);
    void ReturnAllObjectsToPool();
    void DestroyAllObjects();

    PoolBehaviour poolBehaviour() const { return behaviour_; }
    GameObject* parent() const { return parent_.get(); }
    /// Every copy made, in creation order (copies destroyed elsewhere read empty).
    const std::vector<Ref<PoolObject>>& poolObjects() const { return poolObjects_; }

private:
    PoolObject* CreateCopy();
    void Park(PoolObject& po);

    Prefab template_;
    Ref<GameObject> parent_;
    PoolBehaviour behaviour_;
    std::vector<Ref<PoolObject>> poolObjects_;
};

}  // namespace lg
