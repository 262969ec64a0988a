#pragma once
// The layout contracts. A layout element reports minimum, preferred and flexible sizes; a layout
// controller sets rectangles. A layout group controls its children; a self controller (a content
// size fitter) its own rectangle. A layout pass runs four steps over a subtree:
//   1. CalculateLayoutInputHorizontal, children before parents;
//   2. SetLayoutHorizontal, parents before children;
//   3. CalculateLayoutInputVertical, children before parents;
//   4. SetLayoutVertical, parents before children;
// so that heights can depend on the widths just set (wrapped text).
namespace lg {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    /// Negative values mean "not set by this element".
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    /// Among the elements of one object the highest priority decides each value.
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its children's rectangles.
class ILayoutGroup : public ILayoutController {};

/// A controller of its own rectangle.
class ILayoutSelfController : public ILayoutController {};

/// An element that layout groups skip when ignoreLayout() is true.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace lg
