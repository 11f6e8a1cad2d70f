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
class TVieleckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVieleckDlg(TSpecialShapeSettings& settings, QWidget* parent = nullptr);

    // Fills the controls from the settings and shows page `page` (0 polygon .. 3 wave) next.
    void Prepare(int page);
    void Translate();
    void accept() override;

    QTabWidget* PageControl;
    QWidget* TS_Vieleck;
    QWidget* TS_Stern;
    QWidget* TS_Gitter;
    QWidget* TS_Schwingung;
    QSpinBox* SE_Ecken;
    QSpinBox* SE_WinkelOffset;
    QRadioButton* RB_VieleckLinie;
    QRadioButton* RB_VieleckPolygon;
    QSpinBox* SE_SternZacken;
    QSpinBox* SE_SternZackenTiefe;
    QSpinBox* SE_SternWinkelOffset;
    QRadioButton* RB_SternLinie;
    QRadioButton* RB_SternPolygon;
    QSpinBox* SE_TabSpalten;
    QSpinBox* SE_TabZeilen;
    QCheckBox* CB_TabRahmen;
    QCheckBox* CB_TabText;
    QSpinBox* SE_TabTextHoehe;
    QLabel* L_TabTextHoehe;
    QLabel* L_TabTextHoeheEinheit;
    QSpinBox* SE_SchwingungAnz;
    QComboBox* CB_SchwingungTyp;
    QPushButton* B_OK;
    QPushButton* B_Abbrechen;

private:
    void UpdateTextHeightRow();

    TSpecialShapeSettings& m_settings;
    // Captions of the labels, by message ID.
    std::vector<std::pair<QLabel*, int>> m_labels;
};
