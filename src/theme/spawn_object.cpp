#include "src/theme/spawn_object.h"

#include "src/support/object_pool.h"
#include "src/ui/ui_animation.h"

namespace lg {

RectTransform& SpawnObject::ParentRectT() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->rect() : gameObject().rect();
}

void SpawnObject::Die() { ObjectPool::ReturnObjectToPool(gameObject()); }

void SpawnObject::FadeIn(float duration) {
    CG().SetAlpha(0);
    UIAnimation& a = UIAnimation::Alpha(CG(), 0, 1, duration);
    a.OnAnimationFinished = nullptr;  // a reused fade must not carry the last fade-out's return
    a.Play();
}

void SpawnObject::FadeOut(float duration) {
    UIAnimation& a = UIAnimation::Alpha(CG(), 1, 0, duration);
    Ref<SpawnObject> self(this);
    a.OnAnimationFinished = [self](GameObject&) {
        if (self) self->Die();
    };
    a.Play();
}

}  // namespace lg
