// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TEditor;
class TRuler;
class TRulerLineDrag;
class TSheetView;

// The sheet area of the main window: the form-sheet bar above, the rulers with the origin
// button in their corner, and the scroll box showing the current sheet.
class TSheetArea : public QWidget {
    Q_OBJECT
public:
    explicit TSheetArea(QWidget* parent = nullptr);
    ~TSheetArea() override;

    // Shows a sheet in the scroll box and the rulers.
    void SetSheet(TEditor* sheet);
    TEditor* Sheet() const { return m_sheet; }
    // Ends a line being pulled from a ruler as if released beside the sheet.
    void CancelRulerDrag();
    bool RulerDragging() const { return m_rulerDrag != nullptr; }
    // Repaints the rulers of the directions given.
    void RepaintRulers(bool horizontal, bool vertical);
    // Moves the pointer markers of both rulers (client pixels of the scroll box).
    void SetRulerMarkers(QPoint client);
    // The banner shown while the form-sheet layer is edited.
    void ShowFormSheetBar(bool on);
    // Sets the texts from the message table.
    void Translate();

    QWidget* FormSheetBar;
    QLabel* FormSheetLabel;
    QPushButton* FinishFormSheetButton;
    QToolButton* OriginButton;
    TRuler* HorizontalRuler;
    TRuler* VerticalRuler;
    TSheetView* SheetView;
    QMenu* OriginMenu;
    // Magnet lines can be dragged out of the rulers (not in the viewer).
    bool RulerLinesEnabled = true;

Q_SIGNALS:
    // "Beenden" on the form-sheet bar.
    void FormSheetBarClosed();
    // The origin changed through the menu or a drag.
    void OriginChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OriginCornerChosen(int tag);
    void BlinkFormSheetBar();
    void rulerPressed(bool horizontal, Qt::MouseButton button);
    void rulerDragged(QPoint global);
    void rulerReleased(QPoint global);
    std::unique_ptr<TRulerLineDrag> m_rulerDrag;

    TEditor* m_sheet = nullptr;
    QTimer* m_blink;
    bool m_blinkOn = false;
    bool m_pressOnOrigin = false;
    bool m_originDragging = false;
    QPoint m_pressAt;
};
