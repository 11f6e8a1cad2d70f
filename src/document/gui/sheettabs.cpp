// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/sheettabs.h"

#include "platform/gui/named.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace {
// kTabHeight is the tab height in pixels, kPadding is the space on each side of a caption, and
// kChamfer is the size of the cut lower corners.
constexpr int kTabHeight = 22;
constexpr int kPadding = 6;
constexpr int kChamfer = 3;
} // namespace

// The widget has a fixed height of one tab plus 2 px and stretches horizontally.
TSheetTabs::TSheetTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tabs"));
    setMouseTracking(true);
    setMinimumHeight(kTabHeight + 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TSheetTabs::sizeHint() const {
    return QSize(400, kTabHeight + 2);
}

// An out-of-range current index leaves no tab highlighted. m_first is clamped so that a shorter
// list does not start past its end; for example, m_first 7 with four tabs becomes 3.
void TSheetTabs::SetTabs(std::vector<TTab> tabs, int current) {
    m_tabs = std::move(tabs);
    m_current = (current >= 0 && current < Count()) ? current : -1;
    m_first = std::clamp(m_first, 0, std::max(0, Count() - 1));
    // Showing the pressed tab's sheet refreshes the tabs; a drag that began goes on.
    if (m_pressIndex >= Count()) {
        m_dragging = false;
        m_pressIndex = -1;
    }
    if (m_current >= 0) EnsureVisible(m_current);
    update();
    Q_EMIT ScrollChanged();
}

// A tab is its caption's width plus kPadding on each side.
int TSheetTabs::TabWidth(int index) const {
    return fontMetrics().horizontalAdvance(m_tabs[size_t(index)].Text) + 2 * kPadding;
}

// Tabs are laid out from x = 2, each starting 1 px before the previous one ends so that neighbours
// share a border line. Tabs before m_first are scrolled away and get a null rect. For example,
// with widths 50 and 60 starting at m_first, the tabs start at x 2 and x 51.
QRect TSheetTabs::TabRect(int index) const {
    if (index < m_first || index >= Count()) return QRect();
    int x = 2;
    for (int i = m_first; i < index; ++i)
        x += TabWidth(i) - 1;
    return QRect(x, 0, TabWidth(index), kTabHeight);
}

// The scan starts at the first visible tab and stops once tabs begin right of the widget; it
// returns -1 when no tab is hit.
int TSheetTabs::TabAt(QPoint p) const {
    for (int i = m_first; i < Count(); ++i) {
        const QRect r = TabRect(i);
        if (r.left() > width()) break;
        if (r.contains(p)) return i;
    }
    return -1;
}

// Scrolling right stays possible while the last tab still reaches past the right edge.
bool TSheetTabs::CanScrollRight() const {
    if (Count() == 0) return false;
    const QRect last = TabRect(Count() - 1);
    return last.right() > width();
}

// A tab before m_first becomes first at once. A tab past the right edge makes tabs drop off the
// left one at a time until it fits, or until it is itself first, even if it is still wider than
// the widget.
void TSheetTabs::EnsureVisible(int index) {
    if (index < 0 || index >= Count()) return;
    if (index < m_first) m_first = index;
    while (m_first < index && TabRect(index).right() > width())
        ++m_first;
    update();
    Q_EMIT ScrollChanged();
}

// A negative count scrolls left and stops at the first tab. A positive count moves one tab at a
// time, only while the last tab is still cut off, so the strip never scrolls past the point where
// the remaining tabs fit. ScrollChanged is sent only if m_first changed.
void TSheetTabs::ScrollTabs(int tabs) {
    const int before = m_first;
    if (tabs < 0)
        m_first = std::max(0, m_first + tabs);
    else
        for (int i = 0; i < tabs && CanScrollRight(); ++i)
            ++m_first;
    if (m_first != before) {
        update();
        Q_EMIT ScrollChanged();
    }
}

void TSheetTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(QPen(QColor(128, 128, 128), 0));
    p.drawLine(0, 0, width(), 0);
    // The current tab is drawn last, so it lies on top of its neighbours.
    auto drawTab = [&](int i) {
        const QRect r = TabRect(i);
        // Null rects, meaning scrolled-away tabs, and tabs starting beyond the right edge are
        // skipped.
        if (r.isNull() || r.left() > width()) return;
        const bool current = i == m_current;
        QPolygon outline;
        outline << QPoint(r.left(), r.top()) << QPoint(r.right(), r.top())
                << QPoint(r.right(), r.bottom() - kChamfer)
                << QPoint(r.right() - kChamfer, r.bottom())
                << QPoint(r.left() + kChamfer, r.bottom())
                << QPoint(r.left(), r.bottom() - kChamfer);
        // The current tab gets a white face and the others a light grey one; tabs marked Reserve
        // get grey text.
        p.setBrush(current ? QColor(255, 255, 255) : QColor(226, 226, 226));
        p.setPen(QPen(QColor(110, 110, 110), 0));
        p.drawPolygon(outline);
        p.setPen(m_tabs[size_t(i)].Reserve ? QColor(128, 128, 128) : QColor(0, 0, 0));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_tabs[size_t(i)].Text);
    };
    for (int i = m_first; i < Count(); ++i)
        if (i != m_current) drawTab(i);
    // The loop skips the current tab, which is drawn here only if it is not scrolled off to the
    // left.
    if (m_current >= m_first) drawTab(m_current);
    if (m_dragging && m_dropIndex >= 0) {
        const QRect r = TabRect(m_dropIndex);
        // The 4 px red marker sits at the right edge of the target tab when dragging rightwards
        // and at its left edge otherwise, showing the side on which the dragged tab will land.
        const int x = m_dropRight ? r.right() - 3 : r.left();
        p.fillRect(QRect(x, r.top(), 4, r.height()), QColor(255, 0, 0));
    }
}

void TSheetTabs::mousePressEvent(QMouseEvent* event) {
    const int i = TabAt(event->position().toPoint());
    // A right press reports the tab index, or -1 off any tab, together with the global point where
    // the menu should open.
    if (event->button() == Qt::RightButton) {
        Q_EMIT TabContextMenu(i, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || i < 0) return;
    m_pressIndex = i;
    m_pressPos = event->position().toPoint();
    m_dragging = false;
    // Pressing another tab asks at once to switch to it; m_pressIndex stays set, so a drag can
    // still follow.
    if (i != m_current) Q_EMIT TabClicked(i);
}

void TSheetTabs::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressIndex < 0 || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint pos = event->position().toPoint();
    // A drag starts only after the cursor has moved kDragThreshold pixels (Manhattan distance)
    // from the press point, so small jitters during a click do not move tabs.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() >= kDragThreshold) m_dragging = true;
    if (!m_dragging) return;
    const int over = TabAt(pos);
    // Hovering over the pressed tab itself or over empty space clears the drop target; m_dropRight
    // is true when the target lies right of the source.
    m_dropIndex = over != m_pressIndex ? over : -1;
    m_dropRight = over > m_pressIndex;
    setCursor(Qt::DragMoveCursor);
    update();
}

void TSheetTabs::mouseReleaseEvent(QMouseEvent* event) {
    // The state is captured and then reset before any check, so every release ends the drag and
    // restores the cursor.
    const bool dragged = m_dragging;
    const int from = m_pressIndex;
    const int to = m_dropIndex;
    m_dragging = false;
    m_pressIndex = -1;
    m_dropIndex = -1;
    unsetCursor();
    update();
    // Only a left release after a real drag onto a different tab moves it; dragging tab 1 onto tab
    // 4 emits TabMoved(1, 4).
    if (event->button() == Qt::LeftButton && dragged && from >= 0 && to >= 0 && from != to)
        Q_EMIT TabMoved(from, to);
}

void TSheetTabs::wheelEvent(QWheelEvent* event) {
    // The vertical wheel delta is used, or the horizontal one when the vertical is 0. Each event
    // scrolls by one tab, and a positive delta goes towards earlier tabs.
    const int d = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (d != 0) ScrollTabs(d > 0 ? -1 : 1);
    event->accept();
}

void TSheetTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // After a resize the current tab is brought back into view, and ScrollChanged is sent in any
    // case so the arrow buttons match the new width.
    if (m_current >= 0) EnsureVisible(m_current);
    Q_EMIT ScrollChanged();
}

bool TSheetTabs::event(QEvent* event) {
    // The tooltip shows the hovered tab's hint and is tied to that tab's rect, so it hides once
    // the cursor leaves the tab. Returning true skips the default tooltip handling.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = TabAt(help->pos());
        if (i >= 0 && !m_tabs[size_t(i)].Hint.isEmpty())
            QToolTip::showText(help->globalPos(), m_tabs[size_t(i)].Hint, this, TabRect(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

TSheetTabStrip::TSheetTabStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabStrip"));
    NewSheetButton = Named(new QToolButton, "NewSheetButton");
    NewSheetButton->setText(QStringLiteral("+"));
    NewSheetButton->setPopupMode(QToolButton::InstantPopup);
    NewSheetButton->setAutoRaise(true);
    GotoPageButton = Named(new QToolButton, "GotoPageButton");
    GotoPageButton->setArrowType(Qt::UpArrow);
    GotoPageButton->setPopupMode(QToolButton::InstantPopup);
    GotoPageButton->setAutoRaise(true);
    Tabs = new TSheetTabs;
    ScrollLeftButton = Named(new QToolButton, "ScrollLeftButton");
    ScrollLeftButton->setArrowType(Qt::LeftArrow);
    ScrollLeftButton->setAutoRaise(true);
    ScrollRightButton = Named(new QToolButton, "ScrollRightButton");
    ScrollRightButton->setArrowType(Qt::RightArrow);
    ScrollRightButton->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(GotoPageButton);
    layout->addWidget(NewSheetButton);
    // The tab area takes all spare width between the left buttons and the scroll arrows.
    layout->addWidget(Tabs, 1);
    layout->addWidget(ScrollLeftButton);
    layout->addWidget(ScrollRightButton);
    connect(ScrollLeftButton, &QToolButton::clicked, this, [this] { Tabs->ScrollTabs(-1); });
    connect(ScrollRightButton, &QToolButton::clicked, this, [this] { Tabs->ScrollTabs(1); });
    // Every scroll or tab change in Tabs re-checks both arrow buttons.
    connect(Tabs, &TSheetTabs::ScrollChanged, this, &TSheetTabStrip::UpdateScrollButtons);
    UpdateScrollButtons();
}

void TSheetTabStrip::UpdateScrollButtons() {
    ScrollLeftButton->setEnabled(Tabs->CanScrollLeft());
    ScrollRightButton->setEnabled(Tabs->CanScrollRight());
}
