// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/toolpresets.h"

#include "editor/drawingsettings.h"
#include "elements/dimension.h"
#include "elements/bezier.h"
#include "elements/contacttext.h"
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/textrect.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"
#include "elements/shape.h"
#include "elements/text.h"
#include "elements/textsettings.h"

#include <algorithm>

namespace {
// Builds a stored text style from a font plus the layout fields the font lacks; bold and italic
// come from the font's accessors, everything else is copied field by field. StorePreset uses it
// for the text, text box and label kinds.
TTextStyle textStyleOf(const TTextFont& f, qint32 alignment, bool fill, qint32 fillColor) {
    TTextStyle s;
    s.Name = f.Name;
    s.Height = f.Height;
    s.Bold = f.Bold();
    s.Italic = f.Italic();
    s.Color = f.Color;
    s.Alignment = alignment;
    s.TextFill = fill;
    s.TextFillColor = fillColor;
    return s;
}

// A plain text supplies its own Alignment, Fill and FillColorText. Text boxes use BoxAlignment
// instead, so StorePreset calls the other overload for them directly.
TTextStyle textStyleOf(const TText& t) {
    return textStyleOf(t.Font, t.Alignment, t.Fill, t.FillColorText);
}

// A component label's or contact's preset: a plain text of that style.
std::unique_ptr<TElement> labelPreset(const TTextStyle& style) {
    // The text is measured only after the style is applied, so the measurement uses the style's
    // font and height.
    auto t = std::make_unique<TText>();
    t->ApplyTextStyle(style);
    t->Measure();
    return t;
}

// The stored template becomes the preset's text. An empty template leaves whatever text a new
// TText starts with.
std::unique_ptr<TElement> textPreset() {
    auto t = std::make_unique<TText>();
    if (!g_DrawingSettings.TextTemplate.isEmpty()) t->SetSourceText(g_DrawingSettings.TextTemplate);
    return t;
}

// Only the look of the dimension is kept; its points and kind are not stored. The font fields are
// copied only when a ValueLabel exists, so without one the previous font settings in
// g_DimensionStyle stay as they were.
void storeDimension(const TDimension& d) {
    TDimensionStyle& s = g_DimensionStyle;
    if (d.ValueLabel) {
        const TTextFont& f = d.ValueLabel->Font;
        s.FontName = f.Name;
        s.FontHeight = f.Height;
        s.Bold = f.Bold();
        s.Italic = f.Italic();
        s.TextColor = f.Color;
    }
    s.ArrowAngle = d.ArrowAngle;
    s.ArrowLength = d.ArrowLength;
    s.ExtColor = d.ExtColor;
    s.DimColor = d.DimColor;
    s.DecimalPoint = d.DecimalPoint;
    s.Precision = d.Precision;
}
} // namespace

// Rectangle, ellipse, polygon and special shape share the one Shape style. Any mode not listed,
// such as Select, gives None, and StorePreset then does nothing.
TPresetKind ToolPresetKind(TToolMode mode) {
    switch (mode) {
    case TToolMode::Line:
        return TPresetKind::Line;
    case TToolMode::Freehand:
        return TPresetKind::Freehand;
    case TToolMode::Bezier:
        return TPresetKind::Bezier;
    case TToolMode::Rectangle:
    case TToolMode::Ellipse:
    case TToolMode::Polygon:
    case TToolMode::SpecialShape:
        return TPresetKind::Shape;
    case TToolMode::Dimension:
        return TPresetKind::Dimension;
    case TToolMode::Text:
        return TPresetKind::Text;
    case TToolMode::TextBox:
        return TPresetKind::TextBox;
    case TToolMode::Junction:
        return TPresetKind::Junction;
    default:
        return TPresetKind::None;
    }
}

// Tags 6 to 8 lead to label kinds that no drawing tool has. A tag outside 1 to 9 gives None.
TPresetKind MenuPresetKind(int tag) {
    switch (tag) {
    case 1:
        return TPresetKind::Line;
    case 2:
        return TPresetKind::Shape;
    case 3:
        return TPresetKind::Dimension;
    case 4:
        return TPresetKind::Text;
    case 5:
        return TPresetKind::TextBox;
    case 6:
        return TPresetKind::Designator;
    case 7:
        return TPresetKind::Value;
    case 8:
        return TPresetKind::Contact;
    case 9:
        return TPresetKind::Junction;
    default:
        return TPresetKind::None;
    }
}

// Only the freehand line gets its stored style applied here; every other preset is whatever its
// constructor builds. Polygon and SpecialShape both give a TPolygon, and modes without a preset
// give nullptr.
std::unique_ptr<TElement> MakeToolPreset(TToolMode mode) {
    switch (mode) {
    case TToolMode::Line:
        return std::make_unique<TPolyLine>();
    case TToolMode::Freehand: {
        auto l = std::make_unique<TPolyLine>();
        l->ApplyStyle(g_FreehandStyle);
        return l;
    }
    case TToolMode::Bezier:
        return std::make_unique<TBezier>();
    case TToolMode::Rectangle:
        return std::make_unique<TRectangle>();
    case TToolMode::Ellipse:
        return std::make_unique<TEllipse>();
    case TToolMode::Polygon:
    case TToolMode::SpecialShape:
        return std::make_unique<TPolygon>();
    case TToolMode::Dimension:
        return std::make_unique<TDimension>();
    case TToolMode::Text:
        return textPreset();
    case TToolMode::TextBox:
        return std::make_unique<TTextRect>();
    case TToolMode::Junction:
        return std::make_unique<TJunctionDot>();
    default:
        return nullptr;
    }
}

// Kinds that have a tool reuse MakeToolPreset. Designator and value are plain texts built from
// their stored styles. The contact preset is a default TContactText and is not built from
// g_TextSettings.TextContact here.
std::unique_ptr<TElement> MakeMenuPreset(int tag) {
    switch (MenuPresetKind(tag)) {
    case TPresetKind::Line:
        return MakeToolPreset(TToolMode::Line);
    // The polygon shows the shape style alone, without a rectangle's or ellipse's geometry.
    case TPresetKind::Shape:
        return MakeToolPreset(TToolMode::Polygon);
    case TPresetKind::Dimension:
        return MakeToolPreset(TToolMode::Dimension);
    case TPresetKind::Text:
        return MakeToolPreset(TToolMode::Text);
    case TPresetKind::TextBox:
        return MakeToolPreset(TToolMode::TextBox);
    case TPresetKind::Junction:
        return MakeToolPreset(TToolMode::Junction);
    case TPresetKind::Designator:
        return labelPreset(g_TextSettings.TextDesignator);
    case TPresetKind::Value:
        return labelPreset(g_TextSettings.TextValue);
    case TPresetKind::Contact:
        return std::make_unique<TContactText>();
    default:
        return nullptr;
    }
}

// Every case checks the element's dynamic type or TypeCode before copying, so a preset of the
// wrong type leaves the stored style untouched. The TText cast is done once because the text and
// all three label cases need it.
void StorePreset(TPresetKind kind, const TElement& e) {
    const auto* text = dynamic_cast<const TText*>(&e);
    switch (kind) {
    case TPresetKind::Line:
    case TPresetKind::Freehand:
    case TPresetKind::Bezier:
        // TLineBase covers all three line kinds; the nested conditional picks which global
        // receives the style.
        if (const auto* l = dynamic_cast<const TLineBase*>(&e))
            (kind == TPresetKind::Line       ? g_PolyLineStyle
             : kind == TPresetKind::Freehand ? g_FreehandStyle
                                             : g_BezierStyle) = l->Style();
        break;
    case TPresetKind::Shape:
        // Only these three type codes are accepted; any other element leaves g_ShapeStyle as it
        // is.
        if (e.TypeCode == etRectangle || e.TypeCode == etEllipse || e.TypeCode == etPolygon)
            g_ShapeStyle = ShapeStyleOf(e);
        break;
    case TPresetKind::Dimension:
        if (const auto* d = dynamic_cast<const TDimension*>(&e)) storeDimension(*d);
        break;
    case TPresetKind::Text:
        // Both the cast and the etText type code are required, so an element derived from TText
        // that carries another type code is skipped.
        if (text && e.TypeCode == etText) {
            g_TextSettings.Text = textStyleOf(*text);
            // The text itself is kept as the template that textPreset reads back for the next
            // text.
            g_DrawingSettings.TextTemplate = text->SourceText;
        }
        break;
    case TPresetKind::TextBox:
        if (const auto* b = dynamic_cast<const TTextRect*>(&e))
            g_TextSettings.TextRect =
                textStyleOf(b->Font, b->BoxAlignment, b->Fill, b->FillColorText);
        break;
    case TPresetKind::Designator:
    case TPresetKind::Value:
    case TPresetKind::Contact:
        // Unlike the Text case, the labels accept any element derived from TText, with no
        // type-code check.
        if (text)
            (kind == TPresetKind::Designator ? g_TextSettings.TextDesignator
             : kind == TPresetKind::Value    ? g_TextSettings.TextValue
                                             : g_TextSettings.TextContact) = textStyleOf(*text);
        break;
    case TPresetKind::Junction:
        if (const auto* d = dynamic_cast<const TJunctionDot*>(&e)) {
            g_JunctionStyle.LineWidth = d->LineWidth;
            g_JunctionStyle.LineColor = d->LineColor;
            // The diameter is stored in the one-byte PenStyle field, clamped to 1..255. For
            // example, a diameter of 300 is stored as 255 and 0 as 1.
            g_JunctionStyle.PenStyle = quint8(std::clamp(d->Diameter, 1, 255));
            g_JunctionStyle.FillColor = d->FillColor;
            g_JunctionStyle.FillStyle = d->FillStyle;
        }
        break;
    case TPresetKind::None:
        break;
    }
}

// Line and Freehand share one banner message, as do Polygon and SpecialShape; modes not listed
// give 0.
int ToolPresetMessage(TToolMode mode) {
    switch (mode) {
    case TToolMode::Line:
    case TToolMode::Freehand:
        return 8730;
    case TToolMode::Bezier:
        return 8734;
    case TToolMode::Rectangle:
        return 8731;
    case TToolMode::Ellipse:
        return 8732;
    case TToolMode::Polygon:
    case TToolMode::SpecialShape:
        return 8733;
    case TToolMode::Dimension:
        return 8737;
    case TToolMode::Text:
        return 8735;
    case TToolMode::TextBox:
        return 8736;
    case TToolMode::Junction:
        return 8741;
    default:
        return 0;
    }
}

int MenuPresetMessage(int tag) {
    // The menu items' own captions.
    static constexpr int messages[] = {0, 4101, 4115, 4108, 4109, 4110, 4116, 4117, 4118, 4102};
    // Entry 0 is a placeholder so the tag can index the array directly. Tags outside 1 to 9 return
    // 0 before any indexing happens.
    return tag >= 1 && tag <= 9 ? messages[tag] : 0;
}
