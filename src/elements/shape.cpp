// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/shape.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/element.h"
#include "platform/stream.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

TShapeStyle g_ShapeStyle;

// Lists the same fields as ShapeStyleOf and TShapeStyle, so a style applied and then read back
// compares equal; a field added to the struct must be added to both functions.
void ApplyShapeStyle(TElement& e, const TShapeStyle& s) {
    e.LineColor = s.LineColor;
    e.FillColor = s.FillColor;
    e.LineWidth = s.LineWidth;
    e.FillStyle = s.FillStyle;
    e.ShapePenStyle = s.ShapePenStyle;
    e.TwoColor = s.TwoColor;
    e.LineColor2 = s.LineColor2;
    e.NoLine = s.NoLine;
    e.NoFill = s.NoFill;
    e.InnerStripe = s.InnerStripe;
    e.CrossStripes = s.CrossStripes;
    e.InnerStripeColor = s.InnerStripeColor;
    e.CrossStripeColor = s.CrossStripeColor;
    e.HatchWidth = s.HatchWidth;
    e.HatchDistance = s.HatchDistance;
}

TShapeStyle ShapeStyleOf(const TElement& e) {
    TShapeStyle s;
    s.LineColor = e.LineColor;
    s.FillColor = e.FillColor;
    s.LineWidth = e.LineWidth;
    s.FillStyle = e.FillStyle;
    s.ShapePenStyle = e.ShapePenStyle;
    s.TwoColor = e.TwoColor;
    s.LineColor2 = e.LineColor2;
    s.NoLine = e.NoLine;
    s.NoFill = e.NoFill;
    s.InnerStripe = e.InnerStripe;
    s.CrossStripes = e.CrossStripes;
    s.InnerStripeColor = e.InnerStripeColor;
    s.CrossStripeColor = e.CrossStripeColor;
    s.HatchWidth = e.HatchWidth;
    s.HatchDistance = e.HatchDistance;
    return s;
}

// Writes the boolean, the second colour and the pen style in the order LoadTwoColorFields reads
// them back; changing one order without the other shifts every later field of the record.
void SaveTwoColorFields(TStreamWriter& s, const TElement& e) {
    s.WriteBool(e.TwoColor);
    s.WriteI32(e.LineColor2);
    s.WriteI32(e.ShapePenStyle);
}

// The write order here must match the read order in LoadStripeHatchFields.
void SaveStripeHatchFields(TStreamWriter& s, const TElement& e) {
    s.WriteBool(e.InnerStripe);
    s.WriteBool(e.CrossStripes);
    s.WriteI32(e.InnerStripeColor);
    s.WriteI32(e.CrossStripeColor);
    s.WriteI32(e.HatchWidth);
    s.WriteI32(e.HatchDistance);
}

void LoadTwoColorFields(TStreamReader& s, TElement& e) {
    // Records before version 70 lack these three fields and get no two-colour outline and pen
    // style 0, which draws no underlay.
    if (VersionOf(s) >= 70) {
        e.TwoColor = s.ReadBool();
        e.LineColor2 = s.ReadI32();
        e.ShapePenStyle = s.ReadI32();
    } else {
        e.TwoColor = false;
        e.LineColor2 = clRed;
        e.ShapePenStyle = 0;
    }
}

void LoadStripeHatchFields(TStreamReader& s, TElement& e) {
    // Records before version 80 lack these six fields; the hatch width 1 and distance 20 they get
    // equal the factory values of TShapeStyle.
    if (VersionOf(s) >= 80) {
        e.InnerStripe = s.ReadBool();
        e.CrossStripes = s.ReadBool();
        e.InnerStripeColor = s.ReadI32();
        e.CrossStripeColor = s.ReadI32();
        e.HatchWidth = s.ReadI32();
        e.HatchDistance = s.ReadI32();
    } else {
        // Stripe colours keep what the constructor gave them; the stripes themselves are off.
        e.InnerStripe = false;
        e.CrossStripes = false;
        e.HatchWidth = 1;
        e.HatchDistance = 20;
    }
}

// Uses the same test as the fill step of DrawClosedShape, plus visibility, so that a prepared
// context draws without writing to the element: a HatchDistance of 4 becomes 10 here rather than
// during drawing.
void PrepareClosedShape(const TDrawContext& dc, TElement& e) {
    // What filling would raise as it draws.
    if (e.Visible && !e.NoFill && !dc.View.Modes.NodeEditing && e.HatchDistance < 10)
        e.HatchDistance = 10;
}

void DrawClosedShape(TDrawContext& dc, TElement& e, const QPainterPath& outline) {
    const bool nodeEditing = dc.View.Modes.NodeEditing;
    if (!e.NoFill && !nodeEditing) FillShape(dc, e, outline, e.FillStyle, e.FillColor);
    if (!e.NoLine) {
        StyledOutline(dc, outline, e, e.ShapePenStyle);
    } else if (nodeEditing) {
        // Width 0 gives the thinnest pen in either mode, and style 0 gives an undashed line.
        dc.Painter.strokePath(outline, LinePen(dc, e.LineColor, 0, 0));
    }
}

void WriteClosedShapeSvg(TSVG& svg, const TElement& e, const TSvgShapeWriter& shape) {
    const bool hatched = !e.NoFill && e.FillStyle != 0 && e.FillStyle != 1; // 1 is the clear brush
    const bool solid = !e.NoFill && e.FillStyle == 0;
    // A LineWidth of 0 or below is written as 1 so that every stroked layer stays visible.
    const int width = std::max(e.LineWidth, 1);
    if (hatched) {
        // The filled outline written inside the clip path limits the hatch lines to the shape.
        const QString clip = svg.BeginClipPath();
        shape(svg, 0, 0, false, true, e.FillColor, e.FillColor);
        svg.EndClipPath();
        WriteSvgHatch(svg, e, clip);
    }
    // Only a dashed outline (ShapePenStyle above 0) gets the second colour behind it.
    const bool underlay = e.TwoColor && !e.NoLine && e.ShapePenStyle > 0;
    if (underlay) {
        // On the screen the fill lies below every outline layer; a fill written after the
        // underlay would hide its inner half.
        if (solid) shape(svg, 0, 0, false, true, e.FillColor, e.FillColor);
        shape(svg, width, 0, true, false, 0, e.LineColor2);
    }
    // When the underlay already wrote the solid fill, the main layer leaves it out so the fill is
    // not written twice.
    const bool mainFill = solid && !underlay;
    // A shape with NoLine but a solid fill still gets this layer, with stroke off and dash style
    // 0.
    if (!e.NoLine || mainFill)
        shape(svg, width, e.NoLine ? 0 : e.ShapePenStyle, !e.NoLine, mainFill, e.FillColor,
              e.LineColor);
    if (e.NoLine) return;
    // LineWidth 2 gives 2/3, rounded to 1; LineWidth 6 gives 2.
    if (e.InnerStripe)
        shape(svg, std::max(int(RoundHalfEven(e.LineWidth / 3.0)), 1), 0, true, false, 0,
              e.InnerStripeColor);
    // Cross stripes use dash style 7; LineWidth 6 gives 5, and LineWidth 2 gives 1.67, rounded to
    // 2.
    if (e.CrossStripes)
        shape(svg, std::max(int(RoundHalfEven(e.LineWidth / 1.2)), 1), 7, true, false, 0,
              e.CrossStripeColor);
}
