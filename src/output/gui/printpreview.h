// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print preview: one sheet at a time on its paper pages with the printable area; its print
// settings change here (also by dragging the drawing), clipped sheets are marked, and the
// current sheet, all sheets or a chosen set print to a printer or into a PDF file.

#include "output/printlayout.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabBar;
class QWidget;
class TDocument;

class TPrintPreview : public QDialog {
    Q_OBJECT
public:
    TPrintPreview(TDocument& doc, QWidget* parent = nullptr);
    ~TPrintPreview() override;

    // Copies the sheets' settings in, shows the window modally and copies them back on close;
    // a changed setting or selection marks the document modified. True when anything changed.
    // `run` shows the window in place of exec(), so the main window can run it through the
    // same seam as its other dialogs.
    bool Execute(const std::function<void(QDialog&)>& run = {});

    // The settings being edited, one per sheet.
    const std::vector<TPrintLayout>& Layouts() const { return m_layouts; }
    int CurrentSheet() const { return m_current; }
    void SelectSheet(int index);
    // Number of sheets whose drawing leaves the printable area (of those checked).
    int ClippedCount() const;
    // Metrics of the chosen printer for a sheet's orientation; invalid when unreadable.
    TPrinterMetrics MetricsFor(int sheet) const;
    // Functions menu actions by their tag (1, 2, 11, 12, 21-24, 31).
    void RunFunction(int tag);
    // Moves the current sheet's offset by a drag of (dx, dy) pixels on a page image.
    void DragBy(QPointF pixels);
    // Prints as chosen; into a PDF file the name is asked (or given here for tests).
    bool Print(const QString& pdfFile = QString());
    // How often the drawing was rendered for the page images (once per sheet state and scale).
    int RenderCount() const { return m_renders; }
    void Translate();

Q_SIGNALS:
    // The help button: the main window shows the topic.
    void HelpRequested(int topic);

public:

    // Controls, named as in the design.
    QComboBox* PrinterCombo;
    QPushButton* SetupButton;
    QRadioButton* ActualSizeRadio;
    QRadioButton* FreeScaleRadio;
    QSlider* PercentSlider;
    QSpinBox* PercentSpin;
    QRadioButton* PortraitRadio;
    QRadioButton* LandscapeRadio;
    QRadioButton* AutoOrientationRadio;
    QSpinBox* PagesAcrossSpin;
    QSpinBox* PagesDownSpin;
    QSpinBox* OverlapSpin;
    QLabel* OffsetLabel;
    QPushButton* ResetButton;
    QCheckBox* ShowPageCheck;
    QRadioButton* CurrentPageRadio;
    QRadioButton* AllPagesRadio;
    QRadioButton* SelectionRadio;
    QLineEdit* SelectionEdit;
    QPushButton* SelectionButton;
    QPushButton* PreviewFunctionsButton;
    QMenu* PreviewFunctionsMenu;
    QTabBar* Tabs;
    QWidget* PageView;
    QLabel* ClippedLabel;
    QWidget* PrintPanel;
    QPushButton* PrintButton;
    QPushButton* CloseButton;
    QPushButton* HelpButton;

private:
    friend class TPageImages;
    void fillPrinters();
    void printerChanged();
    void setUpPrinter();
    void loadControls();
    void controlsChanged();
    void settingsChanged(bool all);
    void updateState();
    void chooseSheets();
    TPrintRange range() const;
    std::vector<int> sheetsToPrint() const;
    bool landscape(int sheet) const;
    void paintPages(QPainter& p);
    QRectF pageRect(int i) const;
    double previewScale() const; // pixels per drawing unit on paper

    TDocument& m_doc;
    std::vector<TPrintLayout> m_layouts;
    std::vector<int> m_clip;
    int m_current = 0;
    bool m_loading = false;
    std::unique_ptr<QPrinter> m_printer;
    // The drawing of the current sheet at the preview scale (the part of the whole drawing's
    // image at m_drawingRect), and what it was drawn for.
    QImage m_drawing;
    QRect m_drawingRect;
    QString m_drawingKey;
    int m_renders = 0;
    QPointF m_dragStart;
    bool m_dragging = false;
};
