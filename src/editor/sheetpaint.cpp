// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a sheet: background, form-sheet layer and grid, ordinary elements, magnet lines and
// the zone grid, each element only where it meets the clip rectangle; and the overlay drawn on
// the kept background.
#include "document/paralleldraw.h"
#include "editor/componenteditor.h"
#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/viewplan.h"
#include "elements/renderer.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}
} // namespace

QColor TEditor::BackgroundColor() const {
    if (ComponentEditorSheet) return rgb(0xE3, 0xED, 0xFC);
    if (FormSheetEditing)
        return g_RenderSettings.Smooth ? rgb(0xE4, 0xE4, 0xE4) : rgb(0xFF, 0xEE, 0xEE);
    if (g_SheetViewSettings.WhiteBackground) return rgb(0xFF, 0xFF, 0xFF);
    return rgb(0xFF, 0xFF, 0xFA);
}

namespace {

// `rows` limits the lines to the rows a band needs; the plan is that of the whole area, so the
// lines stand where they stand in one pass.
void paintGrid(QPainter& p, const TGridPlan& plan, const QRect& area, const QRect& rows, bool dots,
               int contrast, bool smooth, bool componentEditor) {
    if (!plan.Draw) return;
    // One row to spare on either side, for a fractional pixel ratio.
    const int top = std::max(area.top(), rows.top() - 1);
    const int bottom = std::min(area.bottom(), rows.bottom() + 1);
    auto reaches = [&](int y, int arm) { return y + arm >= top - 1 && y - arm <= bottom + 1; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (dots) {
        static const QColor colours[] = {rgb(0xC0, 0xC0, 0xC0), rgb(0x80, 0x80, 0x80),
                                         rgb(0, 0, 0)};
        p.setPen(QPen(colours[std::clamp(contrast, 1, 3) - 1], 0));
        std::vector<QLine> lines;
        std::vector<QPoint> points;
        for (const TGridLine& y : plan.Ys)
            for (const TGridLine& x : plan.Xs) {
                const bool major = plan.Major > 0 && x.Major && y.Major;
                const int arm = major ? plan.MajorArm : plan.MinorArm;
                if (!reaches(y.Pixel, arm)) continue;
                if (arm == 0) {
                    points.emplace_back(x.Pixel, y.Pixel);
                } else {
                    lines.emplace_back(x.Pixel - arm, y.Pixel, x.Pixel + arm, y.Pixel);
                    lines.emplace_back(x.Pixel, y.Pixel - arm, x.Pixel, y.Pixel + arm);
                }
            }
        if (!lines.empty()) p.drawLines(lines.data(), int(lines.size()));
        if (!points.empty()) p.drawPoints(points.data(), int(points.size()));
    } else {
        const int k = std::clamp(contrast, 1, 3) - 1;
        QColor minor, major;
        if (smooth) {
            static const QColor mi[] = {rgb(0xEA, 0xEA, 0xEA), rgb(0xCC, 0xCC, 0xCC),
                                        rgb(0xA4, 0xA4, 0xA4)};
            static const QColor ma[] = {rgb(0xCC, 0xCC, 0xCC), rgb(0x8C, 0x8C, 0x8C),
                                        rgb(0x0A, 0x0A, 0x0A)};
            minor = mi[k];
            major = ma[k];
            if (componentEditor && k == 0) {
                minor = rgb(0xD6, 0xD6, 0xD6);
                major = rgb(0xB4, 0xB4, 0xB4);
            }
        } else {
            static const QColor one[] = {rgb(0xE6, 0xE6, 0xE6), rgb(0xC0, 0xC0, 0xC0),
                                         rgb(0x40, 0x40, 0x40)};
            minor = major = one[k];
            if (componentEditor && k == 0) minor = major = rgb(0xD2, 0xD2, 0xD2);
        }
        std::vector<QLine> minorLines, majorLines;
        for (const TGridLine& x : plan.Xs) {
            auto& list = x.Major ? majorLines : minorLines;
            list.emplace_back(x.Pixel, top, x.Pixel, bottom);
            if (x.Major && !smooth) list.emplace_back(x.Pixel + 1, top, x.Pixel + 1, bottom);
        }
        for (const TGridLine& y : plan.Ys) {
            if (!reaches(y.Pixel, 1)) continue;
            auto& list = y.Major ? majorLines : minorLines;
            list.emplace_back(area.left(), y.Pixel, area.right(), y.Pixel);
            if (y.Major && !smooth)
                list.emplace_back(area.left(), y.Pixel + 1, area.right(), y.Pixel + 1);
        }
        p.setPen(QPen(minor, 0));
        if (!minorLines.empty()) p.drawLines(minorLines.data(), int(minorLines.size()));
        p.setPen(QPen(major, 0));
        if (!majorLines.empty()) p.drawLines(majorLines.data(), int(majorLines.size()));
    }
    p.restore();
}

} // namespace

// Room beyond the elements' rectangles for what a band's neighbour draws into it.
constexpr int kBandMargin = 8;

void TEditor::Paint(QPainter& painter, const QRect& clip) const {
    PaintAt(painter, clip, nullptr, false);
}

void TEditor::PaintAt(QPainter& painter, const QRect& clip, const QRect* band,
                      bool prepared) const {
    const QRect canvas = CanvasClientRect();
    const QRect area = clip.intersected(canvas);
    if (area.isEmpty()) return;
    // A band keeps the whole picture's clip: the rasterizer clips lines and dashes to it before
    // stepping along them, so a clip of the band's own would move their pixels. Only the band's
    // rows (and one to spare for a fractional pixel ratio) are filled, only what reaches them
    // drawn.
    const QRect rows = band ? band->intersected(area) : area;
    if (rows.isEmpty()) return;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(band ? rows.adjusted(0, -1, 0, 1).intersected(area) : area,
                     BackgroundColor());

    const TView view = View();
    TDrawContext dc = TDrawContext::FromSettings(painter, view);
    // Within the area, so that a band draws no element that was not prepared for it.
    dc.ClipRect =
        QRectF(band ? rows.adjusted(0, -kBandMargin, 0, kBandMargin).intersected(area) : area);
    dc.Prepared = prepared;
    const bool smooth = g_RenderSettings.Smooth;
    auto layer = [&](bool formLayer) {
        ForEachDrawn(dc, formLayer, [&](TElement& e) {
            try {
                e.Draw(dc);
            } catch (const RangeError&) {
                // An element too far out for pixels at this zoom is not drawn.
            }
        });
    };
    auto grid = [&] {
        const TSheetViewSettings& s = g_SheetViewSettings;
        if (s.GridContrast <= 0) return;
        TGridInput in;
        in.Zoom = Zoom;
        in.GridSize = GridSize;
        in.Origin = Origin;
        in.Scroll = m_scroll;
        in.Visible = area;
        in.Canvas = canvas.size();
        in.GridContrast = s.GridContrast;
        in.GridMarks = s.GridMarks;
        paintGrid(painter, BuildGridPlan(in), area, rows, s.DotGrid, s.GridContrast, smooth,
                  ComponentEditorSheet);
    };

    if (smooth && !g_SheetViewSettings.GridOverFormSheet) {
        grid();
        layer(true);
    } else {
        layer(true);
        grid();
    }
    layer(false);
    if (ComponentEditorSheet) {
        // The component's grid anchor: a red dot with a cross, the same size at every zoom.
        const QPointF a(double(Editing.Anchor.X) * Zoom - m_scroll.x(),
                        double(Editing.Anchor.Y) * Zoom - m_scroll.y());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(rgb(0xC0, 0, 0), 1));
        painter.setBrush(rgb(0xFF, 0, 0));
        painter.drawEllipse(a, kAnchorMarkerRadius, kAnchorMarkerRadius);
        painter.setPen(QPen(rgb(0xFF, 0xFF, 0xFF), 1));
        painter.drawLine(QLineF(a.x() - 2, a.y(), a.x() + 2, a.y()));
        painter.drawLine(QLineF(a.x(), a.y() - 2, a.x(), a.y() + 2));
        painter.setBrush(Qt::NoBrush);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintMagnetLines(*this, painter, area, smooth);

    if (ZoneGridVisible) {
        painter.setPen(QPen(rgb(0, 0xFF, 0xFF), 0));
        const TZoneGrid& z = ZoneGrid;
        const double bottom = std::min(double(z.OffsetY) + z.Height, SheetHeight * 10.0);
        const double right = std::min(double(z.OffsetX) + z.Width, SheetWidth * 10.0);
        auto px = [&](double world, int scroll) { return std::nearbyint(world * Zoom) - scroll; };
        const double top = px(z.OffsetY, m_scroll.y()), left = px(z.OffsetX, m_scroll.x());
        const double b = px(bottom, m_scroll.y()), r = px(right, m_scroll.x());
        for (double x : z.ColumnLines()) {
            const double sx = px(x, m_scroll.x());
            if (sx >= area.left() - 1 && sx <= area.right() + 1)
                painter.drawLine(QLineF(sx, top, sx, b));
        }
        for (double y : z.RowLines()) {
            const double sy = px(y, m_scroll.y());
            if (sy >= area.top() - 1 && sy <= area.bottom() + 1)
                painter.drawLine(QLineF(left, sy, r, sy));
        }
    }
    painter.restore();
}

void TEditor::ForEachDrawn(const TDrawContext& dc, bool formLayer,
                           const std::function<void(TElement&)>& draw) const {
    if (!formLayer && FormSheetEditing) return;
    // The tool draws the element it builds in the overlay.
    const bool building = (ElementUnderConstruction || DraggingNew) && !Elements.empty();
    const size_t count = Elements.size() - (building ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        TElement& e = *Elements[i];
        if (e.FormLayer != formLayer) continue;
        try {
            if (!dc.NeedsDrawing(e.GetScreenRect(dc.View))) continue;
        } catch (const RangeError&) {
            continue; // an element too far out for pixels at this zoom is not drawn
        }
        draw(e);
    }
}

void TEditor::RenderCanvas(QImage& image, const QRect& clip, const QColor& outside,
                           int threads) const {
    // Bands narrower than this cost more in setting up than they save.
    constexpr int kMinBandRows = 64;
    threads = std::clamp(std::min(threads, clip.height() / kMinBandRows), 1, 64);
    const QRect area = clip.intersected(CanvasClientRect());
    if (area.isEmpty()) threads = 1;
    auto draw = [&](QImage& target, const QRect* band) {
        QPainter p(&target);
        p.translate(-clip.topLeft());
        p.fillRect(band ? band->adjusted(0, -1, 0, 1).intersected(clip) : clip, outside);
        PaintAt(p, clip, band, band != nullptr);
    };
    if (threads == 1) {
        draw(image, nullptr);
        return;
    }
    // Elements may change themselves on their first drawing; that is done here, once, so that
    // the bands' threads only read them.
    {
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter idle(&scratch);
        const TView view = View();
        TDrawContext dc = TDrawContext::FromSettings(idle, view);
        dc.ClipRect = QRectF(area);
        // Prepared as they are met, as one pass draws them: what one changes in another (a
        // component's labels in its children) is seen by the culling of those after it.
        auto prepare = [&](TElement& e) { PrepareDrawing(e, dc); };
        ForEachDrawn(dc, true, prepare);
        ForEachDrawn(dc, false, prepare);
    }
    // Each thread draws on an image of the whole picture, so that every element meets the same
    // device as in one pass; its band's rows are then copied into the picture. (An image of the
    // band's rows alone, placed by the painter, moves pixels near its edges: lines are cut at the
    // device's edges before they are stepped through.) Only the band's rows are filled and
    // gridded, so the rest of the image is mostly never touched.
    std::vector<QImage> others(size_t(threads - 1));
    auto bandOf = [&](int k) {
        const int top = clip.top() + int(qint64(clip.height()) * k / threads);
        const int bottom = clip.top() + int(qint64(clip.height()) * (k + 1) / threads);
        return QRect(clip.left(), top, clip.width(), bottom - top);
    };
    RunParallel(threads, threads, [&](int k) {
        const QRect band = bandOf(k);
        if (k == 0) {
            draw(image, &band);
            return;
        }
        QImage& scratch = others[size_t(k - 1)];
        scratch = QImage(image.size(), image.format());
        if (scratch.isNull()) return;
        scratch.setDevicePixelRatio(image.devicePixelRatio());
        draw(scratch, &band);
    });
    const qreal dpr = image.devicePixelRatio();
    for (int k = 1; k < threads; ++k) {
        const QImage& scratch = others[size_t(k - 1)];
        if (scratch.isNull()) {
            // No memory for a band's own image: the whole picture is drawn again in one pass.
            draw(image, nullptr);
            return;
        }
        const QRect band = bandOf(k).translated(-clip.topLeft());
        const int top = int(std::floor(band.top() * dpr));
        // The last band ends at the image's last row: with a fractional ratio the image has
        // one device row more than the logical rows give when rounded down.
        const int bottom = k == threads - 1
                               ? image.height()
                               : std::min(image.height(), int(std::floor((band.bottom() + 1) * dpr)));
        const size_t line = size_t(scratch.bytesPerLine());
        for (int y = top; y < bottom; ++y)
            std::memcpy(image.scanLine(y), scratch.constScanLine(y), line);
    }
}

void TEditor::PaintOverlay(QPainter& painter) const {
    if (m_modeTool) m_modeTool->PaintOverlay(*this, painter);
    if (m_tool) m_tool->PaintOverlay(*this, painter);
    if (!m_crosshair) return;
    const QRect client(QPoint(0, 0), m_client);
    const double x = double(m_crosshair->X) * Zoom - m_scroll.x();
    const double y = double(m_crosshair->Y) * Zoom - m_scroll.y();
    painter.save();
    if (g_RenderSettings.Smooth) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const double cx = x + 0.5, cy = y + 0.5;
        painter.setPen(QPen(BackgroundColor(), 1.35));
        painter.drawLine(QLineF(cx, client.top(), cx, client.bottom() + 1));
        painter.drawLine(QLineF(client.left(), cy, client.right() + 1, cy));
        painter.setPen(QPen(QColor(0, 0, 255), 1.1));
        painter.drawLine(QLineF(cx, client.top(), cx, client.bottom() + 1));
        painter.drawLine(QLineF(client.left(), cy, client.right() + 1, cy));
        // Faint diagonals through the point, to the edges of the view.
        const double d = std::max(client.width(), client.height());
        painter.setPen(QPen(QColor(0, 0, 255, 90), 0.1));
        painter.drawLine(QLineF(cx - d, cy - d, cx + d, cy + d));
        painter.drawLine(QLineF(cx - d, cy + d, cx + d, cy - d));
    } else {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(0, 0, 255), 0));
        const int ix = int(std::nearbyint(x)), iy = int(std::nearbyint(y));
        painter.drawLine(ix, client.top(), ix, client.bottom());
        painter.drawLine(client.left(), iy, client.right(), iy);
    }
    painter.restore();
}
