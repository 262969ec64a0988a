/*
 * Keeps the scene tree consistent while objects are created, moved, switched on and off, and
 * removed. An object sits in one owning list, its parent's children or its scene's roots, so a
 * move lifts the owning pointer out of one list and puts it in another. The cached
 * activeInHierarchy_ flag ties the rest together: creation, reparenting and SetActive end in
 * RefreshActive, which recomputes it from the parent down and calls the component hooks on a
 * change. Destroy only queues work with the current Engine.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace lg {

// The new object is in no list yet and still inactive, so attaching the transform does not run its
// Awake. The creator must store the object first and then call RefreshActive.
GameObject::GameObject(std::string name, Scene* scene, GameObject* parent)
    : name_(std::move(name)), scene_(scene), parent_(parent) {
    detail::ObjectTransform transform = detail::MakeObjectTransform();
    rect_ = transform.rect;
    transform_ = &AttachComponent(std::move(transform.component));
}

// Components are popped one by one because clearing a vector promises no order. The transform,
// attached in the constructor, goes last.
GameObject::~GameObject() {
    // Children first, then our own components, newest first.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// For "a/b" the first pass matches "a" and leaves "b" for the second. The first live child of a
// name is taken without backtracking, so a second "a" is not tried when the first has no "b". An
// empty path gives this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (!c->destroyed_ && c->name_ == part) { next = c.get(); break; }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject& GameObject::CreateChild(std::string name) {
    children_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene_, this)));
    GameObject& child = *children_.back();
    // Runs after the insertion, so an Awake hook already finds the child in its parent's list.
    child.RefreshActive();
    return child;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    if (parent_) return parent_->children_;
    assert(scene_ && "object without parent or scene");
    return scene_->roots_;
}

void GameObject::SetParent(GameObject* newParent, int index) {
    if (newParent == this) return;
    // Parenting under a descendant would make a cycle cut off from the scene, which owns itself
    // and is never freed.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("[GameObject] Cannot parent " + name_ + " under its own child " + newParent->name_);
        return;
    }
    // Must be fetched before parent_ changes, since SiblingList picks the list by parent_.
    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != from.end());
    // Ownership is lifted out before the erase; otherwise erasing the slot would delete this
    // object in the middle of the call.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    if (newParent && newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
    auto& to = SiblingList();
    // The index counts positions after the removal: in [A, B, C], moving A to index 2 of the same
    // parent goes through [B, C] and ends as [B, C, A].
    if (index < 0 || index > static_cast<int>(to.size())) index = static_cast<int>(to.size());
    to.insert(to.begin() + index, std::move(self));
    RefreshActive();
}

// Changes the back pointers only; moving the owning pointer between lists is the caller's job.
void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int cur = GetSiblingIndex();
    if (index < 0) index = 0;
    // An empty list gives index -1 here, and the cur < 0 test below then returns before anything
    // is indexed.
    if (index >= static_cast<int>(list.size())) index = static_cast<int>(list.size()) - 1;
    if (cur == index || cur < 0) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(cur)]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == &ancestor) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // A root has no parent to ask, so it counts as active only while its scene is loaded.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLoaded());
    const bool now = activeSelf_ && parentActive && !destroyed_;
    // Children take only this flag from above, so when it stays the same the subtree needs no
    // visit.
    if (now == activeInHierarchy_) {
        return;
    }
    // Set before the hooks run, so a hook that reads the flag or calls SetActive works from the
    // new state.
    activeInHierarchy_ = now;
    // Walk a snapshot: a hook may add components.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    if (now) {
        for (Component* c : comps) {
            // An earlier hook in this walk may have destroyed this component or switched the
            // object off again.
            if (c->destroyed_ || !activeInHierarchy_) continue;
            // Awake runs once per component, even a disabled one. The flag is set first so that a
            // nested refresh cannot repeat it.
            if (!c->awoken_) { c->awoken_ = true; c->Awake(); }
            if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_) { c->enableCalled_ = true; c->OnEnable(); }
        }
    } else {
        for (Component* c : comps) {
            // Only a component whose OnEnable ran gets OnDisable, which keeps the two calls
            // paired.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
                if (Engine* e = Engine::CurrentOrNull()) e->StopAllRoutines(c);
            }
        }
    }
    // Copied for the same reason as the components: a hook may create or move children and
    // reallocate the list.
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& k : children_) kids.push_back(k.get());
    for (GameObject* k : kids) k->RefreshActive();
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::CurrentOrNull()) e->RegisterComponent(c);
    if (activeInHierarchy_) {
        c->awoken_ = true;
        // Awake and OnEnable run before AddComponent returns, so values the caller sets on the
        // returned component come too late for them. On an inactive object both wait for
        // RefreshActive.
        c->Awake();
        if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_ && !c->destroyed_) {
            c->enableCalled_ = true;
            c->OnEnable();
        }
    }
    return *c;
}

GameObject* GameObject::Find(std::string_view name) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
        // An inactive object hides its whole subtree, so an active-looking child below it is not
        // found either.
        if (!g.activeInHierarchy_ || g.destroyed_) return nullptr;
        if (g.name_ == name) return &g;
        for (auto& c : g.children_)
            if (GameObject* f = walk(*c)) return f;
        return nullptr;
    };
    for (Scene* s : e->scenes().LoadedScenes())
        for (auto& r : s->roots())
            if (GameObject* f = walk(*r)) return f;
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (Engine* e = Engine::CurrentOrNull()) e->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // rect() dereferences its pointer unchecked, so the transform has to live as long as the
    // object.
    if (component == component->gameObject().transform_) {
        Log::Error("[GameObject] A RectTransform cannot be removed from its object");
        return;
    }
    if (Engine* e = Engine::CurrentOrNull()) e->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    if (object.parent_) {
        Log::Warning("[GameObject] DontDestroyOnLoad only works for root objects: " + object.name_);
        return;
    }
    Scene& p = e->scenes().PersistentScene();
    if (object.scene_ == &p) return;
    auto& from = object.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& u) { return u.get() == &object; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // The scene pointers change before RefreshActive, which reads the scene's loaded state. If the
    // result is the same as before, no hook runs.
    object.SetSceneRecursive(&p);
    p.roots_.push_back(std::move(self));
    object.RefreshActive();
}

}  // namespace lg
