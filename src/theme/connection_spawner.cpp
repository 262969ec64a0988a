/*
 * Joins nearby decorations with pooled lines. Start() builds the line layer and its pool, Spawn()
 * records each newly made decoration, and LateUpdate() goes through the pairs to take, update or
 * return their lines. A decoration keeps its index in spawnedObjs_ for good, which is what lets
 * PairIndex() find a pair's line in one flat array.
 */
#include "src/theme/connection_spawner.h"

#include "engine/ui/canvas_group.h"
#include "src/support/object_pool.h"
#include "src/theme/spawn_object.h"
#include "src/theme/ui_line.h"

namespace lg {

float ConnectionSpawner::LineAlpha(float d, float t1, float t2, float a, float b) {
    if (d >= t1) return 0;
    // Equal thresholds would divide by zero: every pair inside t1 is simply at full strength.
    const float factor = t1 > t2 ? (t1 - d) / (t1 - t2) : 1.0f;
    // With t1 = 300, t2 = 100 and d = 200 the factor is 0.5, and opacities 1 and 0.5 make it 0.25.
    // At d = 50 the factor is 1.25, above full strength.
    return factor * a * b;
}

void ConnectionSpawner::Start() {
    // The base creates the decoration pool that Spawn() takes from.
    ObjectSpawner::Start();
    // The lines' own layer, first among the spawner's children, keeps them under the decorations.
    GameObject& layer = gameObject().CreateChild("lines");
    RectTransform& r = layer.rect();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetOffsetMin({0, 0});
    r.SetOffsetMax({0, 0});
    layer.SetSiblingIndex(0);
    lineLayer_ = Ref<GameObject>(&layer);
    uiLinePool_ = std::make_unique<ObjectPool>(uiLineTemplate, 0, &layer, ObjectPool::PoolBehaviour::Transparent);
}

void ConnectionSpawner::Spawn() {
    bool made = false;
    GameObject* copy = spawnObjectPool_->GetObject(gameObject(), &made);
    if (!copy) return;
    SpawnObject* s = copy->GetComponent<SpawnObject>();
    // A reused copy already has its entry; a second one would pair the decoration with itself at
    // distance 0.
    if (made) spawnedObjs_.emplace_back(s);
    if (s) s->Spawned();
}

UILine* ConnectionSpawner::LineOf(int i, int j) const {
    // The order matters: PairIndex(2, 1) is 2, which is the slot of the pair (1, 2).
    if (i < 0 || j <= i) return nullptr;
    const std::size_t k = PairIndex(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
    return k < activeUiLines_.size() ? activeUiLines_[k].line.get() : nullptr;
}

int ConnectionSpawner::activeLineCount() const {
    int n = 0;
    for (const PairLine& l : activeUiLines_) n += l.line ? 1 : 0;
    return n;
}

void ConnectionSpawner::LateUpdate() {
    if (!uiLinePool_ || !uiLineTemplate) return;
    const std::size_t n = spawnedObjs_.size();
    // PairIndex(0, n) equals the number of pairs among n decorations, 6 for n = 4. A slot depends
    // on i and j alone, so growing leaves the existing lines where they are.
    if (n >= 2 && activeUiLines_.size() < PairIndex(0, n)) activeUiLines_.resize(PairIndex(0, n));
    for (std::size_t j = 1; j < n; ++j) {
        SpawnObject* b = spawnedObjs_[j].get();
        if (!b) continue;
        const Vec2 pb = b->RectT().anchoredPosition();
        const float ab = b->CG().alpha();
        for (std::size_t i = 0; i < j; ++i) {
            SpawnObject* a = spawnedObjs_[i].get();
            if (!a) continue;
            const Vec2 pa = a->RectT().anchoredPosition();
            const float d = Vec2::Distance(pa, pb);
            PairLine& pair = activeUiLines_[PairIndex(i, j)];
            UILine* line = pair.line.get();
            if (d >= dotLineThreshold1) {
                if (line) {
                    ObjectPool::ReturnObjectToPool(line->gameObject());
                    pair = PairLine{};
                }
                continue;
            }
            // A pair that has just come within range has no line yet, and one whose line or group
            // was destroyed gets another.
            if (!line || !pair.group) {
                GameObject* g = uiLinePool_->GetObject();
                line = g ? g->GetComponent<UILine>() : nullptr;
                if (!line) continue;
                pair.line = Ref<UILine>(line);
                pair.group = Ref<CanvasGroup>(g->GetComponent<CanvasGroup>());
                if (!pair.group) continue;
            }
            pair.group->SetAlpha(LineAlpha(d, dotLineThreshold1, dotLineThreshold2, a->CG().alpha(), ab));
            line->SetEnds(pa, pb);
        }
    }
}

}  // namespace lg
