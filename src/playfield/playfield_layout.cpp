#include "src/playfield/playfield_layout.h"

#include <algorithm>
#include <vector>

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "src/board/board.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/word_flow_layout.h"
#include "src/playfield/word_list_layout_group.h"

namespace lg {

namespace {
bool Near(float a, float b) { return std::abs(a - b) < 0.01f; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

/// Height of a list panel whose labels are drawn at scale s.
float ListPanelHeight(const PlayfieldLayout::Input& in, float innerWidth, float s) {
    const float content = in.listHeightFor ? in.listHeightFor(innerWidth / s) : 0;
    return content * s + 2 * in.listPadding;
}

/// The largest scale in [lo, hi] whose list panel fits the height (lo when none does).
float LargestScaleThatFits(const PlayfieldLayout::Input& in, float innerWidth, float height, float lo, float hi) {
    if (ListPanelHeight(in, innerWidth, hi) <= height) return hi;
    if (ListPanelHeight(in, innerWidth, lo) > height) return lo;
    for (int i = 0; i < 12; ++i) {
        const float mid = (lo + hi) / 2;
        (ListPanelHeight(in, innerWidth, mid) <= height ? lo : hi) = mid;
    }
    return lo;
}
}  // namespace

bool PlayfieldLayout::Output::operator==(const Output& o) const {
    return Near(gridPanel, o.gridPanel) && Near(gridTop, o.gridTop) && Near(listPanel, o.listPanel) &&
           Near(listTop, o.listTop) && Near(listScale, o.listScale) && Near(listRowWidth, o.listRowWidth);
}

PlayfieldLayout::Output PlayfieldLayout::Arrange(const Input& in) {
    Output out;
    const int rows = std::max(1, in.rows), cols = std::max(1, in.cols);
    const float width = std::max(0.0f, in.area.x - 2 * in.sideMargin);
    const float inner = std::max(1.0f, width - 2 * in.listPadding);
    // A panel as wide as the screen allows, holding square cells.
    const auto panelFor = [&](float panelWidth) {
        float cell = std::max(0.0f, panelWidth - 2 * in.panelPadding) / static_cast<float>(cols);
        if (in.maxCellSize > 0) cell = std::min(cell, in.maxCellSize);
        return Vec2{cell * static_cast<float>(cols) + 2 * in.panelPadding, cell * static_cast<float>(rows) + 2 * in.panelPadding};
    };
    const auto panelOfHeight = [&](float panelHeight) {
        const float cell = std::max(0.0f, panelHeight - 2 * in.panelPadding) / static_cast<float>(rows);
        return Vec2{cell * static_cast<float>(cols) + 2 * in.panelPadding, panelHeight};
    };

    Vec2 grid = panelFor(width);
    if (grid.y > in.area.y) grid = panelOfHeight(in.area.y);  // a board taller than the screen
    float listHeight = ListPanelHeight(in, inner, 1);
    float scale = 1;
    if (grid.y + in.gap + listHeight > in.area.y) {
        // The list needs more: the grid gives up height down to its least share, then the labels shrink.
        const float least = std::min(grid.y, panelFor(width * in.minGridShare).y);
        const float gridHeight = std::max(least, in.area.y - in.gap - listHeight);
        grid = panelOfHeight(gridHeight);
        const float room = in.area.y - in.gap - grid.y;
        scale = LargestScaleThatFits(in, inner, room, in.minListScale, 1);
        listHeight = ListPanelHeight(in, inner, scale);
    } else {
        const float room = in.area.y - in.gap - grid.y;
        scale = LargestScaleThatFits(in, inner, room, 1, in.maxListScale);
        listHeight = ListPanelHeight(in, inner, scale);
    }

    // What is left over goes in three equal parts: above the grid, between the panels, below the list.
    const float spare = std::max(0.0f, in.area.y - grid.y - in.gap - listHeight);
    out.gridPanel = grid;
    out.gridTop = spare / 3;
    out.listPanel = {width, listHeight};
    out.listTop = out.gridTop + grid.y + in.gap + spare / 3;
    out.listScale = scale;
    out.listRowWidth = inner / scale;
    return out;
}

void PlayfieldLayout::LateUpdate() { Apply(); }

void PlayfieldLayout::Apply() {
    if (!gridPanel || !listPanel) return;
    Input in = settings;
    in.area = gameObject().rect().rect().size();
    if (grid && grid->currentBoard()) {
        in.rows = grid->currentBoard()->rows;
        in.cols = grid->currentBoard()->cols;
    }
    WordListLayoutGroup* flow = listContainer ? listContainer->GetComponent<WordListLayoutGroup>() : nullptr;
    std::vector<Vec2> sizes;
    if (flow && listContainer) {
        for (const auto& child : listContainer->children()) {
            if (!child->activeSelf()) continue;
            RectTransform& r = child->rect();
            sizes.push_back({LayoutUtility::GetPreferredWidth(r), LayoutUtility::GetPreferredHeight(r)});
        }
        const float spacing = static_cast<float>(flow->spacing);
        const int wanted = flow->rows;
        in.listHeightFor = [&sizes, spacing, wanted](float maxRowWidth) {
            return WordFlowLayout::Arrange(sizes, spacing, wanted, maxRowWidth, true).height;
        };
    }
    const Output out = Arrange(in);
    if (hasApplied_ && out == applied_) return;
    hasApplied_ = true;
    applied_ = out;

    const auto place = [](GameObject& g, Vec2 size, float top) {
        RectTransform& r = g.rect();
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        r.SetPivot({0.5f, 1});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition({0, -top});
    };
    place(*gridPanel, out.gridPanel, out.gridTop);
    if (gridShadow)
        place(*gridShadow, out.gridPanel + Vec2{shadowGrowth, shadowGrowth}, out.gridTop - shadowGrowth / 2 + 12);
    place(*listPanel, out.listPanel, out.listTop);
    if (flow) {
        flow->maxRowWidth = out.listRowWidth;
        flow->centreRows = true;
        flow->SetDirty();
        listContainer->rect().SetLocalScale({out.listScale, out.listScale, 1});
    }
    if (grid) grid->Relayout();
}

}  // namespace lg
