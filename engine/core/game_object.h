#pragma once
// GameObject: a named node of the scene tree with an active flag, ordered children and components.
// It owns its children and components; everyone else holds Ref<T>. Every object carries a
// RectTransform, since the whole game lives on a UI canvas. The transform is the UI toolkit's (it
// knows the canvas and the layout): core names the type only and engine/ui makes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Component;
class RectTransform;
class Scene;
class Engine;

namespace detail {
/// The transform a new object carries, as both of its faces.
struct ObjectTransform {
    RectTransform* rect = nullptr;
    std::unique_ptr<Component> component;
};
/// Made by the UI toolkit (engine/ui/rect_transform.cpp).
ObjectTransform MakeObjectTransform();
}  // namespace detail

/// Scene-tree node. Create roots with Scene::CreateRoot or Engine::CreateObject, children with CreateChild.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Direct child by name (active or not); "a/b" walks a path.
    GameObject* FindChild(std::string_view path) const;

    /// Creates a child at the end of the children list.
    GameObject& CreateChild(std::string name);
    /// Moves this object under newParent (nullptr: a root of its scene) at index (-1: last).
    /// Local placement is kept.
    void SetParent(GameObject* newParent, int index = -1);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject& ancestor) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    RectTransform& rect() const { return *rect_; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(std::string_view name);
    /// Marks the object (and its subtree) for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    /// Keeps the root object alive across single-mode scene loads.
    static void DontDestroyOnLoad(GameObject& object);

private:
    friend class Scene;
    friend class Engine;
    GameObject(std::string name, Scene* scene, GameObject* parent);
    Component& AttachComponent(std::unique_ptr<Component> component);
    void RefreshActive();
    void SetSceneRecursive(Scene* scene);
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

    std::string name_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    // The same object as rect_, seen as a component: it cannot be removed.
    const Component* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
};

/// A template object: a function that builds a fresh copy under the given parent.
using Prefab = std::function<GameObject&(GameObject& parent)>;

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy_) return;
        for (T* t : g.GetComponents<T>()) out.push_back(t);
        for (const auto& ch : g.children_) walk(*ch);
    };
    walk(*this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace lg
