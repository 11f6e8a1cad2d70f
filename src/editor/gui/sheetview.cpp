// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/sheetview.h"

#include "document/paralleldraw.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kScrollStep = 40;          // scroll bar arrows, pixels
constexpr int kAutoScrollPeriod = 20;    // ms between auto-scroll steps while at an edge
const QColor kOutside(0x80, 0x80, 0x80); // scroll box around a sheet smaller than the view
constexpr qint64 kKeptBytes = 64 << 20;  // pictures kept of other zooms, all together
} // namespace

TSheetView::TSheetView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("ScrollBox_Editor"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(kAutoScrollPeriod);
    connect(m_autoScroll, &QTimer::timeout, this, &TSheetView::AutoScrollTick);
    m_afterZoom = new QTimer(this);
    m_afterZoom->setSingleShot(true);
    m_afterZoom->setInterval(0);
    connect(m_afterZoom, &QTimer::timeout, this, [this] {
        m_wheelZoom = false;
        viewport()->update();
    });
}

TSheetView::~TSheetView() {
    if (m_sheet) m_sheet->SetViewPort(nullptr);
}

void TSheetView::SetSheet(TEditor* sheet) {
    if (m_sheet == sheet) return;
    m_autoScroll->stop();
    if (m_sheet) m_sheet->SetViewPort(nullptr);
    m_sheet = sheet;
    UpdateConfinement();
    m_wheelZoom = false;
    m_backgroundValid = false;
    m_backgroundZoom = 0;
    m_dirty = QRegion();
    m_kept.clear();
    if (m_sheet) {
        m_sheet->SetViewPort(this);
        UpdateClientSize();
        SyncScrollBars();
    }
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

void TSheetView::UpdateClientSize() {
    if (m_sheet) m_sheet->SetClientSize(viewport()->size(), maximumViewportSize());
}

void TSheetView::SyncScrollBars() {
    if (m_syncing) return;
    m_syncing = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (!m_sheet) {
        h->setRange(0, 0);
        v->setRange(0, 0);
        m_syncing = false;
        return;
    }
    // Decide from the size without scroll bars which bars the canvas needs, so a sheet that fits
    // the whole area does not keep a bar that only its own width made necessary.
    const QSize full = maximumViewportSize();
    const QSize canvas = m_sheet->CanvasSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = canvas.width() > full.width();
    bool needV = canvas.height() > full.height();
    if (needH && !needV) needV = canvas.height() > full.height() - bar;
    if (needV && !needH) needH = canvas.width() > full.width() - bar;
    const QSize client(full.width() - (needV ? bar : 0), full.height() - (needH ? bar : 0));
    h->setRange(0, std::max(0, canvas.width() - client.width()));
    v->setRange(0, std::max(0, canvas.height() - client.height()));
    h->setPageStep(std::max(1, client.width()));
    v->setPageStep(std::max(1, client.height()));
    // The bars show or hide a moment later; the sheet counts with the area it will have.
    m_sheet->SetClientSize(client, full);
    h->setValue(m_sheet->Scroll().x());
    v->setValue(m_sheet->Scroll().y());
    m_syncing = false;
}

void TSheetView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!m_sheet) return;
    if (m_syncing) {
        m_sheet->SetClientSize(viewport()->size(), maximumViewportSize());
        return;
    }
    UpdateClientSize();
    SyncScrollBars();
    viewport()->update();
}

void TSheetView::scrollContentsBy(int, int) {
    if (m_syncing || !m_sheet) return;
    m_sheet->ScrollTo(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// TSheetViewPort

void TSheetView::CanvasChanged() {
    SyncScrollBars();
    viewport()->update();
}

void TSheetView::Invalidate(const QRect& client) {
    m_wheelZoom = false;
    m_kept.clear();
    if (client.isEmpty())
        m_backgroundValid = false;
    else
        m_dirty += client;
    viewport()->update();
}

void TSheetView::ZoomChanged() {
    viewport()->update();
}

void TSheetView::OverlayChanged() {
    viewport()->update();
}

void TSheetView::SetPointer(QPoint client) {
    QCursor::setPos(viewport()->mapToGlobal(client));
}

QPoint TSheetView::PointerClient() const {
    return viewport()->mapFromGlobal(QCursor::pos());
}

// ---------------------------------------------------------------------------------------------
// Painting

void TSheetView::RenderRegion(const QRegion& region) {
    QPainter p(&m_background);
    for (const QRect& r : region) {
        p.fillRect(r, kOutside);
        m_sheet->Paint(p, r);
    }
}

void TSheetView::RenderBackground() {
    const QRect all(QPoint(0, 0), viewport()->size());
    // The whole view is drawn in bands on all cores; strips and invalidated rectangles are
    // small and stay a single pass.
    QImage image(m_background.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        RenderRegion(QRegion(all));
    } else {
        image.setDevicePixelRatio(m_background.devicePixelRatio());
        m_sheet->RenderCanvas(image, all, kOutside, DrawingThreads());
        m_background = QPixmap::fromImage(std::move(image));
    }
    m_backgroundValid = true;
    m_backgroundScroll = m_sheet->Scroll();
    m_backgroundZoom = m_sheet->Zoom;
    m_backgroundStamp = m_sheet->ChangeStamp();
    m_dirty = QRegion();
    ++m_fullRenders;
}

qint64 TSheetView::KeptBytes() const {
    qint64 bytes = 0;
    for (const TKept& k : m_kept)
        bytes += qint64(k.Picture.width()) * k.Picture.height() * k.Picture.depth() / 8;
    return bytes;
}

const TSheetView::TKept* TSheetView::KeptFor(float zoom) const {
    for (const TKept& k : m_kept)
        if (k.Zoom == zoom && k.Stamp == m_sheet->ChangeStamp() &&
            k.Picture.size() == m_background.size() &&
            k.Picture.devicePixelRatio() == m_background.devicePixelRatio())
            return &k;
    return nullptr;
}

void TSheetView::KeepPicture() {
    // A picture of elements that changed since it was rendered (off screen, which told the
    // view nothing) is not kept.
    const bool current = m_backgroundStamp == m_sheet->ChangeStamp();
    std::erase_if(m_kept, [&](const TKept& k) {
        return k.Zoom == m_backgroundZoom || k.Stamp != m_sheet->ChangeStamp() ||
               k.Picture.size() != m_background.size() ||
               k.Picture.devicePixelRatio() != m_background.devicePixelRatio();
    });
    if (current)
        m_kept.push_back({m_backgroundZoom, m_backgroundScroll, m_backgroundStamp, m_background});
    while (!m_kept.empty() && KeptBytes() > kKeptBytes)
        m_kept.erase(m_kept.begin());
}

bool TSheetView::TakeKeptPicture() {
    const TKept* kept = KeptFor(m_sheet->Zoom);
    if (!kept) return false;
    const auto at = m_kept.begin() + (kept - m_kept.data());
    m_background = std::move(at->Picture);
    m_backgroundScroll = at->Scroll;
    m_backgroundZoom = at->Zoom;
    m_backgroundStamp = at->Stamp;
    m_kept.erase(at);
    return true;
}

void TSheetView::RenderNow() {
    if (!m_sheet) return;
    // What elements take from others (a dot's size, a dimension's value) may change outside
    // the rectangles that were invalidated. It changes only with the elements, and every change
    // invalidates something: a render for the overlay or a scroll alone skips the pass.
    const bool zoomed = m_backgroundZoom != m_sheet->Zoom;
    const bool elementsMayHaveChanged = !m_backgroundValid || !m_dirty.isEmpty() || zoomed;
    if (elementsMayHaveChanged && m_sheet->UpdateDerived()) m_backgroundValid = false;
    const QSize size = viewport()->size();
    const qreal dpr = viewport()->devicePixelRatioF();
    if (m_background.size() != size * dpr || m_background.devicePixelRatio() != dpr) {
        m_background = QPixmap(size * dpr);
        m_background.setDevicePixelRatio(dpr);
        m_backgroundValid = false;
    }
    if (size.isEmpty()) return;
    if (!m_backgroundValid || !m_dirty.isEmpty()) m_kept.clear();
    if (!m_backgroundValid || (zoomed && !m_dirty.isEmpty())) {
        RenderBackground();
        return;
    }
    if (zoomed) {
        // Going back to a zoom seen since the last change shows its picture as it was
        // rendered; it may lie a few pixels off and moves like a scroll.
        KeepPicture();
        if (!TakeKeptPicture()) {
            RenderBackground();
            return;
        }
    }
    const QPoint delta = m_backgroundScroll - m_sheet->Scroll();
    if (!delta.isNull()) {
        if (std::abs(delta.x()) >= size.width() || std::abs(delta.y()) >= size.height() ||
            dpr != 1) {
            RenderBackground();
            return;
        }
        // The kept picture moves; only the strip that came into view is rendered.
        QRegion exposed;
        m_background.scroll(delta.x(), delta.y(), m_background.rect(), &exposed);
        m_dirty.translate(delta);
        m_dirty += exposed;
        m_backgroundScroll = m_sheet->Scroll();
    }
    if (!m_dirty.isEmpty()) {
        RenderRegion(m_dirty.intersected(QRect(QPoint(0, 0), size)));
        m_dirty = QRegion();
        m_backgroundStamp = m_sheet->ChangeStamp();
        ++m_partialRenders;
    }
}

bool TSheetView::PaintScaledBackground(QPainter& p) {
    if (!m_wheelZoom || !m_dirty.isEmpty() || m_backgroundZoom <= 0 ||
        m_backgroundZoom == m_sheet->Zoom || KeptFor(m_sheet->Zoom) ||
        m_background.size() != viewport()->size() || viewport()->devicePixelRatioF() != 1)
        return false;
    // The canvas corner sits at minus the scroll position; the old picture's canvas is scaled
    // by the zoom ratio about it.
    const double f = double(m_sheet->Zoom) / m_backgroundZoom;
    p.fillRect(viewport()->rect(), kOutside);
    p.save();
    p.translate(-QPointF(m_sheet->Scroll()));
    p.scale(f, f);
    p.translate(QPointF(m_backgroundScroll));
    p.drawPixmap(0, 0, m_background);
    p.restore();
    m_sheet->PaintOverlay(p);
    m_afterZoom->start();
    return true;
}

void TSheetView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    if (!m_sheet) {
        p.fillRect(viewport()->rect(), kOutside);
        return;
    }
    if (m_sheet->Zooming()) return;
    if (PaintScaledBackground(p)) return;
    m_wheelZoom = false;
    RenderNow();
    p.drawPixmap(0, 0, m_background);
    m_sheet->PaintOverlay(p);
}

// ---------------------------------------------------------------------------------------------
// Input

void TSheetView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    m_pressSinceRelease = true;
    if (!m_sheet) return;
    m_lastPointer = event->position().toPoint();
    m_lastButtons = event->buttons();
    // Qt reports a double click after its second press; the sheet wants to hear of it before
    // that press, so that it can take the press over.
    const bool second = event->button() == m_pressButton &&
                        event->timestamp() - m_pressTime <=
                            ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                        (m_lastPointer - m_pressPointer).manhattanLength() <=
                            QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (second) {
        m_pressButton = Qt::NoButton; // a third press starts afresh
        m_sheet->MouseDoubleClick(m_lastPointer, event->button(), event->modifiers());
    } else {
        m_pressButton = event->button();
        m_pressTime = event->timestamp();
        m_pressPointer = m_lastPointer;
    }
    m_sheet->MouseDown(m_lastPointer, event->button(), event->buttons(), event->modifiers());
    UpdateConfinement();
}

void TSheetView::UpdateConfinement() {
    // A dialog or another window takes the focus: the pointer is free while it is up.
    const bool placing = m_sheet && m_sheet->Mode == TToolMode::Placing && isActiveWindow() &&
                         !QApplication::activeModalWidget();
    if (placing == m_confined) return;
    m_confined = placing;
    if (placing)
        viewport()->grabMouse();
    else
        viewport()->releaseMouse();
}

QPoint TSheetView::Confined(QPoint client) {
    if (!m_confined) return client;
    // The client area less 4 pixels at the right and bottom.
    const QPoint inside(std::clamp(client.x(), 0, std::max(0, viewport()->width() - 5)),
                        std::clamp(client.y(), 0, std::max(0, viewport()->height() - 5)));
    if (inside != client) QCursor::setPos(viewport()->mapToGlobal(inside));
    return inside;
}

void TSheetView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Where the press that came with it was delivered, it was taken as the second click
    // already; some platforms deliver the double click in place of that press.
    if (!m_pressSinceRelease) mousePressEvent(event);
    event->accept();
}

void TSheetView::mouseMoveEvent(QMouseEvent* event) {
    // During a drag from outside the moves come through ExternalDragMove.
    if (m_externalDrag) return;
    PointerMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TSheetView::mouseReleaseEvent(QMouseEvent* event) {
    m_pressSinceRelease = false;
    if (!m_sheet) return;
    m_autoScroll->stop();
    m_lastButtons = event->buttons();
    m_sheet->MouseUp(event->position().toPoint(), event->button(), event->buttons(),
                     event->modifiers());
}

void TSheetView::PointerMoved(QPoint client, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    if (!m_sheet) return;
    UpdateConfinement();
    client = Confined(client);
    m_lastPointer = client;
    m_lastButtons = buttons;
    // Pasted elements being placed drag like a held button.
    const bool dragging = buttons != Qt::NoButton || m_externalDrag ||
                          m_sheet->ElementUnderConstruction || m_sheet->Mode == TToolMode::Placing;
    // Panning moves the view itself; the edges do not scroll it further.
    if (dragging && !m_sheet->Panning()) {
        m_sheet->SetKeyState(keys);
        // A move that scrolled the view changes nothing else; while the pointer stays at the
        // edge the timer keeps scrolling.
        if (m_sheet->AutoScroll(client + m_sheet->Scroll())) {
            if (!m_autoScroll->isActive()) m_autoScroll->start();
            return;
        }
    }
    m_autoScroll->stop();
    m_sheet->MouseMove(client, buttons, keys);
}

void TSheetView::AutoScrollTick() {
    const bool dragging = m_sheet && (m_lastButtons != Qt::NoButton || m_externalDrag ||
                                      m_sheet->ElementUnderConstruction ||
                                      m_sheet->Mode == TToolMode::Placing);
    if (!dragging) {
        m_autoScroll->stop();
        return;
    }
    if (!m_sheet->AutoScroll(m_lastPointer + m_sheet->Scroll())) {
        m_autoScroll->stop();
        m_sheet->MouseMove(m_lastPointer, m_lastButtons, QGuiApplication::keyboardModifiers());
    }
}

void TSheetView::ExternalDragMove(QPoint global, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers keys) {
    m_externalDrag = true;
    PointerMoved(viewport()->mapFromGlobal(global), buttons, keys);
}

void TSheetView::ExternalDragEnd() {
    m_externalDrag = false;
    m_autoScroll->stop();
}

void TSheetView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!m_sheet || (event->buttons() & Qt::LeftButton)) return;
    const int dy = event->angleDelta().y();
    if (dy == 0) return;
    // Touchpads send small steps; a zoom step needs a whole notch.
    if ((dy > 0) != (m_wheelRest > 0)) m_wheelRest = 0;
    m_wheelRest += dy;
    const QPoint at = event->position().toPoint();
    while (std::abs(m_wheelRest) >= 120) {
        const bool forward = m_wheelRest > 0;
        m_wheelRest -= forward ? 120 : -120;
        // The kept picture may stand in for the new one only if it was up to date: the zoom
        // itself invalidates it.
        const bool kept = m_wheelZoom || (m_backgroundValid && m_dirty.isEmpty());
        if (m_sheet->Wheel(at, forward)) m_wheelZoom = kept;
    }
}

bool TSheetView::ScrollBarWheel(QObject* bar, QWheelEvent* event) {
    if (!m_sheet || (event->buttons() & Qt::LeftButton)) return true;
    const int d = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (d == 0) return true;
    // One fifth of the client area towards the wheel's direction.
    const bool horizontal = bar == horizontalScrollBar();
    const QSize client = viewport()->size();
    const int step = (horizontal ? client.width() : client.height()) / 5;
    const QPoint by =
        horizontal ? QPoint(d > 0 ? -step : step, 0) : QPoint(0, d > 0 ? -step : step);
    m_sheet->ScrollTo(m_sheet->Scroll() + by);
    return true;
}

bool TSheetView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar()))
        return ScrollBarWheel(watched, static_cast<QWheelEvent*>(event));
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TSheetView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) UpdateConfinement();
    QAbstractScrollArea::changeEvent(event);
}

bool TSheetView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        if (m_sheet && !m_externalDrag) m_sheet->MouseLeave();
        break;
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        if (m_sheet && g->gestureType() == Qt::ZoomNativeGesture && g->value() != 0) {
            const QPoint at = g->position().toPoint();
            if (m_sheet->CanvasClientRect().contains(at))
                m_sheet->ZoomAt(m_sheet->ClientPointToWorld(at), false,
                                g->value() > 0 ? m_sheet->Zoom * 1.2f : m_sheet->Zoom / 1.2f);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TSheetView::keyPressEvent(QKeyEvent* event) {
    if (!m_sheet) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (m_sheet->KeyDown(event->key(), event->modifiers(), PointerClient())) {
        event->accept();
        UpdateConfinement();
        return;
    }
    // The window's dispatch took the sheet's command keys before; arrow and page keys must not
    // reach the scroll bars.
    event->ignore();
}

void TSheetView::keyReleaseEvent(QKeyEvent* event) {
    if (m_sheet) m_sheet->KeyUp(event->key(), event->modifiers());
    QAbstractScrollArea::keyReleaseEvent(event);
}
