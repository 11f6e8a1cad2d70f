#include "editor/toolpresets.h"

#include "editor/drawingsettings.h"
#include "elements/Bezier.h"
#include "elements/Kreis.h"
#include "elements/Polyline.h"
#include "elements/Rechteck.h"
#include "elements/TextRect.h"
#include "elements/lpunkt.h"
#include "elements/polygon.h"
#include "elements/shape.h"
#include "elements/text.h"
#include "elements/textsettings.h"

namespace {
TTextStyle textStyleOf(const TTextFont& f, qint32 alignment, bool fill, qint32 fillColor) {
    TTextStyle s;
    s.Name = f.Name;
    s.Height = f.Height;
    s.Bold = f.Bold();
    s.Italic = f.Italic();
    s.Color = f.Color;
    s.Ausrichtung = alignment;
    s.TextFill = fill;
    s.TextFillColor = fillColor;
    return s;
}
} // namespace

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
        return std::make_unique<TRechteck>();
    case TToolMode::Ellipse:
        return std::make_unique<TKreis>();
    case TToolMode::Polygon:
    case TToolMode::SpecialShape:
        return std::make_unique<TPolygon>();
    case TToolMode::Text: {
        auto t = std::make_unique<TText>();
        if (!g_DrawingSettings.TextTemplate.isEmpty())
            t->SetSourceText(g_DrawingSettings.TextTemplate);
        return t;
    }
    case TToolMode::TextBox:
        return std::make_unique<TTextRect>();
    case TToolMode::Junction:
        return std::make_unique<TLoetpunkt>();
    default:
        return nullptr;
    }
}

void StoreToolPreset(TToolMode mode, const TElement& e) {
    switch (mode) {
    case TToolMode::Line:
    case TToolMode::Freehand:
    case TToolMode::Bezier:
        if (const auto* l = dynamic_cast<const TLineBase*>(&e))
            (mode == TToolMode::Line       ? g_PolyLineStyle
             : mode == TToolMode::Freehand ? g_FreehandStyle
                                           : g_BezierStyle) = l->Style();
        break;
    case TToolMode::Rectangle:
    case TToolMode::Ellipse:
    case TToolMode::Polygon:
    case TToolMode::SpecialShape:
        g_ShapeStyle = ShapeStyleOf(e);
        break;
    case TToolMode::Text:
        if (const auto* t = dynamic_cast<const TText*>(&e)) {
            g_TextSettings.Text = textStyleOf(t->Font, t->Alignment, t->Fill, t->FillColorText);
            g_DrawingSettings.TextTemplate = t->SourceText;
        }
        break;
    case TToolMode::TextBox:
        if (const auto* b = dynamic_cast<const TTextRect*>(&e))
            g_TextSettings.TextRect =
                textStyleOf(b->Font, b->BoxAlignment, b->Fill, b->FillColorText);
        break;
    case TToolMode::Junction:
        if (const auto* d = dynamic_cast<const TLoetpunkt*>(&e)) {
            g_JunctionStyle.LineWidth = d->LineWidth;
            g_JunctionStyle.LineColor = d->LineColor;
            g_JunctionStyle.PenStyle = quint8(std::clamp(d->Diameter, 1, 255));
            g_JunctionStyle.FillColor = d->FillColor;
            g_JunctionStyle.FillStyle = d->FillStyle;
        }
        break;
    default:
        break;
    }
}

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
