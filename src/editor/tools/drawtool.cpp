// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/drawtool.h"

#include "editor/drawingsettings.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/renderer.h"
#include "platform/messages.h"

#include <QPainter>

// The fields are ToolHint, Hint, Ctrl, Shift, Alt and Crosshair. Modes that give only two values
// show no key hints and get no crosshair, so Replace never moves m_cross for them. Freehand gets a
// crosshair but no key hints. A mode not listed gets all zeros.
TModeHints ModeHints(TToolMode mode) {
    // CTRL 1 grid snap off; SHIFT 1 angle snap off, 2 proportional; ALT 1 connection snap off.
    switch (mode) {
    case TToolMode::Select:
        return {4100, 5100};
    case TToolMode::Rectangle:
        return {4103, 5102, 1, 2, 1, true};
    case TToolMode::Ellipse:
        return {4104, 5104, 1, 2, 1, true};
    case TToolMode::Line:
        return {4101, 5106, 1, 1, 1, true};
    case TToolMode::Polygon:
        return {4105, 5106, 1, 1, 1, true};
    case TToolMode::Text:
        return {4109, 5108, 1, 0, 1, true};
    case TToolMode::Zoom:
        return {4112, 5110};
    case TToolMode::Junction:
        return {4102, 5112, 1, 0, 1, true};
    case TToolMode::Picture:
        return {4111, 5114};
    case TToolMode::TextBox:
        return {4110, 5116, 1, 0, 1, true};
    case TToolMode::Placing:
        return {5152, 5118};
    case TToolMode::SpecialShape:
        return {4107, 5120, 1, 2, 1, true};
    case TToolMode::Bezier:
        return {4106, 5122, 1, 0, 1, true};
    case TToolMode::Dimension:
        return {4108, 5124, 1, 0, 1, true};
    case TToolMode::Measure:
        return {4113, 5126, 1, 0, 1, true};
    case TToolMode::Freehand:
        return {4120, 5127, 0, 0, 0, true};
    }
    return {};
}

// A set flag alone is not enough: with an empty list there is no last element to finish or draw.
bool TDrawTool::Building(const TEditor& sheet) {
    return (sheet.ElementUnderConstruction || sheet.DraggingNew) && !sheet.Elements.empty();
}

// The state is pre-recorded before the push, so the undo step restores the sheet without the new
// element.
void TDrawTool::StartElement(TEditor& sheet, TElementPtr element) {
    sheet.PreRecordUndo();
    sheet.Elements.push_back(std::move(element));
}

void TDrawTool::CommitLast(TEditor& sheet) {
    // The step is the state pre-recorded when the element was started.
    sheet.RecordUndo();
    sheet.InvalidateWorld(sheet.Elements.back()->GetBounds());
}

// Removing the element and clearing the pre-recorded state together leaves no undo step behind.
void TDrawTool::DiscardLast(TEditor& sheet) {
    sheet.Elements.pop_back();
    sheet.ClearPreRecordedUndo();
    OverlayChanged(sheet);
}

void TDrawTool::OverlayChanged(const TEditor& sheet) {
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

// m_countAtStart lets Finish tell whether this tool added elements. A hint number of 0 shows an
// empty text, and the tool's name gets a colon appended.
void TDrawTool::Begin(TEditor& sheet) {
    sheet.Selection().DeselectAll(false);
    sheet.RaiseSelectionChanged();
    m_countAtStart = sheet.Elements.size();
    const TModeHints h = ModeHints(sheet.Mode);
    sheet.RaiseHint(h.ToolHint ? GetMessage(h.ToolHint) + QLatin1Char(':') : QString(),
                    h.Hint ? GetMessage(h.Hint) : QString());
    sheet.RaiseKeyHints(TKeyHints{h.Ctrl, h.Shift, h.Alt});
}

// Only modes whose hints ask for a crosshair place it; in other modes m_cross keeps its last
// state.
void TDrawTool::Replace(TEditor& sheet) {
    if (ModeHints(sheet.Mode).Crosshair)
        PlaceCrosshair(sheet, m_pointer, g_DrawingSettings.ConnectionSnap, m_cross);
}

void TDrawTool::MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                          Qt::KeyboardModifiers) {
    if (button == Qt::RightButton) {
        // The tool may end here: nothing of it is touched afterwards.
        sheet.FinishTool();
        return;
    }
    // The middle button and any other button are ignored.
    if (button != Qt::LeftButton) return;
    m_pointer = client;
    m_held = true;
    Replace(sheet);
    Press(sheet);
}

void TDrawTool::MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers) {
    m_pointer = client;
    // m_held stays true only while the left button is still down. Once it is seen released, it
    // cannot turn true again until the next press.
    m_held = m_held && (buttons & Qt::LeftButton);
    // A move that scrolled the view at its edge changes nothing else.
    if (m_held && sheet.AutoScroll(client + sheet.Scroll())) return;
    Replace(sheet);
    Drag(sheet, m_held);
}

void TDrawTool::MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                        Qt::KeyboardModifiers) {
    // A release with no press seen by this tool, for example one that began before the tool
    // started, is ignored.
    if (button != Qt::LeftButton || !m_held) return;
    m_pointer = client;
    m_held = false;
    Replace(sheet);
    Release(sheet);
}

bool TDrawTool::KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers) {
    switch (key) {
    case Qt::Key_Escape:
        sheet.FinishTool();
        return true;
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
        // The snap the key switches off lets go of the crosshair at once.
        Replace(sheet);
        Drag(sheet, m_held);
        return false;
    default:
        return false;
    }
}

// Releasing a modifier runs the same re-snap as pressing it, so the crosshair snaps again as soon
// as the key is let go.
void TDrawTool::KeyUp(TEditor& sheet, int key, Qt::KeyboardModifiers keys) {
    if (key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift)
        KeyDown(sheet, key, keys);
}

// While an element is being built, finishing only ends that element and the tool keeps running.
// Otherwise, if the list grew since Begin, the newest element is selected before the host is told
// the tool is done.
void TDrawTool::Finish(TEditor& sheet) {
    if (Building(sheet)) {
        FinishElement(sheet);
        return;
    }
    OverlayChanged(sheet);
    if (sheet.Elements.size() > m_countAtStart && !sheet.Elements.empty()) {
        sheet.Selection().SetSelected(*sheet.Elements.back(), true);
        sheet.RaiseSelectionChanged();
    }
    // The host usually chooses another tool now, which ends this one.
    sheet.RaiseToolDone();
}

// An element still dragged out is discarded without an undo step, and a multi-click element goes
// through the tool's own FinishElement.
void TDrawTool::End(TEditor& sheet) {
    if (sheet.ElementUnderConstruction) FinishElement(sheet);
    if (sheet.DraggingNew) {
        sheet.DraggingNew = false;
        if (!sheet.Elements.empty()) DiscardLast(sheet);
    }
    sheet.SetCrosshair(std::nullopt);
    sheet.RaiseKeyHints(TKeyHints{});
    OverlayChanged(sheet);
}

// The element under construction is drawn over the background, then the tool's extras, and last a
// red 8 by 8 pixel square when the crosshair sits on a connection.
void TDrawTool::PaintOverlay(const TEditor& sheet, QPainter& painter) const {
    painter.save();
    if (Building(sheet)) {
        TDrawContext dc = TDrawContext::FromSettings(painter, sheet.View());
        sheet.Elements.back()->Draw(dc);
    }
    PaintExtra(sheet, painter);
    if (m_cross.Placed && m_cross.OnConnection && sheet.Crosshair()) {
        const QPoint c = sheet.WorldToClientPoint(m_cross.Point);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(255, 0, 0), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(c - QPoint(4, 4), QSize(8, 8)));
    }
    painter.restore();
}
