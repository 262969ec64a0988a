#pragma once
#include "engine/core/component.h"
#include "src/support/fwd.h"

namespace lg {

class CanvasGroup;

/// Marks a copy made by an ObjectPool and remembers its pool.
class PoolObject : public Component {
public:
    bool isInPool = false;
    ObjectPool* pool = nullptr;
    Ref<CanvasGroup> opacityGroup;
};

}  // namespace lg
