/*
 * Builds scenes from registered builder functions and takes them down in two steps. Loading files
 * a new scene, runs its builder and then marks it loaded; asynchronous requests wait in a queue
 * until RunPendingLoads. Unloading destroys the roots and parks the scene in a second list, from
 * which ReleaseUnloaded frees it once no roots remain.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lg {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::CreateRoot(std::string name) {
    roots_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), this, nullptr)));
    GameObject& g = *roots_.back();
    g.RefreshActive();
    return g;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (!r->IsDestroyed() && r->name() == name) return r.get();
    return nullptr;
}

void Scene::MarkLoaded() {
    loaded_ = true;
    // Iterating over a copy keeps the loop valid if a refresh adds roots to the scene.
    std::vector<GameObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (GameObject* r : roots) r->RefreshActive();
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

Scene* SceneManager::Build(std::string_view name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("SceneManager", "No scene registered under the name " + std::string(name));
        return nullptr;
    }
    // Filed before its builder runs, so the builder can already find it through GetScene.
    scenes_.push_back(std::make_unique<Scene>(std::string(name)));
    Scene* s = scenes_.back().get();
    it->second(*s);
    s->MarkLoaded();
    return s;
}

Scene* SceneManager::LoadScene(std::string_view name) {
    // Checked before anything is unloaded, so an unknown name leaves the current scenes in place.
    if (!IsRegistered(name)) {
        Log::Error("SceneManager", "No scene registered under the name " + std::string(name));
        return nullptr;
    }
    // Names are copied because Unload erases from scenes_. Two scenes sharing a name give two
    // entries, and each call removes one.
    std::vector<std::string> names;
    for (auto& s : scenes_) names.push_back(s->name());
    for (auto& n : names) Unload(n);
    active_ = Build(name);
    return active_;
}

Scene* SceneManager::LoadAdditive(std::string_view name) {
    Scene* s = Build(name);
    if (!active_) active_ = s;
    return s;
}

SceneLoad SceneManager::LoadAdditiveAsync(std::string_view name) {
    auto done = std::make_shared<bool>(false);
    pendingLoads_.emplace_back(std::string(name), done);
    return SceneLoad(done);
}

void SceneManager::RunPendingLoads() {
    // Taking the whole queue first leaves requests made by a builder for the next call.
    auto pending = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& [name, done] : pending) {
        // The flag below is set even for an unregistered name: it tells that the attempt is over,
        // not that a scene exists.
        LoadAdditive(name);
        *done = true;
    }
}

bool SceneManager::Unload(std::string_view name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->name() == name; });
    if (it == scenes_.end()) return false;
    return UnloadScene(it->get());
}

bool SceneManager::UnloadScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return false;
    Scene* s = it->get();
    for (auto& r : s->roots_) GameObject::Destroy(r.get());
    // Moved out before the erase, which would otherwise free the scene while roots may remain in
    // it.
    unloading_.push_back(std::move(*it));
    scenes_.erase(it);
    // With A, B and C loaded in that order and C active, unloading C makes B active.
    if (active_ == s) active_ = scenes_.empty() ? nullptr : scenes_.back().get();
    return true;
}

void SceneManager::ReleaseUnloaded() {
    // Scenes whose roots have all been destroyed can go.
    unloading_.erase(std::remove_if(unloading_.begin(), unloading_.end(),
                                    [](const auto& s) { return s->roots().empty(); }),
                     unloading_.end());
}

Scene* SceneManager::GetScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::ActiveScene() const { return active_; }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    if (persistent_) out.push_back(persistent_.get());
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

// Made on first use and kept apart from scenes_, so LoadScene, Unload and GetScene pass it by.
Scene& SceneManager::PersistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
        persistent_->loaded_ = true;
    }
    return *persistent_;
}

}  // namespace lg
