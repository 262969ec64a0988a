#pragma once
// ConnectionSpawner: an ObjectSpawner that remembers every decoration it ever made and, each frame
// after they moved, joins every pair closer than dotLineThreshold1 with a line whose opacity grows
// as they come closer (full at dotLineThreshold2 and more) and carries both decorations' opacity.
// Lines come from a pool of their own, drawn under the decorations.
#include <memory>
#include <string>
#include <vector>

#include "src/theme/object_spawner.h"

namespace lg {

class CanvasGroup;
class SpawnObject;
class UILine;

class ConnectionSpawner : public ObjectSpawner {
public:
    /// Pairs at this distance or farther have no line.
    float dotLineThreshold1 = 300;
    /// Pairs at this distance have a line of full strength (closer ones too, once clamped).
    float dotLineThreshold2 = 100;
    /// Builds one line (its object carries a UILine).
    Prefab uiLineTemplate;

    ObjectPool* uiLinePool() const { return uiLinePool_.get(); }
    /// Every decoration made, in creation order (parked ones too).
    const std::vector<Ref<SpawnObject>>& spawnedObjs() const { return spawnedObjs_; }
    /// The line of the pair (i, j), i < j, or nullptr when the pair has none.
    UILine* LineOf(int i, int j) const;
    /// Lines handed out now.
    int activeLineCount() const;
    /// The name of a pair's line: index i, "_", index j.
    static std::string LineKey(int i, int j) { return std::to_string(i) + "_" + std::to_string(j); }

    /// The line's strength for two decorations d apart with opacities a and b, before the line's
    /// own opacity clamps it to 1: (t1 - d) / (t1 - t2) * a * b. A pair at t1 or farther has none.
    static float LineAlpha(float d, float t1, float t2, float a, float b);

    void Start() override;
    void LateUpdate() override;

protected:
    void Spawn() override;

private:
    static std::size_t PairIndex(std::size_t i, std::size_t j) { return j * (j - 1) / 2 + i; }

    std::unique_ptr<ObjectPool> uiLinePool_;
    Ref<GameObject> lineLayer_;
    std::vector<Ref<SpawnObject>> spawnedObjs_;
    struct PairLine {
        Ref<UILine> line;
        Ref<CanvasGroup> group;
    };
    /// The line of each pair by PairIndex (growing with spawnedObjs_, never shrinking).
    std::vector<PairLine> activeUiLines_;
};

}  // namespace lg
