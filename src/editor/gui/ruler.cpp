// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/ruler.h"

#include "editor/editor.h"
#include "platform/messages.h"

#include <QMouseEvent>
#include <QPainter>

// Fixes the thickness across the ruler at kThickness (22 pixels), so the layout only decides the
// length along the sheet edge.
TRuler::TRuler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    // The two object names let each ruler be found by name.
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("HorizontalRuler")
                                                : QStringLiteral("VerticalRuler"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    // A 10-pixel font is used both for painting and for the label widths measured in Input, so the
    // widths given to the plan match the drawn text.
    QFont f = font();
    f.setPixelSize(10);
    setFont(f);
    // paintEvent starts by filling the whole rectangle with the button colour, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the length of 200 is a preference; the thickness is fixed in the constructor.
QSize TRuler::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(200, kThickness) : QSize(kThickness, 200);
}

// Resets the marker to -1, which is not drawn, so a pointer position from the previous sheet does
// not appear on the new one.
void TRuler::SetSheet(const TEditor* sheet) {
    m_sheet = sheet;
    m_marker = -1;
    update();
}

// Repaints only when the marker actually moves.
void TRuler::SetMarker(int pixel) {
    if (pixel == m_marker) return;
    m_marker = pixel;
    update();
}

// Gathers the sheet's zoom, scale, origin and scroll along this ruler's axis, the ruler's length
// and two sample label widths for BuildRulerPlan; without a sheet the input stays
// default-constructed.
TRulerInput TRuler::Input() const {
    TRulerInput in;
    if (!m_sheet) return in;
    const bool h = m_orientation == Qt::Horizontal;
    in.Zoom = m_sheet->Zoom;
    in.Scale = m_sheet->Scale;
    in.Origin = h ? m_sheet->Origin.X : m_sheet->Origin.Y;
    in.Scroll = h ? m_sheet->Scroll().x() : m_sheet->Scroll().y();
    in.Length = h ? width() : height();
    const QFontMetrics fm(font());
    // One blank on each side of a label: if a space is 3 px and "1200" is 24 px wide, LabelWidth
    // is 30.
    const int blanks = 2 * fm.horizontalAdvance(QLatin1Char(' '));
    in.LabelWidth = fm.horizontalAdvance(QStringLiteral("1200")) + blanks;
    in.LabelWidthTenths =
        fm.horizontalAdvance(QStringLiteral("9999") + LocalDecimalSeparator() + QLatin1Char('9')) +
        blanks;
    return in;
}

// Built afresh from the current state on every call, so it matches the last paint only while
// nothing has changed since.
TRulerPlan TRuler::Plan() const {
    return BuildRulerPlan(Input());
}

void TRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    const bool h = m_orientation == Qt::Horizontal;
    const int thick = kThickness;
    // Draw as if horizontal: x along the ruler, y from the far edge (0) to the sheet (thick).
    if (!h) {
        // x' = y, y' = x: the sheet side is the right edge, like the bottom of the other ruler.
        p.setTransform(QTransform(0, 1, 1, 0, 0, 0));
    }
    const int length = h ? width() : height();
    p.setPen(QPen(Qt::black, 0));
    // The baseline along the sheet edge; it is drawn even without a sheet.
    p.drawLine(0, thick - 1, length, thick - 1);
    if (!m_sheet) return;

    const TRulerPlan plan = Plan();
    // Minor ticks are 2 pixels long and stand on the sheet edge (from thick - 3 to thick - 1).
    for (int x : plan.MinorTicks)
        p.drawLine(x, thick - 3, x, thick - 1);
    const QFontMetrics fm(font());
    const QString unit = QLatin1Char(' ') + UnitText(m_sheet->UnitDivisor) + QLatin1Char(' ');
    const int uw = fm.horizontalAdvance(unit);
    for (const TRulerTick& t : plan.Ticks) {
        // Labelled ticks run from y = 9 to the edge, unlabelled ones are 5 pixels long.
        p.drawLine(t.Pixel, t.Labelled ? 9 : thick - 6, t.Pixel, thick - 1);
        if (!t.Labelled) continue;
        const int w = fm.horizontalAdvance(t.Label);
        // The label is centred on its tick: Pixel 100 with a 20-pixel label gives left 90.
        const int left = t.Pixel - w / 2;
        // Labels keep clear of the start and of the unit at the end.
        if (left <= 0 || left + w > length - uw) continue;
        if (h) {
            p.drawText(left, fm.ascent(), t.Label);
        } else {
            // The vertical ruler writes its labels turned by 90 degrees, reading upwards.
            p.save();
            p.setTransform(QTransform());
            // With the swap reset, this is widget space: x = ascent puts the baseline near the
            // left edge, and y = Pixel + w / 2 starts the text at the label's lower end, so the
            // rotated text is centred on the tick.
            p.translate(fm.ascent(), t.Pixel + w / 2);
            p.rotate(-90);
            p.drawText(0, 0, t.Label);
            p.restore();
        }
    }
    // The sheet's unit, flush with the end.
    p.save();
    // Resets the swapped transform so the unit is placed in real widget coordinates for both
    // orientations.
    p.setTransform(QTransform());
    if (h) {
        // The background fill covers any ticks that run under the unit text.
        p.fillRect(QRect(width() - uw, 0, uw, thick - 1), palette().button());
        p.drawText(width() - uw, fm.ascent(), unit);
    } else {
        p.fillRect(QRect(0, height() - uw, thick - 1, uw), palette().button());
        // The vertical ruler's unit stands at its bottom end, turned like its labels.
        p.translate(fm.ascent(), height());
        p.rotate(-90);
        p.drawText(0, 0, unit);
    }
    p.restore();
    // The pointer marker across the ruler, blue.
    if (m_marker > 0) {
        p.setPen(QPen(QColor(0, 0, 255), 0));
        // After the restore, the vertical ruler is again drawn through the swapped transform, so
        // m_marker counts down its height there.
        p.drawLine(m_marker, 2, m_marker, thick - 4);
    }
}

void TRuler::mousePressEvent(QMouseEvent* event) {
    // Passes the global position so the receiver can map it into the sheet's viewport; every
    // button is reported and TSheetArea filters out all but the left one.
    Q_EMIT Pressed(event->globalPosition().toPoint(), event->button());
}

void TRuler::mouseMoveEvent(QMouseEvent* event) {
    // Only moves with the left button held are reported as drags.
    if (event->buttons() & Qt::LeftButton) Q_EMIT Dragged(event->globalPosition().toPoint());
}

void TRuler::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT Released(event->globalPosition().toPoint(), event->button());
}
