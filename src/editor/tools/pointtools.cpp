#include "editor/tools/pointtools.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/MyD2D.h"
#include "elements/lpunkt.h"
#include "elements/text.h"

#include <QPainter>

TTextTool::TTextTool() = default;
TTextTool::~TTextTool() = default;

void TTextTool::Begin(TEditor& sheet) {
    TDrawTool::Begin(sheet);
    m_template = std::make_unique<TText>();
    if (!g_DrawingSettings.TextTemplate.isEmpty()) {
        m_template->SetSourceText(g_DrawingSettings.TextTemplate);
        m_template->Measure();
    }
}

void TTextTool::Drag(TEditor& sheet, bool) {
    m_template->PlaceAt(m_cross.Point);
    OverlayChanged(sheet);
}

void TTextTool::Press(TEditor& sheet) {
    sheet.RecordUndo();
    auto t = std::make_unique<TText>();
    t->SetSourceText(m_template->SourceText);
    t->Measure();
    t->PlaceAt(m_cross.Point);
    TText& placed = *t;
    sheet.Elements.push_back(std::move(t));
    sheet.Selection().DeselectAll(false);
    sheet.Selection().SetSelected(placed, true);
    sheet.InvalidateWorld(placed.GetBounds());
}

void TTextTool::PaintExtra(const TEditor& sheet, QPainter& painter) const {
    if (!m_cross.Placed) return;
    TDrawContext dc = TDrawContext::FromSettings(painter, sheet.View());
    m_template->Draw(dc);
}

void TJunctionTool::Press(TEditor& sheet) {
    sheet.RecordUndo();
    sheet.Elements.push_back(std::make_unique<TLoetpunkt>(m_cross.Point));
    sheet.InvalidateWorld(sheet.Elements.back()->GetBounds());
}
