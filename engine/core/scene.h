#pragma once
// Scenes: named sets of root objects built by registered builder functions. Scenes load singly
// (replacing the others) or additively, and unload by name. Objects marked DontDestroyOnLoad live
// in a scene of their own that is never unloaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

class GameObject;
class Engine;

/// A loaded scene and its root objects.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    /// Root objects of a scene being built stay asleep (no Awake) until the builder returns, so
    /// that components can be wired to each other first, as a scene file would be.
    bool isLoaded() const { return loaded_; }

    GameObject& CreateRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    void MarkLoaded();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = false;
};

/// Awaitable for an additive load: ready on the frame after the scene was built.
class SceneLoad {
public:
    SceneLoad(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    bool Ready() const { return *done_; }
    void Take() {}

private:
    std::shared_ptr<bool> done_;
};

/// Registry of scene builders and the list of loaded scenes.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    /// Unloads every loaded scene (but the persistent one) and builds this one.
    Scene* LoadScene(std::string_view name);
    /// Builds the scene beside the loaded ones.
    Scene* LoadAdditive(std::string_view name);
    /// Loads at the start of the next frame; await the result in a routine.
    SceneLoad LoadAdditiveAsync(std::string_view name);
    /// Destroys the scene's objects at the end of the frame and forgets it.
    bool Unload(std::string_view name);
    /// Unloads this one loaded scene, where several copies of a scene share a name.
    bool UnloadScene(Scene* scene);

    Scene* GetScene(std::string_view name) const;
    Scene* ActiveScene() const;
    /// Loaded scenes in load order, the persistent scene first.
    std::vector<Scene*> LoadedScenes() const;
    Scene& PersistentScene();

private:
    friend class Engine;
    void RunPendingLoads();
    bool HasPendingLoads() const { return !pendingLoads_.empty(); }
    void ReleaseUnloaded();
    Scene* Build(std::string_view name);

    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::pair<std::string, std::shared_ptr<bool>>> pendingLoads_;
};

}  // namespace lg
