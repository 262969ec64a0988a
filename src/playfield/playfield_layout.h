#pragma once
// PlayfieldLayout: shares the game screen's play area between the grid panel and the word list
// panel. In portrait the grid takes the whole width and the list sits under it, sized to its
// words; a list that needs more height than is left takes it from the grid (never below a share
// of the width) and then shrinks its labels; a list with room to spare grows its labels a little
// and the rest of the height is shared out as even gaps. A larger text size never costs the grid
// the room it has at the normal size: there the labels give way first. An area wider than tall (a phone on its
// side, a desktop window, a tablet) puts the list beside the grid instead: the grid takes the
// height, the list the column to its right. A footer (the hint buttons) sits under the list in
// either arrangement.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "src/playfield/fwd.h"

namespace lg {

class RectTransform;
class WordListLayoutGroup;

class PlayfieldLayout : public Component {
public:
    /// What the arrangement is decided from, in canvas units.
    struct Input {
        Vec2 area;                 ///< the play area (between the header and what sits under the list)
        int rows = 1, cols = 1;    ///< the board's shape
        float sideMargin = 40;     ///< left and right of both panels
        float gap = 28;            ///< least space between the grid panel and the list panel
        float panelPadding = 20;   ///< inside the grid panel, around the cells
        float maxCellSize = 0;     ///< cells grow no larger (0: no limit); the panel hugs them
        float listPadding = 24;    ///< inside the list panel, around the labels
        float minGridShare = 0.6f; ///< the grid panel never gets narrower than this share of the width
        float minListScale = 0.5f;
        float maxListScale = 1.2f;
        float footerHeight = 0;     ///< 0: no footer
        float footerWidth = 0;      ///< its width at scale 1
        float footerGap = 0;        ///< between the list panel and the footer
        float maxColumnWidth = 0;   ///< beside the grid, the list's column grows no wider (0: no limit)
        /// The list's content height at scale 1 when its rows may be at most this wide.
        std::function<float(float maxRowWidth)> listHeightFor;
        /// Upright, the grid panel gives the list no more than down to this height (0: no
        /// floor but the share of the width); the labels shrink instead.
        float leastGridHeight = 0;
    };
    /// Where the panels go: sizes, and tops measured down from the area's top edge.
    struct Output {
        Vec2 gridPanel;
        float gridTop = 0;
        Vec2 listPanel;
        float listTop = 0;
        float listScale = 1;     ///< the labels' scale
        float listRowWidth = 0;  ///< the widest row the labels may make, at scale 1
        bool sideBySide = false;
        float gridX = 0, listX = 0;  ///< the panels' centres, right of the area's centre
        float footerX = 0;
        float footerBottom = 0;      ///< up from the area's bottom edge
        float footerScale = 1;
        bool operator==(const Output& o) const;
    };
    static Output Arrange(const Input& in);

    // ---- Settings, made with the scene ----
    Ref<GameObject> gridPanel;
    Ref<GameObject> gridShadow;  ///< optional; follows the grid panel, grown by shadowGrowth
    float shadowGrowth = 60;
    Ref<GameObject> listPanel;
    Ref<GameObject> listContainer;  ///< carries the WordListLayoutGroup
    Ref<CharacterGrid> grid;        ///< lays its cells out again when its panel changes
    Ref<GameObject> footer;         ///< optional, a child of this object
    /// Objects centred over the grid (the selection's label, the banners): their x follows it.
    std::vector<Ref<GameObject>> overGrid;
    Input settings;

    /// Arranges now (also done every frame, applied only when something changed).
    void Apply();
    void LateUpdate() override;
    const Output& applied() const { return applied_; }

private:
    Output applied_;
    bool hasApplied_ = false;
};

}  // namespace lg
