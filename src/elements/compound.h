// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Elements made of owned elements (groups and components): what reaches every part alike is
// written here once; each type says which parts it owns and which of them show.

#include "elements/renderer.h"
#include "elements/element.h"

#include <span>

class TCompound : public TElement {
public:
    using TElement::TElement;

    // Every part, in stored order.
    void Done() override;
    // Any shown part under the point.
    bool HitPoint(const TView& view, QPoint screen) const override;
    // The element's own points (OwnPoints) and every part go along.
    void MoveBy(TRPoint v) override;
    void ScaleAt(TRPoint c, double fx, double fy) override;
    void ShearAt(TRPoint c, double sx, double sy) override;
    void RotateAt(TRPoint c, double radians) override;
    void MirrorX(TRPoint axis) override;
    void MirrorY(TRPoint axis) override;
    // The element's flag, then every part's.
    void SetSelected(bool on) override;
    void SetVisible(bool on) override;
    void SetFormLayer(bool on) override;
    // Every part takes the colour; the element itself draws nothing of its own.
    void SetColor(qint32 color) override;
    void AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) override;
    // The shown parts in order.
    void WriteSvg(TSVG& svg) const override;
    // Any shown part hits, each with the same enclose rule.
    bool HitRect(const TView& view, const TIRect& rect, bool enclose) const override;

    void AppendChildren(std::vector<TElement*>& out) override;
    const TElement* ChildAt(size_t index) const override { return PartAt(index); }

protected:
    // The owned parts in stored order; none past the last.
    virtual TElement* PartAt(size_t index) const = 0;
    // Whether a part is hit and exported; a component leaves out the labels it hides.
    virtual bool PartShown(size_t index) const { return true; }
    // Points of the element's own that every transform takes along with the parts.
    virtual std::span<TRPoint> OwnPoints() { return {}; }

    template <class F> void forEachPart(F f) const {
        for (size_t i = 0; TElement* e = PartAt(i); ++i)
            f(*e);
    }
    template <class P> bool anyShownPart(P test) const {
        for (size_t i = 0; const TElement* e = PartAt(i); ++i)
            if (PartShown(i) && test(*e)) return true;
        return false;
    }
};

// Parts of a group or component draw as such (without editor markers) while this lives.
class TDrawingInsideGroup {
public:
    explicit TDrawingInsideGroup(TDrawContext& dc)
        : m_flag(dc.View.Modes.InsideGroup), m_was(m_flag) {
        m_flag = true;
    }
    ~TDrawingInsideGroup() { m_flag = m_was; }
    TDrawingInsideGroup(const TDrawingInsideGroup&) = delete;
    TDrawingInsideGroup& operator=(const TDrawingInsideGroup&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
