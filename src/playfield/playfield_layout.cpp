#include "src/playfield/playfield_layout.h"

#include <algorithm>
#include <vector>

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/word_flow_layout.h"
#include "src/playfield/word_list_item.h"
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
           Near(listTop, o.listTop) && Near(listScale, o.listScale) && Near(listRowWidth, o.listRowWidth) &&
           sideBySide == o.sideBySide && Near(gridX, o.gridX) && Near(listX, o.listX) && Near(footerX, o.footerX) &&
           Near(footerBottom, o.footerBottom) && Near(footerScale, o.footerScale);
}

namespace {
/// The grid beside the list: the grid as tall as the area allows, the list's column to its right
/// with the footer at its foot, the pair centred.
PlayfieldLayout::Output ArrangeSideBySide(const PlayfieldLayout::Input& in) {
    PlayfieldLayout::Output out;
    out.sideBySide = true;
    const int rows = std::max(1, in.rows), cols = std::max(1, in.cols);
    const float width = std::max(0.0f, in.area.x - 2 * in.sideMargin);
    const float height = std::max(0.0f, in.area.y);
    // Square cells from the height, no larger than allowed, the grid never wider than its share.
    float cell = std::max(0.0f, height - 2 * in.panelPadding) / static_cast<float>(rows);
    cell = std::min(cell, std::max(0.0f, width * in.minGridShare - 2 * in.panelPadding) / static_cast<float>(cols));
    if (in.maxCellSize > 0) cell = std::min(cell, in.maxCellSize);
    const Vec2 grid{cell * static_cast<float>(cols) + 2 * in.panelPadding, cell * static_cast<float>(rows) + 2 * in.panelPadding};

    float column = std::max(1.0f, width - grid.x - in.gap);
    if (in.maxColumnWidth > 0) column = std::min(column, in.maxColumnWidth);
    const bool hasFooter = in.footerHeight > 0;
    out.footerScale = hasFooter && in.footerWidth > column ? column / in.footerWidth : 1;
    const float footer = hasFooter ? in.footerHeight * out.footerScale + in.footerGap : 0;
    const float room = std::max(0.0f, height - footer);
    const float inner = std::max(1.0f, column - 2 * in.listPadding);
    const float scale = LargestScaleThatFits(in, inner, room, in.minListScale, in.maxListScale);
    const float listHeight = ListPanelHeight(in, inner, scale);

    // The taller of the two sides sets the block; the block is centred, the grid centred in it, the
    // list at its top and the footer at its foot.
    const float block = std::min(height, std::max(grid.y, listHeight + footer));
    const float top = (height - block) / 2;
    const float pair = grid.x + in.gap + column;
    const float left = -pair / 2;
    out.gridPanel = grid;
    out.gridTop = top + (block - grid.y) / 2;
    out.gridX = left + grid.x / 2;
    // The list's panel reaches down to the footer, so the column stands as tall as the grid.
    out.listPanel = {column, std::max(listHeight, block - footer)};
    out.listTop = top;
    out.listX = left + grid.x + in.gap + column / 2;
    out.listScale = scale;
    out.listRowWidth = inner / scale;
    out.footerX = out.listX;
    out.footerBottom = top;
    return out;
}
}  // namespace

PlayfieldLayout::Output PlayfieldLayout::Arrange(const Input& input) {
    if (input.area.x > input.area.y) return ArrangeSideBySide(input);
    // Upright: the footer takes its strip at the bottom, the panels share what is above it.
    Input in = input;
    if (in.footerHeight > 0) in.area.y = std::max(0.0f, in.area.y - in.footerHeight - in.footerGap);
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
        const float least = std::min(grid.y, std::max(panelFor(width * in.minGridShare).y, in.leastGridHeight));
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
    const float textScale = Text::sizeScale();
    std::vector<Vec2> sizes;
    std::vector<Vec2> normalSizes;  // the labels as the normal text size would make them
    if (flow && listContainer) {
        for (const auto& child : listContainer->children()) {
            if (!child->activeSelf()) continue;
            RectTransform& r = child->rect();
            sizes.push_back({LayoutUtility::GetPreferredWidth(r), LayoutUtility::GetPreferredHeight(r)});
            if (textScale <= 1) continue;
            // The word shrinks back by the text size; the chip's padding stays.
            const WordListItem* item = child->GetComponent<WordListItem>();
            const Text* word = item ? item->wordText.get() : nullptr;
            const Vec2 text = word ? Vec2{word->preferredWidth(), word->preferredHeight()} : sizes.back();
            normalSizes.push_back(sizes.back() - text * (1 - 1 / textScale));
        }
        const float spacing = static_cast<float>(flow->spacing);
        const int wanted = flow->rows;
        in.listHeightFor = [&sizes, spacing, wanted](float maxRowWidth) {
            return WordFlowLayout::Arrange(sizes, spacing, wanted, maxRowWidth, true).height;
        };
    }
    if (textScale > 1 && in.listHeightFor) {
        // The grid the normal text size would leave.
        Input normal = in;
        const float spacing = static_cast<float>(flow->spacing);
        const int wanted = flow->rows;
        normal.listHeightFor = [&normalSizes, spacing, wanted](float maxRowWidth) {
            return WordFlowLayout::Arrange(normalSizes, spacing, wanted, maxRowWidth, true).height;
        };
        in.leastGridHeight = Arrange(normal).gridPanel.y;
    }
    const Output out = Arrange(in);
    if (hasApplied_ && out == applied_) return;
    hasApplied_ = true;
    applied_ = out;

    const auto place = [](GameObject& g, Vec2 size, float x, float top) {
        RectTransform& r = g.rect();
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        r.SetPivot({0.5f, 1});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition({x, -top});
    };
    place(*gridPanel, out.gridPanel, out.gridX, out.gridTop);
    if (gridShadow)
        place(*gridShadow, out.gridPanel + Vec2{shadowGrowth, shadowGrowth}, out.gridX, out.gridTop - shadowGrowth / 2 + 12);
    place(*listPanel, out.listPanel, out.listX, out.listTop);
    if (footer) {
        RectTransform& r = footer->rect();
        r.SetAnchors({0.5f, 0}, {0.5f, 0});
        r.SetPivot({0.5f, 0});
        r.SetAnchoredPosition({out.footerX, out.footerBottom});
        r.SetLocalScale(Vec3{out.footerScale, out.footerScale, 1});
    }
    for (const Ref<GameObject>& g : overGrid)
        if (g) g->rect().SetAnchoredPosition({out.gridX, g->rect().anchoredPosition().y});
    if (flow) {
        flow->maxRowWidth = out.listRowWidth;
        flow->centreRows = true;
        flow->SetDirty();
        listContainer->rect().SetLocalScale({out.listScale, out.listScale, 1});
    }
    if (grid) grid->Relayout();
}

}  // namespace lg
