// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <utility>
#include <vector>

struct TSpecialShapeSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The parameters of the polygon, star, grid and wave figures, one page each. Created once; it
// shows the values last confirmed and writes them, with the figure of the page it was closed on,
// into the settings it was given when closed with OK.
class TSpecialShapeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSpecialShapeDlg(TSpecialShapeSettings& settings, QWidget* parent = nullptr);

    // Fills the controls from the settings and shows page `page` (0 polygon .. 3 wave) next.
    void Prepare(int page);
    void Translate();
    void accept() override;

    QTabWidget* ShapeTabs;
    QWidget* PolygonPage;
    QWidget* StarPage;
    QWidget* GridPage;
    QWidget* WavePage;
    QSpinBox* CornersSpin;
    QSpinBox* PolygonAngleSpin;
    QRadioButton* PolygonAsLineRadio;
    QRadioButton* PolygonAsPolygonRadio;
    QSpinBox* StarPointsSpin;
    QSpinBox* StarDepthSpin;
    QSpinBox* StarAngleSpin;
    QRadioButton* StarAsLineRadio;
    QRadioButton* StarAsPolygonRadio;
    QSpinBox* GridColumnsSpin;
    QSpinBox* GridRowsSpin;
    QCheckBox* GridFrameCheck;
    QCheckBox* GridLabelsCheck;
    QSpinBox* GridLabelHeightSpin;
    QLabel* GridLabelHeightLabel;
    QLabel* GridLabelHeightUnitLabel;
    QSpinBox* WaveCountSpin;
    QComboBox* WaveTypeCombo;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void UpdateTextHeightRow();

    TSpecialShapeSettings& m_settings;
    // Captions of the labels, by message ID.
    std::vector<std::pair<QLabel*, int>> m_labels;
};
