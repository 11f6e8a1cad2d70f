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

    QGroupBox* FileTypeGroup; // "Dateiformat"
    QRadioButton* BmpRadio;
    QRadioButton* JpgRadio;
    QRadioButton* PngRadio;
    QRadioButton* EmfRadio;
    QRadioButton* SvgRadio;
    QRadioButton* PdfRadio;
    QRadioButton* DxfRadio;
    QGroupBox* ResolutionGroup; // "Auflösung"
    QSlider* ResolutionSlider;
    QLabel* OriginalCaptionLabel;
    QLabel* OriginalLabel;
    QLabel* DpiCaptionLabel;
    QLabel* DpiLabel;
    QLabel* PixelCaptionLabel;
    QLabel* PixelLabel;
    QGroupBox* OptionsGroup; // "Optionen"
    QRadioButton* BlackWhiteRadio;
    QRadioButton* ColorRadio;
    QCheckBox* TransparentCheck;
    QGroupBox* AreaGroup; // "Auswahl"
    QRadioButton* PageRadio;
    QRadioButton* ElementsRadio;
    QRadioButton* SelectionRadio;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

Q_SIGNALS:
    // The help button asks for the dialog's help topic.
    void HelpRequested(int topic);

private:
    void formatChosen();
    void updateSizes();
    QRadioButton* formatButton(TExportFormat format) const;

    TExportRegion m_page, m_all, m_selected;
};
