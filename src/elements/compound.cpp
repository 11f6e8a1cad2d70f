// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/compound.h"

#include "elements/pointtransform.h"

// Every part, hidden labels included.
void TCompound::Done() {
    forEachPart([](TElement& e) { e.Done(); });
}

bool TCompound::HitPoint(const TView& view, QPoint screen) const {
    // Only shown parts count, and the first hit ends the search.
    return anyShownPart([&](const TElement& e) { return e.HitPoint(view, screen); });
}

bool TCompound::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return anyShownPart([&](const TElement& e) { return e.HitRect(view, rect, enclose); });
}

void TCompound::MoveBy(TRPoint v) {
    // Own points move before the parts. By default OwnPoints is empty, so only the parts move.
    MovePoints(OwnPoints(), v);
    forEachPart([&](TElement& e) { e.MoveBy(v); });
}
void TCompound::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoints(OwnPoints(), c, fx, fy);
    forEachPart([&](TElement& e) { e.ScaleAt(c, fx, fy); });
}
void TCompound::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoints(OwnPoints(), c, sx, sy);
    forEachPart([&](TElement& e) { e.ShearAt(c, sx, sy); });
}
void TCompound::RotateAt(TRPoint c, double radians) {
    RotatePoints(OwnPoints(), c, radians);
    forEachPart([&](TElement& e) { e.RotateAt(c, radians); });
}
void TCompound::MirrorX(TRPoint axis) {
    MirrorPointsX(OwnPoints(), axis);
    forEachPart([&](TElement& e) { e.MirrorX(axis); });
}
void TCompound::MirrorY(TRPoint axis) {
    MirrorPointsY(OwnPoints(), axis);
    forEachPart([&](TElement& e) { e.MirrorY(axis); });
}

void TCompound::SetSelected(bool on) {
    // The flag is set on the element first, then passed to every part, shown or hidden.
    Selected = on;
    forEachPart([&](TElement& e) { e.SetSelected(on); });
}
void TCompound::SetVisible(bool on) {
    Visible = on;
    forEachPart([&](TElement& e) { e.SetVisible(on); });
}
void TCompound::SetFormLayer(bool on) {
    FormLayer = on;
    forEachPart([&](TElement& e) { e.SetFormLayer(on); });
}
void TCompound::SetColor(qint32 color) {
    // The element keeps no colour of its own. Only the parts store it.
    forEachPart([&](TElement& e) { e.SetColor(color); });
}

void TCompound::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    // Hidden parts contribute snap points too. Components override this.
    forEachPart([&](TElement& e) { e.AddSnapPoints(points, modes); });
}

void TCompound::WriteSvg(TSVG& svg) const {
    // The loop ends at the first null part. Hidden parts are skipped.
    for (size_t i = 0; const TElement* e = PartAt(i); ++i)
        if (PartShown(i)) e->WriteSvg(svg);
}

void TCompound::AppendChildren(std::vector<TElement*>& out) {
    // Every part is appended, including hidden ones.
    forEachPart([&](TElement& e) { out.push_back(&e); });
}
