/*
 * Lends out copies of a template, making another only when no parked one is left. Park and
 * GetObject undo each other: one hides a copy and sets isInPool, the other shows it and clears the
 * flag, by active state or by canvas group depending on the behaviour. Every copy also points back
 * at its pool, which lets the static ReturnObjectToPool find the right one.
 */
#include "src/support/object_pool.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"

namespace lg {

ObjectPool::ObjectPool(Prefab objectTemplate, int initialSize, GameObject* parent, PoolBehaviour behaviour)
    : template_(std::move(objectTemplate)), parent_(parent), behaviour_(behaviour) {
    for (int i = 0; i < initialSize; ++i) CreateCopy();
}

ObjectPool::~ObjectPool() {
    // Copies that outlive their pool must not point back at it.
    for (auto& r : poolObjects_)
        if (r) r->pool = nullptr;
}

GameObject& ObjectPool::CreatePoolContainer(GameObject& parent, std::string name) {
    GameObject& g = parent.CreateChild(std::move(name));
    g.SetActive(false);
    return g;
}

PoolObject* ObjectPool::CreateCopy() {
    if (!parent_ || !template_) {
        Log::Error("ObjectPool", "The pool has no parent or template to copy");
        return nullptr;
    }
    GameObject& copy = template_(*parent_);
    PoolObject& po = copy.AddComponent<PoolObject>();
    po.pool = this;
    if (behaviour_ == PoolBehaviour::Transparent) {
        CanvasGroup* cg = copy.GetComponent<CanvasGroup>();
        if (!cg) cg = &copy.AddComponent<CanvasGroup>();
        po.opacityGroup = cg;
    }
    poolObjects_.emplace_back(&po);
    // A new copy starts out parked even when GetObject asked for it; GetObject then switches it on
    // just like a reused one.
    Park(po);
    return &po;
}

void ObjectPool::Park(PoolObject& po) {
    GameObject& g = po.gameObject();
    // A copy lent to another parent comes home here; if the pool's parent is gone, it is hidden
    // where it stands.
    if (parent_ && g.parent() != parent_.get()) g.SetParent(parent_.get());
    if (behaviour_ == PoolBehaviour::Transparent) {
        if (po.opacityGroup) {
            po.opacityGroup->SetAlpha(0);
            po.opacityGroup->SetInteractable(false);
            po.opacityGroup->SetBlocksRaycasts(false);
        }
    } else {
        g.SetActive(false);
    }
    // Parking a parked copy only repeats these settings, so ReturnAllObjectsToPool need not check
    // the flag.
    po.isInPool = true;
}

GameObject* ObjectPool::GetObject() { return GetObject(static_cast<bool*>(nullptr)); }

GameObject* ObjectPool::GetObject(bool* instantiated) {
    if (instantiated) *instantiated = false;
    PoolObject* found = nullptr;
    // The earliest-made free copy wins; entries whose copy was destroyed elsewhere are skipped but
    // stay listed.
    for (auto& r : poolObjects_)
        if (r && r->isInPool) { found = r.get(); break; }
    if (!found) {
        found = CreateCopy();
        if (!found) return nullptr;
        if (instantiated) *instantiated = true;
    }
    if (behaviour_ == PoolBehaviour::Transparent) {
        if (found->opacityGroup) {
            found->opacityGroup->SetAlpha(1);
            found->opacityGroup->SetInteractable(true);
            found->opacityGroup->SetBlocksRaycasts(true);
        }
    } else {
        found->gameObject().SetActive(true);
    }
    found->isInPool = false;
    return &found->gameObject();
}

GameObject* ObjectPool::GetObject(GameObject& parent) { return GetObject(parent, nullptr); }

GameObject* ObjectPool::GetObject(GameObject& parent, bool* instantiated) {
    GameObject* g = GetObject(instantiated);
    if (g) g->SetParent(&parent);
    return g;
}

void ObjectPool::ReturnObjectToPool(GameObject& object) {
    PoolObject* po = object.GetComponent<PoolObject>();
    // A copy that outlived its pool has a null pool, so it gets the warning too.
    if (!po || !po->pool) {
        Log::Warning("ObjectPool", "Object " + object.name() + " does not belong to any pool.");
        return;
    }
    po->pool->Park(*po);
}

void ObjectPool::ReturnAllObjectsToPool() {
    for (auto& r : poolObjects_)
        if (r) Park(*r);
}

void ObjectPool::DestroyAllObjects() {
    for (auto& r : poolObjects_)
        if (r) GameObject::Destroy(&r->gameObject());
    // Emptying the list keeps GetObject from handing out a copy just destroyed; the pool can then
    // fill again.
    poolObjects_.clear();
}

}  // namespace lg
