// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/sheetarea.h"

#include "editor/editor.h"
#include "editor/gui/ruler.h"
#include "editor/magnetlines.h"
#include "editor/gui/sheetview.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each timeout toggles the label colour, so a full grey-white cycle lasts two seconds.
constexpr int kBlinkInterval = 1000; // ms
// The tags go into the menu actions in this order and are cast to TOriginCorner when chosen.
constexpr int kOriginTags[] = {1, 2, 3, 4};
} // namespace

// Translate runs last because it labels the OriginMenu actions created here.
TSheetArea::TSheetArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SheetArea"));

    FormSheetBar = Named(new QWidget, "FormSheetBar");
    // Auto fill is needed for the dark Window colour of the palette to be painted.
    FormSheetBar->setAutoFillBackground(true);
    QPalette bar = FormSheetBar->palette();
    bar.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    FormSheetBar->setPalette(bar);
    FormSheetLabel = Named(new QLabel, "FormSheetLabel");
    QFont bold = FormSheetLabel->font();
    bold.setBold(true);
    FormSheetLabel->setFont(bold);
    FinishFormSheetButton = Named(new QPushButton, "FinishFormSheetButton");
    auto* barLayout = new QHBoxLayout(FormSheetBar);
    barLayout->setContentsMargins(8, 2, 8, 2);
    barLayout->addWidget(FormSheetLabel, 1, Qt::AlignCenter);
    barLayout->addWidget(FinishFormSheetButton);
    FormSheetBar->setVisible(false);
    // The finish button only re-emits as FormSheetBarClosed; hiding the bar is left to
    // ShowFormSheetBar.
    connect(FinishFormSheetButton, &QPushButton::clicked, this, &TSheetArea::FormSheetBarClosed);
    // The timer runs only between ShowFormSheetBar(true) and ShowFormSheetBar(false).
    m_blink = new QTimer(this);
    m_blink->setInterval(kBlinkInterval);
    connect(m_blink, &QTimer::timeout, this, &TSheetArea::BlinkFormSheetBar);

    OriginButton = Named(new QToolButton, "OriginButton");
    // Sized like the rulers' thickness so it fills the grid corner where they meet.
    OriginButton->setFixedSize(TRuler::kThickness, TRuler::kThickness);
    OriginButton->setAutoRaise(true);
    OriginButton->setText(QStringLiteral("+"));
    // Presses, drags and releases on the button are handled in eventFilter, not through its
    // clicked signal.
    OriginButton->installEventFilter(this);
    HorizontalRuler = new TRuler(Qt::Horizontal);
    VerticalRuler = new TRuler(Qt::Vertical);
    SheetView = new TSheetView;
    for (TRuler* r : {HorizontalRuler, VerticalRuler}) {
        const bool horizontal = r == HorizontalRuler;
        connect(r, &TRuler::Pressed, this,
                [this, horizontal](QPoint, Qt::MouseButton b) { rulerPressed(horizontal, b); });
        connect(r, &TRuler::Dragged, this, &TSheetArea::rulerDragged);
        connect(r, &TRuler::Released, this,
                [this](QPoint global, Qt::MouseButton b) {
                    // Releases of other buttons are ignored, so a line being pulled with the left
                    // button goes on.
                    if (b == Qt::LeftButton) rulerReleased(global);
                });
    }

    OriginMenu = Named(new QMenu(this), "OriginMenu");
    for (int tag : kOriginTags) {
        QAction* a = OriginMenu->addAction(QString());
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { OriginCornerChosen(tag); });
    }

    // Origin button top left, rulers along the top and left, the view in the one stretching cell.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(OriginButton, 0, 0);
    grid->addWidget(HorizontalRuler, 0, 1);
    grid->addWidget(VerticalRuler, 1, 0);
    grid->addWidget(SheetView, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar sits above the grid and takes no space while hidden.
    layout->addWidget(FormSheetBar);
    layout->addLayout(grid, 1);
    Translate();
}

TSheetArea::~TSheetArea() = default;

void TSheetArea::rulerPressed(bool horizontal, Qt::MouseButton button) {
    // A second press while a line is already being pulled is ignored.
    if (button != Qt::LeftButton || !m_sheet || !RulerLinesEnabled || m_rulerDrag) return;
    // A new line records an undo step and deselects: not beneath an element being built, pasted
    // elements being placed or another drag.
    if (m_sheet->MouseButtonHeld() || m_sheet->ElementUnderConstruction || m_sheet->DraggingNew ||
        m_sheet->Mode == TToolMode::Placing)
        return;
    // Only the drag object is made here; the line itself appears with the first move over the
    // sheet.
    m_rulerDrag = std::make_unique<TRulerLineDrag>(horizontal);
    m_sheet->SetOutsideDrag(true);
}

void TSheetArea::CancelRulerDrag() {
    // Moving the drag out first leaves m_rulerDrag empty on every path, so RulerDragging is false
    // afterwards.
    const std::unique_ptr<TRulerLineDrag> drag = std::move(m_rulerDrag);
    if (!drag || !m_sheet) return;
    m_sheet->SetOutsideDrag(false);
    drag->End(*m_sheet, false);
}

void TSheetArea::rulerDragged(QPoint global) {
    if (!m_rulerDrag || !m_sheet) return;
    QWidget* view = SheetView->viewport();
    // Rulers report global positions; the sheet works in viewport client pixels.
    const QPoint client = view->mapFromGlobal(global);
    // The line appears with the first movement over the sheet.
    if (view->rect().contains(client)) m_rulerDrag->Move(*m_sheet, client);
}

void TSheetArea::rulerReleased(QPoint global) {
    // End is told whether the release point lies over the viewport.
    const std::unique_ptr<TRulerLineDrag> drag = std::move(m_rulerDrag);
    if (!drag || !m_sheet) return;
    m_sheet->SetOutsideDrag(false);
    QWidget* view = SheetView->viewport();
    drag->End(*m_sheet, view->rect().contains(view->mapFromGlobal(global)));
}

void TSheetArea::Translate() {
    FormSheetLabel->setText(GetMessage(5046));
    FinishFormSheetButton->setText(GetMessage(5055));
    const QList<QAction*> items = OriginMenu->actions();
    // Item i gets message 2700 + i, so tags 1 to 4 get messages 2700 to 2703.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setText(GetMessage(2700 + i));
}

void TSheetArea::SetSheet(TEditor* sheet) {
    // The line being pulled belongs to the sheet shown so far.
    if (sheet != m_sheet) CancelRulerDrag();
    m_sheet = sheet;
    SheetView->SetSheet(sheet);
    HorizontalRuler->SetSheet(sheet);
    VerticalRuler->SetSheet(sheet);
}

void TSheetArea::RepaintRulers(bool horizontal, bool vertical) {
    if (horizontal) HorizontalRuler->update();
    if (vertical) VerticalRuler->update();
}

// x goes to the horizontal ruler and y to the vertical one; a value <= 0 hides that marker.
void TSheetArea::SetRulerMarkers(QPoint client) {
    HorizontalRuler->SetMarker(client.x());
    VerticalRuler->SetMarker(client.y());
}

void TSheetArea::ShowFormSheetBar(bool on) {
    FormSheetBar->setVisible(on);
    // Resetting to false before the toggle makes the text start grey each time the bar is shown or
    // hidden.
    m_blinkOn = false;
    BlinkFormSheetBar();
    if (on)
        m_blink->start();
    else
        m_blink->stop();
}

void TSheetArea::BlinkFormSheetBar() {
    // The banner text blinks between grey and white.
    m_blinkOn = !m_blinkOn;
    QPalette pal = FormSheetLabel->palette();
    pal.setColor(QPalette::WindowText, m_blinkOn ? QColor(128, 128, 128) : QColor(255, 255, 255));
    FormSheetLabel->setPalette(pal);
}

void TSheetArea::OriginCornerChosen(int tag) {
    if (!m_sheet) return;
    // Both rulers are repainted because their plans read the sheet's origin.
    m_sheet->SetOriginCorner(TOriginCorner(tag));
    RepaintRulers(true, true);
    Q_EMIT OriginChanged();
}

bool TSheetArea::eventFilter(QObject* watched, QEvent* event) {
    // Events of other watched objects go straight to the base class.
    if (watched != OriginButton) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && m_sheet) {
            m_pressOnOrigin = true;
            m_originDragging = false;
            m_pressAt = e->globalPosition().toPoint();
            // Returning true keeps the press from the tool button itself; the button remembers
            // where it started, so a later move can tell a click from a drag.
            return true;
        }
        // The right button opens the menu at the pointer, even without a sheet.
        if (e->button() == Qt::RightButton) {
            OriginMenu->popup(e->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_pressOnOrigin || !m_sheet) break;
        const QPoint global = e->globalPosition().toPoint();
        if (!m_originDragging &&
            (global - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_originDragging = true;
            // The override cursor is pushed once per drag and popped on the left release.
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
            m_sheet->BeginOriginDrag();
        }
        if (m_originDragging)
            SheetView->ExternalDragMove(global, e->buttons(), e->modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A release of another button, or without an armed press, goes on to the base class.
        if (!m_pressOnOrigin || e->button() != Qt::LeftButton) break;
        m_pressOnOrigin = false;
        if (m_originDragging) {
            m_originDragging = false;
            QApplication::restoreOverrideCursor();
            SheetView->ExternalDragEnd();
            // EndOriginDrag is only called when a sheet is set at release time.
            if (m_sheet) m_sheet->EndOriginDrag();
            RepaintRulers(true, true);
            Q_EMIT OriginChanged();
        } else {
            // A click without dragging offers the corners.
            OriginMenu->popup(
                OriginButton->mapToGlobal(QPoint(0, OriginButton->height())));
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
