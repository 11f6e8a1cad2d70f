// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/exportchoice.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// "&Exportieren...": format, resolution, colour mode, transparency and area of an export of the
// current sheet. Created once; the choices stay while the program runs.
class TExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TExportDlg(QWidget* parent = nullptr);

    // Before showing: the sizes of the three areas for the read-outs. Without a selection
    // "Nur markierte Elemente" is disabled, and chosen before it falls back to "Ganze Seite".
    void Prepare(const TExportRegion& page, const TExportRegion& allElements,
                 const TExportRegion& selected, bool hasSelection);

    TExportFormat Format() const;
    int Resolution() const;
    TExportArea Area() const;
    // Format, resolution, S/W (BMP only) and transparency (PNG only) as chosen.
    TExportOptions Options() const;

    void Translate();

    QGroupBox* GroupBox3; // "Dateiformat"
    QRadioButton* RB_BMP;
    QRadioButton* RB_JPG;
    QRadioButton* RB_PNG;
    QRadioButton* RB_EMF;
    QRadioButton* RB_SVG;
    QRadioButton* RB_PDF;
    QRadioButton* RB_DXF;
    QGroupBox* GroupBox1; // "Auflösung"
    QSlider* TrackBar1;
    QLabel* Label1;
    QLabel* L_Original;
    QLabel* Label5;
    QLabel* L_dpi;
    QLabel* Label3;
    QLabel* L_Pixel;
    QGroupBox* GroupBox2; // "Optionen"
    QRadioButton* RB_SW;
    QRadioButton* RB_Farbe;
    QCheckBox* CB_Transparent;
    QGroupBox* GroupBox4; // "Auswahl"
    QRadioButton* RB_Seite;
    QRadioButton* RB_Elemente;
    QRadioButton* RB_Markierung;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* B_Help;

Q_SIGNALS:
    // The help button asks for the dialog's help topic.
    void HelpRequested(int topic);

private:
    void formatChosen();
    void updateSizes();
    QRadioButton* formatButton(TExportFormat format) const;

    TExportRegion m_page, m_all, m_selected;
};
