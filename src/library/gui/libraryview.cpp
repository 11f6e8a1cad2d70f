// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/libraryview.h"

#include "editor/components.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/renderer.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "library/libtext.h"
#include "library/libtransfer.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Every pixel position in the layout and the painting goes through this. Under the default
// rounding mode, half-way values go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
int roundInt(double v) {
    return int(std::nearbyint(v));
}

// Children in a row 20 units apart, tops at 0, as the preview lays them out.
constexpr float kPreviewGap = 20;
} // namespace

// The scale is the smaller of the width ratio and the height ratio. For example, a 200 x 100 box
// in a 100 x 100 area with margin 5 gives min(90/200, 90/100) = 0.45. A zero-width or zero-height
// box counts as 1 unit, so there is no division by zero.
double TileFitScale(const TRRect& b, double w, double h, int margin) {
    const double bw = std::max(1.0, double(std::fabs(b.Width())));
    const double bh = std::max(1.0, double(std::fabs(b.Height())));
    double s = std::min((w - 2.0 * margin) / bw, (h - 2.0 * margin) / bh);
    if (!std::isfinite(s)) s = 0.01;
    s = std::min(s, 2.0);
    // This rounds to thousandths, so 0.4567 becomes 0.457. A scale below 0.0005 rounds to 0, and
    // the next line lifts it to 0.01.
    s = std::nearbyint(s * 1000) / 1000;
    return std::max(s, 0.01);
}

// With several columns, every cell has the same square tile plus the name strip. For example,
// width 190, 3 columns and names at FontSize 9 give cw = 63, rh = 63 + 18 = 81. Entry 4 then sits
// in column 1, row 1, from (63,81) to (126,162). Because QRect corners are inclusive, neighbouring
// cells share one pixel line.
std::vector<QRect> LayoutTiles(const std::vector<TRRect>& bounds, int width, int columns,
                               int nameHeight) {
    std::vector<QRect> cells;
    const int c = std::clamp(columns, 1, 10);
    const int w = std::max(1, width);
    // This is the same P as Margin(), using integer division; only the one-column branch uses it
    // here. For example, 190 / 1 / 10 = 19.
    const int p = w / c / 10;
    if (c >= 2) {
        // Dividing w - 1 makes the last cell's right edge land on pixel w - 1.
        const double cw = double(w - 1) / c;
        const int rh = roundInt(cw) + nameHeight;
        for (size_t i = 0; i < bounds.size(); ++i) {
            const int col = int(i) % c, row = int(i) / c;
            cells.push_back(QRect(QPoint(roundInt(col * cw), row * rh),
                                  QPoint(roundInt((col + 1) * cw), row * rh + rh)));
        }
    } else {
        int top = 0;
        for (const TRRect& b : bounds) {
            // A single column fits each entry into a w x w square and keeps only the height it
            // needs. For example, a 400 x 100 box at w = 190, p = 19 gets scale 0.38, so the cell
            // is 38 + 38 + 18 = 94 pixels high.
            const double s = TileFitScale(b, w, w, p);
            const double bh = std::max(1.0, double(std::fabs(b.Height())));
            const int h = roundInt(bh * s) + 2 * p + nameHeight;
            cells.push_back(QRect(QPoint(0, top), QPoint(w - 1, top + h)));
            top += h;
        }
    }
    return cells;
}

// k grows while the next longer prefix still fits. If 10 characters fit, the result is the first 7
// plus "...". If fewer than 4 fit, only "..." is left.
QString TruncateCaption(const QString& caption, const QFontMetrics& fm, int maxWidth) {
    if (fm.horizontalAdvance(caption) <= maxWidth) return caption;
    int k = 0;
    while (k < caption.size() && fm.horizontalAdvance(caption.left(k + 1)) <= maxWidth)
        ++k;
    return caption.left(std::max(0, k - 3)) + QStringLiteral("...");
}

// QRect's right and bottom are inclusive; the cells keep the stored right/bottom values.
static int rightOf(const QRect& r) {
    return r.right();
}
static int bottomOf(const QRect& r) {
    return r.bottom();
}

TLibraryView::TLibraryView() {
    // A library page has no undo: deleting there records no step.
    SetUndoHistory(std::make_unique<TUndoHistory>());
}

// The width is kept at 1 or more and the height at 0 or more. The cells are rebuilt at once, so
// they always match the width just set.
void TLibraryView::SetViewSize(int width, int visibleHeight) {
    m_width = std::max(1, width);
    m_visibleHeight = std::max(0, visibleHeight);
    Layout();
}

int TLibraryView::Margin() const {
    // This uses the same formula as p in LayoutTiles, so a drawn entry keeps the margin its
    // one-column cell height was made for. For example, 190 / 3 / 10 = 6.
    return m_width / std::clamp(Columns, 1, 10) / 10;
}

int TLibraryView::NameHeight() const {
    // At FontSize 9 the strip is round(14.4) + 4 = 18 pixels.
    return ShowNames ? roundInt(FontSize * 1.6) + 4 : 0;
}

void TLibraryView::Layout() {
    // The entry list is read again from the library on every layout. The checks below only drop
    // indices past the new count; an index that is still in range may now name another entry.
    m_entries = Library.Entries();
    std::vector<TRRect> bounds;
    bounds.reserve(m_entries.size());
    for (TComponent* e : m_entries)
        bounds.push_back(e->GetBounds());
    m_cells = LayoutTiles(bounds, m_width, Columns, NameHeight());
    if (Hovered >= int(m_entries.size())) Hovered = -1;
    if (Highlighted >= int(m_entries.size())) Highlighted = -1;
    std::erase_if(MarkedForEditing, [&](int i) { return i >= int(m_entries.size()); });
}

int TLibraryView::ViewHeight() const {
    // The result is always more than the visible height. For example, visible 400 with the last
    // bottom at 162 gives 401.
    const int last = m_cells.empty() ? 0 : bottomOf(m_cells.back());
    return std::max(m_visibleHeight + 1, last);
}

// The right and bottom tests are half-open. A point on a shared edge therefore belongs to the cell
// to the right or below. A point below the last row gives -1.
int TLibraryView::IndexAt(QPoint p) const {
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const QRect& r = m_cells[i];
        if (p.x() >= r.left() && p.x() < rightOf(r) && p.y() >= r.top() && p.y() < bottomOf(r))
            return int(i);
    }
    return -1;
}

// The corner square is 16 pixels and includes the cell's right and bottom lines. It matches the
// triangle that PaintTiles draws there.
bool TLibraryView::InChildrenCorner(int index, QPoint p) const {
    if (index < 0 || index >= int(m_entries.size()) || m_entries[size_t(index)]->Children.empty())
        return false;
    const QRect& r = m_cells[size_t(index)];
    return p.x() > rightOf(r) - 16 && p.y() > bottomOf(r) - 16 && p.x() <= rightOf(r) &&
           p.y() <= bottomOf(r);
}

// The midpoint of the bounds is mapped to the centre of the area, since pixel = offset +
// coordinate * s. For example, with the area at left 0 and 63 wide, centre x 300 and s 0.2,
// OffsetX = 31.5 - 60 = -28.5, so x 300 lands at 31.5.
void TLibraryView::drawEntry(QPainter& painter, TComponent& entry, const QRect& area) const {
    const TRRect b = entry.GetBounds();
    const double s = TileFitScale(b, area.width(), area.height(), Margin());
    TView view;
    view.ZoomX = view.ZoomY = float(s);
    const double cx = (double(b.Left) + b.Right) / 2, cy = (double(b.Top) + b.Bottom) / 2;
    view.OffsetX = float(area.left() + area.width() / 2.0 - cx * s);
    view.OffsetY = float(area.top() + area.height() / 2.0 - cy * s);
    // The context sets render hints of its own; the tiles and grid lines draw without them.
    painter.save();
    painter.setClipRect(area);
    TDrawContext dc = TDrawContext::FromSettings(painter, view);
    entry.Draw(dc);
    painter.restore();
}

void TLibraryView::PaintTiles(QPainter& painter, const QRect& clip) const {
    // The whole clip is filled first, so any part without a cell shows the background.
    painter.fillRect(clip, QColor::fromRgb(library_colors::Background));
    const int c = std::clamp(Columns, 1, 10);
    const int h = NameHeight();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(FontSize);
    const QFontMetrics fm(font);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const QRect& cell = m_cells[i];
        if (!cell.intersects(clip)) continue;
        TComponent& entry = *m_entries[i];
        const bool marked = std::find(MarkedForEditing.begin(), MarkedForEditing.end(), int(i)) !=
                            MarkedForEditing.end();
        const bool lit = int(i) == Hovered || int(i) == Highlighted;
        // A marked tile keeps its mark colour even while it is hovered or highlighted.
        const QRgb fill = marked ? library_colors::MarkedForEditing
                          : lit  ? library_colors::Highlighted
                                 : library_colors::Background;
        // The fill leaves out the cell's left column and bottom row, which is where the grid lines
        // are drawn.
        painter.fillRect(QRect(cell.left() + 1, cell.top(), cell.width() - 1, cell.height() - 1),
                         QColor::fromRgb(fill));
        // The entry is drawn above the name strip, which takes the bottom h pixels of the cell.
        const QRect area(cell.left(), cell.top(), cell.width(), cell.height() - h);
        drawEntry(painter, entry, area);
        const int p = Margin();
        // The dotted frame is inset by half the margin on each side. It appears only on
        // fixed-symbol entries that are lit or marked.
        if (entry.FixedSymbol && (lit || marked)) {
            painter.save();
            painter.setPen(QPen(QColor::fromRgb(library_colors::ClipFrame), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(area.adjusted(p / 2, p / 2, -p / 2, -p / 2));
            painter.restore();
        }
        if (!entry.Children.empty()) {
            const int r = rightOf(cell), btm = bottomOf(cell);
            // The right angle sits at the bottom-right corner, with 16-pixel legs.
            const QPoint tri[3] = {{r - 16, btm}, {r, btm - 16}, {r, btm}};
            painter.save();
            painter.setPen(Qt::black);
            painter.setBrush(
                QColor::fromRgb(lit ? library_colors::ChildTriangle : library_colors::Background));
            painter.drawPolygon(tri, 3);
            painter.restore();
        }
        if (ShowNames) {
            const QString caption = LangPart(entry.LibraryCaption, InterfaceLanguage());
            painter.save();
            painter.setFont(font);
            painter.setPen(Qt::blue);
            painter.drawText(QRect(cell.left(), cell.bottom() - h, cell.width(), h),
                             Qt::AlignCenter, TruncateCaption(caption, fm, cell.width() - 8));
            painter.restore();
        }
    }
    // Grid lines.
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    if (c >= 2) {
        // The vertical lines use the same cw steps as the cells. The last one, at i = c, falls on
        // pixel w - 1.
        const double cw = double(m_width - 1) / c;
        const int bottom = m_cells.empty() ? 0 : bottomOf(m_cells.back());
        for (int i = 1; i <= c; ++i)
            painter.drawLine(roundInt(i * cw), 0, roundInt(i * cw), bottom);
        // One horizontal line is drawn per row, at the bottom of that row's first cell.
        for (size_t i = 0; i < m_cells.size(); i += size_t(c))
            painter.drawLine(0, bottomOf(m_cells[i]), m_width, bottomOf(m_cells[i]));
    } else {
        // In one column, lines are drawn only between entries, never below the last one.
        for (size_t i = 0; i + 1 < m_cells.size(); ++i)
            painter.drawLine(0, bottomOf(m_cells[i]), m_width, bottomOf(m_cells[i]));
    }
    painter.restore();
}

// All children share one scale: the smallest scale at which each body fits a cellHeight square
// with no margin. For example, widths 100 and 200 at scale 0.3 give (100 + 20 + 200) * 0.3 + 12 =
// 108 pixels wide. The 12 leaves 6 pixels on each side.
QSize TLibraryView::ChildrenPreviewSize(int index, int cellHeight) const {
    if (index < 0 || index >= int(m_entries.size())) return {};
    const auto& kids = m_entries[size_t(index)]->Children;
    if (kids.empty()) return {};
    // Starting at 100 lets the first child set the scale, because TileFitScale never exceeds 2.
    double s = 100, row = 0;
    for (size_t k = 0; k < kids.size(); ++k) {
        const TRRect b = kids[k]->Body->GetBounds();
        s = std::min(s, TileFitScale(b, cellHeight, cellHeight, 0));
        row += std::max(1.0, double(b.Width())) + (k ? kPreviewGap : 0);
    }
    return QSize(roundInt(row * s) + 12, cellHeight + 1);
}

void TLibraryView::PaintChildrenPreview(QPainter& painter, int index, QSize size) const {
    painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(library_colors::ChildTriangle));
    if (index < 0 || index >= int(m_entries.size())) return;
    const auto& kids = m_entries[size_t(index)]->Children;
    // The scale and the advance below repeat ChildrenPreviewSize, so the row fills exactly the
    // size the panel was given.
    double s = 100;
    for (TComponent* k : kids)
        s = std::min(s, TileFitScale(k->Body->GetBounds(), size.height(), size.height(), 0));
    double x = 6;
    for (size_t k = 0; k < kids.size(); ++k) {
        TComponent& child = *kids[k];
        // Designator and value stay out of the preview.
        const TRRect b = child.Body->GetBounds();
        TView view;
        view.ZoomX = view.ZoomY = float(s);
        // Subtracting b.Left * s puts the body's left edge at pixel x. The body is also centred
        // vertically.
        view.OffsetX = float(x - b.Left * s);
        view.OffsetY = float(size.height() / 2.0 - (b.Top + b.Bottom) / 2.0 * s);
        painter.save();
        TDrawContext dc = TDrawContext::FromSettings(painter, view);
        child.Body->Draw(dc);
        painter.restore();
        x += std::max(1.0, double(b.Width())) * s;
        if (k + 1 < kids.size()) {
            x += kPreviewGap * s;
            painter.save();
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // The dotted divider runs down the middle of the gap that was just added.
            const int lx = roundInt(x - kPreviewGap * s / 2);
            painter.drawLine(lx, 0, lx, size.height());
            painter.restore();
        }
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The frame is one pixel smaller than the size, so a one-pixel pen stays inside the panel.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

// The page's element list is walked in order, collecting the entry and every component whose
// Parent is that entry. The buffer keeps them in page order.
QByteArray TLibraryView::EntryBuffer(int index) const {
    if (index < 0 || index >= int(m_entries.size())) return {};
    const TComponent* entry = m_entries[size_t(index)];
    // The entry and its children, in page order.
    std::vector<const TElement*> list;
    for (const TElementPtr& e : Elements) {
        if (e.get() == entry) {
            list.push_back(e.get());
            continue;
        }
        if (e->TypeCode == etComponent && static_cast<const TComponent&>(*e).Parent == entry)
            list.push_back(e.get());
    }
    return WriteElementBuffer(list);
}

// The entry's element is taken out and inserted again at the target's old position. For example,
// moving [E0,E1,E2] from 0 to 2 gives [E1,E2,E0], so moving forward lands after the target and
// moving back lands before it.
bool TLibraryView::MoveEntry(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= int(m_entries.size()) ||
        to >= int(m_entries.size()))
        return false;
    auto indexOf = [this](const TElement* e) {
        for (size_t i = 0; i < Elements.size(); ++i)
            if (Elements[i].get() == e) return i;
        return Elements.size();
    };
    const size_t a = indexOf(m_entries[size_t(from)]);
    const size_t b = indexOf(m_entries[size_t(to)]);
    // Either element missing from the page refuses the move.
    if (a >= Elements.size() || b >= Elements.size()) return false;
    TElementPtr moving = Elements.Take(a);
    Elements.insert(Elements.begin() + std::ptrdiff_t(b), std::move(moving));
    Library.PageEdited();
    Layout();
    return true;
}

bool TLibraryView::DeleteEntry(int index) {
    if (index < 0 || index >= int(m_entries.size())) return false;
    if (Prompts().Ask(GetMessage(5462), TPromptButtons::OkCancel, TPromptIcon::Confirmation) !=
        TPromptResult::Ok)
        return false;
    const TComponent* entry = m_entries[size_t(index)];
    // The children are erased first, while the entry is still on the page.
    Elements.EraseIf([entry](const TElementPtr& e) {
        return e.get() != entry && e->TypeCode == etComponent &&
               static_cast<const TComponent&>(*e).Parent == entry;
    });
    Elements.EraseIf([entry](const TElementPtr& e) { return e.get() == entry; });
    // Every index may have shifted, so hover, highlight and marks are all dropped.
    Highlighted = Hovered = -1;
    MarkedForEditing.clear();
    Library.PageEdited();
    Layout();
    return true;
}

int TLibraryView::NewEntry() {
    Selection().DeselectAll(false);
    // The rectangle from (200,200) to (400,400) becomes the only selected element when
    // MakeComponent is called. When MakeComponent gives no component, -1 is returned.
    auto box = std::make_unique<TRectangle>(TRRect{200, 200, 400, 400});
    box->Selected = true;
    Elements.push_back(std::move(box));
    TComponent* made = MakeComponent(*this);
    if (!made) return -1;
    made->SetSelected(false);
    Library.PageEdited();
    Layout();
    // The new entry is taken as the last one after the layout. It is highlighted and becomes the
    // only mark.
    Highlighted = int(m_entries.size()) - 1;
    MarkedForEditing = {Highlighted};
    return Highlighted;
}

int TLibraryView::CopyEntry(int index) {
    const QByteArray buffer = EntryBuffer(index);
    // The drag buffer is read back into the same page. An empty buffer or a failed read gives -1.
    if (buffer.isEmpty() || !ReadElementBuffer(buffer, Elements, {&Elements}, true)) return -1;
    Library.PageEdited();
    Layout();
    Highlighted = int(m_entries.size()) - 1;
    MarkedForEditing = {Highlighted};
    return Highlighted;
}

int TLibraryView::ChangeColumns(int delta) {
    const int old = std::clamp(Columns, 1, 10);
    const int next = std::clamp(old + delta, 1, 10);
    if (next == old) return 0;
    // The step is one old column's width. For example, at width 190 with 3 columns, +1 returns 63
    // and -1 returns -63. At 10 columns, +1 returns 0. No layout runs here, so the cells follow
    // the new count at the next Layout.
    const int step = roundInt(double(m_width) / old);
    Columns = next;
    return next > old ? step : -step;
}
