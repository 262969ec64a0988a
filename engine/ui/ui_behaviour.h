#pragma once
// UIBehaviour: base of the toolkit's components (graphics, groups, masks, layout). The toolkit keeps
// a per-object cache of them; a UIBehaviour tells its object's cache when it goes away.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace lg {

class UIBehaviour : public Component {
public:
    ~UIBehaviour() override;

    /// Enabled, on an active object, not destroyed.
    bool IsActive() const { return isActiveAndEnabled(); }
};

}  // namespace lg
