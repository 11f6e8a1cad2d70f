// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/magnetlines.h"

#include "document/document.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/renderer.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Vertical lines hold x positions (MagnetLinesV) and horizontal lines hold y positions
// (MagnetLinesH); every helper below picks its list through this switch.
std::vector<float>& positions(TEditor& sheet, bool vertical) {
    return vertical ? sheet.MagnetLinesV : sheet.MagnetLinesH;
}
const std::vector<float>& positions(const TEditor& sheet, bool vertical) {
    return vertical ? sheet.MagnetLinesV : sheet.MagnetLinesH;
}
// The flags are resized to the length of the position list before they are returned, with new
// entries false. Code that goes through here can therefore index them by a line's index; a shorter
// position list drops the flags past its end.
std::vector<bool>& flags(TEditor& sheet, bool vertical) {
    std::vector<bool>& f = vertical ? sheet.MagnetSelectedV : sheet.MagnetSelectedH;
    f.resize(positions(sheet, vertical).size(), false);
    return f;
}

// The screen coordinate of a line (client pixels); a position that is no number (a damaged
// file) lies far off the screen.
int screenOf(const TEditor& sheet, bool vertical, float position) {
    // The world position is multiplied by Zoom, rounded, then shifted by the scroll offset on that
    // axis. For example, position 120 at zoom 2 with scroll x 40 gives 200. The clamp keeps the
    // int conversion defined for huge values.
    const double v = std::nearbyint(double(position) * sheet.Zoom) -
                     (vertical ? sheet.Scroll().x() : sheet.Scroll().y());
    return std::isnan(v) ? -1000000000 : int(std::clamp(v, -1e9, 1e9));
}

// Only one coordinate is snapped: it goes through SnapToGrid as a point whose other coordinate is
// 0, and only that axis of the result is kept.
float snapped(const TEditor& sheet, bool vertical, float v) {
    const TRPoint p = sheet.SnapToGrid(vertical ? TRPoint{v, 0} : TRPoint{0, v});
    return vertical ? p.X : p.Y;
}

// The sheet spans SheetWidth or SheetHeight times 10 in world units, and a line is on it when its
// position lies in [0, extent). A NaN position fails both comparisons and so counts as off the
// sheet.
bool onSheet(const TEditor& sheet, bool vertical, float position) {
    const float extent = float(vertical ? sheet.SheetWidth : sheet.SheetHeight) * 10;
    return position >= 0 && position < extent;
}

// The packed colour has red in the lowest byte, green in the next and blue in the third, so
// 0xFF0000 yields pure blue.
QColor colourOf(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The selection is cleared and the undo step recorded before the list grows, so undoing returns to
// the sheet without this line. The new position is the view's left or top edge in world units plus
// 50. For example, scroll x 300 at zoom 2 gives 150 + 50 = 200. The returned index is that of the
// appended line, the last one.
size_t appendLine(TEditor& sheet, bool vertical, bool invalidate) {
    sheet.Selection().DeselectAll(true);
    sheet.RecordUndo();
    const double edge = (vertical ? sheet.Scroll().x() : sheet.Scroll().y()) / double(sheet.Zoom);
    const float position = float(edge) + 50;
    std::vector<float>& list = positions(sheet, vertical);
    list.push_back(position);
    flags(sheet, vertical).push_back(false);
    if (invalidate) sheet.Invalidate(MagnetLineStrip(sheet, vertical, position));
    return list.size() - 1;
}

// The list is scanned from the end, so the last line within 5 pixels of the client coordinate
// wins. The result is -1 when no line is that close.
int hitList(const TEditor& sheet, bool vertical, QPoint client) {
    const std::vector<float>& list = positions(sheet, vertical);
    const int c = vertical ? client.x() : client.y();
    for (size_t i = list.size(); i-- > 0;)
        if (std::abs(screenOf(sheet, vertical, list[i]) - c) <= 5) return int(i);
    return -1;
}
} // namespace

// An index past either the flag list or the position list reads as unselected. This const version
// never resizes the flags.
bool MagnetLineSelected(const TEditor& sheet, bool vertical, size_t index) {
    const std::vector<bool>& f = vertical ? sheet.MagnetSelectedV : sheet.MagnetSelectedH;
    return index < f.size() && index < positions(sheet, vertical).size() && f[index];
}

// An index out of range is ignored; the flags have first been matched to the list's length.
void SelectMagnetLine(TEditor& sheet, bool vertical, size_t index, bool on) {
    std::vector<bool>& f = flags(sheet, vertical);
    if (index < f.size()) f[index] = on;
}

// Both lists are counted, through the same range check as MagnetLineSelected.
int SelectedMagnetLineCount(const TEditor& sheet) {
    int n = 0;
    for (bool vertical : {true, false})
        for (size_t i = 0; i < positions(sheet, vertical).size(); ++i)
            n += MagnetLineSelected(sheet, vertical, i) ? 1 : 0;
    return n;
}

bool MagnetLinesEditable() {
    return !g_MagnetLineSwitches.Hidden && !g_MagnetLineSwitches.Fixed;
}

size_t NewMagnetLineV(TEditor& sheet, bool invalidate) {
    return appendLine(sheet, true, invalidate);
}

size_t NewMagnetLineH(TEditor& sheet, bool invalidate) {
    return appendLine(sheet, false, invalidate);
}

// Both lists are rebuilt from the lines that stay. Each removed line's strip is invalidated at its
// old position before it is dropped. With selectedOnly false, every line of both lists goes.
void DeleteMagnetLines(TEditor& sheet, bool selectedOnly) {
    for (bool vertical : {true, false}) {
        std::vector<float>& list = positions(sheet, vertical);
        std::vector<bool>& f = flags(sheet, vertical);
        std::vector<float> kept;
        std::vector<bool> keptFlags;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!selectedOnly || f[i]) {
                sheet.Invalidate(MagnetLineStrip(sheet, vertical, list[i]));
                continue;
            }
            kept.push_back(list[i]);
            keptFlags.push_back(f[i]);
        }
        list = std::move(kept);
        f = std::move(keptFlags);
    }
}

// The strip is 5 pixels wide, from c-2 to c+2, and runs over the whole client height or width.
// Callers invalidate it at the old and the new position of a line.
QRect MagnetLineStrip(const TEditor& sheet, bool vertical, float position) {
    const int c = screenOf(sheet, vertical, position);
    const QSize client = sheet.ClientSize();
    return vertical ? QRect(c - 2, 0, 5, client.height()) : QRect(0, c - 2, client.width(), 5);
}

// While the lines are hidden or fixed, the result is the empty hit (-1, -1).
TMagnetHit MagnetLinesAt(const TEditor& sheet, QPoint client) {
    if (!MagnetLinesEditable()) return {};
    return {hitList(sheet, true, client), hitList(sheet, false, client)};
}

// In each list, only the hit index stays selected, so a list without a hit (-1) is deselected
// entirely. The whole view is repainted because flags anywhere may have changed.
TMagnetHit HitMagnetLines(TEditor& sheet, QPoint client) {
    const TMagnetHit hit = MagnetLinesAt(sheet, client);
    if (!hit.Any()) return hit;
    for (bool vertical : {true, false}) {
        const int chosen = vertical ? hit.V : hit.H;
        std::vector<bool>& f = flags(sheet, vertical);
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = int(i) == chosen;
    }
    sheet.Invalidate();
    return hit;
}

// The capture distance is one grid step in pixels when grid snap is on and that step exceeds 20;
// otherwise it is 20. For example, zoom 3 with grid 10 gives 30, and zoom 1 with grid 10 gives 20.
int MagnetCaptureDistance(const TEditor& sheet) {
    const double step = double(sheet.Zoom) * sheet.GridSize;
    if (g_SheetViewSettings.GridSnap && step > 20) return int(std::nearbyint(step));
    return 20;
}

TRPoint MagnetSnap(const TEditor& sheet, TRPoint d, const TRRect& b) {
    if (g_MagnetLineSwitches.Hidden || (sheet.KeyState() & Qt::ControlModifier)) return d;
    if (sheet.MagnetLinesV.empty() && sheet.MagnetLinesH.empty()) return d;
    const double c = MagnetCaptureDistance(sheet);
    const double zoom = sheet.Zoom;
    TRPoint r = d;
    // Each capture is worked out from the incoming offset; a later one overwrites an earlier.
    for (float x : sheet.MagnetLinesV)
        for (float edge : {b.Left, b.Right}) {
            const double e = double(edge) + d.X - x;
            if (std::fabs(e) * zoom < c) r.X = float(d.X - e);
        }
    for (float y : sheet.MagnetLinesH)
        for (float edge : {b.Top, b.Bottom}) {
            const double e = double(edge) + d.Y - y;
            if (std::fabs(e) * zoom < c) r.Y = float(d.Y - e);
        }
    return r;
}

// A point is treated as a box of zero size, so both of its edges test the same coordinate.
TRPoint MagnetSnapPoint(const TEditor& sheet, TRPoint d, TRPoint p) {
    return MagnetSnap(sheet, d, TRRect{p.X, p.Y, p.X, p.Y});
}

// Directions 1 and 2 move vertical lines along x, and directions 3 and 4 move horizontal lines
// along y; 1 and 3 add the step. The result is true when a line of either list is selected, even
// if none of the moved orientation moved.
bool NudgeMagnetLines(TEditor& sheet, int direction, float step) {
    const bool vertical = direction <= 2;
    const bool forward = direction == 1 || direction == 3;
    bool any = false;
    for (bool v : {true, false})
        for (size_t i = 0; i < positions(sheet, v).size(); ++i)
            any = any || MagnetLineSelected(sheet, v, i);
    if (!any) return false;
    std::vector<float>& list = positions(sheet, vertical);
    const float extent = float(vertical ? sheet.SheetWidth : sheet.SheetHeight) * 10;
    bool moved = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!MagnetLineSelected(sheet, vertical, i)) continue;
        float& x = list[i];
        // The tests are negated so that a NaN position never moves. A forward move needs x <
        // extent - step, and a backward move needs x > step.
        if (forward ? !(x < extent - step) : !(x > step)) continue;
        sheet.Invalidate(MagnetLineStrip(sheet, vertical, x));
        x += forward ? step : -step;
        sheet.Invalidate(MagnetLineStrip(sheet, vertical, x));
        moved = true;
    }
    // No undo step, but the lines are part of the file.
    if (moved && sheet.Document) sheet.Document->Modified = true;
    return true;
}

void PaintMagnetLines(const TEditor& sheet, QPainter& painter, const QRect& area, bool smooth) {
    if (g_MagnetLineSwitches.Hidden) return;
    const QRect canvas = sheet.CanvasClientRect();
    // Fixed lines draw grey whether selected or not. Otherwise unselected lines are blue and
    // selected lines take the selection colour.
    const QColor normal = g_MagnetLineSwitches.Fixed ? QColor(0x80, 0x80, 0x80) : QColor(0, 0, 255);
    const QColor selected = g_MagnetLineSwitches.Fixed ? normal : colourOf(g_SelectionColors.Main);
    // The dashes are counted from the canvas corner and drawn as segments of their own, so a
    // strip repainted alone matches the picture around it.
    constexpr int kDash = 4, kPeriod = 6;
    // The start is rounded down to a whole period from the canvas start. For example, canvas top
    // 10 and area top 25 give 10 + 15/6*6 = 22.
    auto aligned = [](int from, int canvasStart) {
        return canvasStart + (from - canvasStart) / kPeriod * kPeriod;
    };
    const int top = aligned(area.top(), canvas.top());
    const int left = aligned(area.left(), canvas.left());
    std::vector<QLine> solid, dashes[2];
    for (bool vertical : {true, false}) {
        const std::vector<float>& list = positions(sheet, vertical);
        for (size_t i = 0; i < list.size(); ++i) {
            const int c = screenOf(sheet, vertical, list[i]);
            std::vector<QLine>& out = dashes[MagnetLineSelected(sheet, vertical, i) ? 1 : 0];
            if (vertical) {
                // A line whose screen coordinate falls outside the area adds nothing.
                if (c < area.left() || c > area.right()) continue;
                solid.emplace_back(c, area.top(), c, area.bottom());
                // Each dash covers kDash pixels (y to y+3), followed by a gap of 2 pixels to
                // complete the 6-pixel period.
                for (int y = top; y <= area.bottom(); y += kPeriod)
                    out.emplace_back(c, y, c, y + kDash - 1);
            } else {
                if (c < area.top() || c > area.bottom()) continue;
                solid.emplace_back(area.left(), c, area.right(), c);
                for (int x = left; x <= area.right(); x += kPeriod)
                    out.emplace_back(x, c, x + kDash - 1, c);
            }
        }
    }
    // Saving and restoring leaves the caller's painter state, antialiasing and pen included, as it
    // was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // In smooth mode, a solid white line is drawn first under the dashes, so their gaps show
    // white.
    if (smooth && !solid.empty()) {
        painter.setPen(QPen(Qt::white, 0));
        painter.drawLines(solid.data(), int(solid.size()));
    }
    for (int s = 0; s < 2; ++s) {
        if (dashes[s].empty()) continue;
        painter.setPen(QPen(s ? selected : normal, 0));
        painter.drawLines(dashes[s].data(), int(dashes[s].size()));
    }
    painter.restore();
}

// The drag image is a single solid line across the whole client area in the selection colour. It
// is drawn by the drag overlays.
void PaintMagnetDragImage(const TEditor& sheet, QPainter& painter, bool vertical, float position) {
    const int c = screenOf(sheet, vertical, position);
    const QSize client = sheet.ClientSize();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colourOf(g_SelectionColors.Main), 0));
    if (vertical)
        painter.drawLine(c, 0, c, client.height());
    else
        painter.drawLine(0, c, client.width(), c);
    painter.restore();
}

// The press is kept in canvas pixels (client plus scroll), so scrolling during the drag does not
// shift the offset. The hit indexes must be valid for the current lists.
TMagnetLineDrag::TMagnetLineDrag(const TEditor& sheet, TMagnetHit hit, QPoint client)
    : m_hit(hit), m_pressCanvas(client + sheet.Scroll()) {
    if (m_hit.V >= 0) m_startV = m_dragV = sheet.MagnetLinesV[size_t(m_hit.V)];
    if (m_hit.H >= 0) m_startH = m_dragH = sheet.MagnetLinesH[size_t(m_hit.H)];
}

// The canvas-pixel offset since the press is divided by Zoom and rounded to whole world units,
// added to the start, then snapped. For example, zoom 2 and 16 px give 8, so start 100 becomes 108
// before snapping. The lists stay untouched until Release.
void TMagnetLineDrag::Move(TEditor& sheet, QPoint client) {
    const QPoint d = client + sheet.Scroll() - m_pressCanvas;
    bool changed = false;
    auto follow = [&](bool vertical, float start, float& drag) {
        const double moved = std::nearbyint((vertical ? d.x() : d.y()) / double(sheet.Zoom));
        const float v = snapped(sheet, vertical, float(start + moved));
        // Changes that round to the same world value are ignored, so the overlay is only refreshed
        // when a drawn line would move.
        if (std::nearbyint(v) == std::nearbyint(drag)) return;
        drag = v;
        changed = true;
    };
    if (m_hit.V >= 0) follow(true, m_startV, m_dragV);
    if (m_hit.H >= 0) follow(false, m_startH, m_dragH);
    if (changed)
        if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
}

// The overlay is refreshed in every case so the drag image disappears. The undo step is recorded
// only when a position changed, and before any position is written.
void TMagnetLineDrag::Release(TEditor& sheet) {
    const bool movedV = m_hit.V >= 0 && m_dragV != m_startV;
    const bool movedH = m_hit.H >= 0 && m_dragH != m_startH;
    if (TSheetViewPort* port = sheet.ViewPort()) port->OverlayChanged();
    if (!movedV && !movedH) return;
    sheet.RecordUndo();
    auto drop = [&](bool vertical, int index, float start, float drag) {
        sheet.Invalidate(MagnetLineStrip(sheet, vertical, start));
        positions(sheet, vertical)[size_t(index)] = drag;
        sheet.Invalidate(MagnetLineStrip(sheet, vertical, drag));
    };
    if (movedV) drop(true, m_hit.V, m_startV, m_dragV);
    if (movedH) drop(false, m_hit.H, m_startH, m_dragH);
    // Only a line whose own position left the sheet goes; the partner of a crossing drag that
    // stayed on the sheet is kept.
    const bool offV = m_hit.V >= 0 && !onSheet(sheet, true, m_dragV);
    const bool offH = m_hit.H >= 0 && !onSheet(sheet, false, m_dragH);
    if (!offV && !offH) return;
    // The flags are set so that only the dragged lines that left the sheet are selected, and
    // DeleteMagnetLines then removes exactly those. Vertical and horizontal lines sit in separate
    // lists, so deleting one leaves the partner's index valid.
    for (bool vertical : {true, false}) {
        std::vector<bool>& f = flags(sheet, vertical);
        const int index = vertical ? m_hit.V : m_hit.H;
        const bool off = vertical ? offV : offH;
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = off && int(i) == index;
    }
    DeleteMagnetLines(sheet, true);
    // The partner that stays keeps its selection.
    if (!offV && m_hit.V >= 0) SelectMagnetLine(sheet, true, size_t(m_hit.V), true);
    if (!offH && m_hit.H >= 0) SelectMagnetLine(sheet, false, size_t(m_hit.H), true);
}

// Only a line whose drag position differs from its start gets a drag image.
void TMagnetLineDrag::PaintOverlay(const TEditor& sheet, QPainter& painter) const {
    if (m_hit.V >= 0 && m_dragV != m_startV) PaintMagnetDragImage(sheet, painter, true, m_dragV);
    if (m_hit.H >= 0 && m_dragH != m_startH) PaintMagnetDragImage(sheet, painter, false, m_dragH);
}

void TRulerLineDrag::Move(TEditor& sheet, QPoint client) {
    // Nothing happens while the lines are hidden or fixed, or once the drag has lost its line.
    if (!MagnetLinesEditable() || m_lost) return;
    const bool vertical = !m_horizontal;
    if (m_index < 0) {
        // The first move creates the line through appendLine, which deselects everything and
        // records the undo step. The position starts at -1, off the sheet, until the pointer's
        // position is written below.
        m_index = int(appendLine(sheet, vertical, false));
        positions(sheet, vertical)[size_t(m_index)] = -1;
        SelectMagnetLine(sheet, vertical, size_t(m_index), true);
    }
    // The list may have changed beneath the drag (undo, another sheet): the drag is over.
    if (size_t(m_index) >= positions(sheet, vertical).size()) {
        m_index = -1;
        m_lost = true;
        return;
    }
    // The client point becomes canvas pixels, then world units, then is snapped. For example,
    // client x 90, scroll 30 and zoom 2 give 30 before snapping.
    const QPoint canvas = client + sheet.Scroll();
    const float v =
        snapped(sheet, vertical, float((vertical ? canvas.x() : canvas.y()) / double(sheet.Zoom)));
    float& position = positions(sheet, vertical)[size_t(m_index)];
    // A position that rounds to the same value is left alone, which avoids repainting.
    if (std::nearbyint(v) == std::nearbyint(position)) return;
    sheet.Invalidate(MagnetLineStrip(sheet, vertical, position));
    position = v;
    sheet.Invalidate(MagnetLineStrip(sheet, vertical, position));
}

// When the drag ends away from the sheet, a created line and its flag are erased, but the undo
// step from creation remains. The bounds check covers a list that has shrunk meanwhile. The index
// is reset in every case, so Created() is false afterwards.
void TRulerLineDrag::End(TEditor& sheet, bool overSheet) {
    if (overSheet && !MagnetLinesEditable()) {
        Prompts().Information(GetMessage(5211) + QLatin1Char('\r') + GetMessage(5212));
    } else if (m_index >= 0 && !overSheet) {
        const bool vertical = !m_horizontal;
        std::vector<float>& list = positions(sheet, vertical);
        std::vector<bool>& f = flags(sheet, vertical);
        if (size_t(m_index) < list.size()) {
            sheet.Invalidate(MagnetLineStrip(sheet, vertical, list[size_t(m_index)]));
            list.erase(list.begin() + m_index);
            f.erase(f.begin() + m_index);
        }
    }
    m_index = -1;
    sheet.RaiseSelectionChanged();
}
