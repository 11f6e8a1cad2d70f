// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editor.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QRegion>
#include <cstdint>
#include <vector>

class QTimer;

// The scroll box showing the current sheet (`SheetView`). The sheet is a virtual canvas:
// the widget is only as large as the visible part, the scroll bars span the sheet at its zoom,
// and the sheet model does every computation. The rendered picture of the sheet is kept as the
// background; overlays (crosshair, drag outlines) are drawn on top of it and never re-render the
// elements. A scroll moves the kept picture and renders only the strip that came into view; a
// zoom keeps the picture it leaves, so going back shows it at once until the elements change.
class TSheetView : public QAbstractScrollArea, public TSheetViewPort {
    Q_OBJECT
public:
    explicit TSheetView(QWidget* parent = nullptr);
    ~TSheetView() override;

    // Shows a sheet (none for nullptr); the sheet takes the view's size at once.
    void SetSheet(TEditor* sheet);
    TEditor* Sheet() const { return m_sheet; }

    // TSheetViewPort
    void CanvasChanged() override;
    void Invalidate(const QRect& client) override;
    void OverlayChanged() override;
    void SetPointer(QPoint client) override;
    void ZoomChanged() override;

    // A drag that started outside the sheet (the origin button) moves over it: global pointer.
    void ExternalDragMove(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void ExternalDragEnd();

    // Mouse pointer in client coordinates.
    QPoint PointerClient() const;
    // How often the elements were rendered: the whole view, or strips of it.
    int FullRenders() const { return m_fullRenders; }
    int PartialRenders() const { return m_partialRenders; }
    // Pictures of other zooms kept for going back to them, and their bytes.
    int KeptPictures() const { return int(m_kept.size()); }
    qint64 KeptBytes() const;
    // Renders the view now, as the next paint would (tests and benchmarks).
    void RenderNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TKept {
        float Zoom;
        QPoint Scroll;
        std::uint64_t Stamp; // the sheet's change stamp when it was rendered
        QPixmap Picture;
    };
    void SyncScrollBars();
    void UpdateClientSize();
    void RenderBackground();
    void RenderRegion(const QRegion& region);
    // Right after a wheel zoom: the kept picture scaled to the new zoom, shown at once while the
    // new picture is rendered on the next turn of the event loop. False when it cannot stand in.
    bool PaintScaledBackground(QPainter& p);
    // The picture of the zoom being left joins the kept ones; the oldest go beyond the bound.
    void KeepPicture();
    // Makes the kept picture of the current zoom the background; false when there is none.
    bool TakeKeptPicture();
    const TKept* KeptFor(float zoom) const;
    void PointerMoved(QPoint client, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void AutoScrollTick();
    // While pasted elements are placed the pointer stays inside the view: the view holds the
    // mouse and brings the pointer back; the hold ends with the placing.
    void UpdateConfinement();
    QPoint Confined(QPoint client);
    bool ScrollBarWheel(QObject* bar, QWheelEvent* event);

    TEditor* m_sheet = nullptr;
    QPixmap m_background;
    bool m_backgroundValid = false;
    QPoint m_backgroundScroll;
    float m_backgroundZoom = 0;
    QRegion m_dirty;
    std::uint64_t m_backgroundStamp = 0; // the sheet's change stamp the background shows
    // Pictures of the other zooms seen since the elements last changed, oldest first: going
    // back to a zoom shows its exact picture at once. Any change of the elements drops them.
    std::vector<TKept> m_kept;
    bool m_syncing = false;
    int m_wheelRest = 0; // wheel angle not yet used (touchpads send small steps)
    QTimer* m_autoScroll;
    bool m_wheelZoom = false; // a wheel zoom waits for its new picture
    QTimer* m_afterZoom;
    bool m_externalDrag = false;
    bool m_confined = false;
    QPoint m_lastPointer;
    Qt::MouseButtons m_lastButtons = Qt::NoButton;
    // The last press that may begin a double click.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    ulong m_pressTime = 0;
    bool m_pressSinceRelease = false; // a press was delivered after the last release
    QPoint m_pressPointer;
    int m_fullRenders = 0;
    int m_partialRenders = 0;
};
