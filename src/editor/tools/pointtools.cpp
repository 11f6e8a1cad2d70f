// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/pointtools.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/renderer.h"
#include "elements/junctiondot.h"
#include "elements/text.h"
#include "elements/textsettings.h"

#include <QPainter>

TTextTool::TTextTool() = default;
TTextTool::~TTextTool() = default;

void TTextTool::Begin(TEditor& sheet) {
    TDrawTool::Begin(sheet);
    // Resetting the template makes syncTemplate build a fresh one from the current preset and
    // text.
    m_template.reset();
    syncTemplate();
}

void TTextTool::syncTemplate() {
    const TTextStyle& preset = g_TextSettings.Text;
    const QString& text = g_DrawingSettings.TextTemplate;
    // The template is kept while font, alignment and fill match the preset and the typed text is
    // empty or unchanged. Clearing the typed text therefore keeps the old template with its old
    // text.
    if (m_template && m_template->Font.Name == preset.Name &&
        m_template->Font.Height == preset.Height && m_template->Font.Color == preset.Color &&
        m_template->Font.Bold() == preset.Bold && m_template->Font.Italic() == preset.Italic &&
        m_template->Alignment == preset.Alignment && m_template->Fill == preset.TextFill &&
        (text.isEmpty() || m_template->SourceText == text))
        return;
    // A new template gets the typed text and is measured only when that text is not empty.
    m_template = std::make_unique<TText>();
    if (!text.isEmpty()) {
        m_template->SetSourceText(text);
        m_template->Measure();
    }
}

void TTextTool::Drag(TEditor& sheet, bool) {
    // The template is refreshed first because the preset or the text may have changed since the
    // last move.
    syncTemplate();
    m_template->PlaceAt(m_cross.Point);
    OverlayChanged(sheet);
}

void TTextTool::Press(TEditor& sheet) {
    syncTemplate();
    // The undo step is recorded before the text is added. The new text gets the template's source
    // text and becomes the only selected element.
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
    // Nothing is drawn until the crosshair has a position.
    if (!m_cross.Placed) return;
    TDrawContext dc = TDrawContext::FromSettings(painter, sheet.View());
    m_template->Draw(dc);
}

void TJunctionTool::Press(TEditor& sheet) {
    // The undo step comes first. Only the new dot's bounds are repainted.
    sheet.RecordUndo();
    sheet.Elements.push_back(std::make_unique<TJunctionDot>(m_cross.Point));
    sheet.InvalidateWorld(sheet.Elements.back()->GetBounds());
}
